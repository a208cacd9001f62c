/*
 * Turns a project snapshot into the flat list that fills a sequence chooser: two fixed items, then
 * the sequence tracks grouped by timecode. groupsOf puts the tracks that match no timecode first
 * and then walks the timecodes in number order, and buildSequenceChoices flattens the groups into
 * items, headings and separators. The groups hold pointers into the snapshot, which must stay
 * alive and unchanged while they are used.
 */
#include "capture/SequenceChoices.h"

#include "capture/PatternSlot.h"
#include "shared/Strings.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace tvrn::capture
{
namespace
{
constexpr const char* unnamed = "(unnamed)";

struct Group
{
    juce::String title;
    std::vector<const SequenceTrack*> tracks;
};

// 6 decimals without trailing zeros or point: 3 is "3", 2.5 is "2.5".
juce::String numberText(double number)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", number);
    std::string trimmed = text;
    // The point stops this loop, so 10 goes from "10.000000" to "10." and keeps its own zero.
    while (!trimmed.empty() && trimmed.back() == '0')
        trimmed.pop_back();
    if (!trimmed.empty() && trimmed.back() == '.')
        trimmed.pop_back();
    return trimmed;
}

juce::String titleOf(const Timecode& timecode)
{
    const auto name = juce::String::fromUTF8(timecode.name.c_str());
    if (!timecode.number)
        return name.isEmpty() ? juce::String(unnamed) : name;
    // Number 2.5 and name Act give "2.5 - Act"; without a name the number stands alone.
    return numberText(*timecode.number) + (name.isEmpty() ? juce::String() : " - " + name);
}

bool takesLabel(const SequenceTrack& track)
{
    return track.type && (*track.type == TrackType::CueList || *track.type == TrackType::Video);
}

std::vector<const Timecode*> timecodesInOrder(const ProjectSnapshot& project)
{
    std::vector<const Timecode*> ordered;
    for (const auto& timecode : project.timecodes)
        ordered.push_back(&timecode);
    // A timecode without a number sorts as the largest double and so comes last. The stable sort
    // keeps project order among equal numbers.
    const auto key = [](const Timecode* timecode)
    { return timecode->number.value_or(std::numeric_limits<double>::max()); };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const Timecode* a, const Timecode* b) { return key(a) < key(b); });
    return ordered;
}

std::vector<Group> groupsOf(const ProjectSnapshot& project)
{
    std::vector<Group> groups;
    Group topLevel{i18n::tr(i18n::StrId::captureSlotTopLevel), {}};
    for (const auto& track : project.tracks)
    {
        const bool onTimecode =
            std::any_of(project.timecodes.begin(), project.timecodes.end(),
                        [&](const Timecode& timecode) { return timecode.guid == track.tc; });
        if (!onTimecode)
            topLevel.tracks.push_back(&track);
    }
    if (!topLevel.tracks.empty())
        groups.push_back(std::move(topLevel));
    for (const auto* timecode : timecodesInOrder(project))
    {
        Group group{titleOf(*timecode), {}};
        for (const auto& track : project.tracks)
            if (track.tc == timecode->guid)
                group.tracks.push_back(&track);
        // A timecode without tracks makes no group, so it adds no bare heading and doesn't count
        // towards grouping.
        if (!group.tracks.empty())
            groups.push_back(std::move(group));
    }
    return groups;
}
} // namespace

std::vector<SequenceChoice> buildSequenceChoices(const ProjectSnapshot& project)
{
    std::vector<SequenceChoice> choices{
        {SequenceChoice::item, i18n::tr(i18n::StrId::captureSlotUnassigned), {}, false, 1},
        {SequenceChoice::item, i18n::tr(i18n::StrId::captureSlotSelected), PatternSlot::selectedTrack, true,
         2},
    };
    // Ids 1 and 2 are taken above. Only tracks use up further ids, so two groups with two tracks
    // and one track get 3, 4 and 5 without a gap, which lets a table of the items be indexed by id
    // - 1.
    int nextId = 3;
    const auto groups = groupsOf(project);
    const bool grouped = groups.size() >= 2;
    for (const auto& group : groups)
    {
        if (grouped)
        {
            choices.push_back({SequenceChoice::separator, {}, {}, false, 0});
            choices.push_back({SequenceChoice::heading, group.title, {}, false, 0});
        }
        for (const auto* track : group.tracks)
        {
            auto name = juce::String::fromUTF8(track->name.c_str());
            if (name.isEmpty())
                name = unnamed;
            choices.push_back({SequenceChoice::item, grouped ? groupIndent + name : name, track->guid,
                               takesLabel(*track), nextId++});
        }
    }
    return choices;
}
} // namespace tvrn::capture
