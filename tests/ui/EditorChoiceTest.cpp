/*
 * Checks how a REAPER selection decides which editor is shown and for what. chooseEditor looks up
 * the selected GUIDs in a project snapshot and picks either the cue form or the list form.
 * selectionKey turns a selection into a string that differs whenever the form may have to change.
 */
#include "ui/EditorChoice.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Holds one cue list {L} with the cue {GO}, and one timecode {TC} whose folder track is {F}. The
// other GUIDs in the cases, such as {PLAIN} and {ITEM}, are not in it and stand for things the
// project does not know.
ProjectSnapshot snapshot()
{
    ProjectSnapshot project;
    SequenceTrack lights;
    lights.guid = "{L}";
    lights.type = TrackType::CueList;
    CueEvent go;
    go.guid = "{GO}";
    lights.items.push_back(go);
    project.tracks.push_back(lights);
    Timecode act;
    act.guid = "{TC}";
    act.folderTrackGUID = "{F}";
    project.timecodes.push_back(act);
    return project;
}

TEST(EditorChoiceTest, TheSelectionChoosesTheFormAndWhatItShows)
{
    struct Case
    {
        const char* what;
        SelectionContext selection;
        bool showCue;
        const char* cueTrack;
        const char* cue;
        const char* listTrack;
        const char* listTimecode;
    };
    // The number after the three GUIDs is the context: 1 for items, 0 for tracks. In the items
    // context the item's own track comes first, so {X} is ignored in favour of {L}. If that track
    // is unknown, as {PLAIN} is, the selected track is used and no cue is shown. In the tracks
    // context a selected cue is ignored.
    const Case cases[] = {
        {"a cue", {"{X}", "{GO}", "{L}", 1, 0, false}, true, "{L}", "{GO}", "", ""},
        {"an item that is no cue", {"", "{ITEM}", "{L}", 1, 0, false}, true, "{L}", "", "", ""},
        {"the track in the items context", {"{L}", "", "", 1, 0, false}, true, "{L}", "", "", ""},
        {"an item of a plain track", {"{L}", "{ITEM}", "{PLAIN}", 1, 0, false}, true, "{L}", "", "", ""},
        {"the track in the tracks context", {"{L}", "{GO}", "{L}", 0, 0, false}, false, "", "", "{L}", ""},
        {"a timecode folder", {"{F}", "", "", 0, 0, false}, false, "", "", "", "{TC}"},
        {"a plain track in the items context", {"{PLAIN}", "", "", 1, 0, false}, false, "", "", "", ""},
        {"nothing", {}, false, "", "", "", ""},
    };
    const ProjectSnapshot project = snapshot();
    for (const auto& c : cases)
    {
        const EditorChoice choice = chooseEditor(project, c.selection);
        EXPECT_EQ(choice.showCue, c.showCue) << c.what;
        // A result that was not set compares as an empty string, so each case also checks which
        // parts stay unset.
        EXPECT_EQ(choice.cueTrack ? choice.cueTrack->guid : "", c.cueTrack) << c.what;
        EXPECT_EQ(choice.cue ? choice.cue->guid : "", c.cue) << c.what;
        EXPECT_EQ(choice.listTrack ? choice.listTrack->guid : "", c.listTrack) << c.what;
        EXPECT_EQ(choice.listTimecode ? choice.listTimecode->guid : "", c.listTimecode) << c.what;
    }
}

TEST(EditorChoiceTest, TheSelectionKeyIgnoresPlaybackButNotTheEditCursor)
{
    SelectionContext selection{"{T}", "{I}", "{IT}", 1, 12.3456, false};
    // The cursor time enters the key in whole milliseconds, rounded: 12.3456 s gives 12346 and
    // 12.3454 s gives 12345.
    EXPECT_EQ(selectionKey(selection), "{T}|{I}|{IT}|1|12346");
    selection.position = 12.3454;
    EXPECT_EQ(selectionKey(selection), "{T}|{I}|{IT}|1|12345");
    selection.playing = true;
    // During playback a fixed word replaces the time, so a moving position does not change the
    // key.
    EXPECT_EQ(selectionKey(selection), "{T}|{I}|{IT}|1|playing");
    selection.position = 99.0;
    EXPECT_EQ(selectionKey(selection), "{T}|{I}|{IT}|1|playing");
}
} // namespace
} // namespace tvrn::ui
