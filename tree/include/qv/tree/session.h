// CQueryVireo: the session object behind one QueryVireo instance, in named
// parts so that a routine's signature says what it may touch:
//   SimConnection   the simulator, the root of its variable tree and the one
//                   reader of that tree (SimTree)
//   ExtractionState what extraction has chosen, met and sent (the name maps,
//                   the component list and the connection records)
//   PropertyOptions the options the client imposed for the next calculation
//   PropertyLibrary the loaded property library and its problem definition file
//   CasePaths       the case file, its folders and the problem definition file
//   ClientMode      what the client told the session about itself
// and the client's data-extraction object.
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

// The simulator this session reads, and the tree every read of the case goes
// through.
struct SimConnection {
    ComPtr<ISimhost> simhost;
    ComPtr<ISimNode> rootNode;  // every tree path is relative to it
    ComPtr<ISimEngine> simEngine;
    bool hideOnClose = false;         // this session started the simulator, the client has not shown it
    std::int32_t simVersionCode = 0;  // legacy simulator version code, 0 at every open
    SimTree tree{rootNode};           // paths without a start node are relative to rootNode
};

// What extraction has chosen, met and sent. A name map is a set of ids.
struct ExtractionState {
    NameMap extractBlockList;  // blocks chosen for selective extraction (maybe dotted)
    NameMap pendingStreams;    // streams met while extracting selected blocks
    NameMap usedUtilities;     // utilities referenced by extracted blocks
    NameMap hierList;          // hierarchy block names to extract
    NameMap extractedBlocks;   // blocks already sent
    NameMap extractedStreams;  // streams already sent
    NameMap sentUtilities;     // utilities already sent
    std::vector<std::string> componentIds;
    std::int32_t componentCount = 0;
    std::int32_t connectionCount = 0;                               // records in connectionMap
    OrderedHashMap<std::unique_ptr<CConnectUnitOp>> connectionMap;  // keyed "<connector>.cb"
};

// Property options the client set for the next calculation (SetPropertyOptions).
struct PropertyOptions {
    bool propOptionsSet = false;  // cleared when a calculation ends
    std::string optOpsetName, optHenryId, optChemistryId, optFreeWaterId;
    std::int32_t optTrueComp = 0, optSoluOption = 0;
    std::string optValidPhases;
};

// The property library of this session.
struct PropertyLibrary {
    HMODULE propLibrary = nullptr;  // property library module
    std::string engineDir;          // simulator engine folder, where the library lives
    bool vxpdfReady = false;        // the problem definition file exists
};

// The case file and the files made from it.
struct CasePaths {
    std::string caseFilePath;     // full path of the case file in use
    std::string caseFolder;       // folder of the case (the working folder)
    bool isCompoundFile = false;  // the case file's extension is vxwz
    std::string runTimeStamp;     // run time stamp read at open
    std::string vxpdfFolder;      // folder of the problem definition file
    std::string vxpdfPath;        // full path of the problem definition file
};

// What the client told the session about itself and how it wants extraction.
struct ClientMode {
    bool isFromTubewise = false;     // the client is the exchanger design client
    bool attachedToSession = false;  // opened by InitQueryVireoSimhostContext
    bool fromTarsel = false;
    bool bypassHier = false;
    bool refreshPass = false;
    bool alwaysGenerateVXPDF = false;
};

class CQueryVireo {
public:
    CQueryVireo() = default;
    CQueryVireo(const CQueryVireo&) = delete;
    CQueryVireo& operator=(const CQueryVireo&) = delete;

    DispatchDriver extractSink;  // client's data-extraction object, no reference held
    SimConnection connection;
    ExtractionState extraction;
    PropertyOptions options;
    PropertyLibrary library;
    CasePaths paths;
    ClientMode mode;
};

}  // namespace qv
