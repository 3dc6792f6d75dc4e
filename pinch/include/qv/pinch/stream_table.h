// The heat-integration problem: process streams, each a chain of linear
// segments from its supply to its target temperature, and the utilities that
// may serve them. All temperatures of one problem share one unit (kelvin or
// degrees Celsius: the targets use only differences), all heat flows share
// one unit, film coefficients are in that heat-flow unit per m2 and kelvin,
// and prices are costs per heat-flow unit and hour.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace qv::pinch {

// A value not given (a contribution that defaults, a use not known).
inline constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
inline bool IsSet(double value) { return !std::isnan(value); }

// A hot stream gives heat (supply above target), a cold one takes it.
enum class Side { Hot, Cold };

struct Segment {
    double tSupply = 0, tTarget = 0;
    double heat = 0;  // positive
    double htc = 0;   // film coefficient; 0 when not known
};

struct Stream {
    std::string zone, name;
    Side side = Side::Hot;
    double dtCont = kUnset;         // temperature contribution; unset: half the global minimum approach
    std::vector<Segment> segments;  // in order from supply to target

    double tSupply() const { return segments.empty() ? 0.0 : segments.front().tSupply; }
    double tTarget() const { return segments.empty() ? 0.0 : segments.back().tTarget; }
    double heat() const;
};

struct Utility {
    std::string name;
    Side side = Side::Hot;  // a hot utility heats process streams
    double tSupply = 0, tTarget = 0;
    double dtCont = kUnset;
    double price = 0;  // cost per heat-flow unit and hour; 0 when not priced
    double htc = 0;
    double currentUse = kUnset;  // the heat flow the plant takes from it now
};

struct Problem {
    std::vector<Stream> streams;
    std::vector<Utility> utilities;
};

// How the targets are taken.
struct Settings {
    double dtmin = 10.0;  // the global minimum approach temperature
    // The minimum approach at which the given contributions hold: a sweep over
    // dtmin scales every given contribution by dtmin / dtminReference.
    double dtminReference = 10.0;
};

// The contribution that applies to a stream or utility whose own is `dtCont`.
double Contribution(double dtCont, const Settings& settings);

// The side a stream with these end temperatures is on (supply above target:
// hot).
inline Side SideOf(double tSupply, double tTarget) { return tSupply > tTarget ? Side::Hot : Side::Cold; }
const char* SideName(Side side);  // "hot" or "cold"

}  // namespace qv::pinch
