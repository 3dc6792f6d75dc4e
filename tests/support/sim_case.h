// Fixture for tests over the case tree: a session whose rootNode is the root
// of a case document loaded in the in-process simulator stand-in, and its own
// log folder. Every test ends with no node or list of the stand-in still
// alive. Header-only; its users link qv_tree and qv_simulator.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "qv/platform/com_ptr.h"
#include "qv/simulator/standin.h"
#include "qv/tree/session.h"
#include "support/log_folder.h"
#include "support/standin_case.h"

namespace qv::test {

class SimCase : public ::testing::Test {
protected:
    // Loads `caseText` ("% qvcase 1" is prepended) and points rootNode at its root.
    void Load(const std::string& caseText)
    {
        session.connection.rootNode.Reset();
        if (!session.connection.simhost) {
            ASSERT_EQ(sim::CreateSimulator(session.connection.simhost.Receive()), S_OK);
            standIn_ = session.connection.simhost.As<sim::IVxwnStandIn>(sim::IID_IVxwnStandIn);
            ASSERT_TRUE(standIn_);
        }
        std::string errors;
        ASSERT_EQ(LoadCaseText(standIn_.Get(), "% qvcase 1\n" + caseText, log.path() + "/case.vxw", errors), S_OK)
            << errors;
        ASSERT_EQ(session.connection.simhost->GetRootNode(session.connection.rootNode.Receive()), S_OK);
    }

    ComPtr<ISimNode> Node(const std::string& path) const
    {
        ComPtr<ISimNode> node = session.connection.tree.FindNode(path);
        EXPECT_TRUE(node) << path;
        return node;
    }

    void TearDown() override
    {
        session.connection.rootNode.Reset();
        standIn_.Reset();
        session.connection.simhost.Reset();
        EXPECT_EQ(sim::LiveReferences(), 0);
    }

    LogFolder log;
    CQueryVireo session;

private:
    ComPtr<sim::IVxwnStandIn> standIn_;
};

}  // namespace qv::test
