// Apartment initialisation and task memory. There are no apartments here:
// initialisation is counted per thread so that the first call answers S_OK and
// nested ones S_FALSE, as on Windows.
#include <cstdlib>

#include "qv/platform/com.h"

namespace {
thread_local int comInitCount = 0;
thread_local int oleInitCount = 0;

HRESULT Enter(int& count) { return count++ == 0 ? S_OK : S_FALSE; }
void Leave(int& count)
{
    if (count > 0) --count;
}
}  // namespace

HRESULT CoInitialize(void*) { return Enter(comInitCount); }
HRESULT CoInitializeEx(void*, DWORD) { return Enter(comInitCount); }
void CoUninitialize() { Leave(comInitCount); }

HRESULT OleInitialize(void*)
{
    Enter(comInitCount);
    return Enter(oleInitCount);
}

void OleUninitialize()
{
    Leave(oleInitCount);
    Leave(comInitCount);
}

void* CoTaskMemAlloc(std::size_t cb) { return std::malloc(cb ? cb : 1); }
void CoTaskMemFree(void* pv) { std::free(pv); }
