// CQueryVireo: the session object behind one QueryVireo instance. It holds the
// simulator connection, the root of the variable tree, the client's
// data-extraction object, the property library, the case paths, the
// selective-extraction lists and the per-session flags, and it offers the tree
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
};

}  // namespace qv
