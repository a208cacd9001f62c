// The link's snapshot of a project: what the timeline editor shows of it besides the cue lists,
// which come in the grandMA3 sync snapshot embedded as "tvrn".
#include "link/ProjectLink.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>

namespace tvrn::link
{
namespace
{
// This bit lies just above the 24 colour bits. It says whether a marker has a colour of its own,
// and has to be masked off before the colour is split into components.
constexpr int customColourFlag = 0x1000000;

// "#rrggbb" in lower-case hexadecimal.
juce::String colourText(const ReaperApi& api, int native)
{
    int r = 0;
    int g = 0;
    int b = 0;
    // The order of the components in a native colour depends on the platform, so REAPER splits it
    // rather than shifts done here.
    api.colorComponentsFromNative(native & 0xFFFFFF, r, g, b);
    // Exactly "#", six digits and the terminating zero. The clamping below keeps each component to
    // two digits, without which the text would be cut off: 255, 128, 0 gives "#ff8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", std::clamp(r, 0, 255), std::clamp(g, 0, 255),
                  std::clamp(b, 0, 255));
    return text;
}

// The index is the place in REAPER's enumeration and serves to look up the GUID; marker.number is
// the number the user sees. The two can differ.
juce::var markerEntry(const ReaperApi& api, ReaProject* project, int index,
                      const ReaperApi::ProjectMarker& marker)
{
    juce::DynamicObject::Ptr entry(new juce::DynamicObject());
    entry->setProperty("guid", juce::String(markerGuid(api, project, index)));
    entry->setProperty("name", juce::String(marker.name));
    entry->setProperty("number", marker.number);
    // Without a colour of its own the entry has no "color" at all, so that the default is not
    // mistaken for a chosen black.
    if ((marker.color & customColourFlag) != 0)
        entry->setProperty("color", colourText(api, marker.color));
    // A region has "start" and "end", a marker only "position"; neither carries the other's
    // properties.
    if (marker.isRegion)
    {
        entry->setProperty("start", marker.position);
        entry->setProperty("end", marker.end);
    }
    else
    {
        entry->setProperty("position", marker.position);
    }
    return juce::var(entry.get());
}
} // namespace

std::string markerGuid(const ReaperApi& api, ReaProject* project, int index)
{
    // Index 3 asks REAPER for "MARKER_GUID:3". The index counts markers and regions together.
    const std::string key = "MARKER_GUID:" + std::to_string(index);
    return api.projectInfoString(project, key.c_str());
}

juce::var ProjectLink::build(ReaProject* project, const std::string& path, int index) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    juce::DynamicObject::Ptr snapshot(new juce::DynamicObject());
    snapshot->setProperty("index", index);
    snapshot->setProperty("name", juce::String(projectName(path)));
    snapshot->setProperty("path", juce::String(path));
    snapshot->setProperty("current", isCurrent(project));
    snapshot->setProperty("couplingId", juce::String(couplingId(project)));
    snapshot->setProperty("stateCount", api.projectStateChangeCount(project));
    snapshot->setProperty("projectTimeOffset", api.projectTimeOffset(project));
    // Calling an empty std::function would throw, so without a sync snapshot "tvrn" is an empty
    // value.
    snapshot->setProperty("tvrn", syncSnapshot ? syncSnapshot(project, path) : juce::var());
    // Adds its two lists to the object itself, while tempo and mediaTracks return theirs.
    addMarkersAndRegions(project, *snapshot);
    snapshot->setProperty("tempo", tempo(project));
    snapshot->setProperty("mediaTracks", mediaTracks(project));
    // The var takes its own reference to the object, which therefore outlives the local pointer.
    return juce::var(snapshot.get());
}

void ProjectLink::addMarkersAndRegions(ReaProject* project, juce::DynamicObject& snapshot) const
{
    // Markers and regions are enumerated together, so one pass sorts them.
    juce::Array<juce::var> markers;
    juce::Array<juce::var> regions;
    const int count = api.projectMarkerCount(project);
    for (int n = 0; n < count; ++n)
    {
        // The GUID lookup needs n, not the place in the separate lists: with a marker, a region
        // and a marker, the last is asked for as 2 although it becomes the second entry of
        // markers.
        const auto marker = api.projectMarker(project, n);
        (marker.isRegion ? regions : markers).add(markerEntry(api, project, n, marker));
    }
    snapshot.setProperty("markers", markers);
    snapshot.setProperty("regions", regions);
}

juce::var ProjectLink::tempo(ReaProject* project) const
{
    juce::Array<juce::var> points;
    const int count = api.tempoMarkerCount(project);
    for (int i = 0; i < count; ++i)
    {
        const auto marker = api.tempoMarker(project, i);
        juce::DynamicObject::Ptr point(new juce::DynamicObject());
        point->setProperty("position", marker.position);
        point->setProperty("bpm", marker.bpm);
        // A point that sets no time signature gives no number above zero here; the property is
        // then left out instead of sending a meaningless 0 or -1.
        if (marker.numerator > 0)
            point->setProperty("numerator", marker.numerator);
        if (marker.denominator > 0)
            point->setProperty("denominator", marker.denominator);
        point->setProperty("linear", marker.linear);
        points.add(juce::var(point.get()));
    }
    return points;
}

juce::var ProjectLink::mediaTracks(ReaProject* project) const
{
    juce::Array<juce::var> tracks;
    const int count = api.trackCount(project);
    for (int j = 0; j < count; ++j)
    {
        MediaTrack* track = api.track(project, j);
        if (track == nullptr)
            continue;
        // Collected first because the clips decide whether the track is listed at all: one without
        // any, such as a track that holds nothing but cue items, is skipped.
        const juce::var trackClips = clips(track);
        if (trackClips.size() == 0)
            continue;
        juce::DynamicObject::Ptr entry(new juce::DynamicObject());
        entry->setProperty("guid", juce::String(api.trackGuid(track)));
        entry->setProperty("name", juce::String(api.trackString(track, "P_NAME")));
        // The track's place in the project, not in this list. With clips only on the first and
        // third track, the two entries have the indices 0 and 2.
        entry->setProperty("index", j);
        entry->setProperty("volume", api.trackValue(track, "D_VOL"));
        entry->setProperty("pan", api.trackValue(track, "D_PAN"));
        entry->setProperty("muted", api.trackValue(track, "B_MUTE") != 0.0);
        // I_SOLO holds a mode and not just on or off; each mode other than 0 counts as solo.
        entry->setProperty("solo", api.trackValue(track, "I_SOLO") != 0.0);
        entry->setProperty("clips", trackClips);
        tracks.add(juce::var(entry.get()));
    }
    return tracks;
}

juce::var ProjectLink::clips(MediaTrack* track) const
{
    // Cue items and empty items have no source file: they are no clips.
    juce::Array<juce::var> found;
    const int count = api.itemCount(track);
    for (int i = 0; i < count; ++i)
    {
        MediaItem* item = api.item(track, i);
        MediaItem_Take* active = item != nullptr ? api.activeTake(item) : nullptr;
        // The active take alone decides. An item whose active take has no file is left out even
        // when another of its takes has one. clip can rely on a take that is not null.
        if (active != nullptr && !api.takeSourceFile(active).empty())
            found.add(clip(item, active));
    }
    return found;
}

// Joins two sources: name, file, offset and play rate belong to the active take, while position,
// length, mute and fades belong to the item. The values are therefore those of the take that plays
// now, and they change when another one is made active.
juce::var ProjectLink::clip(MediaItem* item, MediaItem_Take* active) const
{
    juce::DynamicObject::Ptr entry(new juce::DynamicObject());
    entry->setProperty("guid", juce::String(api.itemGuid(item)));
    entry->setProperty("name", juce::String(api.takeString(active, "P_NAME")));
    entry->setProperty("file", juce::String(api.takeSourceFile(active)));
    entry->setProperty("sourceType", juce::String(api.takeSourceType(active)));
    entry->setProperty("position", api.itemValue(item, "D_POSITION"));
    entry->setProperty("length", api.itemValue(item, "D_LENGTH"));
    entry->setProperty("offset", api.takeValue(active, "D_STARTOFFS"));
    // Take and item each have their own volume in REAPER, a linear factor with 1.0 as unchanged.
    // Both are sent, not their product.
    entry->setProperty("takeVolume", api.takeValue(active, "D_VOL"));
    entry->setProperty("itemVolume", api.itemValue(item, "D_VOL"));
    entry->setProperty("playRate", api.takeValue(active, "D_PLAYRATE"));
    entry->setProperty("muted", api.itemValue(item, "B_MUTE") != 0.0);
    entry->setProperty("fadeIn", api.itemValue(item, "D_FADEINLEN"));
    entry->setProperty("fadeOut", api.itemValue(item, "D_FADEOUTLEN"));
    // An item with a single take has no "takes", since the fields above already describe that
    // take.
    if (api.takeCount(item) >= 2)
        entry->setProperty("takes", takes(item, active));
    return juce::var(entry.get());
}

juce::var ProjectLink::takes(MediaItem* item, MediaItem_Take* active) const
{
    juce::Array<juce::var> entries;
    const int count = api.takeCount(item);
    for (int i = 0; i < count; ++i)
    {
        MediaItem_Take* take = api.takeAt(item, i);
        // REAPER counts empty take lanes too and gives null for them. An item with three lanes,
        // one of them empty, thus lists two takes, so a place in this list is no take index; the
        // GUID identifies the take.
        if (take == nullptr)
            continue;
        juce::DynamicObject::Ptr entry(new juce::DynamicObject());
        entry->setProperty("guid", juce::String(api.takeString(take, "GUID")));
        entry->setProperty("name", juce::String(api.takeString(take, "P_NAME")));
        entry->setProperty("file", juce::String(api.takeSourceFile(take)));
        entry->setProperty("offset", api.takeValue(take, "D_STARTOFFS"));
        // Compared by pointer with the take that clips found active. Takes without a source file
        // are listed as well, with an empty "file".
        entry->setProperty("active", take == active);
        entries.add(juce::var(entry.get()));
    }
    return entries;
}
} // namespace tvrn::link
