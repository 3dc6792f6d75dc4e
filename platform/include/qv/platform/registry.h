// The registry: HKEY_CLASSES_ROOT and HKEY_LOCAL_MACHINE with the Win32 calls
// the system uses. On Windows the system registry; elsewhere a text file in the
// Windows ".reg" format (REGEDIT4), named by QVARNEX_REGISTRY (default
// "$HOME/.qvarnex/registry.reg"), read at first use and written back after
// every change. Keys compare without regard to case, as on Windows. A file
// that cannot be read makes every call fail with ERROR_BADDB and is never
// written; before the first rewrite of a file in a process its former content
// is kept as "<file>.bak".
#pragma once

#include "qv/platform/com.h"

#ifndef _WIN32
#include <string>

struct QvRegKey;
using HKEY = QvRegKey*;
using PHKEY = HKEY*;
using LSTATUS = LONG;
using REGSAM = DWORD;

#define HKEY_CLASSES_ROOT (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000u)))
#define HKEY_LOCAL_MACHINE (reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u)))
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_MORE_DATA 234L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BADDB 1009L
#define ERROR_KEY_DELETED 1018L
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_ALL_ACCESS 0xF003F
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_OPTION_NON_VOLATILE 0
#define REG_CREATED_NEW_KEY 1
#define REG_OPENED_EXISTING_KEY 2

extern "C" {
QV_PLATFORM_API LSTATUS RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, PHKEY phkResult);
QV_PLATFORM_API LSTATUS RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD Reserved, LPSTR lpClass, DWORD dwOptions,
                                        REGSAM samDesired, void* lpSecurityAttributes, PHKEY phkResult,
                                        DWORD* lpdwDisposition);
// lpValueName null or "" is the key's default value. Values of every type are
// read back as the file holds them; only REG_SZ is stored.
QV_PLATFORM_API LSTATUS RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                                         DWORD* lpcbData);
QV_PLATFORM_API LSTATUS RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                                       DWORD cbData);
QV_PLATFORM_API LSTATUS RegDeleteTreeA(HKEY hKey, LPCSTR lpSubKey);
QV_PLATFORM_API LSTATUS RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);
QV_PLATFORM_API LSTATUS RegCloseKey(HKEY hKey);
}

namespace qv::sys {
// The registry file in use (POSIX only).
std::string RegistryFilePath();
// Drops the cached registry so that the next call reads the file again (tests).
void ReloadRegistry();
}  // namespace qv::sys
#endif
