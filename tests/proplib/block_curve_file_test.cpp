// DOBLOCKPSF: the curve file of a block side and the statuses for the
// conditions it refuses.
#include <fstream>

#include "library_fixture.h"

namespace qv::proplib {
namespace {

// Calls DOBLOCKPSF for a two-stream block and checks the file it writes and the status it returns.
// Side holds the inputs the tests vary, and its defaults describe a valid exchanger. Write packs
// the names into integer words with Pack, makes the call and hands back the status. A test sets
// path first when it needs another target file.
class BlockCurveFile : public testing::LibraryRun {
protected:
    static std::vector<QvInt> Pack(const std::string& text, QvInt width)
    {
        // Four characters go into a word, rounded up, with one word to spare: width 5 gives room
        // for 3 words. CS2INT reports 2 used and the vector is cut to that.
        std::vector<QvInt> words(static_cast<std::size_t>((width + 3) / 4) + 1);
        QvInt count = 0;
        std::string padded = text;
        // resize also shortens: a type packed to width 4 turns "MIXER" into "MIXE".
        padded.resize(static_cast<std::size_t>(width), ' ');
        CS2INT(&width, padded.c_str(), &count, words.data(), static_cast<QvTextLength>(width));
        words.resize(static_cast<std::size_t>(count));
        return words;
    }
    // By default stream 1 cools from 300 to 250 and stream 2 heats from 240 to 280, so the two
    // sides exchange heat.
    struct Side {
        std::string type = "XCHG";
        std::vector<std::string> names{"S1", "FEED2"};
        std::vector<double> temps{300.0, 250.0, 240.0, 280.0};  // inlet, outlet of each stream
        std::vector<double> pressures{2e6, 2e6, 1e6, 1e6};
        double duty = 5e4;
        QvInt utilitySide = 0;
    };
    QvInt Write(const Side& s)
    {
        const QvInt width = 8;
        // The names lie one after another at 8 characters each, so every name takes exactly the 2
        // words passed as words below.
        std::vector<QvInt> table;
        for (const std::string& name : s.names)
            for (QvInt w : Pack(name, width)) table.push_back(w);
        const std::vector<QvInt> block = Pack("E-101", 5), type = Pack(s.type, 4), empty = Pack(" ", 1);
        const std::vector<QvInt> file = Pack(path, static_cast<QvInt>(path.size()));
        const QvInt blockCount = 2, typeCount = static_cast<QvInt>(type.size()), one = 1;
        const QvInt fileCount = static_cast<QvInt>(file.size()), words = 2, stage = 0, column = 0;
        const QvInt count = static_cast<QvInt>(s.names.size());
        const std::vector<QvInt> levels(s.names.size(), 0), points(s.names.size(), 6);
        const double hiLow[2] = {1e35, 1e35};
        // 99 is none of the statuses expected here, so a call that never sets the status is
        // noticed.
        QvInt status = 99, target = 0, hotTube = 0;
        DOBLOCKPSF(block.data(), &blockCount, type.data(), &typeCount, empty.data(), &one, &count, &stage, empty.data(),
                   &one, empty.data(), &one, &column, hiLow, levels.data(), nullptr, points.data(), s.temps.data(),
                   s.pressures.data(), &s.utilitySide, &s.duty, file.data(), &fileCount, table.data(), &words, &status,
                   &target, &hotTube);
        return status;
    }
    std::string path = (folder / "E-101.psf").string();
};

TEST_F(BlockCurveFile, WritesEachStreamsCurveWithItsProperties)
{
    path = (folder / "E-101.psf").string();
    ASSERT_EQ(Write({}), 0);
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.rfind("% qvpsf 1\nblock \"E-101\" type \"XCHG\"", 0), 0u) << text;
    EXPECT_NE(text.find("stream \"S1\" side 1 cooled"), std::string::npos);
    EXPECT_NE(text.find("stream \"FEED2\" side 2 heated"), std::string::npos);
    EXPECT_NE(text.find("pressure-level 2000000 2000000 points"), std::string::npos);
}

TEST_F(BlockCurveFile, RefusedConditionsGiveTheirStatus)
{
    struct Case {
        const char* what;
        Side side;
        QvInt status;
    };
    // Each variant starts from the default Side, which succeeds, so the status comes from what is
    // changed here.
    Side zeroDuty, mixer, unknown, bothCooled, bothHeated, badUtility, badFlash;
    zeroDuty.duty = 0.0;
    mixer.type = "MIXER";
    unknown.names[1] = "NOPE";
    // 300 to 250 and 280 to 240: both streams lose heat. The next case turns each pair round.
    bothCooled.temps = {300.0, 250.0, 280.0, 240.0};
    bothHeated.temps = {250.0, 300.0, 240.0, 280.0};
    badUtility.names[1] = "STEAM";
    // This marks the second side as the utility, which gives -4, whereas an unknown name on an
    // ordinary side gives -5.
    badUtility.utilitySide = 2;
    badFlash.pressures[0] = 1e35;
    for (const Case& c : {Case{"duty 0", zeroDuty, -1},
                          {"flash", badFlash, -2},
                          {"type", mixer, -3},
                          {"utility", badUtility, -4},
                          {"unknown stream", unknown, -5},
                          {"both cooled", bothCooled, -7},
                          {"both heated", bothHeated, -8}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Write(c.side), c.status);
    }
    // The folder "missing" is not created, so the file cannot be opened even though the default
    // conditions are valid.
    path = (folder / "missing" / "E-101.psf").string();
    EXPECT_EQ(Write({}), -6);
}

}  // namespace
}  // namespace qv::proplib
