/*
 * Turns raw caller arguments into engine values and rejects input that breaks its checks. Text is
 * read from fixed-length characters or packed four to a word, mole flows become fractions, and
 * integer codes become flash options. The functions share no state and can be called in any order.
 */
#include "arguments.h"

#include <cmath>

namespace qv::proplib::entry {

std::string FixedText(const char* text, QvTextLength length)
{
    if (!text || length <= 0) return {};
    std::string s(text, static_cast<std::size_t>(length));
    // Cutting at the first NUL before the blanks are trimmed also removes blanks in front of it.
    const std::size_t nul = s.find('\0');
    if (nul != std::string::npos) s.resize(nul);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::vector<QvInt> PackWords(const std::string& text, std::size_t chars)
{
    // Rounds up to whole words: 5 characters take 2 words, and the 3 spare places hold blanks.
    std::vector<QvInt> words((chars + 3) / 4, 0);
    for (std::size_t k = 0; k < words.size() * 4; ++k) {
        const unsigned char c = k < text.size() && k < chars ? static_cast<unsigned char>(text[k]) : ' ';
        // The first character goes into the lowest byte, as UnpackWords expects: "ABCD" becomes
        // 0x44434241.
        words[k / 4] |= static_cast<QvInt>(c) << (8 * (k % 4));
    }
    return words;
}

std::string UnpackWords(const QvInt* words, QvInt count)
{
    std::string s;
    for (QvInt w = 0; words && w < count; ++w)
        for (int k = 0; k < 4; ++k) s += static_cast<char>((words[w] >> (8 * k)) & 0xFF);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

FlashOptions OptionsFrom(QvInt phaseCode, QvInt singlePhase, const QvInt* maxIterations, const double* tolerance)
{
    FlashOptions o;
    const QvInt phases = phaseCode % 10;
    o.freeWater = phaseCode >= 10;  // 11, 12: free water; 21, 22: dirty water, taken as free water
    if (phases == 1) o.phases = singlePhase == 1 ? PhaseRule::VapourOnly : PhaseRule::LiquidOnly;
    if (maxIterations && *maxIterations > 0) o.maxIterations = static_cast<int>(*maxIterations);
    if (tolerance && *tolerance > 0.0 && std::isfinite(*tolerance)) o.tolerance = *tolerance;
    return o;
}

bool Composition(const Problem& problem, const QvInt* n, const double* flows, std::vector<double>& z, double* total)
{
    if (!n || !flows || *n < 1 || static_cast<std::size_t>(*n) > problem.Size()) return false;
    z.assign(problem.Size(), 0.0);
    double sum = 0.0;
    for (QvInt i = 0; i < *n; ++i) {
        // The negated comparison also catches NaN, which a plain `< 0.0` would let through.
        if (!(flows[i] >= 0.0) || !std::isfinite(flows[i])) return false;
        z[i] = flows[i];
        sum += flows[i];
    }
    if (!(sum > 0.0)) return false;
    // Flows 2 and 6 in a three-component problem give 0.25, 0.75, 0 and a total of 8.
    for (double& v : z) v /= sum;
    if (total) *total = sum;
    return true;
}

bool Finite(std::initializer_list<const double*> values)
{
    for (const double* v : values)
        if (!v || !std::isfinite(*v)) return false;
    return true;
}

int OptionSetOf(const QvInt* optionIndices) { return optionIndices ? static_cast<int>(optionIndices[0]) : 0; }

}  // namespace qv::proplib::entry
