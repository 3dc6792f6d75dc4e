/*
 * Splits dotted names, chooses between a full name and an id, and searches a fixed list of paths
 * for the composition of a stream.
 */
#include "tree_reads.h"

#include "qv/tree/error_log.h"

namespace qv::extract {

DottedName SplitAtLastDot(const std::string& name)
{
    // "B3" gives an empty path and "B3"; "H1." gives "H1" and an empty id.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return {std::string(), name};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

std::string FullNameAttribute(const FullNameRead& read, const std::string& id, const char* warning)
{
    // The warning depends on the failure alone; a read that merely found no text falls back to the
    // id silently.
    if (read.failed) WriteErrorLog(nullptr, kLogWarning, "%s", warning);
    return read.text.value_or(id);
}

ComPtr<ISimNode> FindCompositionNode(const SimTree& tree, ISimNode* stream)
{
    static constexpr const char* kCompositionPaths[] = {
        "Output\\STR_MAIN\\MOLEFLOW\\MIXED", "Output\\STR_MAIN\\MOLEFRAC\\MIXED", "Output\\STR_MAIN\\MASSFLOW\\MIXED",
        "Output\\STR_MAIN\\MASSFRAC\\MIXED", "Output\\STR_MAIN\\VLSTD\\MIXED",    "Output\\STR_MAIN\\VLSTDFR\\MIXED",
    };
    for (const char* path : kCompositionPaths)
        if (ComPtr<ISimNode> node = tree.FindNode(stream, path)) return node;
    return nullptr;
}

}  // namespace qv::extract
