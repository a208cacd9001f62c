// The Add, Insert and Edit Cue dialogs over the simulated REAPER, answered through the dialog seam:
// what each dialog offers, what it writes through the project writer and what it reports.

#include "ui/CueDialogs.h"

#include "LiveDialogs.h"
#include "model/CueLength.h"
#include "model/PreferencesStore.h"
#include "support/GalleryImage.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::addCueOnTrackAt;
using ui::dialogs::showAddCueDialog;
using ui::dialogs::showEditCueDialog;
using ui::dialogs::showInsertCueDialog;

// Opens the Add, Insert and Edit Cue dialogs on a small simulated project and checks what they
// offer, write and report. An answer has to be queued before a dialog function is called, because
// the function returns only after the dialog is done; no message loop is drained here. A handler
// fills the text fields and returns the result of a button, the dialog code writes through the
// project writer, and the callback receives the outcome. The tests then read the project afresh
// instead of relying on that outcome. A second fixture opens the same dialogs on the real display
// and answers them by button or key.
juce::AlertWindow& asAlert(juce::Component& component)
{
    return dynamic_cast<juce::AlertWindow&>(component);
}

// Looks only at direct children and keeps their order, so a comparison also fixes the order of the
// buttons.
juce::StringArray buttonTexts(juce::Component& box)
{
    juce::StringArray texts;
    for (auto* child : box.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            texts.add(button->getButtonText());
    return texts;
}

// Fills the dialog's editors, checks nothing else, and answers with the given result.
ScriptedDialogs::Handler fill(juce::String name, juce::String number, juce::String fade, int result = 1)
{
    // Everything is captured by value because the handler runs later, when the arguments of fill
    // are gone. The result 1 stands for OK.
    return [=](juce::Component& component)
    {
        auto& box = asAlert(component);
        box.getTextEditor("name")->setText(name);
        box.getTextEditor("number")->setText(number);
        box.getTextEditor("fade")->setText(fade);
        return result;
    };
}

class CueDialogsTest : public UndoHookFixture
{
protected:
    ScriptedDialogs dialogs;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    std::vector<WriteResult> results;
    sim::SimTrack* lights = nullptr;
    sim::SimItem* intro = nullptr;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        lights = build.cueList(TrackType::CueList, "Lights");
        // Numbers 1 and 2 are taken from here on, which is why a new cue is offered number 3.
        intro = build.cue(lights, 2.0, 1, "Intro");
        build.cue(lights, 30.0, 2, "Verse");
    }

    // The callback holds the fixture's address and adds to results, so tests that loop must clear
    // the list before each pass.
    ui::dialogs::ResultCallback collect()
    {
        return [this](const WriteResult& result) { results.push_back(result); };
    }

    // Reads the project anew on each call and returns null if no cue starts within 1e-9 seconds of
    // the position. The pointer leads into a static snapshot, so it outlives the call, but the
    // next call replaces that snapshot; do not keep a pointer across two calls.
    const CueEvent* cueAt(const std::string& trackGuid, double position)
    {
        static ProjectSnapshot project;
        project = reader.readCurrentProject();
        for (const auto& track : project.tracks)
            if (track.guid == trackGuid)
                for (const auto& cue : track.items)
                    if (std::abs(cue.position - position) < 1e-9)
                        return &cue;
        return nullptr;
    }

    void insertOnLights(double time)
    {
        showInsertCueDialog(api, reader, writer, lights->guid(), time, collect());
    }
};

TEST_F(CueDialogsTest, InsertOnACueListOffersTheSuggestedNumberAndAddsAFiveSecondCueAtTheEnd)
{
    juce::StringArray offered;
    dialogs.answerWith(
        [&](juce::Component& component)
        {
            auto& box = asAlert(component);
            // Read before the name is changed below, so these are the values the dialog itself put
            // in.
            for (const auto* name : {"name", "number", "fade"})
                offered.add(box.getTextEditorContents(name));
            EXPECT_EQ(buttonTexts(box), juce::StringArray({"OK", "Cancel"}));
            // The blanks around the name are there to be trimmed: the cue must be stored as
            // "Chorus".
            box.getTextEditor("name")->setText("  Chorus ");
            return 1;
        });
    insertOnLights(40.0);

    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Insert Cue"});
    EXPECT_EQ(offered, juce::StringArray({"", "3", ""}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    const auto* cue = cueAt(lights->guid(), 40.0);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->name, "Chorus");
    EXPECT_EQ(cue->cueNumber, 3.0);
    // An empty fade field means that the cue has no fade time, which is different from a fade of
    // zero.
    EXPECT_EQ(cue->fadeTime, std::nullopt);
    EXPECT_DOUBLE_EQ(cue->duration, 5.0);
}

TEST_F(CueDialogsTest, AVideoTrackGetsTheDialogLikeACueList)
{
    auto* clips = build.cueList(TrackType::Video, "Clips");
    // An empty number is accepted here; only text that cannot be read as a number is turned down.
    dialogs.answerWith(fill("Clip", "", ""));
    showInsertCueDialog(api, reader, writer, clips->guid(), 8.0, collect());

    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Insert Cue"});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    const auto* cue = cueAt(clips->guid(), 8.0);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->name, "Clip");
    EXPECT_DOUBLE_EQ(cue->duration, 5.0);
}

TEST_F(CueDialogsTest, AddUsesTheSelectedTrackAtTheEditCursorAndAClearedNumberRequestsNone)
{
    // Add takes no track or time as arguments; it finds them through the selection and the edit
    // cursor, so both are set first.
    lights->setSelected(true);
    sim.activeProject().settings().editCursor = 50.0;
    // The name is only blanks, the number is cleared, and the fade "2,5" has to be read as 2.5.
    dialogs.answerWith(fill("   ", "", "2,5"));
    showAddCueDialog(api, reader, writer, collect());

    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Add Cue"});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    const auto* cue = cueAt(lights->guid(), 50.0);
    ASSERT_NE(cue, nullptr);
    // The typed blanks must not survive as the name. Which name replaces them is left open here.
    EXPECT_EQ(cue->name.find("  "), std::string::npos) << cue->name;
    EXPECT_EQ(cue->fadeTime, 2.5);
    EXPECT_DOUBLE_EQ(cue->duration, 5.0);
}

TEST_F(CueDialogsTest, NumbersAreReadWithACommaAndInvalidOnesWriteNothing)
{
    struct Case
    {
        const char* number;
        const char* fade;
        bool valid;
    };
    // Each case inserts at a time of its own, 6.0 to 9.0, so a cue written by the valid case
    // cannot be mistaken for one from an invalid case.
    double time = 5.0;
    for (const auto& c :
         {Case{"1,5", "", true}, Case{"1.2.3", "", false}, Case{".", "", false}, Case{"", "1..", false}})
    {
        time += 1.0;
        SCOPED_TRACE(std::string(c.number) + " / " + c.fade);
        results.clear();
        const int before = undoPosition(sim);
        // The last case leaves the number empty and spoils only the fade, so both fields are shown
        // to be checked.
        dialogs.answerWith(fill("X", c.number, c.fade));
        insertOnLights(time);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].ok, c.valid);
        if (!c.valid)
        {
            EXPECT_EQ(results[0].message, "Enter a valid number.");
            // The failure is reported through the callback alone, without asking for a notice.
            EXPECT_EQ(results[0].notice, WriteResult::noNotice);
            // An unchanged undo position shows that the input is checked before anything is
            // written.
            EXPECT_EQ(undoPosition(sim), before);
            EXPECT_EQ(cueAt(lights->guid(), time), nullptr);
        }
        else
        {
            ASSERT_NE(cueAt(lights->guid(), time), nullptr);
            EXPECT_EQ(cueAt(lights->guid(), time)->cueNumber, 1.5);
        }
    }
}

TEST_F(CueDialogsTest, CancelEscapeOrClosingWritesNothingAndReportsNothing)
{
    // The fields hold valid values in both passes, so only the dialog's result can keep the cue
    // from being written.
    for (int answer : {0, 2})
    {
        expectNothingWritten(sim,
                             [&]
                             {
                                 dialogs.answerWith(fill("X", "3", "", answer));
                                 insertOnLights(6.0);
                             });
    }
    // A closed dialog: the seam has no answer for it.
    expectNothingWritten(sim, [&] { insertOnLights(6.0); });
    // A cancelled dialog does not call back at all, not even with a failure.
    EXPECT_TRUE(results.empty());
}

TEST_F(CueDialogsTest, OtherTypesGetACueAtOnceOfTheDefaultLength)
{
    setDefaultCueLength(PreferencesStore(api), MusicalLength::Quarter);
    // Worked out at 4.0, where the cues are inserted, because the length of a note in seconds
    // depends on the tempo there.
    const double expected = cueLengthSeconds(api, 4.0, MusicalLength::Quarter);
    // If a quarter note happened to last five seconds, the test could not tell the default length
    // from the fixed length used by the dialogs.
    ASSERT_NE(expected, 5.0);
    struct Case
    {
        TrackType type;
        const char* name;
    };
    for (const auto& c :
         // A command cue asked for without a name is named after its command by the writer.
         {Case{TrackType::Flash, "Cue"}, Case{TrackType::GoPlus, "Cue"},
          Case{TrackType::Command, "Goto Cue 1"}})
    {
        SCOPED_TRACE(trackTypeName(c.type));
        auto* track = build.cueList(c.type, "Other");
        results.clear();
        // No answer is queued, because no dialog may open for these types; the last check confirms
        // it for all three.
        showInsertCueDialog(api, reader, writer, track->guid(), 4.0, collect());
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].ok) << results[0].message;
        const auto* cue = cueAt(track->guid(), 4.0);
        ASSERT_NE(cue, nullptr);
        EXPECT_EQ(cue->name, c.name);
        EXPECT_DOUBLE_EQ(cue->duration, expected);
    }
    EXPECT_TRUE(dialogs.modalRuns().empty());
}

TEST_F(CueDialogsTest, WithoutATavrinTrackTheNoticeShowsAndTheFailureFollowsOnce)
{
    auto* plain = sim.activeProject().addTrack();
    // Starts at a value no count can have, so a callback that never runs is noticed.
    int runsWhenReported = -1;
    // No track at all, a track that is not one of the extension's, and an id that belongs to no
    // track must all end in the same way.
    for (const std::string& guid : {std::string(), plain->guid(), std::string("{NOT-A-TRACK}")})
    {
        SCOPED_TRACE(guid);
        results.clear();
        // Questions add up over the passes, so each pass is measured against the count at its
        // start.
        const auto runsBefore = dialogs.questions().size();
        dialogs.answer(0);
        expectNothingWritten(sim,
                             [&]
                             {
                                 addCueOnTrackAt(api, reader, writer, guid, 3.0, i18n::StrId::addCueTitle,
                                                 [&](const WriteResult& result)
                                                 {
                                                     // Taken inside the callback: if the notice has been
                                                     // counted by then, it was shown before the failure
                                                     // was reported.
                                                     runsWhenReported =
                                                         static_cast<int>(dialogs.questions().size());
                                                     results.push_back(result);
                                                 });
                             });
        ASSERT_EQ(dialogs.questions().size(), runsBefore + 1);
        EXPECT_EQ(dialogs.questions().back().title, "Can not add Cue");
        EXPECT_EQ(dialogs.questions().back().message, "Select a Tavrin track to add cues to.");
        EXPECT_EQ(dialogs.questions().back().buttons, std::vector<juce::String>{"OK"});
        EXPECT_EQ(runsWhenReported, static_cast<int>(runsBefore + 1));
        // Exactly one report, although the message also appeared in the notice.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        EXPECT_EQ(results[0].message, "Select a Tavrin track to add cues to.");
    }
}

TEST_F(CueDialogsTest, EditOffersTheCueAndWritesTheChange)
{
    juce::StringArray offered;
    dialogs.answerWith(
        [&](juce::Component& component)
        {
            auto& box = asAlert(component);
            for (const auto* name : {"name", "number", "fade"})
                offered.add(box.getTextEditorContents(name));
            // The whole name is highlighted, so typing replaces it.
            EXPECT_EQ(box.getTextEditor("name")->getHighlightedText(), "Intro");
            // The handler made by fill is called at once on this same box, after the offered
            // values have been noted.
            return fill(" Opening ", "1.25", "0,5")(component);
        });
    expectOneUndoStep(sim,
                      [&] { showEditCueDialog(reader, writer, lights->guid(), intro->guid(), collect()); });

    EXPECT_EQ(dialogs.modalRuns(), std::vector<juce::String>{"Edit Cue"});
    // The whole number appears as "1" without decimals, and a missing fade time as an empty field.
    EXPECT_EQ(offered, juce::StringArray({"Intro", "1", ""}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].message;
    const auto* cue = cueAt(lights->guid(), 2.0);
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->name, "Opening");
    // "1.25" with a point and "0,5" with a comma are read in the same dialog, so both signs are
    // accepted.
    EXPECT_EQ(cue->cueNumber, 1.25);
    EXPECT_EQ(cue->fadeTime, 0.5);
}

TEST_F(CueDialogsTest, EditOfACueNoLongerOnTheTrackShowsTheNoticeAndWritesNothing)
{
    auto* other = build.cueList(TrackType::CueList, "Spots");
    // One track exists but does not hold the cue, the other does not exist; both count as the cue
    // being gone.
    for (const auto& track : {other->guid(), std::string("{GONE}")})
    {
        results.clear();
        // This answers the notice. The edit dialog itself must not need an answer, since there is
        // no cue to fill it with.
        dialogs.answer(0);
        expectNothingWritten(sim,
                             [&] { showEditCueDialog(reader, writer, track, intro->guid(), collect()); });
        EXPECT_EQ(dialogs.questions().back().title, "Can not edit Cue");
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ok);
        EXPECT_EQ(
            results[0].message,
            "This cue is no longer in the project - it may have been deleted or moved to another track.");
    }
    // Now the cue is found on its own track and the dialog opens, but the number cannot be read,
    // so again nothing is written.
    dialogs.answerWith(fill("X", "abc.", ""));
    expectNothingWritten(sim, [&]
                         { showEditCueDialog(reader, writer, lights->guid(), intro->guid(), collect()); });
    EXPECT_EQ(results.back().message, "Enter a valid number.");
}

TEST_F(CueDialogsTest, WithoutACallbackTheDialogsStillWrite)
{
    dialogs.answerWith(fill("Quiet", "", ""));
    // An empty callback is allowed, so the dialog code has to check it before reporting. Insert,
    // Edit and the notice are each tried without one.
    showInsertCueDialog(api, reader, writer, lights->guid(), 6.0, {});
    ASSERT_NE(cueAt(lights->guid(), 6.0), nullptr);
    dialogs.answerWith(fill("Loud", "1", ""));
    showEditCueDialog(reader, writer, lights->guid(), intro->guid(), {});
    EXPECT_EQ(cueAt(lights->guid(), 2.0)->name, "Loud");
    dialogs.answer(0);
    // No track is selected here, which leads Add to its notice instead of the dialog.
    showAddCueDialog(api, reader, writer, {});
    EXPECT_EQ(dialogs.questions().back().title, "Can not add Cue");
}
// The dialogs on the real display, answered by their buttons the way a user would.
class LiveCueDialogsTest : public UndoHookFixture
{
protected:
    LiveDialogs user;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    sim::SimTrack* lights = nullptr;
    sim::SimItem* intro = nullptr;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        lights = build.cueList(TrackType::CueList, "Lights");
        intro = build.cue(lights, 2.0, 1, "Intro");
    }
};

TEST_F(LiveCueDialogsTest, EditOpensInTheThemeWithTheNameFocusedAndOkWrites)
{
    // The press is arranged before the dialog opens, because the call that shows it does not
    // return until it has been closed.
    user.pressButton("OK");
    expectOneUndoStep(sim, [&] { showEditCueDialog(reader, writer, lights->guid(), intro->guid(), {}); });
    ASSERT_EQ(user.seen().size(), 1u);
    // What is checked from here on was recorded while the dialog was open; the dialog itself has
    // closed by now.
    const auto& box = user.seen().front();
    writeGalleryImage(box.picture, "edit-cue-dialog");
    EXPECT_TRUE(box.showing);
    EXPECT_TRUE(box.sharedLookAndFeel);
    EXPECT_EQ(box.title, "Edit Cue");
    EXPECT_EQ(box.buttons, juce::StringArray({"OK", "Cancel"}));
}

TEST_F(LiveCueDialogsTest, InsertAnswersEscapeAsCancelAndTheNoticeOpensForReal)
{
    // Escape has to count as Cancel, so the insertion leaves the project untouched.
    user.pressKey(juce::KeyPress(juce::KeyPress::escapeKey));
    expectNothingWritten(sim, [&] { showInsertCueDialog(api, reader, writer, lights->guid(), 9.0, {}); });
    ASSERT_EQ(user.seen().size(), 1u);
    writeGalleryImage(user.seen()[0].picture, "insert-cue-dialog");
    EXPECT_EQ(user.seen()[0].title, "Insert Cue");

    user.pressButton("OK");
    int reports = 0;
    showAddCueDialog(api, reader, writer, [&](const WriteResult&) { ++reports; });
    // The record of seen dialogs grows over the test: the insert dialog is entry 0 and the notice
    // entry 1.
    ASSERT_EQ(user.seen().size(), 2u);
    writeGalleryImage(user.seen()[1].picture, "cannot-add-cue-notice");
    EXPECT_EQ(user.seen()[1].title, "Can not add Cue");
    EXPECT_EQ(user.seen()[1].buttons, juce::StringArray({"OK"}));
    EXPECT_TRUE(user.seen()[1].sharedLookAndFeel);
    // Counted only for the second call, since the first was given no callback.
    EXPECT_EQ(reports, 1);
}
} // namespace
} // namespace tvrn::testing
