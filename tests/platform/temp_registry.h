// TempRegistry: a test's own registry file in a fresh temporary folder, made
// current through QVARNEX_REGISTRY and removed again at the end of the test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "qv/platform/registry.h"
#include "qv/platform/system.h"

class TempRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "qvplatform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        registryPath = folder + "/registry.reg";
        qv::sys::SetEnv("QVARNEX_REGISTRY", registryPath);
        qv::sys::ReloadRegistry();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        qv::sys::ReloadRegistry();
    }

    static void WriteText(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadText(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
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
        LSTATUS status = RegQueryValueExA(handle, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(handle);
        return status == ERROR_SUCCESS ? std::string(buffer) : "<absent>";
    }

    std::string folder;
    std::string registryPath;
};
