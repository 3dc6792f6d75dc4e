// Helpers for the stand-in tests: a simulator made in process with a case
// loaded from text, and short ways to look up nodes and read their values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/recorded_call.h"
#include "qv/contracts/sim_api.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/simulator/standin.h"

namespace qv::sim::testing {

// Owns a BSTR for the length of a call.
class Bstr {
public:
    explicit Bstr(const std::string& text) : b_(qv::sys::ToBstr(text)) {}
    ~Bstr() { SysFreeString(b_); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return b_; }

private:
    BSTR b_;
};

// Takes over a BSTR result and returns its text.
inline std::string Take(BSTR b)
{
    std::string text = qv::sys::FromBstr(b);
    SysFreeString(b);
    return text;
}

inline VARIANT Empty()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

// Owns a VARIANT result.
struct Var {
    VARIANT v = Empty();
    ~Var() { VariantClear(&v); }
    Var() = default;
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
};

struct Simulator {
    ComPtr<ISimhost> host;
    ComPtr<IVxwnStandIn> control;

    Simulator()
    {
        EXPECT_EQ(CreateSimulator(host.Receive()), S_OK);
        control = host.As<IVxwnStandIn>(IID_IVxwnStandIn);
    }
    // Loads case text (the "% qvcase 1" line is added); returns the error text.
    std::string Load(const std::string& lines, const std::string& source = "case.vxw")
    {
        BSTR error = nullptr;
        control->LoadCaseText(Bstr("% qvcase 1\n" + lines), Bstr(source), &error);
        return Take(error);
    }
    ComPtr<ISimNode> Root()
    {
        ComPtr<ISimNode> root;
        EXPECT_EQ(host->GetRootNode(root.Receive()), S_OK);
        return root;
    }
    ComPtr<ISimNode> Find(const std::string& path)
    {
        ComPtr<ISimNode> node;
        Root()->LookupPath(Bstr(path), node.Receive());
        return node;
    }
    std::string Calls()
    {
        BSTR calls = nullptr;
        control->TakeRecordedCalls(&calls);
        return Take(calls);
    }
};

inline LONG Live() { return LiveReferences(); }

}  // namespace qv::sim::testing

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace qv::sim::testing {

// A fresh folder under the temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "simtest-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return path_; }
    // Writes `text` to `name` inside the folder and returns its path.
    std::string Write(const std::string& name, const std::string& text) const
    {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace qv::sim::testing
