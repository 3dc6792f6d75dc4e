// DOBLOCKPSF: unpacks the block's names and the side's streams and writes the
// curve file.
#include "arguments.h"
#include "block_curve_file.h"
#include "library_faults.h"
#include "qv/contracts/physical_ranges.h"
#include "qv/contracts/proplib_api.h"
#include "run_state.h"

using namespace qv::proplib;
using namespace qv::proplib::entry;

// Checks the arguments, gathers them into one BlockSide and writes the file only after the last
// stream has been accepted, so a refused stream means that no file is written by this call.
extern "C" void QV_PROPLIB_CALL DOBLOCKPSF(const QvInt* blockWords, const QvInt* blockWordCount, const QvInt* typeWords,
                                           const QvInt* typeWordCount, const QvInt* heaterWords,
                                           const QvInt* heaterWordCount, const QvInt* sideCount, const QvInt* stageNo,
                                           const QvInt* paWords, const QvInt* paWordCount, const QvInt* stripWords,
                                           const QvInt* stripWordCount, const QvInt* columnNo, const double* tempHiLow,
                                           const QvInt* nPres, const double* pressure, const QvInt* nPoints,
                                           const double* tempInOut, const double* presInOut, const QvInt* utilSide,
                                           const double* duty, const QvInt* pathWords, const QvInt* pathWordCount,
                                           const QvInt* nameTable, const QvInt* wordsPerName, QvInt* status,
                                           const QvInt* targetFlag, const QvInt* hotTubeFlag)
{
    if (EndsAtOnce(FaultFor("DOBLOCKPSF"), status)) return;
    Guarded(status, [&] {
        if (!status) return;
        Run* run = ActiveRun();
        if (!run) {
            *status = kQvNoRun;
            return;
        }
        // An optional name that is null or has no words becomes an empty string instead of an
        // error.
        auto text = [](const QvInt* words, const QvInt* count) {
            return words && count && *count > 0 ? UnpackWords(words, *count) : std::string();
        };
        // A null count becomes -1 and so fails the n < 1 test below.
        const QvInt n = sideCount ? *sideCount : -1;
        if (n < 1 || !nPres || !nPoints || !tempInOut || !presInOut || !nameTable || !wordsPerName ||
            *wordsPerName < 1 || !duty || !pathWords || !pathWordCount || *pathWordCount < 1) {
            *status = kQvBadArgument;
            return;
        }
        // The values are listed in the order of BlockSide's members, so the two must change
        // together. Absent integers become 0 and absent temperature limits kMissing; duty was
        // checked above because it has no default.
        BlockSide side{text(blockWords, blockWordCount),
                       text(typeWords, typeWordCount),
                       text(heaterWords, heaterWordCount),
                       text(paWords, paWordCount),
                       text(stripWords, stripWordCount),
                       stageNo ? *stageNo : 0,
                       columnNo ? *columnNo : 0,
                       utilSide ? *utilSide : 0,
                       targetFlag ? *targetFlag : 0,
                       hotTubeFlag ? *hotTubeFlag : 0,
                       *duty,
                       tempHiLow ? tempHiLow[0] : kMissing,
                       tempHiLow ? tempHiLow[1] : kMissing,
                       {}};
        // Runs on across all streams, since pressure is one packed list: with nPres of 2 and 3,
        // the first stream takes entries 0 and 1, the second 2 to 4.
        QvInt level = 0;
        for (QvInt i = 0; i < n; ++i) {
            SideStream s;
            s.name = UnpackWords(nameTable + i * *wordsPerName, *wordsPerName);
            // Inlet and outlet alternate in both arrays, so the second stream uses entries 2 and
            // 3.
            s.tIn = tempInOut[2 * i];
            s.tOut = tempInOut[2 * i + 1];
            s.pIn = presInOut[2 * i];
            s.pOut = presInOut[2 * i + 1];
            // Only the upper limits are tested. This comes before the copy, so an excessive count
            // is refused before any of that stream's levels are read.
            if (nPres[i] > qv::ranges::kMaxPressureLevels || nPoints[i] > qv::ranges::kMaxCurvePoints) {
                *status = kQvBadArgument;
                return;
            }
            // A zero or negative count, or a null pressure, gives a stream without levels and does
            // not advance level.
            for (QvInt k = 0; k < nPres[i] && pressure; ++k) s.pressureLevels.push_back(pressure[level++]);
            s.points = static_cast<int>(nPoints[i]);
            // utilitySide counts streams from 1, so its default of 0 marks none of them as the
            // utility.
            s.utility = side.utilitySide == i + 1;
            side.streams.push_back(std::move(s));
        }
        *status = WriteBlockCurveFile(*run->problem, side, text(pathWords, pathWordCount));
    });
}
