/*
 * Turns REAPER's flat track list into a nested forest, keeps a set of hidden track GUIDs in the
 * project's extended state, and works out which nodes have no items at a given time.
 * buildTrackTree looks each track up in a SnapshotIndex to settle its kind and detail text;
 * hiddenAtTime walks such a forest with a SpanReader, which reads the live tracks and items again.
 * Lookups join these sources on upper-cased GUIDs, while the sets handed out keep the spelling
 * they came with. The current project is fetched afresh in each call that needs it, and without
 * one nothing is read or written.
 */
#include "model/TrackTree.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace tvrn
{
namespace
{
// Section and key together address the stored set, so changing either one orphans the sets already
// saved in projects.
constexpr const char* visibilitySection = "ZOLV_Tavrin_Visibility";
constexpr const char* hiddenTracksKey = "hiddenTracks";
constexpr const char* ghostKey = "P_EXT:TVRN_GHOST";
constexpr const char* middleDot = " \xC2\xB7 ";

// Both sides of a GUID lookup must pass through here, or two spellings of one GUID will not meet.
std::string upper(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size())).toUpperCase().toStdString();
}

std::set<std::string> upperAll(const std::set<std::string>& texts)
{
    std::set<std::string> result;
    for (const auto& text : texts)
        result.insert(upper(text));
    return result;
}

ReaProject* project(const ReaperApi& api)
{
    std::string path;
    return api.currentProject(path);
}

// Whole numbers without decimals, others with two. JUCE writes a value with 0 places in its
// default form (12.0002, 1.23457e+06), so a whole number is written from its rounded integer.
std::string detailNumber(double value)
{
    // 12.0002 lies within 0.0005 of 12 and gives "12"; 12.5 does not and gives "12.50".
    if (std::abs(value - std::round(value)) < 0.0005)
        return std::to_string(std::llround(value));
    return juce::String(value, 2, false).toStdString();
}

std::string timecodeDetail(const Timecode& timecode)
{
    return timecode.number ? "Timecode " + detailNumber(*timecode.number) : "Timecode";
}

std::string sequenceDetail(const SequenceTrack& track)
{
    const std::string type = track.type ? trackTypeName(*track.type) : "Sequence";
    return track.num ? "Seq " + detailNumber(*track.num) + middleDot + type : type;
}

// Holds pointers into the snapshot, which must therefore outlive the index and stay unmodified.
// When two entries share a GUID, the later one wins.
struct SnapshotIndex
{
    std::map<std::string, const Timecode*> timecodeByFolder;
    std::map<std::string, const SequenceTrack*> sequenceByGuid;

    explicit SnapshotIndex(const ProjectSnapshot& snapshot)
    {
        for (const auto& timecode : snapshot.timecodes)
            if (!timecode.folderTrackGUID.empty())
                timecodeByFolder[upper(timecode.folderTrackGUID)] = &timecode;
        for (const auto& track : snapshot.tracks)
            sequenceByGuid[upper(track.guid)] = &track;
    }
};

// The key must already be upper-cased. A GUID found in both maps counts as a timecode folder, and
// folder depth matters only for tracks in neither, so a sequence that opens a folder stays a
// Sequence. The snapshot's name only fills in for an empty track name.
void describe(TrackNode& node, const std::string& key, int depth, const SnapshotIndex& index)
{
    if (const auto timecode = index.timecodeByFolder.find(key); timecode != index.timecodeByFolder.end())
    {
        node.kind = TrackNode::Kind::TimecodeFolder;
        node.detail = timecodeDetail(*timecode->second);
        if (node.name.empty())
            node.name = timecode->second->name;
    }
    else if (const auto sequence = index.sequenceByGuid.find(key); sequence != index.sequenceByGuid.end())
    {
        node.kind = TrackNode::Kind::Sequence;
        node.detail = sequenceDetail(*sequence->second);
        if (node.name.empty())
            node.name = sequence->second->name;
    }
    else
    {
        node.kind = depth >= 1 ? TrackNode::Kind::Folder : TrackNode::Kind::Track;
    }
}

// Items of one track other than timecode ghosts, reduced to what visibility needs.
struct Span
{
    double start = 0.0;
    double end = 0.0;
    bool coversTime = false;
};

// Maps GUIDs to tracks once, so each spanOf avoids another scan of the project. It keeps raw track
// pointers, so it must not outlive the query it was built for.
class SpanReader
{
public:
    SpanReader(const ReaperApi& reaperApi, ReaProject* project, double at) : api(reaperApi), time(at)
    {
        const int count = api.trackCount(project);
        for (int i = 0; i < count; ++i)
            if (MediaTrack* track = api.track(project, i))
                tracks.emplace(upper(api.trackGuid(track)), track);
    }

    // Empty both for an unknown GUID and for a track without counted items. Items at 0-10 and
    // 20-30 asked at 15 give a span of 0-30 with coversTime false, because the span bridges the
    // gap.
    std::optional<Span> spanOf(const std::string& guid) const
    {
        const auto found = tracks.find(upper(guid));
        if (found == tracks.end())
            return std::nullopt;
        std::optional<Span> span;
        const int count = api.itemCount(found->second);
        for (int i = 0; i < count; ++i)
        {
            MediaItem* item = api.item(found->second, i);
            if (item == nullptr || api.itemString(item, ghostKey) == "1")
                continue;
            const double start = api.itemValue(item, "D_POSITION");
            const double end = start + api.itemValue(item, "D_LENGTH");
            // Seeded from the first item, since a default start of 0 would pull every span back to
            // 0.
            if (!span)
                span = Span{start, end, false};
            span->start = std::min(span->start, start);
            span->end = std::max(span->end, end);
            // The end is exclusive: an item from 10 to 20 covers 10 but not 20, where a following
            // item takes over.
            span->coversTime = span->coversTime || (start <= time && time < end);
        }
        return span;
    }

    double at() const { return time; }

private:
    const ReaperApi& api;
    double time;
    std::map<std::string, MediaTrack*> tracks;
};

// Judges the whole subtree as one block: either nothing in it is hidden or all of it is. With
// child items at 0-10 and 20-30, everything stays at 15, gap included.
bool timecodeFolderStays(const TrackNode& node, const SpanReader& spans, std::set<std::string>& hidden)
{
    std::vector<std::string> guids;
    collectGuids(node, guids);
    std::optional<Span> combined;
    for (const auto& guid : guids)
    {
        const auto span = spans.spanOf(guid);
        if (!span)
            continue;
        if (!combined)
            combined = *span;
        combined->start = std::min(combined->start, span->start);
        combined->end = std::max(combined->end, span->end);
    }
    // Unlike the item test in spanOf, the end counts here. A subtree without any counted item has
    // no combined span and is hidden.
    if (combined && combined->start <= spans.at() && spans.at() <= combined->end)
        return true;
    hidden.insert(guids.begin(), guids.end());
    return false;
}

// Children are settled before their parent, and one staying child keeps the parent, so a staying
// track never sits under a hidden one.
bool nodeStays(const TrackNode& node, const SpanReader& spans, std::set<std::string>& hidden)
{
    if (node.kind == TrackNode::Kind::TimecodeFolder)
        return timecodeFolderStays(node, spans, hidden);
    bool stays = false;
    // The recursive call stands left of || because short-circuiting would skip the siblings after
    // the first staying child, and they would never reach the hidden set.
    for (const auto& child : node.children)
        stays = nodeStays(child, spans, hidden) || stays;
    if (!stays)
    {
        const auto own = spans.spanOf(node.guid);
        stays = own && own->coversTime;
    }
    if (!stays)
        hidden.insert(node.guid);
    return stays;
}
} // namespace

std::vector<TrackNode> buildTrackTree(const ReaperApi& api, const ProjectSnapshot& snapshot,
                                      const std::set<std::string>& hidden)
{
    std::vector<TrackNode> forest;
    ReaProject* current = project(api);
    if (current == nullptr)
        return forest;
    const SnapshotIndex index(snapshot);
    const std::set<std::string> hiddenKeys = upperAll(hidden);
    // A stack of the child lists still open, with the forest at the bottom. The pointers stay
    // valid because a list grows only while it is on top, after the lists of its descendants were
    // popped. Depths 1, 1, -2, 0 put the second track in the first, the third in the second, and
    // the fourth back at the top level.
    std::vector<std::vector<TrackNode>*> open{&forest};
    const int count = api.trackCount(current);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = api.track(current, i);
        if (track == nullptr)
            continue;
        TrackNode node;
        node.guid = api.trackGuid(track);
        node.name = api.trackString(track, "P_NAME");
        const std::string key = upper(node.guid);
        node.visible = hiddenKeys.count(key) == 0 && api.trackValue(track, "B_SHOWINTCP") > 0.5;
        const long depth = std::lround(api.trackValue(track, "I_FOLDERDEPTH"));
        describe(node, key, static_cast<int>(depth), index);
        if (node.name.empty())
            node.name = "Track " + std::to_string(i + 1);
        open.back()->push_back(std::move(node));
        // Must follow the push: the pointer has to reach the stored node's children, not those of
        // the moved-from local.
        if (depth >= 1)
            open.push_back(&open.back()->back().children);
        // The forest itself is never popped, so surplus closings are ignored.
        for (long closing = depth; closing < 0 && open.size() > 1; ++closing)
            open.pop_back();
    }
    return forest;
}

void collectGuids(const TrackNode& node, std::vector<std::string>& out)
{
    out.push_back(node.guid);
    for (const auto& child : node.children)
        collectGuids(child, out);
}

std::set<std::string> readHiddenTracks(const ReaperApi& api)
{
    std::set<std::string> hidden;
    ReaProject* current = project(api);
    if (current == nullptr)
        return hidden;
    const std::string stored = api.projectExtState(current, visibilitySection, hiddenTracksKey);
    juce::StringArray pieces;
    pieces.addTokens(juce::String::fromUTF8(stored.data(), static_cast<int>(stored.size())), ",", "");
    // Blank pieces are dropped, so doubled or trailing commas add no empty GUID.
    for (const auto& piece : pieces)
        if (const juce::String guid = piece.trim(); guid.isNotEmpty())
            hidden.insert(guid.toStdString());
    return hidden;
}

void writeHiddenTracks(const ReaperApi& api, const std::set<std::string>& hidden)
{
    ReaProject* current = project(api);
    if (current == nullptr)
        return;
    if (hidden.empty())
    {
        api.deleteProjectExtState(current, visibilitySection, hiddenTracksKey);
        return;
    }
    std::string joined;
    for (const auto& guid : hidden)
        joined += (joined.empty() ? "" : ",") + guid;
    api.setProjectExtState(current, visibilitySection, hiddenTracksKey, joined);
}

// Tracks in neither set keep their current visibility.
bool applyHiddenTracks(const ReaperApi& api, const std::set<std::string>& hidden,
                       const std::set<std::string>& shown)
{
    ReaProject* current = project(api);
    if (current == nullptr)
        return false;
    const std::set<std::string> hide = upperAll(hidden);
    const std::set<std::string> show = upperAll(shown);
    bool changed = false;
    const int count = api.trackCount(current);
    for (int i = 0; i < count; ++i)
    {
        MediaTrack* track = api.track(current, i);
        if (track == nullptr)
            continue;
        const std::string key = upper(api.trackGuid(track));
        double wanted = 0.0;
        if (hide.count(key) != 0)
            wanted = 0.0;
        else if (show.count(key) != 0)
            wanted = 1.0;
        else
            continue;
        // Writing only on a difference lets a repeated call return false and skip the refresh.
        if (api.trackValue(track, "B_SHOWINTCP") != wanted)
        {
            api.setTrackValue(track, "B_SHOWINTCP", wanted);
            changed = true;
        }
    }
    if (changed)
        api.refreshArrange();
    return changed;
}

// The roots may be older than the project's present state: a node whose track is gone has no span
// and is hidden unless a child stays.
std::set<std::string> hiddenAtTime(const ReaperApi& api, const std::vector<TrackNode>& roots, double time)
{
    std::set<std::string> hidden;
    ReaProject* current = project(api);
    if (current == nullptr)
        return hidden;
    const SpanReader spans(api, current, time);
    for (const auto& root : roots)
        nodeStays(root, spans, hidden);
    return hidden;
}
} // namespace tvrn
