/*
 * Builds the tables of C function pointers that an extension resolves by name. Each entry is a
 * `Thunk` instance that finds the live simulator, counts and logs the call, asks the fault plan
 * and then forwards to the matching member of `ReaperCalls` or `SwellCalls`. The order matters: a
 * call is logged before the plan is asked, because the plan identifies it by its place in the log.
 * Lookups are remembered separately from calls.
 */
#include "sim/FunctionTable.h"

#include "sim/ArgumentText.h"
#include "sim/SimReaper.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace tvrn::sim
{
namespace
{
// Lets a function's name be a template argument, so each name gets its own `Thunk` with its own
// plain function address. N includes the terminating zero.
template <std::size_t N> struct FixedName
{
    char text[N];
    constexpr FixedName(const char (&name)[N]) { std::copy_n(name, N, text); }
};

// Takes arguments that are no key. A writable `char*` buffer lands here too, since the template
// fits it better than the `const char*` overload, so its contents are never read as a key.
template <typename T> std::string_view keyOf(T)
{
    return {};
}
std::string_view keyOf(const char* text)
{
    return text == nullptr ? std::string_view() : std::string_view(text);
}

// The GUIDs of the objects a handle argument names; nothing for other arguments.
template <typename T> void addObjects(SimReaper&, std::vector<std::string>&, T) {}
// This and the overloads below win over the template for their handle types. A handle the
// simulator does not resolve adds nothing.
void addObjects(SimReaper& sim, std::vector<std::string>& objects, MediaTrack* handle)
{
    if (auto* track = sim.track(handle))
        objects.push_back(track->guid());
}
void addObjects(SimReaper& sim, std::vector<std::string>& objects, MediaItem* handle)
{
    if (auto* item = sim.item(handle))
        objects.push_back(item->guid());
}
void addObjects(SimReaper& sim, std::vector<std::string>& objects, MediaItem_Take* handle)
{
    if (auto* take = sim.take(handle))
    {
        // The take's own GUID comes before its item's; the dereference relies on the take having
        // one.
        objects.push_back(*take->string("GUID"));
        objects.push_back(take->item().guid());
    }
}

// What a refused or unserved call answers: REAPER's neutral value, -1 where REAPER uses it.
template <typename R> R neutral(std::string_view name)
{
    // The three names listed answer -1, other int functions 0. Remaining types get their empty
    // value: null for a pointer, false for a bool.
    if constexpr (std::is_void_v<R>)
        return;
    else if constexpr (std::is_same_v<R, int>)
        return name == "AddProjectMarker2" || name == "TrackFX_AddByName" || name == "GetCursorContext2" ? -1
                                                                                                         : 0;
    else
        return R{};
}

// GetSet functions refuse only their set half, inside the simulator.
constexpr bool refusedWhole(std::string_view name)
{
    return name.substr(0, 6) != "GetSet";
}

template <typename Calls> constexpr bool readsProjects(std::string_view name)
{
    return std::is_same_v<Calls, ReaperCalls> && name != "SWELLAPI_GetFunc";
}

// The unused pointer only selects the overload by its type, which is why `Thunk` can pass null.
ReaperCalls& callsOf(SimReaper& sim, const ReaperCalls*)
{
    return sim.api();
}
SwellCalls& callsOf(SimReaper& sim, const SwellCalls*)
{
    return sim.swell();
}

template <FixedName Name, auto Member> struct Thunk;

// Takes the member pointer's type apart, so that `call` has the same parameters and result as the
// member it forwards to.
template <FixedName Name, typename Calls, typename R, typename... A, R (Calls::*Member)(A...)>
struct Thunk<Name, Member>
{
    static R call(A... args)
    {
        // A C function pointer carries no object, so the simulator is looked up on each call. Once
        // none is live, a pointer the extension still holds gives the neutral answer.
        SimReaper* sim = SimReaper::live();
        if (sim == nullptr)
            return neutral<R>(Name.text);
        // What the projects hold before the extension's first call is what was loaded; resolving
        // SWELL's functions or calling them reads no project, so it does not end the loading.
        if (readsProjects<Calls>(Name.text))
            sim->undo().startHistories(sim->projects());
        // Counted even with recording off, and before a refusal can return early.
        sim->calls().note();
        if (sim->calls().recording())
        {
            // Arguments are rendered before forwarding, so the text cannot show what the function
            // writes through them.
            Call call{Name.text, {argText(args)...}, {}};
            (addObjects(*sim, call.objects, args), ...);
            sim->calls().record(std::move(call));
        }
        // The call just recorded is the last entry: after three recorded calls the index is 2.
        // With an empty log, 0 - 1 wraps to `FaultPlan::notLogged`, and without rules the keys
        // need not be built.
        if (const std::size_t index = sim->calls().all().size() - 1;
            refusedWhole(Name.text) && !sim->faults().ignores(index))
        {
            std::vector<std::string_view> keys;
            (keys.push_back(keyOf(args)), ...);
            // Arguments without text leave empty keys, which are dropped; a rule with an empty key
            // matches without them.
            std::erase(keys, std::string_view());
            if (sim->faults().consume(Name.text, keys, index))
                return neutral<R>(Name.text);
        }
        return (callsOf(*sim, static_cast<const Calls*>(nullptr)).*Member)(args...);
    }
};
} // namespace

FunctionTable::FunctionTable()
{
// The `static_cast` makes the compiler check the thunk against the declared function type before
// `reinterpret_cast` erases it; a differing signature does not compile.
#define TVRN_SIM_ENTRY(ret, name, params)                                                                    \
    entries.emplace(#name, reinterpret_cast<void*>(static_cast<reaper::name##_t>(                            \
                               &Thunk<FixedName(#name), &ReaperCalls::name>::call)));
    TVRN_REAPER_FUNCTIONS(TVRN_SIM_ENTRY)
#undef TVRN_SIM_ENTRY
#define TVRN_SIM_SWELL_ENTRY(ret, name, params)                                                              \
    swellEntries.emplace(#name, reinterpret_cast<void*>(static_cast<swell::name##_t>(                        \
                                    &Thunk<FixedName(#name), &SwellCalls::name>::call)));
    TVRN_SWELL_FUNCTIONS(TVRN_SIM_SWELL_ENTRY)
#undef TVRN_SIM_SWELL_ENTRY
}

void* FunctionTable::lookup(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // Remembered before the checks, so withheld and unknown names appear in `lookups` too.
    asked.emplace_back(name);
    if (withheld.contains(std::string_view(name)))
        return nullptr;
    const auto it = entries.find(std::string_view(name));
    return it == entries.end() ? nullptr : it->second;
}

void* FunctionTable::lookupSwell(const char* name)
{
    if (name == nullptr)
        return nullptr;
    // The prefix exists only in this record; withholding and finding use the bare name.
    asked.push_back(std::string("SWELL:") + name);
    if (withheld.contains(std::string_view(name)))
        return nullptr;
    const auto it = swellEntries.find(std::string_view(name));
    return it == swellEntries.end() ? nullptr : it->second;
}

// Sorted by name, as the map is, and without SWELL's functions.
std::vector<std::string> FunctionTable::names() const
{
    std::vector<std::string> out;
    for (const auto& entry : entries)
        out.push_back(entry.first);
    return out;
}

// Ignores withholding, so a test can still call a function that the extension is refused.
void* FunctionTable::entry(std::string_view name) const
{
    const auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second;
}

void* FunctionTable::getFunc(const char* name)
{
    SimReaper* sim = SimReaper::live();
    return sim == nullptr ? nullptr : sim->functions().lookup(name);
}

// Goes straight to the registrations without a `Thunk`, so it adds nothing to the call log. With
// no live simulator it answers 0.
int FunctionTable::registerHook(const char* name, void* info)
{
    SimReaper* sim = SimReaper::live();
    return sim == nullptr ? 0 : sim->registrations().add(name, info);
}
} // namespace tvrn::sim
