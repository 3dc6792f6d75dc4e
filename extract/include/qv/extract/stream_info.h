// The stream extractor of one flowsheet level (the top level or the inside of a
// hierarchy block): sends each material stream with its state and the blocks it
// comes from and goes to, and records the joins of streams that cross a
// hierarchy boundary. Heat and work streams are sent by the block extractor
// with the block that uses them.
#pragma once

#include <memory>
#include <string>

#include "qv/platform/com_ptr.h"
#include "qv/platform/dispatch_driver.h"
#include "qv/tree/session.h"

namespace qv {

class IStreamInfo {
public:
    virtual ~IStreamInfo() = default;
    // The named stream, or every stream of the level when no name is set; 1.
    virtual int Extract() = 0;
    virtual int ExtractMaterialStream(const std::string& streamId) = 0;
    virtual int ExtractHeatStream(const std::string& streamId) = 0;
    virtual int ExtractWorkStream(const std::string& streamId) = 0;
    virtual void SetStreamName(const std::string& streamId) = 0;
};

// One end of a stream as it is sent: the name the client sees there, the port
// name, and whether the stream crosses a hierarchy boundary at that end.
struct FlowEnd {
    std::string name;
    std::string portName;
    bool crossing = false;
};

class FlowsheetLevel;

class CStreamInfo : public IStreamInfo {
public:
    // Reads the tree, records the streams sent and the joins met in
    // `extraction`, sends to `sink`. The top level (empty path), or the inside
    // of the hierarchy block with this dotted full name.
    CStreamInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink,
                const std::string& hierarchyPath);
    // A level the block extractor of the same level shares.
    CStreamInfo(const SimTree& tree, ExtractionState& extraction, DispatchDriver& sink, FlowsheetLevel& level);
    ~CStreamInfo() override;
    CStreamInfo(const CStreamInfo&) = delete;
    CStreamInfo& operator=(const CStreamInfo&) = delete;

    int Extract() override;
    int ExtractMaterialStream(const std::string& streamId) override;
    int ExtractHeatStream(const std::string& streamId) override;
    int ExtractWorkStream(const std::string& streamId) override;
    void SetStreamName(const std::string& streamId) override { streamName_ = streamId; }

    // Resolves the block at one end of a stream (the first child name of its
    // Ports\DEST or Ports\SOURCE) within this level.
    FlowEnd ResolveFlowConnection(const std::string& streamId, const std::string& blockId) const;

private:
    // A material stream of the level, its node held.
    void ExtractMaterialStream(const std::string& streamId, ISimNode* stream);
    FlowEnd ResolveEnclosingPort(const std::string& streamId, const std::string& portId) const;
    FlowEnd ResolveHierarchyPort(const std::string& streamId, const std::string& blockId) const;

    const SimTree& tree_;
    ExtractionState& extraction_;
    DispatchDriver& sink_;
    std::unique_ptr<FlowsheetLevel> ownLevel_;
    FlowsheetLevel& level_;
    std::string streamName_;
};

}  // namespace qv
