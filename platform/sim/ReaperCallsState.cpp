// Extension state, GUIDs, colours and time texts.
#include "sim/ReaperCalls.h"

#include "sim/SimReaper.h"
#include "sim/TextBuffer.h"
#include "sim/TimeText.h"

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

void ReaperCalls::genGuid(GUID* g)
{
    if (g != nullptr)
        *g = sim.world().guids.next();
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

void ReaperCalls::ColorFromNative(int col, int* rOut, int* gOut, int* bOut)
{
    if (rOut != nullptr)
        *rOut = col & 0xFF;
    if (gOut != nullptr)
        *gOut = (col >> 8) & 0xFF;
    if (bOut != nullptr)
        *bOut = (col >> 16) & 0xFF;
}

int ReaperCalls::ColorToNative(int r, int g, int b)
{
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16;
}
} // namespace tvrn::sim
