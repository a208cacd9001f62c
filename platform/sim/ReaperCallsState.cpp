// Extension state, GUIDs, colours and time texts.
#include "sim/ReaperCalls.h"

#include "sim/SimItem.h"
#include "sim/SimReaper.h"
#include "sim/SimTake.h"
#include "sim/SimTrack.h"
#include "sim/TextBuffer.h"
#include "sim/TimeText.h"

#include <set>

namespace tvrn::sim
{
bool ReaperCalls::EnumProjExtState(ReaProject* proj, const char* extname, int idx, char* keyOut,
                                   int keyOut_sz, char* valOut, int valOut_sz)
{
    auto* p = project(proj);
    if (p == nullptr || extname == nullptr)
        return false;
    const auto* entry = p->extState().entryAt(extname, idx);
    if (entry == nullptr)
        return false;
    // REAPER may hand a key back in another case than it was written with; upper case shows code
    // that compares enumerated keys exactly.
    copyOut(keyOut, keyOut_sz, ProjectExtState::folded(entry->first));
    copyOut(valOut, valOut_sz, entry->second);
    return true;
}

int ReaperCalls::GetProjExtState(ReaProject* proj, const char* extname, const char* key, char* valOutNeedBig,
                                 int valOutNeedBig_sz)
{
    auto* p = project(proj);
    const auto value =
        p == nullptr || extname == nullptr || key == nullptr ? std::nullopt : p->extState().get(extname, key);
    copyOut(valOutNeedBig, valOutNeedBig_sz, value.value_or(""));
    // REAPER answers the length of the stored value, 0 when there is none.
    return value ? static_cast<int>(value->size()) : 0;
}

int ReaperCalls::SetProjExtState(ReaProject* proj, const char* extname, const char* key, const char* value)
{
    auto* p = project(proj);
    if (p == nullptr || extname == nullptr || extname[0] == '\0')
        return 0;
    const std::string_view k = key == nullptr ? "" : key;
    const std::string_view v = value == nullptr ? "" : value;
    p->extState().set(extname, k, v);
    // Not a success flag: the size of the section after the change, 0 once its last key is gone.
    return p->extState().size(extname);
}

const char* ReaperCalls::GetExtState(const char* section, const char* key)
{
    if (section == nullptr || key == nullptr)
        return "";
    const auto* value = sim.globalExtState().find(section, key);
    return value == nullptr ? "" : value->c_str();
}

void ReaperCalls::SetExtState(const char* section, const char* key, const char* value, bool persist)
{
    if (section != nullptr && key != nullptr)
        sim.globalExtState().set(section, key, value == nullptr ? "" : value, persist);
}

void ReaperCalls::DeleteExtState(const char* section, const char* key, bool persist)
{
    if (section != nullptr && key != nullptr)
        sim.globalExtState().remove(section, key, persist);
}

namespace
{
void collectTable(const StringTable& strings, std::set<std::string>& held)
{
    for (const auto& [key, value] : strings.entries())
        forEachGuidIn(value, [&held](const std::string& guid) { held.insert(guid); });
}

void collectTrack(const SimTrack& track, std::set<std::string>& held)
{
    held.insert(guidText(track.data().guid));
    collectTable(track.data().strings, held);
    forEachGuidIn(track.stateChunk(), [&held](const std::string& guid) { held.insert(guid); });
    for (int i = 0; i < track.itemCount(); ++i)
    {
        const SimItem& item = *track.item(i);
        held.insert(guidText(item.data().guid));
        collectTable(item.data().strings, held);
        for (int t = 0; t < item.takeCount(); ++t)
        {
            held.insert(guidText(item.take(t)->data().guid));
            collectTable(item.take(t)->data().strings, held);
        }
    }
}

// Every GUID the open projects hold: objects, effects, markers, and any written in a string or in
// extension state (keys and values).
std::set<std::string> heldGuids(SimReaper& sim)
{
    std::set<std::string> held;
    const auto collect = [&held](const std::string& guid) { held.insert(guid); };
    for (int p = 0; p < sim.projects().count(); ++p)
    {
        SimProject& project = *sim.projects().at(p);
        collectTrack(project.master(), held);
        for (int t = 0; t < project.trackCount(); ++t)
            collectTrack(*project.track(t), held);
        for (const auto& marker : project.markers().all())
            forEachGuidIn(marker.guid, collect);
        for (const auto& section : project.extState().sections())
            for (int i = 0; const auto* entry = project.extState().entryAt(section, i); ++i)
            {
                forEachGuidIn(entry->first, collect);
                forEachGuidIn(entry->second, collect);
            }
    }
    return held;
}
} // namespace

void ReaperCalls::genGuid(GUID* g)
{
    if (g == nullptr)
        return;
    // REAPER's GUIDs are random: a new one never equals one a project already holds anywhere. Only the
    // extension asks here, rarely, so the projects are looked through at each call.
    const auto held = heldGuids(sim);
    *g = sim.world().guids.next([&held](const std::string& text) { return held.count(text) != 0; });
}

void ReaperCalls::format_timestr_pos(double tpos, char* buf, int buf_sz, int modeoverride)
{
    auto& p = sim.activeProject();
    copyOut(buf, buf_sz,
            formatTime(modeoverride == 5 ? tpos + p.settings().timeOffset : tpos, modeoverride,
                       p.settings().frameRate, p.tempo()));
}

void ReaperCalls::format_timestr_len(double tpos, char* buf, int buf_sz, double offset, int modeoverride)
{
    auto& p = sim.activeProject();
    copyOut(buf, buf_sz, formatLength(tpos, offset, modeoverride, p.settings().frameRate, p.tempo()));
}

// The native order of macOS, where the product runs: SWELL's RGB() is 0x00RRGGBB (Windows has
// 0x00BBGGRR), so a fixture that writes a literal native number in either order shows.
void ReaperCalls::ColorFromNative(int col, int* rOut, int* gOut, int* bOut)
{
    if (rOut != nullptr)
        *rOut = (col >> 16) & 0xFF;
    if (gOut != nullptr)
        *gOut = (col >> 8) & 0xFF;
    if (bOut != nullptr)
        *bOut = col & 0xFF;
}

int ReaperCalls::ColorToNative(int r, int g, int b)
{
    return (r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF);
}
} // namespace tvrn::sim
