// The curve file (.psf) of one side of a block, written by DOBLOCKPSF: for each
// stream of the side, its heating or cooling curve at each pressure level with
// temperature, pressure, vapour fraction, enthalpy and the transport
// properties of both phases. Format: docs/proplib.md.
#pragma once

#include <string>
#include <vector>

#include "qv/contracts/proplib_api.h"
#include "qv/proplib/problem.h"

namespace qv::proplib::entry {

struct SideStream {
    std::string name;
    double tIn = 0, tOut = 0, pIn = 0, pOut = 0;
    std::vector<double> pressureLevels;  // empty: pressure linear from inlet to outlet
    int points = 0;
    bool utility = false;
};

struct BlockSide {
    std::string block, type, heaterType, pumparound, stripper;
    QvInt stage = 0, column = 0, utilitySide = 0, targetFlag = 0, hotTubeFlag = 0;
    double duty = 0.0;
    double tHigh = kMissing, tLow = kMissing;  // range the file must cover (kMissing: none)
    std::vector<SideStream> streams;
};

// DOBLOCKPSF statuses.
enum BlockCurveStatus : QvInt {
    kPsfWritten = 0,
    kPsfZeroDuty = -1,
    kPsfFlashFailed = -2,
    kPsfTypeNotExtracted = -3,
    kPsfUtilityError = -4,
    kPsfUnknownStream = -5,
    kPsfCannotWrite = -6,
    kPsfBothCooled = -7,
    kPsfBothHeated = -8,
};

QvInt WriteBlockCurveFile(const Problem& problem, const BlockSide& side, const std::string& path);

}  // namespace qv::proplib::entry
