// TempRegistry: a test's own registry file in a fresh temporary folder, made
// current through QVARNEX_REGISTRY and removed again at the end of the test.
#pragma once

#include <string>

#include "qv/platform/registry.h"
#include "qv/platform/system.h"
#include "support/temp_folder.h"
#include "support/text_files.h"

using qv::test::ReadText;
using qv::test::WriteText;

class TempRegistryTest : public qv::test::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        if (HasFatalFailure()) return;
        registryPath = folder + "/registry.reg";
        qv::sys::SetEnv("QVARNEX_REGISTRY", registryPath);
        qv::sys::ReloadRegistry();
    }
    void TearDown() override
    {
        TempFolderTest::TearDown();
        qv::sys::ReloadRegistry();
    }
    // Sets the default value (name "") or a named value, creating the key.
    static void SetString(HKEY root, const std::string& key, const std::string& name, const std::string& value)
    {
        HKEY handle = nullptr;
        ASSERT_EQ(RegCreateKeyExA(root, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExA(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>(value.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(handle);
    }
    // The value, or "<absent>" when the key or value does not exist.
    static std::string GetString(HKEY root, const std::string& key, const std::string& name)
    {
        HKEY handle = nullptr;
        if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<absent>";
        char buffer[512];
        DWORD size = sizeof buffer;
        LSTATUS status =
            RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(handle);
        return status == ERROR_SUCCESS ? std::string(buffer) : "<absent>";
    }

    std::string registryPath;
};
