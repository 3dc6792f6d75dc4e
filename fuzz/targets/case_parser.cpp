// The case parser on any text. A document it accepts must be whole: every child
// is found again by its name, every item of a two-dimensional list is there,
// and every value and attribute reads; a text it refuses has error lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "qv/simulator/case_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace qv::sim;
    const ParseResult result = ParseCase(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.vxw");
    if (!result.ok()) {
        if (result.errors.empty()) std::abort();
        return 0;
    }
    const CaseDocument& d = *result.document;
    for (NodeId node = 0; node < d.NodeCount(); ++node) {
        (void)d.NodeValue(node);
        (void)d.PathOf(node);
        for (int attribute : {2, 3, 5, 6, 12, 65}) (void)d.Attribute(node, attribute);
        if (d.IsTwoDimensional(node)) {
            for (std::size_t a = 0; a < d.LabelCount(node, 0); ++a)
                for (std::size_t b = 0; b < d.LabelCount(node, 1); ++b) (void)d.ItemAt(node, a, b);
            continue;
        }
        for (std::size_t i = 0; i < d.ChildCount(node); ++i) {
            const NodeId child = d.ChildAt(node, i);
            if (child == kNoNode || d.FindChild(node, d.Name(child)) != child) std::abort();
        }
    }
    return 0;
}
