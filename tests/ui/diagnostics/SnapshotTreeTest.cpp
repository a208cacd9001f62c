// The snapshot tree of the Diagnostics window: the labels and copied values of each row kind, and
// which rows the selection helpers hand to the write buttons.

#include "ui/diagnostics/SnapshotTree.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// The label with "|" standing for the separator " · ".
juce::String label(const char* text)
{
    // Each "|" becomes a dot with a space on either side, so "||" in an expected label stands for
    // an empty field between two separators. The separator goes through `fromUTF8` because it is
    // not ASCII.
    return juce::String(text).replace("|", juce::String::fromUTF8(" \xc2\xb7 "));
}

// Expects a non-null item that is a `SnapshotTreeItem`, since the cast is dereferenced at once.
// Tests check the number of children first where it could be wrong.
const SnapshotTreeItem& row(const juce::TreeViewItem* item)
{
    return *dynamic_cast<const SnapshotTreeItem*>(item);
}

// Index 0 is the timecodes, 1 the sequences and 2 the tombstones. The reference points into the
// tree and must not be used after the next `rebuild`.
const SnapshotTreeItem& group(SnapshotTree& tree, int index)
{
    return row(tree.getRootItem()->getSubItem(index));
}

// Each kind of row appears once with its values filled in. Timecodes and sequences also appear
// with values left out, so the labels' "-" placeholders are covered too.
ProjectSnapshot show()
{
    ProjectSnapshot snapshot;
    snapshot.timecodes.push_back({"{TC1}", 1.0, "Show", 25.0});
    snapshot.timecodes.push_back({"{TC2}", std::nullopt, "Spare", std::nullopt});
    SequenceTrack lights;
    lights.guid = "{LIGHTS}";
    lights.type = TrackType::CueList;
    lights.name = "Lights";
    lights.num = 3.0;
    lights.page = 1.0;
    lights.exec = 201.0;
    lights.tc = "{TC1}";
    CueEvent intro;
    intro.guid = "{INTRO}";
    intro.cueNumber = 1.5;
    intro.name = "Intro";
    intro.position = 12.5;
    intro.duration = 5.0;
    // A copy of `intro`, with each field set above given a new value below. The fade time is set
    // here only, so one cue has a fade and the other none.
    CueEvent verse = intro;
    verse.guid = "{VERSE}";
    verse.cueNumber = 2.0;
    verse.fadeTime = 0.25;
    verse.name = "Verse";
    verse.position = 20.0;
    // A third has no exact decimal form, so the label shows the rounding: "Length 0.333".
    verse.duration = 1.0 / 3.0;
    lights.items = {intro, verse};
    // Neither type nor numbers are set; the type then reads "Unknown" and the numbers "-".
    SequenceTrack bare;
    bare.guid = "{BARE}";
    bare.name = "Bare";
    SequenceTrack nameless;
    nameless.guid = "{NAMELESS}";
    nameless.type = TrackType::Flash;
    // The tree keeps this order, and the tests reach the rows by these positions.
    snapshot.tracks = {lights, bare, nameless};
    DeletedTrackTombstone gone;
    gone.reaperTrackGUID = "{GONE}";
    gone.type = TrackType::Video;
    gone.name = "Clips";
    snapshot.trackTombstones = {gone};
    DeletedTimecodeTombstone goneTimecode;
    goneTimecode.timecodeGUID = "{GONE TC}";
    goneTimecode.number = 4.0;
    goneTimecode.name = "Old";
    snapshot.timecodeTombstones = {goneTimecode};
    return snapshot;
}
} // namespace

TEST(SnapshotTreeTest, AnEmptySnapshotGivesThreeOpenEmptyGroups)
{
    SnapshotTree tree;
    tree.rebuild({});
    const auto* root = tree.getRootItem();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(row(root).label(), "TVRN");
    // The root exists only to hold the groups; it has a label but is not shown.
    EXPECT_FALSE(tree.isRootItemVisible());
    ASSERT_EQ(root->getNumSubItems(), 3);
    const char* labels[] = {"Timecodes (0)", "Sequences (0)", "GMA3 Tombstones (0)"};
    for (int i = 0; i < 3; ++i)
    {
        // All three groups stay in place with a count of 0, so their positions do not depend on
        // the project's content.
        EXPECT_EQ(group(tree, i).label(), labels[i]);
        EXPECT_TRUE(group(tree, i).isHeader());
        EXPECT_TRUE(group(tree, i).isOpen());
        EXPECT_EQ(group(tree, i).getNumSubItems(), 0);
    }
    EXPECT_EQ(tree.selectedRow(), nullptr);
    EXPECT_TRUE(tree.selectedSequenceGuids().empty());
}

TEST(SnapshotTreeTest, EachRowKindShowsItsLabelAndCarriesItsValues)
{
    SnapshotTree tree;
    tree.rebuild(show());
    const auto& timecodes = group(tree, 0);
    EXPECT_EQ(timecodes.label(), "Timecodes (2)");
    const auto& showRow = row(timecodes.getSubItem(0));
    // Whole numbers lose their decimals in labels, so 25.0 reads "25fps", and a cue number of 1.5
    // keeps its own. Positions and lengths have a fixed three decimals instead, as in "@12.500".
    EXPECT_EQ(showRow.label(), label("1|Show|25fps"));
    EXPECT_FALSE(showRow.isHeader());
    EXPECT_EQ(showRow.ownTimecodeGuid(), "{TC1}");
    EXPECT_EQ(showRow.ownTimecodeName(), "Show");
    EXPECT_EQ(showRow.ownTimecodeNumber(), 1.0);
    EXPECT_EQ(showRow.ownTimecodeFps(), 25.0);
    EXPECT_EQ(row(timecodes.getSubItem(1)).label(), label("-|Spare|-fps"));

    const auto& sequences = group(tree, 1);
    EXPECT_EQ(sequences.label(), "Sequences (3)");
    const auto& lights = row(sequences.getSubItem(0));
    EXPECT_EQ(lights.label(), label("Seq 3|Lights|Cue list|2 events"));
    EXPECT_TRUE(lights.isHeader());
    EXPECT_TRUE(lights.isSequenceRow());
    EXPECT_EQ(lights.trackGuid(), "{LIGHTS}");
    EXPECT_EQ(lights.sequenceName(), "Lights");
    EXPECT_EQ(lights.sequenceNumber(), 3.0);
    EXPECT_EQ(lights.page(), 1.0);
    EXPECT_EQ(lights.executor(), 201.0);
    EXPECT_EQ(lights.sequenceTimecodeGuid(), "{TC1}");
    // Two cues but three children: the details row comes first, so cue n of the list is child n +
    // 1, counted from zero.
    ASSERT_EQ(lights.getNumSubItems(), 3) << "the details row, then the cues";
    const auto& details = row(lights.getSubItem(0));
    EXPECT_EQ(details.label(), label("Page 1|Executor 201|TC {TC1}"));
    // The details row sits under a sequence yet is neither a sequence nor a cue, so code that acts
    // on a selection must ask for the kind and not go by depth.
    EXPECT_FALSE(details.isSequenceRow());
    EXPECT_FALSE(details.isCueRow());
    const auto& intro = row(lights.getSubItem(1));
    EXPECT_EQ(intro.label(), label("@12.500|Cue 1.5|Intro|Fade -|Length 5.000"));
    EXPECT_TRUE(intro.isCueRow());
    EXPECT_FALSE(intro.isSequenceRow());
    // A cue row also carries the guid of its track, beside its own item guid.
    EXPECT_EQ(intro.trackGuid(), "{LIGHTS}");
    EXPECT_EQ(intro.itemGuid(), "{INTRO}");
    EXPECT_EQ(intro.cueName(), "Intro");
    EXPECT_EQ(intro.cueNumber(), 1.5);
    EXPECT_EQ(intro.fadeTime(), std::nullopt);
    const auto& verse = row(lights.getSubItem(2));
    EXPECT_EQ(verse.label(), label("@20.000|Cue 2|Verse|Fade 0.25|Length 0.333"));
    EXPECT_EQ(verse.fadeTime(), 0.25);

    const auto& bare = row(sequences.getSubItem(1));
    EXPECT_EQ(bare.label(), label("Seq -|Bare|Unknown|0 events"));
    EXPECT_EQ(row(bare.getSubItem(0)).label(), label("Page -|Executor -|TC -"));
    const auto& nameless = row(sequences.getSubItem(2));
    EXPECT_EQ(nameless.label(), label("Seq -||Flash|0 events"));
    EXPECT_FALSE(nameless.isSequenceRow()) << "a sequence without a name is none for the buttons";

    const auto& tombstones = group(tree, 2);
    EXPECT_EQ(tombstones.label(), "GMA3 Tombstones (2)");
    const auto& track = row(tombstones.getSubItem(0));
    EXPECT_EQ(track.label(), label("Clips|Video|REAPER {GONE}"));
    EXPECT_EQ(track.ownTombstone(), "{GONE}");
    // A tombstone row fills only the guid of its own kind and leaves the other empty, which is how
    // the two kinds under one group can be told apart. Track tombstones come before timecode
    // tombstones.
    EXPECT_EQ(track.ownTimecodeTombstone(), "");
    const auto& timecode = row(tombstones.getSubItem(1));
    EXPECT_EQ(timecode.label(), label("4|Old|Timecode|TC {GONE TC}"));
    EXPECT_EQ(timecode.ownTimecodeTombstone(), "{GONE TC}");
    EXPECT_EQ(timecode.ownTombstone(), "");
}

TEST(SnapshotTreeTest, TheSelectionHelpersTakeOnlySequenceRowsInTreeOrder)
{
    SnapshotTree tree;
    tree.rebuild(show());
    auto* sequences = tree.getRootItem()->getSubItem(1);
    auto* lights = sequences->getSubItem(0);
    auto* bare = sequences->getSubItem(1);
    auto* nameless = sequences->getSubItem(2);
    // Selected bottom up, with Cmd held: the order of the clicks does not count.
    bare->setSelected(true, false);
    lights->getSubItem(2)->setSelected(true, false);
    lights->getSubItem(0)->setSelected(true, false);
    nameless->setSelected(true, false);
    lights->setSelected(true, false);
    // The row "Spare", selected last but lying in the first group.
    tree.getRootItem()->getSubItem(0)->getSubItem(1)->setSelected(true, false);

    // Six rows are selected and two remain. "{LIGHTS}" appears once, although its details row and
    // one of its cues are selected as well.
    EXPECT_EQ(tree.selectedSequenceGuids(), (std::vector<std::string>{"{LIGHTS}", "{BARE}"}))
        << "no cue, details, nameless sequence or timecode row";
    ASSERT_EQ(tree.selectedSequenceRows().size(), 2u);
    EXPECT_EQ(tree.selectedSequenceRows()[1]->sequenceName(), "Bare");
    ASSERT_NE(tree.selectedRow(), nullptr);
    EXPECT_EQ(tree.selectedRow()->label(), label("-|Spare|-fps")) << "the first selected row in tree order";

    // With "Spare" out, the first selected row is the "Lights" sequence. It comes before its own
    // selected children, since a parent precedes its children in tree order.
    tree.getRootItem()->getSubItem(0)->getSubItem(1)->setSelected(false, false);
    EXPECT_EQ(tree.selectedRow()->trackGuid(), "{LIGHTS}");
    EXPECT_TRUE(tree.selectedRow()->isSequenceRow());

    // The same content again, and still no selection survives. The row pointers taken above belong
    // to the old tree and are not used past this point.
    tree.rebuild(show());
    EXPECT_EQ(tree.selectedRow(), nullptr) << "a rebuild starts without a selection";
    EXPECT_TRUE(tree.selectedSequenceGuids().empty());
}
} // namespace tvrn::ui
