// Hashed maps that remember insertion order: lookups are O(1) and iteration
// visits entries in the order they were first inserted, so every extraction
// that walks a map is deterministic.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qv {

template <class Value>
class OrderedHashMap {
public:
    // Inserts when absent (returns true); an existing key keeps its value.
    bool Insert(const std::string& key, Value value)
    {
        auto [it, inserted] = index_.try_emplace(key, entries_.size());
        if (!inserted) return false;
        entries_.push_back(Entry{key, std::move(value), true});
        ++live_;
        return true;
    }
    Value* Find(const std::string& key)
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    const Value* Find(const std::string& key) const
    {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].value;
    }
    bool Contains(const std::string& key) const { return index_.count(key) != 0; }
    bool Erase(const std::string& key)
    {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_[it->second].live = false;
        entries_[it->second].value = Value{};
        index_.erase(it);
        --live_;
        if (live_ == 0) entries_.clear();
        return true;
    }
    void Clear()
    {
        entries_.clear();
        index_.clear();
        live_ = 0;
    }
    bool Empty() const { return live_ == 0; }
    std::size_t Size() const { return live_; }

    // Visits (key, value) of every live entry in insertion order. The visitor
    // may not insert into or erase from this map.
    template <class Visitor>
    void ForEach(Visitor&& visit) const
    {
        for (const Entry& e : entries_)
            if (e.live) visit(e.key, e.value);
    }
    template <class Visitor>
    void ForEach(Visitor&& visit)
    {
        for (Entry& e : entries_)
            if (e.live) visit(e.key, e.value);
    }
    // Copies the live keys in order (for loops that change the map meanwhile).
    std::vector<std::pair<std::string, Value>> Snapshot() const
    {
        std::vector<std::pair<std::string, Value>> out;
        out.reserve(live_);
        ForEach([&](const std::string& k, const Value& v) { out.emplace_back(k, v); });
        return out;
    }

private:
    struct Entry {
        std::string key;
        Value value;
        bool live;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
    std::size_t live_ = 0;
};

// A name map: ids used as a set, key and value both the id unless said otherwise.
class NameMap : public OrderedHashMap<std::string> {
public:
    bool Add(const std::string& id) { return Insert(id, id); }
};

}  // namespace qv
