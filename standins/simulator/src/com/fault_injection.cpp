/*
 * Keeps one process-wide fault and decides which call it hits. Arming replaces the previous fault
 * and restarts the count; afterwards the interface methods ask FaultyCall once per call, and carry
 * out the returned hit themselves. Both functions take the same spin lock, since calls may come
 * from several threads.
 */
#include "com/fault_injection.h"

#include <cstdint>

#include "com/spin_lock.h"
#include "qv/platform/system.h"
#include "qv/simulator/case_document.h"

namespace qv::sim {
namespace {

struct Armed {
    SpinLock lock;
    CallKind kind = CallKind::Read;
    std::uint64_t call = 0;  // 0: none
    FaultHit hit;
    std::uint64_t calls = 0;  // of the kind since the fault was armed
};

Armed& TheFault()
{
    static Armed armed;
    return armed;
}

constexpr std::pair<std::string_view, CallKind> kKinds[] = {{"read", CallKind::Read},
                                                            {"lookup", CallKind::Lookup},
                                                            {"list", CallKind::List},
                                                            {"attribute", CallKind::Attribute}};
constexpr std::pair<std::string_view, VARTYPE> kTypes[] = {
    {"EMPTY", VT_EMPTY},        {"I2", VT_I2},     {"I4", VT_I4},       {"R8", VT_R8},
    {"BSTR", VT_BSTR},          {"BOOL", VT_BOOL}, {"ERROR", VT_ERROR}, {"DISPATCH", VT_DISPATCH},
    {"ARRAY", VT_ARRAY | VT_R8}};

}  // namespace

void ArmFaultForCase(const std::string& directive)
{
    const std::string text = directive.empty() ? sys::GetEnv("QVARNEX_SIM_FAULT") : directive;
    FaultSpec spec;
    std::string ignored;
    const bool armed = !text.empty() && ParseFaultSpec(text, spec, ignored);
    Armed& a = TheFault();
    std::lock_guard<SpinLock> guard(a.lock);
    // A missing or unparsable directive stores 0, which disarms whatever an earlier case had
    // armed.
    a.call = armed ? spec.call : 0;
    a.calls = 0;
    a.hit = {};
    for (const auto& [name, kind] : kKinds)
        if (spec.kind == name) a.kind = kind;
    // With no matching type name the hit keeps retype false, so the call fails instead of
    // returning another type.
    for (const auto& [name, type] : kTypes)
        if (spec.type == name) a.hit = {true, type};
}

bool FaultyCall(CallKind kind, FaultHit& hit)
{
    Armed& a = TheFault();
    std::lock_guard<SpinLock> guard(a.lock);
    // The order matters: calls of other kinds stop before the increment and are not counted. With
    // call = 3, the third matching call returns true; the fourth makes calls 4, so the fault fires
    // only once.
    if (a.call == 0 || a.kind != kind || ++a.calls != a.call) return false;
    hit = a.hit;
    return true;
}

}  // namespace qv::sim
