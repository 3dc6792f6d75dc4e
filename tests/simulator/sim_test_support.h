// Helpers for the stand-in tests: a simulator made in process with a case
// loaded from text, and short ways to look up nodes and read their values.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "com/recorded_call.h"
#include "qv/contracts/sim_api.h"
#include "qv/platform/bstr.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/system.h"
#include "qv/platform/variant.h"
#include "qv/simulator/standin.h"

namespace qv::sim::testing {

// A BSTR argument for the length of a call.
struct BstrArg : qv::Bstr {
    using qv::Bstr::Bstr;
    operator BSTR() const { return Get(); }
};

// Takes over a BSTR result and returns its text.
inline std::string Take(BSTR b) { return qv::Bstr::Adopt(b).Text(); }

inline VARIANT Empty()
{
    VARIANT v;
    VariantInit(&v);
    return v;
}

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
        control->LoadCaseText(BstrArg("% qvcase 1\n" + lines), BstrArg(source), &error);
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
        Root()->LookupPath(BstrArg(path), node.Receive());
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
