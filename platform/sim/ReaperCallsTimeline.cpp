// Markers and regions, tempo and time-signature points, the time map and undo.
#include "sim/ReaperCalls.h"

#include "sim/SimReaper.h"

#include <algorithm>

namespace tvrn::sim
{
// Answers marker, tempo, time-map and undo calls on the project a handle resolves to. Markers and
// tempo points are reached by index in the project's own collections, and the conversions between
// time, beats and measures are left to its tempo map. Adding, moving or deleting a tempo point
// runs inside changeTempo(), which is given the earliest time affected. The undo calls pass the
// resolved project to the simulator's shared undo object.
int ReaperCalls::CountProjectMarkers(ReaProject* proj, int* num_markersOut, int* num_regionsOut)
{
    auto* p = project(proj);
    // Without a project the counts are still written, as 0, so the caller is not left with old
    // numbers.
    if (num_markersOut != nullptr)
        *num_markersOut = p == nullptr ? 0 : p->markers().count(false);
    if (num_regionsOut != nullptr)
        *num_regionsOut = p == nullptr ? 0 : p->markers().count(true);
    return p == nullptr ? 0 : p->markers().count();
}

int ReaperCalls::EnumProjectMarkers3(ReaProject* proj, int idx, bool* isrgnOut, double* posOut,
                                     double* rgnendOut, const char** nameOut, int* markrgnindexnumberOut,
                                     int* colorOut)
{
    auto* p = project(proj);
    const Marker* m = p == nullptr ? nullptr : p->markers().at(idx);
    // The outputs are left untouched when there is no such entry.
    if (m == nullptr)
        return 0;
    if (isrgnOut != nullptr)
        *isrgnOut = m->isRegion;
    if (posOut != nullptr)
        *posOut = m->position;
    if (rgnendOut != nullptr)
        *rgnendOut = m->end;
    // Points into the marker's own string, so the caller must copy the name before that marker is
    // changed or removed.
    if (nameOut != nullptr)
        *nameOut = m->name.c_str();
    if (markrgnindexnumberOut != nullptr)
        *markrgnindexnumberOut = m->number;
    if (colorOut != nullptr)
        *colorOut = m->color;
    // Gives the index to ask for next, so a loop can feed the result back in: with three entries
    // the answers run 1, 2, 3 and then 0, which ends it.
    return idx + 1;
}

int ReaperCalls::AddProjectMarker2(ReaProject* proj, bool isrgn, double pos, double rgnend, const char* name,
                                   int wantidx, int color)
{
    auto* p = project(proj);
    if (p == nullptr)
        return -1;
    // The number the marker or region shows, not its enumeration index.
    const int number = p->markers().add(isrgn, pos, rgnend, name == nullptr ? "" : name, wantidx, color);
    return number;
}

bool ReaperCalls::DeleteProjectMarkerByIndex(ReaProject* proj, int markrgnidx)
{
    auto* p = project(proj);
    return p != nullptr && p->markers().remove(markrgnidx);
}

bool ReaperCalls::SetProjectMarkerByIndex2(ReaProject* proj, int markrgnidx, bool isrgn, double pos,
                                           double rgnend, int IDnumber, const char* name, int color,
                                           int flags)
{
    auto* p = project(proj);
    // The name is passed on as it comes, null included, whereas AddProjectMarker2() turns null
    // into empty text.
    return p != nullptr && p->markers().set(markrgnidx, isrgn, pos, rgnend, IDnumber, name, color, flags);
}

int ReaperCalls::CountTempoTimeSigMarkers(ReaProject* proj)
{
    auto* p = project(proj);
    return p == nullptr ? 0 : p->tempo().count();
}

bool ReaperCalls::GetTempoTimeSigMarker(ReaProject* proj, int ptidx, double* timeposOut, int* measureposOut,
                                        double* beatposOut, double* bpmOut, int* timesig_numOut,
                                        int* timesig_denomOut, bool* lineartempoOut)
{
    auto* p = project(proj);
    const TempoPoint* point = p == nullptr ? nullptr : p->tempo().at(ptidx);
    if (point == nullptr)
        return false;
    // Measure and beat are worked out from the point's time at each read, so they follow changes
    // to earlier tempo points.
    const auto where = p->tempo().musicalAt(point->time);
    if (timeposOut != nullptr)
        *timeposOut = point->time;
    if (measureposOut != nullptr)
        *measureposOut = where.measure;
    if (beatposOut != nullptr)
        *beatposOut = where.beatInMeasure;
    if (bpmOut != nullptr)
        *bpmOut = point->bpm;
    // A point set without a time signature holds 0 for both numbers, and the caller gets those
    // zeros.
    if (timesig_numOut != nullptr)
        *timesig_numOut = point->numerator;
    if (timesig_denomOut != nullptr)
        *timesig_denomOut = point->denominator;
    if (lineartempoOut != nullptr)
        *lineartempoOut = point->linear;
    return true;
}

bool ReaperCalls::SetTempoTimeSigMarker(ReaProject* proj, int ptidx, double timepos, int measurepos,
                                        double beatpos, double bpm, int timesig_num, int timesig_denom,
                                        bool lineartempo)
{
    auto* p = project(proj);
    if (p == nullptr || bpm <= 0.0)
        return false;
    auto& tempo = p->tempo();
    double time = timepos;
    // A negative time asks for a musical position. If measure 2 starts at beat 8, measurepos 2
    // with beatpos 1 means beat 9, which is 4.5 s at a steady 120 bpm. With a negative measurepos,
    // beatpos counts from the start of the project. The map is read as it stands before the
    // change.
    if (time < 0.0)
        time = measurepos >= 0 ? tempo.timeAtBeats(tempo.beatsAtMeasureStart(measurepos) + beatpos)
                               : tempo.timeAtBeats(beatpos);
    // Both numbers must be positive to count as a signature; 4 over 0 is treated as none.
    const bool signature = timesig_num > 0 && timesig_denom > 0;
    // An edited point keeps its other flags and a new one starts from 0. Bit 1 then follows the
    // signature: flags 3 become 2 when the signature goes, and 2 become 3 when one is set.
    const int keptFlags = ptidx >= 0 && tempo.at(ptidx) != nullptr ? tempo.at(ptidx)->flags : 0;
    TempoPoint point{time,
                     bpm,
                     signature ? timesig_num : 0,
                     signature ? timesig_denom : 0,
                     lineartempo,
                     signature ? keptFlags | 1 : keptFlags & ~1};
    // Index -1 adds a point and 0 to count - 1 edits one. This test must stay ahead of the next
    // step, which dereferences at(ptidx).
    if (ptidx < -1 || ptidx >= tempo.count())
        return false;
    // A moved point affects the map from the earlier of its two places: from 8 s to 5 s or from 5
    // s to 8 s, both give 5.
    const double from = ptidx >= 0 ? std::min(time, tempo.at(ptidx)->time) : time;
    bool done = false;
    // The callback must have run by the time changeTempo() returns, as done carries its result
    // out. A negative index from set() means failure.
    p->changeTempo(from, [&] { done = tempo.set(ptidx, point) >= 0; });
    return done;
}

bool ReaperCalls::DeleteTempoTimeSigMarker(ReaProject* proj, int markerindex)
{
    auto* p = project(proj);
    const TempoPoint* point = p == nullptr ? nullptr : p->tempo().at(markerindex);
    if (point == nullptr)
        return false;
    bool done = false;
    // point is not used inside the callback or after it, because removing the entry may leave the
    // pointer dangling.
    p->changeTempo(point->time, [&] { done = p->tempo().remove(markerindex); });
    return done;
}

int ReaperCalls::GetSetTempoTimeSigMarkerFlag(ReaProject* proj, int idx, int flag, bool is_set)
{
    auto* p = project(proj);
    const TempoPoint* point = p == nullptr ? nullptr : p->tempo().at(idx);
    if (point == nullptr)
        return 0;
    // A refused set returns the old flags, so a caller can notice it by comparing the answer with
    // the flag it sent. A plain read does not ask refused() at all.
    if (!is_set || refused("GetSetTempoTimeSigMarkerFlag", {}))
        return point->flags;
    // at() gives read-only access, so a copy is changed and written back. The new value replaces
    // all the flag bits; nothing is merged with the old ones.
    TempoPoint changed = *point;
    changed.flags = flag;
    p->tempo().set(idx, changed);
    return flag;
}

double ReaperCalls::TimeMap2_timeToBeats(ReaProject* proj, double tpos, int* measuresOut, int* cmlOut,
                                         double* fullbeatsOut, int* cdenomOut)
{
    auto* p = project(proj);
    // None of the outputs is written in this case.
    if (p == nullptr)
        return 0.0;
    const auto m = p->tempo().musicalAt(tpos);
    if (measuresOut != nullptr)
        *measuresOut = m.measure;
    if (cmlOut != nullptr)
        *cmlOut = m.numerator;
    // REAPER writes the full beats only when it is asked for the measures too.
    if (fullbeatsOut != nullptr && measuresOut != nullptr)
        *fullbeatsOut = m.fullBeats;
    if (cdenomOut != nullptr)
        *cdenomOut = m.denominator;
    // The meaning of the result depends on measuresOut: at full beat 9 in steady 4/4 the caller
    // gets 1 when it asks for the measure and 9 when it does not.
    return measuresOut == nullptr ? m.fullBeats : m.beatInMeasure;
}

double ReaperCalls::TimeMap2_beatsToTime(ReaProject* proj, double tpos, const int* measuresIn)
{
    auto* p = project(proj);
    if (p == nullptr)
        return 0.0;
    auto& tempo = p->tempo();
    // Despite its name tpos is in beats: from the project start when measuresIn is null, otherwise
    // from the start of that measure. This mirrors the two results of TimeMap2_timeToBeats().
    return tempo.timeAtBeats(measuresIn == nullptr ? tpos : tempo.beatsAtMeasureStart(*measuresIn) + tpos);
}

void ReaperCalls::Undo_BeginBlock2(ReaProject* proj)
{
    if (auto* p = project(proj))
        sim.undo().beginBlock(*p);
}

void ReaperCalls::Undo_EndBlock2(ReaProject* proj, const char* descchange, int extraflags)
{
    if (auto* p = project(proj))
        sim.undo().endBlock(*p, descchange, extraflags);
}

int ReaperCalls::Undo_DoUndo2(ReaProject* proj)
{
    auto* p = project(proj);
    // The && binds before the ?:, so both a missing project and an undo that reports false give 0.
    return p != nullptr && sim.undo().undo(*p) ? 1 : 0;
}

const char* ReaperCalls::Undo_CanRedo2(ReaProject* proj)
{
    auto* p = project(proj);
    // Null is the answer without a project; otherwise the label comes straight from that project's
    // history.
    return p == nullptr ? nullptr : sim.undo().history(*p).redoLabel();
}
} // namespace tvrn::sim
