/*
 * Gives each distinct name a number and finds a child by the numbers of its parent and its name.
 * Both tables are arrays of slots with a power-of-two size, searched from the hashed slot onward
 * until the key or an empty slot turns up. They double before becoming more than half full, so an
 * empty slot exists and the search ends. Nothing is removed, so a number once given stays valid.
 */
#include "casedoc/name_table.h"

#include <cstring>

namespace qv::sim {

namespace {

// Names are short (a few to a few dozen characters): eight at a time, then
// the rest, and a final mix so that the low bits, which pick the slot, depend
// on every character. The length is mixed in first, so that the rests read
// in overlapping pieces do not make names of different lengths collide.
std::uint32_t HashOf(std::string_view name)
{
    constexpr std::uint64_t kMultiplier = 0xff51afd7ed558ccdull;
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, sizeof word);
        h = (h ^ word) * kMultiplier;
        // Multiplication carries only towards the high bits; this brings them back down.
        h ^= h >> 32;
    }
    // The last one to seven characters, read as two overlapping halves (or
    // the first, middle and last character of a shorter rest).
    const char* tail = name.data() + i;
    const std::size_t left = name.size() - i;
    std::uint64_t rest = 0;
    if (left >= 4) {
        std::uint32_t first, last;
        std::memcpy(&first, tail, sizeof first);
        // With five characters left, the first piece covers characters 0 to 3 and the last 1 to 4.
        std::memcpy(&last, tail + left - 4, sizeof last);
        rest = first | static_cast<std::uint64_t>(last) << 32;
    } else if (left > 0) {
        rest = static_cast<unsigned char>(tail[0]) | static_cast<unsigned char>(tail[left / 2]) << 8 |
               static_cast<unsigned char>(tail[left - 1]) << 16;
    }
    h = (h ^ rest) * kMultiplier;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return static_cast<std::uint32_t>(h);
}

// Puts both numbers side by side in 64 bits, so (1,2) and (2,1) differ, then spreads them to the
// low bits that pick the slot.
std::uint64_t Mix(std::uint32_t a, std::uint32_t b)
{
    std::uint64_t x = (static_cast<std::uint64_t>(a) << 32) | b;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return x;
}

}  // namespace

// Returns the slot of the name or the empty one where it belongs. The table must not be empty, or
// the mask would be wrong.
std::size_t NameTable::SlotOf(std::string_view name, std::uint32_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const std::uint32_t s = slots_[i];
        if (s == 0) return i;
        const Entry& e = entries_[s - 1];
        if (e.hash == hash && std::string_view(text_.data() + e.offset, e.length) == name) return i;
    }
}

void NameTable::Grow()
{
    std::vector<std::uint32_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::uint32_t s : old) {
        if (s == 0) continue;
        // The kept hash saves reading the names again, and as all are distinct, the first free
        // slot will do.
        std::size_t i = entries_[s - 1].hash & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

std::uint32_t NameTable::Intern(std::string_view name)
{
    // Growing moves the slots, so it has to come before SlotOf. The first call creates 1024 slots;
    // the 513th name doubles them.
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint32_t hash = HashOf(name);
    const std::size_t slot = SlotOf(name, hash);
    if (slots_[slot] != 0) return slots_[slot] - 1;
    // An offset stays right when text_ moves to a larger buffer, where a pointer would not.
    entries_.push_back({static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(name.size()), hash});
    text_.append(name);
    // The size after adding is the number plus one, which keeps 0 free to mark an empty slot.
    slots_[slot] = static_cast<std::uint32_t>(entries_.size());
    return static_cast<std::uint32_t>(entries_.size() - 1);
}

std::uint32_t NameTable::Find(std::string_view name) const
{
    if (slots_.empty()) return kAbsent;
    const std::uint32_t s = slots_[SlotOf(name, HashOf(name))];
    return s == 0 ? kAbsent : s - 1;
}

// The view holds only until Intern adds another name, since text_ may then move.
std::string_view NameTable::View(std::uint32_t id) const
{
    const Entry& e = entries_[id];
    return {text_.data() + e.offset, e.length};
}

std::size_t NameTable::MemoryBytes() const
{
    return text_.capacity() + entries_.capacity() * sizeof(Entry) + slots_.capacity() * sizeof(std::uint32_t);
}

std::size_t ChildIndex::SlotOf(std::uint32_t parent, std::uint32_t name) const
{
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Mix(parent, name) & mask;; i = (i + 1) & mask) {
        const Slot& s = slots_[i];
        if (s.parent == 0xffffffffu || (s.parent == parent && s.name == name)) return i;
    }
}

void ChildIndex::Grow()
{
    std::vector<Slot> old = std::move(slots_);
    // A fresh Slot must have the parent 0xffffffffu, the mark of an empty slot that SlotOf stops
    // at.
    slots_.assign(old.empty() ? 256 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.parent != 0xffffffffu) slots_[SlotOf(s.parent, s.name)] = s;
}

// An existing pair gets the new child and is not counted again. No real parent may have the number
// 0xffffffffu.
void ChildIndex::Insert(std::uint32_t parent, std::uint32_t name, std::uint32_t child)
{
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[SlotOf(parent, name)];
    if (s.parent == 0xffffffffu) ++used_;
    s = {parent, name, child};
}

std::uint32_t ChildIndex::Find(std::uint32_t parent, std::uint32_t name) const
{
    // Without slots the mask in SlotOf would wrap around and the access would go out of range.
    if (slots_.empty()) return 0xffffffffu;
    const Slot& s = slots_[SlotOf(parent, name)];
    return s.parent == 0xffffffffu ? 0xffffffffu : s.child;
}

std::size_t ChildIndex::MemoryBytes() const { return slots_.capacity() * sizeof(Slot); }

}  // namespace qv::sim
