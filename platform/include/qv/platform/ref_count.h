// RefCount: the reference count of an automation object, safe to change from
// any thread. An object that deletes itself starts at one (its creator's
// reference) and deletes itself when Drop returns zero; AddRef and Release
// return what Add and Drop return.
#pragma once

#include <atomic>

#include "qv/platform/com.h"

namespace qv {

class RefCount {
public:
    explicit RefCount(ULONG initial = 1) : count_(initial) {}
    RefCount(const RefCount&) = delete;
    RefCount& operator=(const RefCount&) = delete;

    ULONG Add() { return ++count_; }
    ULONG Drop() { return --count_; }
    ULONG Count() const { return count_; }

private:
    std::atomic<ULONG> count_;
};

}  // namespace qv
