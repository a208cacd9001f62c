// Projects, project settings, transport and the time map's frame rate and grid.
#include "sim/ReaperCalls.h"

#include "sim/SimReaper.h"
#include "sim/TextBuffer.h"

#include <cmath>

namespace tvrn::sim
{
namespace
{
// The one project variable the simulator offers, at a fixed offset.
constexpr int timeOffsetVariable = 0x10;
} // namespace

// Resolves handles for all the calls of this class, decides whether a planned fault refuses a
// call, and answers the project, transport, view and grid calls. Most of these read or write the
// settings() of one project. Calls with a project handle look it up first and give a neutral
// result when that fails, while the transport buttons and cursor moves act on the active project.
// Some setters ask refused() before they change anything, so a refused call leaves the settings as
// they were.
SimProject* ReaperCalls::project(ReaProject* handle) const
{
    return sim.project(handle);
}

SimTrack* ReaperCalls::track(MediaTrack* handle) const
{
    return sim.track(handle);
}

SimItem* ReaperCalls::item(MediaItem* handle) const
{
    return sim.item(handle);
}

SimTake* ReaperCalls::take(MediaItem_Take* handle) const
{
    return sim.take(handle);
}

SimSource* ReaperCalls::source(PCM_source* handle) const
{
    return sim.source(handle);
}

bool ReaperCalls::refused(std::string_view function, std::string_view key) const
{
    // The last entry in the call log is taken as the running call, so a call must be logged before
    // its body asks. With an empty log the unsigned subtraction would wrap to a huge index.
    const std::size_t index = sim.calls().all().size() - 1;
    // ignores() comes first, so an ignored call does not reach consume() and leaves planned faults
    // for later calls.
    return !sim.faults().ignores(index) && sim.faults().consume(function, {key}, index);
}

bool ReaperCalls::readRefused(std::string_view function, std::string_view key) const
{
    const std::size_t index = sim.calls().all().size() - 1;
    // Works like refused() but asks consumeRead(), which keeps faults planned for reads apart from
    // those for writes.
    return !sim.faults().ignores(index) && sim.faults().consumeRead(function, {key}, index);
}

ReaProject* ReaperCalls::EnumProjects(int idx, char* projfn, int projfn_sz)
{
    auto& tabs = sim.projects();
    // Index -1 means the active project; any other index goes to at(), whose null tells the caller
    // that there is no such tab.
    SimProject* p = idx == -1 ? &tabs.active() : tabs.at(idx);
    // The path is written only for a project that was found; otherwise projfn keeps its content.
    if (p != nullptr)
        copyOut(projfn, projfn_sz, p->path());
    return p == nullptr ? nullptr : p->handle();
}

int ReaperCalls::GetProjectStateChangeCount(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->changeCount();
}

double ReaperCalls::GetCursorPositionEx(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0.0 : p->settings().editCursor;
}

bool ReaperCalls::GetSetProjectInfo_String(ReaProject* proj, const char* desc, char* valuestrNeedBig,
                                           bool is_set)
{
    auto* p = project(proj);
    if (p == nullptr || desc == nullptr || valuestrNeedBig == nullptr)
        return false;
    if (is_set)
    {
        // Asked before the write, so a refusal leaves the old text. An accepted write answers true
        // whatever desc says, while a read fails for a name that infoString() has no value for.
        if (refused("GetSetProjectInfo_String", desc))
            return false;
        p->setInfoString(desc, valuestrNeedBig);
        return true;
    }
    const auto value = p->infoString(desc);
    if (!value || readRefused("GetSetProjectInfo_String", desc))
        return false;
    // The call carries no buffer size, so the caller's buffer must have room for this fixed limit.
    copyOut(valuestrNeedBig, 16384, *value);
    return true;
}

void ReaperCalls::SelectProjectInstance(ReaProject* proj)
{
    // Null is turned down by its own test, whatever the lookup would make of it.
    if (proj != nullptr && project(proj) != nullptr)
        sim.projects().select(project(proj));
}

void ReaperCalls::MarkProjectDirty(ReaProject* proj)
{
    if (auto* p = project(proj))
    {
        p->setDirty(true);
    }
}

double ReaperCalls::GetProjectTimeOffset(ReaProject* proj, bool rndframe)
{
    auto* p = project(proj);
    if (p == nullptr)
        return 0.0;
    const auto& s = p->settings();
    // A frame rate of zero or less would make the division below meaningless, so the offset is
    // then given unrounded.
    if (!rndframe || s.frameRate <= 0.0)
        return s.timeOffset;
    // Rounds to the nearest whole frame: 1.03 s at 25 frames per second is 25.75 frames, which
    // becomes 26 and so 1.04 s.
    return std::round(s.timeOffset * s.frameRate) / s.frameRate;
}

int ReaperCalls::projectconfig_var_getoffs(const char* name, int* szOut)
{
    const bool known = name != nullptr && std::string_view(name) == "projtimeoffs";
    if (szOut != nullptr)
        *szOut = known ? sim.host().timeOffsetSize : 0;
    // The offset is only a token to pass to projectconfig_var_addr(); -1 marks an unknown name and
    // gets null there.
    return known ? timeOffsetVariable : -1;
}

void* ReaperCalls::projectconfig_var_addr(ReaProject* proj, int idx)
{
    auto* p = project(proj);
    // Points straight at the project's setting, so a write through it takes effect at once and
    // does not pass refused(). The pointer must not outlive the project.
    return p == nullptr || idx != timeOffsetVariable ? nullptr : &p->settings().timeOffset;
}

ReaProject* ReaperCalls::GetCurrentProjectInLoadSave()
{
    SimProject* p = sim.undo().projectInLoadSave();
    return p == nullptr ? nullptr : p->handle();
}

void* ReaperCalls::get_config_var(const char* name, int* szOut)
{
    // With a null name szOut is not written either.
    if (name == nullptr)
        return nullptr;
    return sim.host().configVar(name, szOut);
}

double ReaperCalls::GetPlayPosition2Ex(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0.0 : p->settings().playPosition;
}

int ReaperCalls::GetPlayStateEx(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->settings().playState;
}

void ReaperCalls::OnPlayButton()
{
    auto& s = sim.activeProject().settings();
    // Starts from the edit cursor unless the play bit is already set. That includes a paused
    // state, 2 or 6, whereas resuming with OnPauseButton() keeps the position.
    if ((s.playState & 1) == 0)
        s.playPosition = s.editCursor;
    s.playState = 1;
}

void ReaperCalls::OnPauseButton()
{
    // Paused is 2, paused while recording 6: the play bit is cleared. Pausing again resumes.
    auto& s = sim.activeProject().settings();
    const bool recording = (s.playState & 4) != 0;
    // Plays and pauses swap as 1 to 2 and back, and 5 to 6 and back while recording. A stopped
    // transport, 0, becomes paused, 2.
    s.playState = (s.playState & 2) != 0 ? (recording ? 5 : 1) : (recording ? 6 : 2);
}

void ReaperCalls::OnStopButton()
{
    // Clears the play, pause and record bits together; playPosition keeps its last value.
    sim.activeProject().settings().playState = 0;
}

void ReaperCalls::SetEditCurPos(double time, bool, bool seekplay)
{
    auto& s = sim.activeProject().settings();
    s.editCursor = time;
    // The play position follows only while the play bit is set, so a paused or stopped transport
    // moves just the edit cursor.
    if (seekplay && (s.playState & 1) != 0)
        s.playPosition = time;
}

void ReaperCalls::CSurf_OnPlayRateChange(double playrate)
{
    sim.activeProject().settings().playRate = playrate;
}

void ReaperCalls::CSurf_ScrubAmt(double) {}

namespace
{
// Moves the edit cursor to the marker or region with that number, or to the n-th of its kind on the
// timeline.
void goToMarkerOrRegion(SimProject* p, bool isRegion, int index, bool timelineOrder)
{
    if (p == nullptr)
        return;
    auto& markers = p->markers();
    // Stays null when nothing matches. By number, the result of indexOfNumber() goes straight to
    // at(), so at() must answer its not-found value with null.
    const Marker* target = nullptr;
    if (timelineOrder)
    {
        // Counts from 1 and only within the wanted kind: in the order marker, region, marker,
        // marker 2 is the third entry. An index of 0 or less matches nothing. This relies on all()
        // being in timeline order.
        int seen = 0;
        for (const auto& m : markers.all())
            if (m.isRegion == isRegion && ++seen == index)
                target = &m;
    }
    else
        target = markers.at(markers.indexOfNumber(isRegion, index));
    // Without a target the cursor stays; for a region it goes to the start.
    if (target != nullptr)
        p->settings().editCursor = target->position;
}
} // namespace

void ReaperCalls::GoToMarker(ReaProject* proj, int marker_index, bool use_timeline_order)
{
    goToMarkerOrRegion(project(proj), false, marker_index, use_timeline_order);
}

void ReaperCalls::GoToRegion(ReaProject* proj, int region_index, bool use_timeline_order)
{
    goToMarkerOrRegion(project(proj), true, region_index, use_timeline_order);
}

void ReaperCalls::GetSet_LoopTimeRange2(ReaProject* proj, bool isSet, bool isLoop, double* start, double* end,
                                        bool)
{
    auto* p = project(proj);
    if (p == nullptr || start == nullptr || end == nullptr)
        return;
    auto& s = p->settings();
    // References let the read and write below serve either pair without repeating the choice.
    double& first = isLoop ? s.loopStart : s.selectionStart;
    double& last = isLoop ? s.loopEnd : s.selectionEnd;
    if (!isSet)
    {
        *start = first;
        *end = last;
        return;
    }
    // The key names the pair, so a fault can be planned for the loop and leave the time selection
    // alone.
    if (refused("GetSet_LoopTimeRange2", isLoop ? "loop" : "selection"))
        return;
    first = *start;
    last = *end;
}

void ReaperCalls::GetSet_ArrangeView2(ReaProject* proj, bool isSet, int screen_x_start, int screen_x_end,
                                      double* start_time, double* end_time)
{
    auto* p = project(proj);
    if (p == nullptr)
        return;
    auto& s = p->settings();
    if (isSet)
    {
        // Both ends must be given, so the view never takes one new end with one old one. The
        // screen positions play no part in setting.
        if (start_time != nullptr && end_time != nullptr && !refused("GetSet_ArrangeView2", {}))
        {
            s.viewStart = *start_time;
            s.viewEnd = *end_time;
        }
        return;
    }
    const double width = s.arrangeRight - s.arrangeLeft;
    // Maps pixels linearly to time: with the arrange area from 100 to 1100 and a view from 10 to
    // 20 s, x = 600 gives 10 + 500 * 10 / 1000 = 15 s.
    const auto timeAt = [&](int x)
    { return s.viewStart + (x - s.arrangeLeft) * (s.viewEnd - s.viewStart) / width; };
    // Only two zeros together ask for the whole view; with 0 and 600 both ends go through
    // timeAt().
    const bool whole = screen_x_start == 0 && screen_x_end == 0;
    if (start_time != nullptr)
        *start_time = whole ? s.viewStart : timeAt(screen_x_start);
    if (end_time != nullptr)
        *end_time = whole ? s.viewEnd : timeAt(screen_x_end);
}

int ReaperCalls::GetCursorContext2(bool)
{
    return sim.host().cursorContext;
}

int ReaperCalls::GetSetProjectGrid(ReaProject* proj, bool set, double* division, int* swingmode,
                                   double* swingamt)
{
    auto* p = project(proj);
    if (p == nullptr)
        return 0;
    auto& s = p->settings();
    if (set)
    {
        // A refused set returns the same flags as an accepted one, so the caller has to read the
        // grid back to notice.
        if (refused("GetSetProjectGrid", {}))
            return s.gridFlags;
        // A null pointer means that this value stays as it is, so one part of the grid can be set
        // alone.
        if (division != nullptr)
            s.gridDivision = *division;
        if (swingmode != nullptr)
            s.swingMode = *swingmode;
        if (swingamt != nullptr)
            s.swingAmount = *swingamt;
        return s.gridFlags;
    }
    if (division != nullptr)
        *division = s.gridDivision;
    if (swingmode != nullptr)
        *swingmode = s.swingMode;
    if (swingamt != nullptr)
        *swingamt = s.swingAmount;
    return s.gridFlags;
}

double ReaperCalls::TimeMap_curFrameRate(ReaProject* proj, bool* dropFrameOut)
{
    auto* p = project(proj);
    // Written even without a project, as false.
    if (dropFrameOut != nullptr)
        *dropFrameOut = p != nullptr && p->settings().dropFrame;
    return p == nullptr ? 0.0 : p->settings().frameRate;
}
} // namespace tvrn::sim
