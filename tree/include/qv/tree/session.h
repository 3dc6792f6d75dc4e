// CQueryVireo: the session object behind one QueryVireo instance. It holds the
// simulator connection, the root of the variable tree and the tree every
// reader of the case reads it through (SimTree), the client's data-extraction
// object, the property library, the case paths, the selective-extraction lists
// and the per-session flags.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "qv/contracts/sim_api.h"
#include "qv/platform/com.h"
#include "qv/platform/com_ptr.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/tree/name_map.h"
#include "qv/tree/sim_tree.h"

namespace qv {

// One join of a stream across a hierarchy port (a connector).
struct CConnectUnitOp {
    std::string portName;
    std::string connectorName;
    std::string feedStreamId;
    std::string feedStreamName;
    std::string productStreamId;
    std::string productStreamName;
};

class CQueryVireo {
public:
    CQueryVireo() = default;
    CQueryVireo(const CQueryVireo&) = delete;
    CQueryVireo& operator=(const CQueryVireo&) = delete;

    // ---- Fields, in declaration order ----------------------------------------
    DispatchDriver extractSink;       // client's data-extraction object, no reference held
    HMODULE propLibrary = nullptr;    // property library module
    std::string engineDir;            // simulator engine folder
    std::int32_t simVersionCode = 0;  // legacy simulator version code, 0 at every open
    std::int32_t vxpdfReady = 0;      // 1 once the problem definition file exists
    std::uint8_t propOptionsSet = 0;  // client set options for the next calculation
    std::string optOpsetName, optHenryId, optChemistryId, optFreeWaterId;
    std::int32_t optTrueComp = 0, optSoluOption = 0;
    std::string optValidPhases;
    std::int32_t connectionCount = 0;  // records in connectionMap
    NameMap extractBlockList;          // blocks chosen for selective extraction (maybe dotted)
    NameMap pendingStreams;            // streams met while extracting selected blocks
    NameMap usedUtilities;             // utilities referenced by extracted blocks
    NameMap hierList;                  // hierarchy block names to extract
    NameMap extractedBlocks;           // blocks already sent
    NameMap extractedStreams;          // streams already sent
    NameMap sentUtilities;             // utilities already sent
    std::string caseFilePath;          // full path of the case file in use
    std::string caseFolder;            // folder of the case (the working folder)
    std::string vxpdfFolder;           // folder of the problem definition file
    std::string vxpdfPath;             // full path of the problem definition file
    std::string runTimeStamp;          // run time stamp read at open
    std::vector<std::string> componentIds;
    std::int32_t componentCount = 0;
    std::int32_t alwaysGenerateVXPDF = 0;
    std::int32_t isCompoundFile = 0;                                // case file extension is vxwz
    OrderedHashMap<std::unique_ptr<CConnectUnitOp>> connectionMap;  // keyed "<connector>.cb"
    ComPtr<ISimhost> simhost;
    ComPtr<ISimNode> rootNode;  // every tree path is relative to it
    ComPtr<ISimEngine> simEngine;
    std::int32_t hideOnClose = 0;        // this session started the simulator, client has not shown it
    std::int32_t isFromTubewise = 0;     // the client is the exchanger design client
    std::int32_t attachedToSession = 0;  // 1 after InitQueryVireoSimhostContext
    std::int32_t fromTarsel = 0;
    std::int32_t bypassHier = 0;
    std::int32_t refreshPass = 0;

    // Every read of the case goes through the tree; paths without a start node
    // are relative to rootNode.
    SimTree tree{rootNode};
};

}  // namespace qv
