// Interned names: each distinct node name is stored once and known by a
// number, so nodes hold four bytes for their name and compare names as numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::sim {

class NameTable {
public:
    static constexpr std::uint32_t kAbsent = 0xffffffffu;

    // The number of `name`, adding it when new.
    std::uint32_t Intern(std::string_view name);
    // The number of `name`, or kAbsent.
    std::uint32_t Find(std::string_view name) const;
    // Valid until the next Intern.
    std::string_view View(std::uint32_t id) const;
    std::size_t MemoryBytes() const;

private:
    struct Entry {
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t hash;
    };
    std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;
    void Grow();

    std::string text_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> slots_;  // entry number + 1; 0 is a free slot
};

// Children by name for nodes with many children: (parent, name) -> child,
// one open-addressing table for the whole document.
class ChildIndex {
public:
    void Insert(std::uint32_t parent, std::uint32_t name, std::uint32_t child);
    // The child, or 0xffffffff.
    std::uint32_t Find(std::uint32_t parent, std::uint32_t name) const;
    std::size_t MemoryBytes() const;

private:
    struct Slot {
        std::uint32_t parent = 0xffffffffu;
        std::uint32_t name = 0;
        std::uint32_t child = 0;
    };
    std::size_t SlotOf(std::uint32_t parent, std::uint32_t name) const;
    void Grow();

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

}  // namespace qv::sim
