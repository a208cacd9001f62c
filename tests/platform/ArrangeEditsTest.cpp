// The user's own edits in the simulated REAPER: copies under new GUIDs with their P_EXT values, the
// folder nesting of the other tracks kept, one undo state each with REAPER's flags.

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace tvrn::sim;

namespace
{
// "F { A B } C": the track names with the folders they make.
std::string nesting(SimProject& project)
{
    // Tracks are stored as a flat list, and the folders follow from adding up the depth changes.
    // The count of open folders is kept so that closings can be matched against it.
    std::string text;
    int open = 0;
    for (int i = 0; i < project.trackCount(); ++i)
    {
        auto* t = project.track(i);
        text += (text.empty() ? "" : " ") + t->name();
        const int depth = static_cast<int>(*t->value("I_FOLDERDEPTH"));
        if (depth > 0)
            text += " {", ++open;
        // A closing is written only while a folder is open, so a depth of -3 inside one folder
        // gives a single "}".
        for (int closing = depth; closing < 0 && open > 0; ++closing, --open)
            text += " }";
    }
    // A folder still open after the last track is marked, so the text can't pass for a properly
    // closed nesting.
    for (; open > 0; --open)
        text += " (unclosed)";
    return text;
}

// The tracks of a nesting text: a name before "{" opens a folder, "}" closes one.
void buildNesting(SimReaper& sim, const std::string& text)
{
    // Names and braces must be separated by spaces: "F{" would become the name of a track.
    std::vector<std::string> words;
    std::string word;
    // The added space makes the loop store the last word too.
    for (const char ch : text + " ")
        if (ch != ' ')
            word += ch;
        else if (!word.empty())
            words.push_back(std::exchange(word, {}));
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        if (words[i] == "{" || words[i] == "}")
            continue;
        // A track's depth is 1 if "{" follows it, less one for each "}" right after it. In "F { S
        // { x } } C" that gives F 1, S 1, x -2 and C 0.
        double depth = i + 1 < words.size() && words[i + 1] == "{" ? 1.0 : 0.0;
        for (std::size_t j = i + 1; j < words.size() && words[j] == "}"; ++j)
            depth -= 1.0;
        sim.addTrack(sim.activeProject(), words[i])->setValue("I_FOLDERDEPTH", depth);
    }
}

// Finds the first track of that name, so names should be unique where it is used. It gives null if
// there is none, and the callers here use the result unchecked.
SimTrack* named(SimProject& project, const std::string& name)
{
    for (int i = 0; i < project.trackCount(); ++i)
        if (project.track(i)->name() == name)
            return project.track(i);
    return nullptr;
}

class ArrangeEditsTest : public ::testing::Test
{
protected:
    SimTrack* track(const std::string& name) { return sim.addTrack(project, name); }

    // The item is one second long and carries its own P_EXT value, notes and a take, so a test can
    // see what a copy or a move brings along.
    SimItem* item(SimTrack* on, double position, const std::string& copy)
    {
        auto* made = on->addItem(position, 1.0);
        made->setString("P_EXT:TVRN", copy);
        made->setString("P_NOTES", "notes of " + copy);
        made->addTake();
        return made;
    }

    // Needs an edit to have been made already, since back() on an empty history is undefined.
    const UndoState* lastState() { return sim.undo().history(project).states().back(); }

    // Replaces the selection: items selected earlier are cleared first, or the next native command
    // would act on them as well.
    void select(std::vector<SimItem*> items)
    {
        for (auto* selected : project.selectedItems())
            selected->setValue("B_UISEL", 0.0);
        for (auto* i : items)
            i->setValue("B_UISEL", 1.0);
    }

    SimReaper sim;
    SimProject& project = sim.activeProject();
    ArrangeEdits& edits = sim.arrangeEdits();
};
} // namespace

TEST_F(ArrangeEditsTest, DuplicatingATrackCopiesItWholeUnderNewGuidsRightAfterIt)
{
    buildNesting(sim, "F { A B } C");
    auto* source = named(project, "B");
    source->setString("P_EXT:TVRN", "{\"guid\": \"B\"}");
    source->addEffect("Header");
    auto* cue = item(source, 2.0, "{\"cueNumber\": 1}");

    edits.duplicateTracks(project, {source});

    ASSERT_EQ(project.trackCount(), 5);
    auto* copy = project.track(3);
    // The closing depth of -1 has to pass from the source to the copy. If both kept it, the folder
    // would end at the source and the copy would land outside: "F { A B } B C".
    EXPECT_EQ(nesting(project), "F { A B B } C") << "the copy closes the folder its source closed";
    EXPECT_NE(copy->guid(), source->guid());
    EXPECT_EQ(*copy->string("P_EXT:TVRN"), "{\"guid\": \"B\"}");
    ASSERT_EQ(copy->effectCount(), 1);
    EXPECT_NE(copy->effect(0)->trailer, source->effect(0)->trailer)
        << "an effect copy has an FXID of its own";
    ASSERT_EQ(copy->itemCount(), 1);
    EXPECT_NE(copy->item(0)->guid(), cue->guid());
    EXPECT_NE(*copy->item(0)->take(0)->string("GUID"), *cue->take(0)->string("GUID"));
    EXPECT_EQ(*copy->item(0)->string("P_EXT:TVRN"), "{\"cueNumber\": 1}");
    EXPECT_EQ(*copy->item(0)->string("P_NOTES"), "notes of {\"cueNumber\": 1}");
    EXPECT_TRUE(copy->isSelected());
    EXPECT_FALSE(source->isSelected());
    EXPECT_EQ(lastState()->label, "Duplicate tracks");
    // The copy brings its effects and items along, so the undo state has to cover these as well as
    // the track list.
    EXPECT_EQ(lastState()->flags, UNDO_STATE_TRACKCFG | UNDO_STATE_FX | UNDO_STATE_ITEMS);

    sim.undo().undo(project);
    EXPECT_EQ(nesting(project), "F { A B } C");
}

TEST_F(ArrangeEditsTest, CopiedItemsPasteSpacedAsTheyWereOntoTracksBelowTheTarget)
{
    auto* first = track("1");
    auto* second = track("2");
    auto* target = track("3");
    auto* a = item(first, 10.0, "a");
    auto* b = item(second, 12.5, "b");

    edits.copyItems({a, b});
    EXPECT_TRUE(sim.undo().history(project).states().empty()) << "copying changes nothing";
    edits.paste(project, target, 30.0);

    ASSERT_EQ(project.trackCount(), 4) << "the second item needs a track below the target";
    ASSERT_EQ(target->itemCount(), 1);
    ASSERT_EQ(project.track(3)->itemCount(), 1);
    auto* pastedA = target->item(0);
    auto* pastedB = project.track(3)->item(0);
    EXPECT_DOUBLE_EQ(pastedA->position(), 30.0);
    // The distance between the copied items is kept: 12.5 - 10.0 = 2.5 after the paste position of
    // 30.0.
    EXPECT_DOUBLE_EQ(pastedB->position(), 32.5);
    EXPECT_NE(pastedA->guid(), a->guid());
    EXPECT_EQ(*pastedB->string("P_EXT:TVRN"), "b");
    EXPECT_TRUE(pastedA->isSelected() && pastedB->isSelected());
    // The cursor moves to the end of the last pasted item, 32.5 plus its length of 1.0.
    EXPECT_DOUBLE_EQ(project.settings().editCursor, 33.5);
    EXPECT_EQ(lastState()->label, "Paste items");
    EXPECT_EQ(lastState()->flags, UNDO_STATE_ITEMS | UNDO_STATE_TRACKCFG);
    EXPECT_EQ(first->itemCount(), 1) << "the originals stay";
}

TEST_F(ArrangeEditsTest, CutAndMovedItemsAndTheNativeCommandsOnTheSelection)
{
    auto* lights = track("Lights");
    auto* other = track("Other");
    auto* early = item(lights, 1.0, "early");
    auto* late = item(lights, 5.0, "late");

    select({late});
    sim.nativeCommands().run(NativeCommands::cutItems, project);
    EXPECT_EQ(lights->itemCount(), 1);
    EXPECT_EQ(lastState()->label, "Cut items");
    EXPECT_EQ(lastState()->flags, UNDO_STATE_ITEMS);

    // The paste command has no target argument: it goes to the selected track at the edit cursor.
    other->setSelected(true);
    project.settings().editCursor = 7.0;
    sim.nativeCommands().run(NativeCommands::paste, project);
    ASSERT_EQ(other->itemCount(), 1);
    EXPECT_EQ(*other->item(0)->string("P_EXT:TVRN"), "late");
    EXPECT_DOUBLE_EQ(other->item(0)->position(), 7.0);

    const auto guid = early->guid();
    edits.moveItem(early, other, 9.0);
    ASSERT_EQ(other->itemCount(), 2);
    EXPECT_EQ(other->item(1)->guid(), guid) << "a moved item keeps its GUID and takes its place in time";
    EXPECT_EQ(lights->itemCount(), 0);
    EXPECT_EQ(lastState()->label, "Move items");

    // Index 0 is the pasted item at 7.0, so the moved one at 9.0 is what remains.
    select({other->item(0)});
    sim.nativeCommands().run(NativeCommands::removeItems, project);
    EXPECT_EQ(other->itemCount(), 1);
    EXPECT_EQ(lastState()->label, "Remove items");

    // With Lights as the only selected track, one copy is made and two tracks become three.
    lights->setSelected(true);
    other->setSelected(false);
    sim.nativeCommands().run(NativeCommands::duplicateTracks, project);
    EXPECT_EQ(project.trackCount(), 3);
    EXPECT_EQ(lastState()->label, "Duplicate tracks");
}

TEST(ArrangeEditsDrag, TracksDraggedIntoAndOutOfFoldersKeepTheOthersNested)
{
    struct Case
    {
        const char* drag;
        const char* folder; // empty: out to the top level
        const char* before;
        const char* after;
    };
    // The dragged track becomes the last one in the target folder, or the last in the project at
    // the top level, and a dragged folder takes its tracks along. Closings have to be shared out
    // again: in "O { F { a b } }", b closes two folders, but once F is out it closes only F, and
    // O, now empty, is no longer a folder.
    const Case cases[] = {
        {"C", "F", "F { A B } C", "F { A B C }"},
        {"C", "F", "F { S { x } } C", "F { S { x } C }"},
        {"C", "P", "P C", "P { C }"},
        {"B", "", "F { A B } C", "F { A } C B"},
        {"A", "", "F { A B } C", "F { B } C A"},
        {"A", "", "F { A }", "F A"},
        {"x", "", "F { S { x } y }", "F { S y } x"},
        {"A", "G", "F { A } G { B }", "F G { B A }"},
        {"F", "", "O { F { a b } x }", "O { x } F { a b }"},
        {"F", "", "O { F { a b } }", "O F { a b }"},
        {"F", "G", "F { a } G { b }", "G { b F { a } }"},
        {"F", "P", "F { a } P", "P { F { a } }"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.drag) + " from " + c.before);
        // A new simulator for each case keeps tracks, selection and undo history from carrying
        // over.
        SimReaper fresh;
        auto& p = fresh.activeProject();
        buildNesting(fresh, c.before);
        if (*c.folder != '\0')
            fresh.arrangeEdits().dragIntoFolder(named(p, c.drag), named(p, c.folder));
        else
            fresh.arrangeEdits().dragToTopLevel(named(p, c.drag));

        EXPECT_EQ(nesting(p), c.after);
        EXPECT_EQ(fresh.undo().history(p).states().back()->label, "Move tracks");
        EXPECT_EQ(fresh.undo().history(p).states().back()->flags, UNDO_STATE_TRACKCFG);
        EXPECT_TRUE(named(p, c.drag)->isSelected());
    }
}

TEST_F(ArrangeEditsTest, RemovingTracksMovesAFoldersTracksUpAndClosesFoldersBeforeThem)
{
    buildNesting(sim, "F { A B } C");
    named(project, "B")->setSelected(true);
    // B held the depth that closed the folder, so A has to take it over; otherwise C would end up
    // inside F.
    sim.nativeCommands().run(NativeCommands::removeTracks, project);
    EXPECT_EQ(nesting(project), "F { A } C");
    EXPECT_EQ(lastState()->label, "Remove tracks");
    EXPECT_EQ(lastState()->flags, UNDO_STATE_TRACKCFG | UNDO_STATE_ITEMS);

    named(project, "F")->setSelected(true);
    sim.nativeCommands().run(NativeCommands::removeTracks, project);
    EXPECT_EQ(nesting(project), "A C") << "the folder's tracks are top-level tracks now";

    // One undo takes back only the last removal, so F returns and B stays gone.
    sim.undo().undo(project);
    EXPECT_EQ(nesting(project), "F { A } C");
}
