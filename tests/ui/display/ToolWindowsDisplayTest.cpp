// The Timecode, Renumber CueLists, Move Markers and Convert Markers windows and the Delete Timecodes
// dialog on the virtual display, over a small show in the simulated REAPER: each window opened by its
// factory, pictured for the gallery; the dialog answered through the dialog seam (Delete, Cancel) and
// once for real on screen.

#include "LiveDialogs.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"
#include "ui/MainContent.h"
#include "ui/MainMenu.h"
#include "ui/Theme.h"
#include "ui/tools/DeleteTimecodesDialog.h"
#include "ui/tools/TimecodeContent.h"
#include "ui/tools/TimecodeDeletionSummary.h"
#include "ui/tools/ToolWindows.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using ui::dialogs::showDeleteTimecodesDialog;

// Every test here starts from the same show, so the counts in the expected messages can be traced
// to SetUp(): Act 1 holds three cue lists, Act 2 holds one and Encore holds none. The reader and
// the writer work on the same simulated project, which lets a test check a write by reading the
// project again.
class ToolWindowsDisplayTest : public UndoHookFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    // Filled in the order the results are reported and not cleared during a test, so its size
    // counts the reports since the test began.
    std::vector<WriteResult> results;
    // Guids the builder returned. The one named empty belongs to the timecode without cue lists;
    // it is not an empty string.
    std::string act1, act2, empty;
    sim::SimTrack* front = nullptr;

    void SetUp() override
    {
        // The base goes first because build and the project it fills come from the fixtures this
        // one extends.
        UndoHookFixture::SetUp();
        act1 = build.timecode("Act 1", 1);
        front = build.cueListIn(act1, "Front Wash", 1);
        build.cue(front, 2.0, 1, "Intro");
        build.cue(front, 12.0, 2, "Verse");
        build.cue(build.cueListIn(act1, "Back Light", 2), 4.0, 1, "Blackout");
        // A cue list without a name is still a track: it is the third one counted when Act 1 is
        // deleted.
        build.cueListIn(act1, "", 3);
        Timecode console;
        console.name = "Act 2";
        console.number = 2;
        console.fps = 29.97;
        act2 = build.timecode(console);
        build.cueListIn(act2, "Strobes", 4);
        empty = build.timecode("Encore", 902);
        // The markers repeat the names and times of the two Front Wash cues, and the two regions
        // meet at 30.0 without a gap.
        build.marker(2.0, "Intro", 1);
        build.marker(12.0, "Verse", 2);
        build.region(0.0, 30.0, "Song A", 1);
        build.region(30.0, 60.0, "Song B", 2);
    }

    void TearDown() override
    {
        // Messages still queued may refer to the project or to this fixture, so they are run
        // before the base takes the simulation down.
        drainMessageLoop();
        UndoHookFixture::TearDown();
    }

    // The callback holds a plain pointer to the fixture and copies each result, so it may be
    // called only while the fixture lives.
    ui::dialogs::ToolResultCallback collect()
    {
        return [this](const WriteResult& result) { results.push_back(result); };
    }

    // Reads the project anew on each call, so after a write it tells what the project holds and
    // not what a window still shows.
    bool hasTimecode(const std::string& guid)
    {
        for (const auto& timecode : reader.readCurrentProject().timecodes)
            if (timecode.guid == guid)
                return true;
        return false;
    }

    // The width and height are those of the content, without the window's frame and title bar. A
    // missing content ends this helper only: the failure is recorded and the calling test goes on.
    void picture(juce::DocumentWindow& window, const juce::String& name, int width, int height)
    {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(window.isOnDesktop());
        EXPECT_TRUE(window.isShowing());
        auto* content = window.getContentComponent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getWidth(), width);
        EXPECT_EQ(content->getHeight(), height);
        // Pending layout and paint messages are handled before the snapshot, so that the picture
        // shows the settled window.
        drainMessageLoop();
        // The window paints the background the content leaves open.
        const auto image = window.createComponentSnapshot(window.getLocalBounds());
        // The pixel sits two columns in from the left edge and in the second row from the bottom,
        // a spot the content is expected not to paint.
        EXPECT_EQ(image.getPixelAt(2, image.getHeight() - 2), ui::theme::windowBackground);
        writeGalleryImage(image, name);
    }
};

// What the dialog shows, seen from inside its modal run.
struct SeenDialog
{
    juce::String title;
    juce::StringArray buttons;
    juce::Colour deleteColour;
    // Receives the height of the summary component, so a value above 0 means it takes up room. It
    // stays -1 when the box has no summary among its direct children.
    int summaryEntries = -1;
};

// Builds a handler that records the box and then returns the answer as the result of the modal
// run; in these tests 1 deletes and 0 cancels. The record is captured by reference, so it must
// outlive the dialog call. Only direct children are searched, in child order, which is also the
// order of the button texts.
ScriptedDialogs::Handler look(SeenDialog& seen, int answer)
{
    return [&seen, answer](juce::Component& box)
    {
        seen.title = box.getName();
        for (auto* child : box.getChildren())
        {
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
            {
                seen.buttons.add(button->getButtonText());
                if (button->getButtonText() == "Delete")
                    seen.deleteColour = button->findColour(juce::TextButton::buttonColourId);
            }
            if (auto* summary = dynamic_cast<ui::TimecodeDeletionSummary*>(child))
                seen.summaryEntries = summary->getHeight();
        }
        return answer;
    };
}

TEST_F(ToolWindowsDisplayTest, DeleteShowsThePlanAndDeletesItsTimecodesInOneWrite)
{
    ScriptedDialogs dialogs;
    SeenDialog seen;
    // The handler is set before the call because the dialog is opened and answered inside
    // showDeleteTimecodesDialog().
    dialogs.answerWith(look(seen, 1));
    expectOneUndoStep(sim, [&] { showDeleteTimecodesDialog(writer, {act1}, collect()); });
    EXPECT_EQ(seen.title, "Delete timecode");
    EXPECT_EQ(seen.buttons, juce::StringArray({"Delete", "Cancel"}));
    EXPECT_EQ(seen.deleteColour, ui::theme::error.withMultipliedBrightness(0.62f));
    EXPECT_GT(seen.summaryEntries, 0) << "the summary is the dialog's content";
    ASSERT_EQ(results.size(), 1u);
    // Three tracks are the cue lists Front Wash, Back Light and the unnamed one, which go together
    // with their timecode.
    EXPECT_EQ(results[0].message, "Deleted 1 timecode(s) and 3 track(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecode 15");
    EXPECT_FALSE(hasTimecode(act1));
    EXPECT_TRUE(hasTimecode(act2));
}

// The unknown guid stands between two known ones, so skipping it must not end the plan early. The
// count decides between singular and plural in the title and in the undo text.
TEST_F(ToolWindowsDisplayTest, TwoTimecodesGoInOneWriteAndGuidsWithoutARecordAreLeftOut)
{
    ScriptedDialogs dialogs;
    SeenDialog seen;
    dialogs.answerWith(look(seen, 1));
    expectOneUndoStep(sim,
                      [&] {
                          showDeleteTimecodesDialog(writer, {empty, "{NO-SUCH-TIMECODE}", act2}, collect());
                      });
    EXPECT_EQ(seen.title, "Delete timecodes");
    ASSERT_EQ(results.size(), 1u);
    // The one track is Strobes of Act 2, since Encore has no cue lists to delete.
    EXPECT_EQ(results[0].message, "Deleted 2 timecode(s) and 1 track(s)");
    EXPECT_EQ(lastUndoState(sim), "TVRN: Delete timecodes 15");
    EXPECT_TRUE(hasTimecode(act1));
}

TEST_F(ToolWindowsDisplayTest, CancelOrNothingToDeleteWritesAndReportsNothing)
{
    ScriptedDialogs dialogs;
    dialogs.answer(0);
    expectNothingWritten(sim, [&] { showDeleteTimecodesDialog(writer, {act1}, collect()); });
    EXPECT_EQ(dialogs.modalRuns().size(), 1u);
    // The second call must return before it opens a box: the number of modal runs stays at the 1
    // left by the cancelled call.
    expectNothingWritten(sim, [&] { showDeleteTimecodesDialog(writer, {"{NO-SUCH-TIMECODE}"}, collect()); });
    EXPECT_EQ(dialogs.modalRuns().size(), 1u) << "no dialog for a plan without timecodes";
    EXPECT_TRUE(results.empty());
}

TEST_F(ToolWindowsDisplayTest, TheDialogOnScreen)
{
    LiveDialogs user;
    // The press is arranged first, because the call below returns only when the dialog has been
    // answered.
    user.pressButton("Cancel");
    showDeleteTimecodesDialog(writer, {act1, empty}, collect());
    ASSERT_EQ(user.seen().size(), 1u);
    const auto& box = user.seen()[0];
    EXPECT_TRUE(box.showing);
    EXPECT_TRUE(box.sharedLookAndFeel);
    EXPECT_EQ(box.title, "Delete timecodes");
    EXPECT_TRUE(results.empty());
    writeGalleryImage(box.picture, "delete-timecodes-dialog");
}

// The content is driven without a window, first with Cancel and then with Delete, so the same
// selected row has to survive the refusal. A row text is the number, a dash and the name.
TEST_F(ToolWindowsDisplayTest, MinusInTheTimecodeWindowDeletesThroughTheDialog)
{
    ScriptedDialogs dialogs;
    ui::dialogs::TimecodeContent content(reader, writer, collect());
    const auto rows = content.rowTexts().size();
    content.timecodeList().selectRow(content.rowTexts().indexOf("902 - Encore"));
    dialogs.answer(0);
    expectNothingWritten(sim, [&] { content.remove(); });
    EXPECT_EQ(content.rowTexts().size(), rows);
    EXPECT_TRUE(results.empty());

    dialogs.answer(1);
    expectOneUndoStep(sim, [&] { content.remove(); });
    // The list of runs keeps both boxes, the cancelled one and the confirmed one, and each is
    // about a single timecode.
    EXPECT_EQ(dialogs.modalRuns(), (std::vector<juce::String>{"Delete timecode", "Delete timecode"}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].message, "Deleted 1 timecode(s)");
    EXPECT_EQ(content.rowTexts().size(), rows - 1);
    EXPECT_FALSE(content.rowTexts().contains("902 - Encore"));
    // After the deletion the selection has to move on to a timecode that still exists; a selection
    // left on the deleted guid would fail the next check.
    EXPECT_FALSE(content.selectedGuid().empty()) << "another timecode is selected";
    EXPECT_NE(content.selectedGuid(), empty);
}

// Each window lives in its own block and is destroyed before the next one opens. All of them
// report into the same results, which is why the last check can tell whether opening alone wrote
// something.
TEST_F(ToolWindowsDisplayTest, EachToolWindowOpensFromItsFactoryOnReapersScreen)
{
    bool closed = false;
    const auto onClose = [&closed] { closed = true; };
    {
        auto window = ui::dialogs::createTimecodeWindow(reader, writer, collect(), onClose);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), "Timecode");
        auto& content = dynamic_cast<ui::dialogs::TimecodeContent&>(*window->getContentComponent());
        content.timecodeList().selectRow(content.rowTexts().indexOf("2 - Act 2"));
        picture(*window, "timecode-window", 620, 240);
        // Closing only calls the callback here; the window itself belongs to the unique_ptr and
        // goes at the end of the block.
        window->closeButtonPressed();
        EXPECT_TRUE(closed);
    }
    // Selected before the next window opens, so the project has a selected cue list when that
    // window's timer callback runs.
    front->setSelected(true);
    {
        auto window = ui::dialogs::createRenumberCueListsWindow(reader, writer, collect(), onClose);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), "Renumber CueLists");
        // Called by hand so that the picture does not depend on when the timer would fire. The
        // cast to a reference throws if the content is no timer, which fails the test.
        dynamic_cast<juce::Timer&>(*window->getContentComponent()).timerCallback();
        picture(*window, "renumber-cuelists-window", 720, 280);
    }
    {
        auto window = ui::dialogs::createMoveMarkersWindow(reader, writer, collect(), onClose);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), "Move Markers");
        for (auto* child : window->getContentComponent()->getChildren())
            if (child->getComponentID() == "forward")
                dynamic_cast<juce::Button&>(*child).triggerClick();
        // triggerClick() only posts the click, so the move has not happened until the message loop
        // has run.
        drainMessageLoop();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_TRUE(results[0].ok);
        picture(*window, "move-markers-window", 400, 132);
    }
    for (const bool toCues : {true, false})
    {
        auto window = ui::dialogs::createConvertMarkersWindow(reader, writer, toCues, collect(), onClose);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), toCues ? "Convert Markers into Cues" : "Convert Cues into Markers");
        picture(*window, toCues ? "convert-markers-window" : "convert-cues-window", 420, 160);
    }
    EXPECT_EQ(results.size(), 1u) << "opening a window writes nothing, only the move does";
}
// Destroying a focused editor can take the focus from it, and a field that commits on losing focus
// would then write. The typed text makes such a write visible, as it differs from the stored name.
TEST_F(ToolWindowsDisplayTest, ATimecodeWindowDestroyedWhileAFieldHasTheFocusWritesNothing)
{
    auto window = ui::dialogs::createTimecodeWindow(reader, writer, collect(), {});
    ASSERT_NE(window, nullptr);
    window->toFront(true);
    juce::TextEditor* name = nullptr;
    for (auto* child : window->getContentComponent()->getChildren())
        if (child->getComponentID() == "name")
            name = dynamic_cast<juce::TextEditor*>(child);
    ASSERT_NE(name, nullptr);
    // The window system may activate the window some time after toFront(), so the loop runs until
    // it has, before the field asks for the focus.
    ASSERT_TRUE(runMessageLoopUntil([&] { return window->isActiveWindow(); }));
    name->grabKeyboardFocus();
    ASSERT_TRUE(name->hasKeyboardFocus(false));
    name->setText("Typed, never committed");
    // The window has to go inside the checked call, because the write to be ruled out would come
    // from its destruction.
    expectNothingWritten(sim, [&] { window.reset(); });
    EXPECT_TRUE(results.empty());
}

TEST_F(ToolWindowsDisplayTest, TheMainWindowOpensEachOnceAndShowsItsResults)
{
    ui::MainContent::Outside outside;
    // The three answers tell the main content that none of these other windows is open.
    outside.gma3SyncOpen = [] { return false; };
    outside.liveCaptureOpen = [] { return false; };
    outside.trackVisibilityOpen = [] { return false; };
    ui::MainContent main(api, reader, writer, LtcReaderBridge::Options{0, {}}, std::move(outside));
    // With the timer stopped, draining the message loop runs no periodic refresh that could change
    // the window between two checks.
    main.stopTimer();
    for (const int id : {ui::MainMenu::timecodeWindow, ui::MainMenu::renumberCueLists,
                         ui::MainMenu::moveMarkers, ui::MainMenu::markersToCues, ui::MainMenu::cuesToMarkers})
    {
        main.menuItemSelected(id, 0);
        auto* window = main.toolWindow(id);
        ASSERT_NE(window, nullptr) << id;
        EXPECT_TRUE(window->isShowing());
        main.menuItemSelected(id, 0);
        EXPECT_EQ(main.toolWindow(id), window) << "chosen again, the open window comes to the front";
    }

    auto* timecodes = main.toolWindow(ui::MainMenu::timecodeWindow);
    // Adds through the window's content, so the result has to travel through the callback the main
    // content gave the window to reach the status line.
    dynamic_cast<ui::dialogs::TimecodeContent&>(*timecodes->getContentComponent()).add();
    EXPECT_EQ(main.statusLine().getText(), "Timecode created");
    EXPECT_EQ(main.statusLine().findColour(juce::Label::textColourId), ui::theme::accent);

    timecodes->closeButtonPressed();
    // The check waits for the message loop, so a destruction put off until after the close
    // callback counts too. The pointer taken above must not be used after this.
    drainMessageLoop();
    EXPECT_EQ(main.toolWindow(ui::MainMenu::timecodeWindow), nullptr) << "closed, the window is destroyed";
}
} // namespace
} // namespace tvrn::testing
