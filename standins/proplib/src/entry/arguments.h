// Conversions between the entry points' by-reference arguments and the
// engine's types.
#pragma once

#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/proplib/flash.h"
#include "qv/proplib/problem.h"

namespace qv::proplib::entry {

// Blank-padded text of `length` characters, trailing blanks removed.
std::string FixedText(const char* text, QvTextLength length);
// Packs `text` (blank-padded to `chars`) 4 characters per word; returns the words.
std::vector<QvInt> PackWords(const std::string& text, std::size_t chars);
// Unpacks `count` words into text, trailing blanks removed.
std::string UnpackWords(const QvInt* words, QvInt count);

// The phases a phase code and single-phase code allow.
FlashOptions OptionsFrom(QvInt phaseCode, QvInt singlePhase, const QvInt* maxIterations, const double* tolerance);

// Mole fractions from `n` mole flows, padded with zeros to the problem's size.
// False for n outside 1..size, a negative or non-finite flow, or a zero total.
bool Composition(const Problem& problem, const QvInt* n, const double* flows, std::vector<double>& z,
                 double* total = nullptr);

bool Finite(std::initializer_list<const double*> values);

// The option set chosen by the option indices (the global one without them).
int OptionSetOf(const QvInt* optionIndices);

}  // namespace qv::proplib::entry

namespace qv::proplib::entry {

// Runs an entry point's body so that no exception leaves the library: any
// escaping exception (an allocation failure) sets the status to kQvBadArgument.
template <class Body>
void Guarded(QvInt* status, Body&& body)
{
    try {
        body();
    } catch (...) {
        if (status) *status = kQvBadArgument;
    }
}

}  // namespace qv::proplib::entry
