// Conversions between the automation types of the interface and the plain
// values of the subsystems: one-dimensional SAFEARRAYs in and out, texts out.
//
// Arrays handed back are new one-dimensional VT_R8 arrays with lower bound 1.
// What an out-pointer held before is not freed: the caller passes null or its
// own empty reference, and a stale pointer from the caller can never be freed
// twice.
#pragma once

#include <string>
#include <vector>

#include "qv/platform/com.h"

namespace qv::server {

// The elements of a one-dimensional array from its lower to its upper bound.
// A null pointer or array reads as no elements; false for another element type
// or more than one dimension.
bool ReadArray(SAFEARRAY* const* array, std::vector<double>& values);
bool ReadArray(SAFEARRAY* const* array, std::vector<int>& values);  // VT_I4 or VT_INT
bool ReadArray(SAFEARRAY* const* array, std::vector<std::string>& values);

// Stores a new array of `values` (lower bound 1) in *array.
HRESULT PutArray(SAFEARRAY** array, const std::vector<double>& values);
// Stores a new BSTR of `text` in *out.
void PutText(BSTR* out, const std::string& text);

// True when no pointer is null.
template <class... Pointers>
bool AllGiven(const Pointers*... pointers)
{
    return ((pointers != nullptr) && ...);
}

}  // namespace qv::server
