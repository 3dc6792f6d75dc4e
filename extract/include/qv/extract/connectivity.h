// Joins of streams across the ports of hierarchy blocks. The client has no
// hierarchy: each join (an outer stream continuing as an inner one at a port)
// is recorded in the extraction's connectionMap while streams and hierarchy blocks
// are extracted, and sent after all blocks as a pass-through block of type
// "CONNECT" (a connector) that takes the feed stream and gives the product.
#pragma once

#include <string>

#include "qv/platform/dispatch_driver.h"
#include "qv/tree/session.h"

namespace qv {

// Creates the record "<connectorName>.cb" when absent and overwrites each of its
// fields with the matching argument that is not empty. Nothing for an empty
// connector name.
void RegisterConnection(ExtractionState& extraction, const std::string& connectorName, const std::string& portName,
                        const std::string& feedStreamId, const std::string& feedStreamName,
                        const std::string& productStreamId, const std::string& productStreamName);

// Registers the inner side of every "(IN)"/"(OUT)" port of one hierarchy block.
void RegisterHierarchyPorts(const SimTree& tree, ExtractionState& extraction, ISimNode* hierarchyBlock);

// The connector pass: AddBlock, SetBlockId and the feed and product calls of
// every complete record, in the order the records were created.
void SendConnectors(const ExtractionState& extraction, DispatchDriver& sink);

}  // namespace qv
