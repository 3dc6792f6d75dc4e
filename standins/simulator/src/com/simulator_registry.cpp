/*
 * Keeps two process-wide lists, the live application objects and the journal of their calls, each
 * behind its own spin lock. Objects enter on construction and leave on destruction; calls are
 * appended as they are recorded and leave when taken, by simulator number or all at once. The
 * read-out functions turn either list into text with one JSON object per line. The live list holds
 * bare pointers, so a state must be removed from it before it is destroyed.
 */
#include "com/simulator_registry.h"

#include <atomic>
#include <vector>

#include "com/object_base.h"
#include "com/simulator_state.h"
#include "com/spin_lock.h"
#include "qv/platform/com_ptr.h"
#include "qv/simulator/standin.h"

namespace qv::sim {
namespace {

struct LiveSimulator {
    const IUnknown* identity;
    const SimulatorState* state;
};

struct JournalEntry {
    LONG number;
    RecordedCall call;
};

// Live application objects in the order they were made (so by number).
struct Registry {
    SpinLock lock;
    std::vector<LiveSimulator> live;
};

struct Journal {
    SpinLock lock;
    std::vector<JournalEntry> entries;
};

// Both are never destroyed: an application object that another static holds
// is released during the exit, possibly after statics made later are gone.
Registry& TheRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

Journal& TheJournal()
{
    static Journal* journal = new Journal;
    return *journal;
}

// One state as {"simulator":N,"visible":bool,"highlights":[...]}.
std::string StateLine(const SimulatorState& state)
{
    std::string highlights;
    for (const std::string& path : state.Highlights()) highlights += (highlights.empty() ? "" : ",") + JsonString(path);
    return "{\"simulator\":" + std::to_string(state.number) + ",\"visible\":" + (state.Visible() ? "true" : "false") +
           ",\"highlights\":[" + highlights + "]}\n";
}

}  // namespace

LONG NewSimulatorNumber()
{
    // The first number is 1, which leaves 0 free to mean "not found" in SimulatorNumber.
    static std::atomic<LONG> last{0};
    return ++last;
}

void EnterSimulator(const IUnknown* identity, const SimulatorState* state)
{
    Registry& registry = TheRegistry();
    std::lock_guard<SpinLock> guard(registry.lock);
    registry.live.push_back({identity, state});
}

void RemoveSimulator(const SimulatorState* state)
{
    Registry& registry = TheRegistry();
    std::lock_guard<SpinLock> guard(registry.lock);
    std::erase_if(registry.live, [&](const LiveSimulator& s) { return s.state == state; });
}

void JournalCall(LONG number, RecordedCall call)
{
    Journal& journal = TheJournal();
    std::lock_guard<SpinLock> guard(journal.lock);
    journal.entries.push_back({number, std::move(call)});
}

std::string TakeJournalOf(LONG number)
{
    Journal& journal = TheJournal();
    std::lock_guard<SpinLock> guard(journal.lock);
    std::string lines;
    for (const JournalEntry& entry : journal.entries)
        if (entry.number == number) lines += entry.call.Line() + "\n";
    // Still under the lock that covered the copying, so a call arriving in between cannot be
    // erased unread.
    std::erase_if(journal.entries, [&](const JournalEntry& entry) { return entry.number == number; });
    return lines;
}

LONG LiveSimulators()
{
    Registry& registry = TheRegistry();
    std::lock_guard<SpinLock> guard(registry.lock);
    return static_cast<LONG>(registry.live.size());
}

HRESULT TakeAllRecordedCalls(BSTR* jsonLines)
{
    return TextResult(jsonLines, [] {
        Journal& journal = TheJournal();
        std::vector<JournalEntry> taken;
        {
            std::lock_guard<SpinLock> guard(journal.lock);
            // The swap empties the journal in one short step; the text is built after the lock is
            // released, so recording threads do not spin meanwhile.
            taken.swap(journal.entries);
        }
        std::string lines;
        // The number is added here because entries of several simulators are mixed, for example
        // {"call":"RunCase","simulator":2}.
        for (JournalEntry& entry : taken) lines += entry.call.Integer("simulator", entry.number).Line() + "\n";
        return lines;
    });
}

HRESULT SimulatorStates(BSTR* jsonLines)
{
    return TextResult(jsonLines, [] {
        Registry& registry = TheRegistry();
        // Held for the whole loop: a destructor waits in RemoveSimulator until the text is done,
        // which keeps the state pointers valid. StateLine takes each state's own lock inside this
        // one, so code holding a state's lock must not enter the registry.
        std::lock_guard<SpinLock> guard(registry.lock);
        std::string lines;
        for (const LiveSimulator& s : registry.live) lines += StateLine(*s.state);
        return lines;
    });
}

HRESULT SimulatorNumber(IUnknown* object, LONG* number)
{
    if (!number) return E_POINTER;
    *number = 0;
    if (!object) return E_POINTER;
    return Guarded([&] {
        ComPtr<IUnknown> identity;
        // COM gives one object the same IUnknown pointer whichever interface is asked, so any
        // interface of a simulator can be passed in.
        if (FAILED(object->QueryInterface(IID_IUnknown, identity.ReceiveVoid()))) return S_FALSE;
        Registry& registry = TheRegistry();
        std::lock_guard<SpinLock> guard(registry.lock);
        for (const LiveSimulator& s : registry.live)
            if (s.identity == identity.Get()) *number = s.state->number;
        return *number ? S_OK : S_FALSE;
    });
}

}  // namespace qv::sim
