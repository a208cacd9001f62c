/*
 * Turns a project snapshot into three groups of rows for timecodes, sequences and tombstones, and
 * answers which rows are selected. Small builder functions make each row, giving it a label to
 * show and the keys that the window's buttons act on. A rebuild replaces all rows, so row pointers
 * obtained from the selection queries are valid only until the next one, while the guid strings
 * are copies. The tree owns the root and the view only refers to it, so the view is detached
 * before the root is destroyed.
 */
#include "ui/diagnostics/SnapshotTree.h"

#include "ui/Theme.h"
#include "ui/ValueFields.h"

namespace tvrn::ui
{
namespace
{
// The separator is not ASCII, so it is decoded as UTF-8 explicitly.
const juce::String dot = juce::String::fromUTF8(" \xc2\xb7 ");

juce::String count(const char* group, std::size_t n)
{
    return juce::String(group) + " (" + juce::String(static_cast<juce::int64>(n)) + ")";
}

juce::String typeName(const std::optional<TrackType>& type)
{
    return type ? trackTypeName(*type) : "Unknown";
}

juce::String seconds(double value)
{
    return juce::String(value, 3);
}

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

std::unique_ptr<SnapshotTreeItem> timecodeRow(const Timecode& timecode)
{
    auto row = std::make_unique<SnapshotTreeItem>(displayNumber(timecode.number) + dot + utf8(timecode.name) +
                                                  dot + displayNumber(timecode.fps) + "fps");
    // Setting the own timecode is what makes the timecode buttons accept this row.
    row->setOwnTimecode(timecode.guid, timecode.name, timecode.number, timecode.fps);
    return row;
}

// The row carries its track's guid as well as its own, so commands for a whole sequence work from
// a cue too.
std::unique_ptr<SnapshotTreeItem> cueRow(const SequenceTrack& track, const CueEvent& cue)
{
    return std::make_unique<SnapshotTreeItem>(
        "@" + seconds(cue.position) + dot + "Cue " + displayNumber(cue.cueNumber) + dot + utf8(cue.name) +
            dot + "Fade " + displayNumber(cue.fadeTime) + dot + "Length " + seconds(cue.duration),
        false, track.guid, cue.guid, cue.name, cue.cueNumber, cue.fadeTime);
}

std::unique_ptr<SnapshotTreeItem> sequenceRow(const SequenceTrack& track)
{
    auto row = std::make_unique<SnapshotTreeItem>(
        "Seq " + displayNumber(track.num) + dot + utf8(track.name) + dot + typeName(track.type) + dot +
            juce::String(static_cast<juce::int64>(track.items.size())) + " events",
        true, track.guid);
    // This is needed beyond the label: isSequenceRow looks at the name stored here.
    row->setSequenceMetadata(track.name, track.num, track.page, track.exec, track.tc);
    // A line for display only. It gets no guids, so the buttons refuse it when it is selected.
    row->addSubItem(new SnapshotTreeItem("Page " + displayNumber(track.page) + dot + "Executor " +
                                         displayNumber(track.exec) + dot + "TC " +
                                         (track.tc.empty() ? juce::String("-") : utf8(track.tc))));
    for (const auto& cue : track.items)
        row->addSubItem(cueRow(track, cue).release());
    return row;
}

// Track tombstones come first, then timecode tombstones. The heading counts both, so 2 and 1 give
// "GMA3 Tombstones (3)".
std::unique_ptr<SnapshotTreeItem> tombstonesGroup(const ProjectSnapshot& snapshot)
{
    auto group = std::make_unique<SnapshotTreeItem>(
        count("GMA3 Tombstones", snapshot.trackTombstones.size() + snapshot.timecodeTombstones.size()), true);
    for (const auto& tombstone : snapshot.trackTombstones)
    {
        auto* row = new SnapshotTreeItem(utf8(tombstone.name) + dot + typeName(tombstone.type) + dot +
                                         "REAPER " + utf8(tombstone.reaperTrackGUID));
        row->setOwnTombstone(tombstone.reaperTrackGUID);
        group->addSubItem(row);
    }
    for (const auto& tombstone : snapshot.timecodeTombstones)
    {
        auto* row = new SnapshotTreeItem(displayNumber(tombstone.number) + dot + utf8(tombstone.name) + dot +
                                         "Timecode" + dot + "TC " + utf8(tombstone.timecodeGUID));
        row->setOwnTimecodeTombstone(tombstone.timecodeGUID);
        group->addSubItem(row);
    }
    return group;
}

// Depth first, with a parent before its children: if a sequence and one of its cues are both
// selected, the sequence wins. The item passed in is not tested itself.
const SnapshotTreeItem* firstSelected(const SnapshotTreeItem& item)
{
    for (int i = 0; i < item.getNumSubItems(); ++i)
    {
        const auto* child = static_cast<const SnapshotTreeItem*>(item.getSubItem(i));
        if (child->isSelected())
            return child;
        if (const auto* below = firstSelected(*child))
            return below;
    }
    return nullptr;
}
} // namespace

SnapshotTree::SnapshotTree()
{
    setRootItemVisible(false);
    setDefaultOpenness(true);
    setMultiSelectEnabled(true);
    setColour(juce::TreeView::backgroundColourId, theme::editorBackground);
}

SnapshotTree::~SnapshotTree()
{
    // The view does not own its root. Members are destroyed before the base class, so without this
    // the TreeView would still refer to a deleted item.
    setRootItem(nullptr);
}

void SnapshotTree::rebuild(const ProjectSnapshot& snapshot)
{
    // Detach first: the assignment below deletes the old rows, which the view must no longer refer
    // to.
    setRootItem(nullptr);
    root = std::make_unique<SnapshotTreeItem>("TVRN");

    auto* timecodes = new SnapshotTreeItem(count("Timecodes", snapshot.timecodes.size()), true);
    for (const auto& timecode : snapshot.timecodes)
        timecodes->addSubItem(timecodeRow(timecode).release());
    root->addSubItem(timecodes);

    auto* sequences = new SnapshotTreeItem(count("Sequences", snapshot.tracks.size()), true);
    for (const auto& track : snapshot.tracks)
        sequences->addSubItem(sequenceRow(track).release());
    root->addSubItem(sequences);

    root->addSubItem(tombstonesGroup(snapshot).release());

    // Attached only once it is complete, so the view never holds a half-built tree.
    setRootItem(root.get());
    root->setOpen(true);
    for (int i = 0; i < root->getNumSubItems(); ++i)
        root->getSubItem(i)->setOpen(true);
}

const SnapshotTreeItem* SnapshotTree::selectedRow() const
{
    // Null before the first rebuild as well as when nothing is selected.
    return root ? firstSelected(*root) : nullptr;
}

std::vector<const SnapshotTreeItem*> SnapshotTree::selectedSequenceRows() const
{
    std::vector<const SnapshotTreeItem*> rows;
    if (!root)
        return rows;
    // Looks just one level below the groups. Cue rows lie deeper and are not visited, and
    // isSequenceRow drops the timecodes and tombstones.
    for (int g = 0; g < root->getNumSubItems(); ++g)
    {
        const auto* group = root->getSubItem(g);
        for (int i = 0; i < group->getNumSubItems(); ++i)
        {
            // The cast is valid because rebuild puts nothing but SnapshotTreeItem rows into the
            // tree.
            const auto* row = static_cast<const SnapshotTreeItem*>(group->getSubItem(i));
            if (row->isSelected() && row->isSequenceRow())
                rows.push_back(row);
        }
    }
    return rows;
}

std::vector<std::string> SnapshotTree::selectedSequenceGuids() const
{
    std::vector<std::string> guids;
    for (const auto* row : selectedSequenceRows())
        guids.push_back(row->trackGuid());
    return guids;
}
} // namespace tvrn::ui
