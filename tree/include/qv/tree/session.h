// CQueryVireo: the session object behind one QueryVireo instance, in named
// parts so that a routine's signature says what it may touch:
//   SimConnection   the simulator and the root of its variable tree
//   ExtractionState what extraction has chosen, met and sent (the name maps,
//                   the component list and the connection records)
//   PropertyOptions the options the client imposed for the next calculation
//   PropertyLibrary the loaded property library and its problem definition file
//   CasePaths       the case file, its folders and the problem definition file
//   ClientMode      what the client told the session about itself
// and the client's data-extraction object. The session also offers the tree
// navigation helpers that every reader of the case uses.
//
// Ownership of the helpers: a function that returns a node hands one reference
// to its caller (a ComPtr); nodes and lists it fetched for its own use are
// released before it returns; functions that take a child list do not release
// it. Missing values: a number reads as 1e35, an integer as 0, a unit category
// as -1, a text as empty.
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

namespace qv {

// The "not available" marker for numbers: read from the tree, sent to the client
// and compared against. A value at or above it means missing.
inline constexpr double kMissing = 1e35;
inline bool IsMissing(double v) { return v >= kMissing; }

// Object kinds for ObjectPath and FindObjectNode: 1 = stream, anything else block.
enum ObjectKind : int { kStream = 1, kBlock = 2 };

// One join of a stream across a hierarchy port (a connector).
struct CConnectUnitOp {
    std::string portName;
    std::string connectorName;
    std::string feedStreamId;
    std::string feedStreamName;
    std::string productStreamId;
    std::string productStreamName;
};

// The simulator this session reads.
struct SimConnection {
    ComPtr<ISimhost> simhost;
    ComPtr<ISimNode> rootNode;  // every tree path is relative to it
    ComPtr<ISimEngine> simEngine;
    bool hideOnClose = false;         // this session started the simulator, the client has not shown it
    std::int32_t simVersionCode = 0;  // legacy simulator version code, 0 at every open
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

    // ---- Tree navigation -----------------------------------------------------
    // LookupPath from `start`, or from rootNode when start is null; null when the
    // lookup fails, yields nothing, or there is no rootNode. Logs nothing.
    ComPtr<ISimNode> FindNode(const std::string& path, ISimNode* start = nullptr) const;
    // Tree path of an object id: "H1.B1" -> Data\Blocks\H1\Data\Blocks\B1; a stream's
    // last segment goes under Data\Streams. Empty for an id with an empty segment
    // (leading, trailing or doubled dot), which is refused rather than looked up.
    static std::string ObjectPath(const std::string& id, int kind);
    ComPtr<ISimNode> FindObjectNode(const std::string& id, int kind) const;

    // The node's child list, or null.
    static ComPtr<ISimNodeList> Children(ISimNode* node);
    // A child by name or zero-based position; logs "Error in CQueryVireo::NodeItem"
    // when the given node or list is null.
    ComPtr<ISimNode> NodeItem(ISimNodeList* list, const std::string& name) const;
    ComPtr<ISimNode> NodeItem(ISimNodeList* list, int index) const;
    ComPtr<ISimNode> NodeItem(ISimNode* node, const std::string& name) const;
    ComPtr<ISimNode> NodeItem(ISimNode* node, int index) const;
    // Two-dimensional children, by two labels.
    ComPtr<ISimNode> NodeItem(ISimNode* node, const std::string& name1, const std::string& name2) const;

    // Record type (attribute 6). Index -1 / empty name: the node's own type, with
    // the warning "Error in CQueryVireo::SimNodeRecordType" when the read fails.
    std::string SimNodeRecordType(ISimNode* node, int index) const;
    std::string SimNodeRecordType(ISimNode* node, const std::string& childName) const;
    std::string SimNodeRecordType(ISimNodeList* list, const std::string& name) const;
    std::string BlockTypeOf(const std::string& id) const;

    // Index -1: the node's own name; otherwise the child's at that position.
    std::string SimNodeRecordName(ISimNode* node, int index) const;

    // Text values (VT_BSTR only).
    std::string SimNodeRecordValue(ISimNode* node, const std::string& childName) const;
    std::string SimNodeRecordValue(ISimNodeList* list, const std::string& name) const;
    std::string SimNodeRecordValue(ISimNode* node, int index) const;
    std::string SimNodeRecordValue(ISimNode* node) const;

    // Numbers in unit 1 of their unit category; 1e35 when missing.
    double NodeNumber(ISimNode* node) const;
    double NodeNumberAt(const std::string& path, ISimNode* start = nullptr) const;
    std::int32_t NodeInteger(ISimNode* node) const;
    std::int32_t ChildCount(ISimNode* node) const;
    std::int32_t ChildCount(ISimNodeList* list) const;
    std::int32_t NodeUnitCategory(const std::string& path, ISimNode* start = nullptr) const;
    std::int32_t ChildUnitCategory(ISimNode* node, int index) const;

    // Full dotted name (attribute 65), else defaultName.
    std::string FullName(ISimNode* node, const std::string& defaultName) const;
    std::string FullNameAt(ISimNode* start, const std::string& path) const;

    // False when Data's status (attribute 12) has bit 0x200000: the case must run.
    bool ResultsCurrent() const;
    // The run time stamp's text, Data\Results Summary\Run-Status\Output\ITDATE
    // (empty when it is not text); false when the node cannot be found or there
    // is no root node. Every run of the case gives it a new value.
    bool ReadRunTimeStamp(std::string& stamp) const;
};

}  // namespace qv
