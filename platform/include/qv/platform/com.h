// Automation types and calls: HRESULT, GUID, BSTR, VARIANT, SAFEARRAY,
// IUnknown, IDispatch, IClassFactory, class activation, the running object
// table and file monikers.
//
// On Windows this is the system's own headers. Elsewhere it declares our own
// implementation with the same names, layouts and semantics (libqvplatform).
// Code above this layer uses only these names, so it compiles unchanged on both.
#pragma once

#ifdef _WIN32
#include <objbase.h>
#include <ole2.h>
#include <oleauto.h>
#include <windows.h>
#else
#include "qv/platform/posix/com_posix.h"
#endif
