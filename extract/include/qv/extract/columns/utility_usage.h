// Which utility serves which place of a column, gathered by a column extractor
// before it sends stages, decanters, pumparounds and interconnecting streams,
// so each of those can report the utility that serves it. One collection lives
// for the extraction of one column block.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Place of a column a utility serves; the values are part of the client protocol.
enum UsageLocation : std::int32_t {
    kNoUsageLocation = -1,  // the record of a lookup that found nothing
    kPumparound = 1,        // heater or cooler of a pumparound
    kCondenser = 2,         // condenser (top stage)
    kReboiler = 3,          // reboiler (bottom stage), also of a side stripper
    kInterHeater = 4,       // heater or cooler on an intermediate stage
    kConnectStream = 5,     // heater or cooler of an interconnecting stream
    kDecanter = 6,          // decanter
};

// The location text sent to the client ("PUMPAROUND", "CONDENSER", ...); empty
// for a value that is not a UsageLocation.
std::string_view UsageLocationText(std::int32_t location);

// One utility serving one place of a column. Written with the fields it needs,
// in this order: {.utilityId = ..., .blockName = ..., .location = kReboiler, ...}.
struct CColumnUtilityUsage {
    std::string utilityId{};                    // a child name of Data\Utilities
    std::string blockName{};                    // full name of the column block
    UsageLocation location = kNoUsageLocation;  // the kind of place
    std::int32_t columnNo = -1;                 // 1 = main column; strippers 2, 3, ...; network columns by number
    std::int32_t stage = -1;                    // stage served (draw stage for a pumparound)
    std::int32_t connectIndex = -1;             // interconnecting stream number for kConnectStream
    std::string pumparoundId{};                 // pumparound id for kPumparound
    double usage = 0;                           // amount used, as read from the tree
};

// Result of a lookup: the record's position (its key, in insertion order) and a
// copy of it. Without a match: position -1, texts empty, integers -1 and usage
// 1e35, the missing-number marker.
struct UsageLookup {
    std::int32_t position = -1;
    CColumnUtilityUsage record;

    bool Found() const { return position >= 0; }
};

class CColumnUtilityUsageCollection {
public:
    CColumnUtilityUsageCollection() = default;
    CColumnUtilityUsageCollection(const CColumnUtilityUsageCollection&) = delete;
    CColumnUtilityUsageCollection& operator=(const CColumnUtilityUsageCollection&) = delete;

    // Appends a record under the current count; the same place may be added twice.
    void Add(CColumnUtilityUsage record);

    // Each returns the first record, in insertion order, that matches.
    UsageLookup FindByStage(std::int32_t columnNo, std::int32_t stage) const;
    UsageLookup FindByStageAndLocation(std::int32_t columnNo, std::int32_t stage, UsageLocation location) const;
    // Pumparound ids compare without regard to case; an empty id matches nothing.
    UsageLookup FindByPumparound(std::int32_t columnNo, std::string_view pumparoundId) const;
    // Only records of location kConnectStream match.
    UsageLookup FindByConnectStream(std::int32_t connectIndex) const;

    std::int32_t Count() const { return static_cast<std::int32_t>(records_.size()); }

private:
    template <class Match>
    UsageLookup FindFirst(Match&& match) const;

    std::vector<std::unique_ptr<CColumnUtilityUsage>> records_;  // key = position
};

}  // namespace qv
