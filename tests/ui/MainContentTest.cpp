// The assembled main window driven by hand over the simulated REAPER: its timer's tick run one call
// at a time, the user's edits made as REAPER makes them, every menu item chosen through the menu bar
// model, the footer clicked; files chosen through a scripted chooser.

#include "ui/MainContent.h"

#include "host/Swell.h"
#include "model/CueListDataCodec.h"
#include "support/FormDriver.h"
#include "support/MessageLoop.h"
#include "support/ProjectImage.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileChoosers.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/ReaperUndoEditor.h"
#include "ui/Theme.h"
#include "ui/tools/TrackVisibilityPanel.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
namespace
{
// Holds the simulated REAPER, the window under test and a record of what the window asks of the
// outside. The window is made by open() and not in SetUp, so a test can first build tracks or
// store settings for the window to find when it starts.
struct MainContentTest : testing::UndoHookFixture
{
    ProjectReader reader{api};
    ProjectWriter writer{api};
    testing::UserEdits user{sim};
    std::vector<std::string> reached;
    bool syncOpen = false;
    bool captureOpen = false;
    bool visibilityOpen = false;
    // Shared with the window, so a test can set the next answer and read what was asked while the
    // window is using it.
    std::shared_ptr<testing::ScriptedFileChoosers> choosers =
        std::make_shared<testing::ScriptedFileChoosers>();
    std::vector<juce::String> clipboard;
    // Stands in for the desktop, so that bringing a window to the front shows in its child order.
    juce::Component desk;
    // Kept by the diagnostics factory; calling it plays the part of that window's close button.
    std::function<void()> diagnosticsClose;
    // What automatic sync publishes; nothing: no automatic sync.
    std::optional<sync::AutoSyncStatus> syncStatus;
    // The clock the window reads. Tests move it forward by hand, so waiting ten seconds costs no
    // real time.
    double seconds = 100.0;
    int heldQuestionsAsked = 0;
    // Outlives the posted boxes, which run in TearDown's drain at the latest.
    testing::ScriptedDialogs dialogs;
    // Null until open(), and null again after a test resets it to see what happens to calls still
    // posted.
    std::unique_ptr<MainContent> content;

    void SetUp() override
    {
        UndoHookFixture::SetUp();
        host::swell::bind(sim.pluginInfo());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no window is built
        // without the docking functions.
        ASSERT_TRUE(host::DockedWindow::loadApi(sim.pluginInfo()));
    }

    std::function<void()> target(const std::string& name)
    {
        return [this, name] { reached.push_back(name); };
    }

    ToolWindowSlot::Factory window(const std::string& name)
    {
        // The close callback is dropped, so a window made here stays in its slot until the main
        // window goes. The test that chooses an entry twice relies on this.
        return [this, name](std::function<void()>)
        {
            reached.push_back("make " + name);
            return std::make_unique<juce::DocumentWindow>(name, juce::Colours::black,
                                                          juce::DocumentWindow::closeButton, false);
        };
    }

    // Import, export, quantize and Art-Net have no target here because the window carries them out
    // itself; the tests look for them in the chooser, in the simulator's calls and in the Art-Net
    // window.
    MainContent::Outside outside()
    {
        MainContent::Outside given;
        given.toggleGma3Sync = target("grandMA3 sync");
        given.toggleLiveCapture = target("live capture");
        given.toggleTrackVisibility = target("track visibility");
        given.gma3SyncOpen = [this] { return syncOpen; };
        given.liveCaptureOpen = [this] { return captureOpen; };
        given.trackVisibilityOpen = [this] { return visibilityOpen; };
        given.openGma3Sync = target("open grandMA3 sync");
        given.showAbout = target("about");
        given.addCue = target("add cue");
        given.insertCue = [this](const std::string& trackGuid, double time)
        { reached.push_back("insert " + trackGuid + " " + juce::String(time).toStdString()); };
        given.openManual = target("manual");
        given.preferences = target("preferences");
        // Matched by position: a changed order would open the wrong window for a menu id.
        given.toolWindows = {window("timecode"),     window("renumber lists"),  window("renumber cues"),
                             window("move markers"), window("markers to cues"), window("cues to markers")};
        given.fileChoosers = choosers;
        given.diagnostics = [this](std::function<void()> onClose)
        {
            reached.push_back("make diagnostics");
            diagnosticsClose = std::move(onClose);
            auto made = std::make_unique<juce::DocumentWindow>("diagnostics", juce::Colours::black,
                                                               juce::DocumentWindow::closeButton, false);
            // The desk only shows the window and does not own it. Ownership goes back to the
            // caller, and a JUCE component leaves its parent when it is destroyed.
            desk.addAndMakeVisible(*made);
            return made;
        };
        given.copyToClipboard = [this](const juce::String& text) { clipboard.push_back(text); };
        given.autoSyncStatus = [this] { return syncStatus; };
        given.answerHeldQuestions = [this] { ++heldQuestionsAsked; };
        given.seconds = [this] { return seconds; };
        return given;
    }

    // Call this after the project and the stored settings are prepared: the stored Art-Net
    // settings are already in use when it returns.
    void open()
    {
        content =
            std::make_unique<MainContent>(api, reader, writer, LtcReaderBridge::Options{0, {}}, outside());
        content->setBounds(0, 0, MainContent::minimumWidth(), 400);
    }

    void TearDown() override
    {
        // The window goes first, then the loop is drained while the fixture's members still exist,
        // since posted calls may use them. The host functions are unbound only after both.
        content.reset();
        testing::drainMessageLoop();
        host::swell::unbind();
        UndoHookFixture::TearDown();
    }

    // The helpers below take a rise in this count as the sign that a refresh pass has run.
    int canRedoAsked() { return sim.calls().count("Undo_CanRedo2"); }

    // Runs the window's timer until the next refresh pass has run.
    void tickToNextPass()
    {
        // Read afresh on each call, so a test may itself ask about redo between passes without
        // upsetting the wait.
        const int before = canRedoAsked();
        // The limit keeps a window that no longer refreshes from hanging the run. ADD_FAILURE
        // records the failure but lets the test go on to its own checks.
        for (int ticks = 1; ticks <= 100; ++ticks)
        {
            content->timerCallback();
            if (canRedoAsked() != before)
                return;
        }
        ADD_FAILURE() << "no refresh pass";
    }

    void passes(int count)
    {
        for (int i = 0; i < count; ++i)
            tickToNextPass();
    }

    // Builds the menu anew on each call, as opening it would, and answers the ticks in item order:
    // grandMA3 sync comes first, Art-Net third and track visibility last.
    std::vector<bool> viewTicks()
    {
        std::vector<bool> ticks;
        const juce::PopupMenu menu = content->getMenuForIndex(3, "View");
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            ticks.push_back(it.getItem().isTicked);
        return ticks;
    }

    juce::Colour statusColour() const { return content->statusLine().findColour(juce::Label::textColourId); }

    // Asked each time and not stored, so it follows a test that selects another project. The path
    // is filled in by the call and not needed.
    ReaProject* project()
    {
        std::string path;
        return api.currentProject(path);
    }

    // A timecode folder "Main" holding the cue list "Intro" with two cues.
    void buildShow()
    {
        SequenceTrack list;
        list.type = TrackType::CueList;
        list.name = "Intro";
        list.num = 1;
        // Building the timecode folder here, as part of describing the list, puts it into the
        // project before the list, which is why track 0 below is the folder.
        list.tc = build.timecode("Main", 1);
        auto* intro = build.sequence(list);
        build.cue(intro, 10.0, 1, "Verse");
        build.cue(intro, 20.0, 2, "Blackout");
        build.headerEffect(build.project().track(0));
        build.headerEffect(intro);
    }

    juce::String lastCommand()
    {
        // Answers an empty string when no command was sent, so a comparison fails cleanly instead
        // of reading past an empty list.
        const auto commands = sim.calls().to("Main_OnCommandEx");
        return commands.empty() ? juce::String() : juce::String(commands.back().args.at(0));
    }
};

TEST_F(MainContentTest, AUserEditShowsInTheEditorsOnTheNextRefreshPass)
{
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 2.0, 1.0, "Intro");
    sim::SimItem* verse = build.cue(lights, 6.0, 2.0, "Verse");
    // The selection is what makes the cue-list editor the visible one when the window opens.
    lights->setSelected(true);
    open();
    auto& form = content->cueListForm();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(content->cueForm().isVisible());
    auto& listName = testing::control<ReaperUndoEditor>(form, "name");
    EXPECT_EQ(listName.getText(), "Lights");

    // A write of the extension's that was not reported to the window shows on the next pass.
    ASSERT_TRUE(
        writer.editTrackMetadata(lights->guid(), "Spots", std::nullopt, std::nullopt, std::nullopt, "").ok);
    tickToNextPass();
    EXPECT_EQ(listName.getText(), "Spots");

    // REAPER's Undo, chosen by the user in REAPER.
    user.undo();
    // A single tick does not bring a refresh pass, so the old name must still be there;
    // tickToNextPass() then ticks until one comes.
    content->timerCallback();
    EXPECT_EQ(listName.getText(), "Spots") << "between passes";
    tickToNextPass();
    EXPECT_EQ(listName.getText(), "Lights");

    // The user selects a cue: the cue editor shows it in place of the cue-list editor.
    verse->setValue("B_UISEL", 1);
    // The cue's track is still selected, so both a track and an item could be shown. The cursor
    // context is set along with the item before the cue editor is expected.
    sim.host().cursorContext = 1;
    tickToNextPass();
    ASSERT_TRUE(content->cueForm().isVisible());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(testing::control<ReaperUndoEditor>(content->cueForm(), "name").getText(), "Verse");
}

TEST_F(MainContentTest, TheBatchRunsOnTheEighthPassAndNeverWhileRedoIsPossible)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    build.cue(track, 4.0, 1.0, "One");
    sim::SimItem* second = build.cue(track, 8.0, 2.0, "Two");
    open();
    // Lets a full round of passes go by while the cues still stand apart at 4.0 and 8.0, so there
    // is nothing to move yet.
    passes(8);
    // The same move is made twice so that one undo takes back only the second. The cues still
    // collide at 4.0, and REAPER now has something to redo.
    user.moveItem(second, track, 4.0);
    user.moveItem(second, track, 4.0);
    user.undo();
    ASSERT_TRUE(api.canRedo(nullptr));
    // Twenty passes cover more than two rounds of eight, so a batch that ignored the pending redo
    // would have moved the cue by now.
    passes(20);
    EXPECT_EQ(second->position(), 4.0) << "no batch while REAPER can redo";

    // Uses up the redo and leaves the cue at 4.0, so the collision remains and the batch may run.
    user.redo();
    // Answers the pass on which the cue moved, or 0 if it never did. The round may already be
    // partly used up here, so any pass from 1 to 8 is accepted.
    const int batchAt = [&]
    {
        for (int pass = 1; pass <= 8; ++pass)
        {
            tickToNextPass();
            if (second->position() != 4.0)
                return pass;
        }
        return 0;
    }();
    EXPECT_GE(batchAt, 1);
    EXPECT_LE(batchAt, 8);
    // One frame is the inverse of the project's frame rate: at 25 frames per second the cue would
    // land on 4.04.
    EXPECT_NEAR(second->position(), 4.0 + 1.0 / api.projectFrameRate(nullptr), 1e-9);
    EXPECT_EQ(content->statusLine().getText(),
              "Moved a cue one frame on: another cue of its track was already at that place");
}

TEST_F(MainContentTest, EveryMenuItemReachesItsTarget)
{
    open();
    struct Case
    {
        int id;
        const char* reached;
    };
    const Case cases[] = {
        {MainMenu::timecodeWindow, "make timecode"},
        {MainMenu::renumberCueLists, "make renumber lists"},
        {MainMenu::preferences, "preferences"},
        {MainMenu::addCue, "add cue"},
        {MainMenu::renumberCues, "make renumber cues"},
        {MainMenu::moveMarkers, "make move markers"},
        {MainMenu::markersToCues, "make markers to cues"},
        {MainMenu::cuesToMarkers, "make cues to markers"},
        {MainMenu::gma3Sync, "grandMA3 sync"},
        {MainMenu::liveCapture, "live capture"},
        {MainMenu::trackVisibility, "track visibility"},
        {MainMenu::onlineManual, "manual"},
        {MainMenu::about, "about"},
    };
    for (const auto& c : cases)
    {
        reached.clear();
        content->menuItemSelected(c.id, 0);
        // Stops at the first wrong count, since reading the first entry of an empty list below
        // would be undefined.
        ASSERT_EQ(reached.size(), 1u) << c.id;
        EXPECT_EQ(reached[0], c.reached);
    }
    // A tool window chosen again is brought to the front: no second window.
    reached.clear();
    // The window made in the loop above is still in its slot, so the factory must not be called.
    content->menuItemSelected(MainMenu::timecodeWindow, 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_NE(content->toolWindow(MainMenu::timecodeWindow), nullptr);

    // REAPER's own commands, seen in the simulator.
    content->menuItemSelected(MainMenu::quantizeCues, 0);
    EXPECT_EQ(lastCommand(), "40316");
    EXPECT_EQ(content->statusLine().getText(), "Quantize Selected Cues");
    // The window fills this handler for the undo editors. Its bool picks the direction, and each
    // direction sends its own REAPER command.
    reaperUndoHandler()(false);
    EXPECT_EQ(lastCommand(), "40029");
    reaperUndoHandler()(true);
    EXPECT_EQ(lastCommand(), "40030");
    // Import and export ask for a file; cancelled, they reach nothing else.
    reached.clear();
    // Kept so that the end of the test can show that a cancelled chooser writes nothing to the
    // status line. No answer has been set, which the scripted chooser treats as cancelling.
    const auto status = content->statusLine().getText();
    for (const int id : {MainMenu::importData, MainMenu::exportData})
        content->menuItemSelected(id, 0);
    ASSERT_EQ(choosers->asked.size(), 2u);
    EXPECT_EQ(choosers->asked[0].title, "Import .cueListData");
    EXPECT_EQ(choosers->asked[1].title, "Export .cueListData");
    EXPECT_TRUE(reached.empty());
    EXPECT_EQ(content->statusLine().getText(), status);
}

TEST_F(MainContentTest, TheViewMenuTicksFollowTheWindowsEachTimeItOpens)
{
    open();
    EXPECT_EQ(content->getMenuBarNames(), juce::StringArray({"File", "Cues", "Markers", "View", "Help"}));
    const auto ticked = [this] { return viewTicks(); };
    EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false, false}));
    // No tick follows these changes: the menu has to ask for the window states while it is being
    // built.
    syncOpen = true;
    visibilityOpen = true;
    EXPECT_EQ(ticked(), (std::vector<bool>{true, false, false, true}));
    // There are five menus, so index 9 names none of them and must give an empty menu.
    EXPECT_EQ(content->getMenuForIndex(9, "").getNumItems(), 0);
}

TEST_F(MainContentTest, TheFooterOpensSyncAndAboutAndTheCueEditorDefersInsertCue)
{
    sim::SimTrack* track = build.cueList(TrackType::CueList, "Lights");
    open();
    content->syncIndicator().onClick();
    content->versionLabel().onClick();
    EXPECT_EQ(reached, (std::vector<std::string>{"open grandMA3 sync", "about"}));
    reached.clear();
    // Calls the editor's callback directly, as its insert button would. The window posts the
    // insertion, so it reaches the target only when the message loop runs.
    content->cueForm().onInsert(track->guid(), 2.5);
    EXPECT_TRUE(reached.empty()) << "never inside the editor's callback";
    testing::drainMessageLoop();
    EXPECT_EQ(reached, (std::vector<std::string>{"insert " + track->guid() + " 2.5"}));

    content->cueForm().onInsert(track->guid(), 3.0);
    // Destroyed between the posting and the drain: the posted call has to notice that the window
    // is gone. The single entry checked afterwards is the one from the first insertion.
    content.reset();
    testing::drainMessageLoop();
    EXPECT_EQ(reached.size(), 1u) << "dropped once the window is gone";
}

TEST_F(MainContentTest, HandlersAreFilledWhileTheWindowLives)
{
    open();
    EXPECT_TRUE(static_cast<bool>(reaperUndoHandler()));
    EXPECT_TRUE(static_cast<bool>(TrackVisibilityPanel::showAllCueListsHandler()));
    // The handlers are reached through free functions and outlive the window, so it must empty
    // them on its way out; a handler left behind would call into a destroyed object.
    content.reset();
    EXPECT_FALSE(static_cast<bool>(reaperUndoHandler()));
    EXPECT_FALSE(static_cast<bool>(TrackVisibilityPanel::showAllCueListsHandler()));
}

TEST_F(MainContentTest, TheFooterIsLaidOutOnlyWhileItIsTheWindowsChild)
{
    open();
    EXPECT_EQ(MainContent::minimumWidth(), CueListPanel::minimumWidth() + 344);
    content->setSize(800, 400);
    // The footer takes the bottom 20 pixels, so it starts at 400 - 20 = 380 and spans the full
    // width.
    EXPECT_EQ(content->footer.getBounds(), juce::Rectangle<int>(0, 380, 800, 20));
    juce::Component host;
    // Adding the footer to another component takes it away from the window. Its bounds then belong
    // to the new parent, and resizing the window must leave them alone.
    host.addChildComponent(content->footer);
    content->footer.setBounds(5, 5, 300, 20);
    content->setSize(900, 500);
    EXPECT_EQ(content->footer.getBounds(), juce::Rectangle<int>(5, 5, 300, 20));
    // Leaves the footer without a parent, so the resize below does not lay it out either.
    host.removeChildComponent(&content->footer);
    // Below the margins nothing gets a negative width.
    content->setSize(10, 400);
    EXPECT_EQ(content->cueListForm().getWidth(), 0);
    EXPECT_EQ(content->viewSection().getWidth(), 0);
}
TEST_F(MainContentTest, ExportAndImportFromTheFileMenuRoundTripThroughTheChooser)
{
    buildShow();
    open();
    juce::TemporaryFile folder;
    // TemporaryFile supplies a unique name but creates nothing, so the directory has to be made
    // before a file can be written into it.
    ASSERT_TRUE(folder.getFile().createDirectory());
    choosers->answer = folder.getFile().getChildFile("Show.cueListData");
    content->menuItemSelected(MainMenu::exportData, 0);
    EXPECT_EQ(content->statusLine().getText(), "Exported to Show.cueListData");
    EXPECT_EQ(statusColour(), theme::mutedText);
    ASSERT_TRUE(choosers->answer->existsAsFile());

    auto& fresh = sim.addProject();
    // The import goes into an empty project, so the tracks found there can only have come from the
    // file.
    sim.projects().select(&fresh);
    content->menuItemSelected(MainMenu::importData, 0);
    EXPECT_EQ(content->statusLine().getText(), "Imported 1 sequence(s), 2 cue(s), 1 timecode(s)");
    EXPECT_EQ(statusColour(), theme::accent);
    // The folder around the list has to survive the round trip, not just the two tracks.
    EXPECT_EQ(testing::trackNesting(fresh), "Main { Intro }");
    ASSERT_EQ(choosers->asked.size(), 2u);
    EXPECT_EQ(choosers->asked[0].title, "Export .cueListData");
    EXPECT_EQ(choosers->asked[1].title, "Import .cueListData");

    // A file that cannot be written says so in the error colour.
    choosers->answer = folder.getFile().getChildFile("missing folder").getChildFile("Show.cueListData");
    content->menuItemSelected(MainMenu::exportData, 0);
    EXPECT_EQ(content->statusLine().getText(), "Could not write the export file");
    EXPECT_EQ(statusColour(), theme::error);
}

TEST_F(MainContentTest, ARefusedImportLeavesTheProjectImageUnchangedAndSaysWhy)
{
    buildShow();
    open();
    juce::TemporaryFile folder;
    ASSERT_TRUE(folder.getFile().createDirectory());
    // The first two are refused as not being an export at all: an array where an object is
    // expected, and an empty file. The third is well-formed but carries another format version,
    // and its message names the version found.
    const struct
    {
        const char* content;
        std::string message;
    } cases[] = {
        {"[1, 2]", legacy::invalidExportFileMessage},
        {"", legacy::invalidExportFileMessage},
        {R"({"version": "2"})",
         R"(Import file has format version "2"; only format version 3 can be imported)"},
    };
    // Both are taken before the first import. A refusal may neither change the project nor leave
    // an undo point, and comparing again after each case shows which one broke the rule.
    const auto image = testing::projectImage(build.project());
    const auto states = testing::undoLabels(sim).size();
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.content);
        choosers->answer = folder.getFile().getChildFile("Refused.json");
        ASSERT_TRUE(choosers->answer->replaceWithText(entry.content));
        content->menuItemSelected(MainMenu::importData, 0);
        EXPECT_EQ(content->statusLine().getText().toStdString(), entry.message);
        EXPECT_EQ(statusColour(), theme::error);
        EXPECT_EQ(testing::projectImage(build.project()), image);
        EXPECT_EQ(testing::undoLabels(sim).size(), states);
    }
}

TEST_F(MainContentTest, TheArtNetItemOpensAndClosesItsWindowWithItsTick)
{
    open();
    content->menuItemSelected(MainMenu::artNetTimecode, 0);
    ASSERT_TRUE(content->artNetTimecodeWindow().isOpen());
    EXPECT_EQ(viewTicks(), (std::vector<bool>{false, false, true, false}));
    content->menuItemSelected(MainMenu::artNetTimecode, 0);
    EXPECT_FALSE(content->artNetTimecodeWindow().isOpen());
    EXPECT_EQ(viewTicks(), (std::vector<bool>{false, false, false, false}));
    content->menuItemSelected(MainMenu::artNetTimecode, 0);
    EXPECT_TRUE(content->artNetTimecodeWindow().isOpen());
    // The count carries on across the close in between: the first and third choices opened the
    // window and the second closed it.
    EXPECT_EQ(content->artNetTimecodeWindow().window()->timesOpened(), 2);
}

TEST_F(MainContentTest, TheArtNetWindowReopensWhenItWasOpenAtTheLastExit)
{
    // Has to be stored before open(), since the window decides during its construction whether to
    // post the reopening.
    sim.globalExtState().set(host::artNetIdentity.section, "open", "1", true);
    open();
    EXPECT_FALSE(content->artNetTimecodeWindow().isOpen()) << "posted, never inside the constructor";
    testing::drainMessageLoop();
    EXPECT_TRUE(content->artNetTimecodeWindow().isOpen());
}

// Read once per project: a later change of the stored text is not read again for the same project.
TEST_F(MainContentTest, TheStoredArtNetSettingsAreReadOncePerProject)
{
    ASSERT_TRUE(api.setProjectExtState(project(), ArtNetSettingsStore::section, "source", "2"));
    // The stored frame rate is a choice number and not a rate: "0" gives 24 here, and "2" gives
    // 29.97 further down.
    ASSERT_TRUE(api.setProjectExtState(project(), ArtNetSettingsStore::section, "frameRate", "0"));
    open();
    EXPECT_EQ(content->artNetSender().config().source, 2);
    EXPECT_DOUBLE_EQ(content->artNetSender().config().frameRate, 24.0);

    ASSERT_TRUE(api.setProjectExtState(project(), ArtNetSettingsStore::section, "source", "1"));
    passes(2);
    EXPECT_EQ(content->artNetSender().config().source, 2);

    auto& other = sim.addProject();
    sim.projects().select(&other);
    // Stored before the next pass, because that pass meets the new project for the first time and
    // reads its settings then.
    ASSERT_TRUE(api.setProjectExtState(project(), ArtNetSettingsStore::section, "frameRate", "2"));
    passes(1);
    // The new project stores no source, so the default 0 must apply; the 2 of the previous project
    // may not carry over.
    EXPECT_EQ(content->artNetSender().config().source, 0);
    EXPECT_DOUBLE_EQ(content->artNetSender().config().frameRate, 29.97);
}

TEST_F(MainContentTest, TheLtcBoxPlacesTheReaderAndTheArtNetApplyReportsOnTheStatusLine)
{
    // The reader is placed as an effect on a track, so the simulator needs the plugin installed
    // before the box can add it.
    ASSERT_TRUE(sim.installPlugin("VST3", LtcReaderPlacement::pluginName));
    build.cueList(TrackType::CueList, "Lights");
    sim::SimTrack* audio = build.plainTrack("Audio");
    open();
    const auto offered = content->availableLtcTracks();
    ASSERT_EQ(offered.size(), 1u) << "never a cue-list track";
    EXPECT_EQ(offered[0].trackGuid, audio->guid());
    auto& box = content->viewSection().ltcTrackChoice();
    // The first entry, with id 1, stands for no track; the offered tracks follow, so "Audio" has
    // id 2.
    ASSERT_EQ(box.getNumItems(), 2);
    EXPECT_EQ(box.getItemText(1), "Audio");

    // The synchronous notification runs the change handler inside this call, so the effect and the
    // stored track can be checked straight away.
    box.setSelectedId(2, juce::sendNotificationSync);
    ASSERT_EQ(audio->effectCount(), 1);
    EXPECT_EQ(api.projectExtState(project(), ArtNetSettingsStore::section, "ltcTrack"), audio->guid());
    EXPECT_EQ(box.getSelectedId(), 2) << "shown afresh with the stored track";

    auto& window = content->artNetTimecodeWindow();
    // A default configuration is not enabled. Applying it without a track also takes the reader
    // off the audio track and puts the box back on its first entry.
    ArtNetTimecodeSender::Config off;
    EXPECT_EQ(window.apply(off, ""), "");
    EXPECT_EQ(audio->effectCount(), 0);
    EXPECT_EQ(box.getSelectedId(), 1);
    EXPECT_EQ(content->statusLine().getText(), "Art-Net Timecode disabled");
    EXPECT_EQ(statusColour(), theme::mutedText);

    ArtNetTimecodeSender::Config unreachable;
    unreachable.enabled = true;
    // Taken from a range reserved for documentation, which no local interface should have, so the
    // bind fails without depending on the machine's network.
    unreachable.bindAddress = "192.0.2.7";
    unreachable.broadcastAddress = "192.0.2.255";
    EXPECT_NE(window.apply(unreachable, ""), "");
    EXPECT_EQ(content->statusLine().getText(),
              "Art-Net Timecode failed: Could not bind Art-Net socket to 192.0.2.7");
    EXPECT_EQ(statusColour(), theme::error);
}
TEST_F(MainContentTest, TheCanonicalSnapshotGoesToTheClipboardReadAfreshAndIsSaid)
{
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    sim::SimItem* intro = build.cue(lights, 2.0, 1.0, "Intro");
    open();
    // Called with no refresh pass since open(), so the copy cannot depend on the timer having run.
    content->printCanonicalSnapshot();
    ASSERT_EQ(clipboard.size(), 1u);
    EXPECT_EQ(clipboard[0].toStdString(), canonicalJson(reader.readCurrentProject()));
    EXPECT_EQ(content->statusLine().getText(), "Canonical snapshot copied to the clipboard");
    EXPECT_EQ(statusColour(), theme::mutedText);

    // A write of the extension's without an undo point, not yet seen by a refresh pass, is in the
    // copy, and the next pass still reads the project again to show it.
    ASSERT_TRUE(api.setItemValue(intro->handle(), "D_POSITION", 3.0));
    content->printCanonicalSnapshot();
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_NE(clipboard[1], clipboard[0]);
    EXPECT_EQ(clipboard[1].toStdString(), canonicalJson(reader.readCurrentProject()));
    // Counted only after the comparison above, because that reads the project too and could raise
    // the count on its own.
    const int itemReads = sim.calls().count("GetMediaItemInfo_Value");
    tickToNextPass();
    EXPECT_GT(sim.calls().count("GetMediaItemInfo_Value"), itemReads);
}

TEST_F(MainContentTest, TheDiagnosticsWindowOpensOnceAndIsBroughtToTheFront)
{
    open();
    EXPECT_EQ(content->diagnosticsWindow(), nullptr);
    content->openDiagnosticsWindow();
    juce::DocumentWindow* first = content->diagnosticsWindow();
    ASSERT_NE(first, nullptr);
    // Covers the diagnostics window, so that finding it last in the child order later proves it
    // was moved to the front and was not simply there already.
    juce::Component above;
    desk.addAndMakeVisible(above);
    ASSERT_NE(desk.getChildComponent(desk.getNumChildComponents() - 1), first);

    content->openDiagnosticsWindow();
    EXPECT_EQ(reached, (std::vector<std::string>{"make diagnostics"})) << "no second window";
    EXPECT_EQ(content->diagnosticsWindow(), first);
    EXPECT_EQ(desk.getChildComponent(desk.getNumChildComponents() - 1), first);
    EXPECT_EQ(content->toolWindow(MainMenu::timecodeWindow), nullptr) << "a slot of its own";

    // Its close button empties the slot after the callback; opening again makes a new window.
    diagnosticsClose();
    // The slot must keep the window until the callback has returned, since the callback comes from
    // the window itself.
    EXPECT_EQ(content->diagnosticsWindow(), first);
    testing::drainMessageLoop();
    EXPECT_EQ(content->diagnosticsWindow(), nullptr);
    content->openDiagnosticsWindow();
    EXPECT_NE(content->diagnosticsWindow(), nullptr);
    EXPECT_EQ(reached.size(), 2u);
}
} // namespace
} // namespace tvrn::ui

namespace tvrn::ui
{
namespace
{
sync::AutoSyncStatus syncState(const std::string& state, bool enabled, const std::string& message = {})
{
    sync::AutoSyncStatus status;
    status.state = state;
    status.enabled = enabled;
    status.message = message;
    return status;
}

// Sync is not enabled in either kind of conflict; the flag tells a difference found at the start
// from one that came up later.
sync::AutoSyncStatus conflicted(const std::string& state, bool differsOnStart)
{
    auto status = syncState(state, false);
    status.conflict = true;
    status.differsOnStart = differsOnStart;
    return status;
}

// Goes with the attention indicator as well as the on indicator, so it is expected even for states
// whose enabled flag is false, such as a failure or a conflict.
constexpr const char* onTip =
    "Automatic grandMA3 sync is on: changes in REAPER and on the console are synced as they happen.";
constexpr const char* offTip = "Automatic grandMA3 sync is off. Switch it on in the grandMA3 Sync window.";

// Reuses the main window fixture and adds the automatic sync status, which the window asks for on
// its timer tick.
struct MainContentSyncTest : MainContentTest
{
    // One tick of the window with this status, then the calls it posted.
    void tickWith(const sync::AutoSyncStatus& status)
    {
        syncStatus = status;
        content->timerCallback();
        // The window posts its alerts and does not show them within the tick, so they appear among
        // the questions only after this drain.
        testing::drainMessageLoop();
    }

    // The questions add up over a whole test and are not cleared, so the expected lists and sizes
    // include earlier alerts.
    std::vector<std::string> titles() const
    {
        std::vector<std::string> shown;
        for (const auto& question : dialogs.questions())
            shown.push_back(question.title.toStdString());
        return shown;
    }
};

TEST_F(MainContentSyncTest, TheFooterShowsEachAutomaticSyncStateOnTheNextTick)
{
    struct Case
    {
        sync::AutoSyncStatus status;
        const char* text;
        int indicator;
        const char* tooltip;
    };
    // Text, indicator and tooltip are checked together because they do not simply follow the
    // enabled flag: a failed sync and a blocked one are both disabled, yet the first asks for
    // attention and the second reads as off.
    const std::vector<Case> cases{
        {syncState("", false), "grandMA3: sync off", SyncIndicator::off, offTip},
        {syncState("starting", false, "establishing the baseline"), "grandMA3: sync off", SyncIndicator::off,
         offTip},
        {syncState("idle", true), "grandMA3: sync on", SyncIndicator::on, onTip},
        {syncState("paused", true), "grandMA3: sync on", SyncIndicator::on, onTip},
        {syncState("retrying", true, "no answer - trying again in 2 s"), "grandMA3: sync on",
         SyncIndicator::on, onTip},
        {conflicted("conflict", false), "grandMA3: Conflict", SyncIndicator::attention, onTip},
        {conflicted("differs", true), "grandMA3: choose a side", SyncIndicator::attention, onTip},
        {syncState("needs-answer", false), "grandMA3: waiting for your answer", SyncIndicator::attention,
         onTip},
        {syncState("failed", false), "grandMA3: failed", SyncIndicator::attention, onTip},
        {syncState("blocked", false), "grandMA3: sync off", SyncIndicator::off, offTip},
        {syncState("resolving", false, "keeping REAPER"), "grandMA3: sync off", SyncIndicator::off, offTip},
        {syncState("off", false), "grandMA3: sync off", SyncIndicator::off, offTip},
    };
    open();
    // No status has been set yet, so the indicator has to stay blank instead of claiming that sync
    // is off.
    content->timerCallback();
    EXPECT_TRUE(content->syncIndicator().text().isEmpty()) << "nothing without automatic sync";
    // One window goes through all the states in turn, so each must fully replace the text, colour
    // state and tooltip of the one before.
    for (const auto& c : cases)
    {
        tickWith(c.status);
        SCOPED_TRACE(c.status.state);
        EXPECT_EQ(content->syncIndicator().text(), c.text);
        EXPECT_EQ(content->syncIndicator().state(), c.indicator);
        EXPECT_EQ(content->syncIndicator().getTooltip(), c.tooltip);
        // The texts differ in length, so this fails if the footer is not laid out again when the
        // text changes.
        EXPECT_EQ(content->syncIndicator().getWidth(), content->syncIndicator().preferredWidth())
            << "the footer is laid out for the text";
    }
}

TEST_F(MainContentSyncTest, AStopAlertsOncePerEpisodeAndAgainAfterARecovery)
{
    open();
    syncStatus = syncState("failed", false, "the console closed the connection");
    // Ticks by hand instead of through tickWith(), to look between the tick and the drain.
    content->timerCallback();
    EXPECT_TRUE(dialogs.questions().empty()) << "never inside the tick";
    testing::drainMessageLoop();
    ASSERT_EQ(titles(), (std::vector<std::string>{"grandMA3 sync stopped"}));
    // The status message becomes a paragraph of its own between two fixed ones, with its first
    // letter made a capital.
    EXPECT_EQ(
        dialogs.questions()[0].message,
        "Automatic sync has stopped, so changes are no longer sent to the console.\n\nThe console closed "
        "the connection\n\nCheck the console, then switch Sync automatically on again in the grandMA3 "
        "Sync panel.");
    EXPECT_EQ(dialogs.questions()[0].buttons, (std::vector<juce::String>{"OK"}));

    // Neither a different message nor a missing one starts a new episode while the state stays the
    // same.
    tickWith(syncState("failed", false, "the console closed the connection again"));
    tickWith(syncState("failed", false));
    EXPECT_EQ(titles().size(), 1u) << "the same episode alerts once";

    // Leaving the failed state is enough to end the episode; sync need not have become enabled
    // again.
    tickWith(syncState("starting", false));
    tickWith(syncState("failed", false));
    ASSERT_EQ(titles().size(), 2u) << "a new episode alerts again";
    // With no message the middle paragraph is left out together with its blank line.
    EXPECT_EQ(
        dialogs.questions()[1].message,
        "Automatic sync has stopped, so changes are no longer sent to the console.\n\nCheck the console, "
        "then switch Sync automatically on again in the grandMA3 Sync panel.");

    // Follows a failure directly, with no recovery in between: the alert comes because the kind of
    // stop has changed.
    tickWith(syncState("blocked", false, "the timeline editor owns this show"));
    EXPECT_EQ(titles(), (std::vector<std::string>{"grandMA3 sync stopped", "grandMA3 sync stopped",
                                                  "grandMA3 show in use by the timeline editor"}))
        << "a change of kind alerts again";
    EXPECT_EQ(
        dialogs.questions()[2].message,
        "The timeline editor owns this show\n\nSync automatically stays off. Switch it on again once the "
        "editor has disconnected from this show.");
}

TEST_F(MainContentSyncTest, AnUnreachableConsoleAlertsOnlyAfterTenSecondsOfRetrying)
{
    open();
    const auto retrying = syncState("retrying", true, "no answer from the console - trying again in 1 s");
    // The wait starts at 100.0 on the test's clock. At 109.9 only 9.9 seconds have passed, so
    // there is no alert yet, and the idle tick ends the episode.
    tickWith(retrying);
    seconds += 9.9;
    tickWith(retrying);
    tickWith(syncState("idle", true, "connection restored"));
    EXPECT_TRUE(dialogs.questions().empty()) << "recovered within ten seconds";

    // A new wait starts at 109.9, so the next tick is at 119.9. Exactly ten seconds already count
    // as long enough.
    tickWith(retrying);
    seconds += 10.0;
    tickWith(retrying);
    ASSERT_EQ(titles(), (std::vector<std::string>{"Console not reachable"}));
    EXPECT_EQ(
        dialogs.questions()[0].message,
        "Automatic sync cannot reach the console, so your changes are not arriving there. It keeps trying "
        "and sends them as soon as the console answers again.\n\nNo answer from the console - trying "
        "again in 1 s");
    // A longer wait within the same episode must not repeat the alert.
    seconds += 30.0;
    tickWith(retrying);
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_EQ(heldQuestionsAsked, 0);
}

TEST_F(MainContentSyncTest, WaitingForAnAnswerAsksInTheOpenSyncWindowElseInABox)
{
    open();
    const auto waiting = syncState("needs-answer", false, "Automatic sync is waiting for your answer.");
    // The sync window is closed at this point, so the question has to come as a box.
    tickWith(waiting);
    ASSERT_EQ(titles(), (std::vector<std::string>{"grandMA3 sync needs your answer"}));
    EXPECT_EQ(dialogs.questions()[0].message, "Automatic sync is waiting for your answer.");

    // Ends the waiting episode. Without this step the next waiting tick would belong to the same
    // episode and ask nothing.
    tickWith(syncState("off", false));
    syncOpen = true;
    tickWith(waiting);
    EXPECT_EQ(heldQuestionsAsked, 1) << "the open window asks again";
    EXPECT_EQ(titles().size(), 1u) << "and no box";

    tickWith(syncState("off", false));
    // The tick sees the sync window open and posts a call to it, and the window closes before that
    // call runs. The call must check again, and it neither asks nor falls back to a box.
    syncStatus = waiting;
    content->timerCallback();
    syncOpen = false;
    testing::drainMessageLoop();
    EXPECT_EQ(heldQuestionsAsked, 1) << "closed before the posted call ran";
    EXPECT_EQ(titles().size(), 1u);

    syncOpen = true;
    // Ends the episode again, so that the following tick really has a call to post before the main
    // window is destroyed.
    tickWith(syncState("off", false));
    syncStatus = waiting;
    content->timerCallback();
    content.reset();
    testing::drainMessageLoop();
    EXPECT_EQ(heldQuestionsAsked, 1) << "dropped once the main window is gone";
}
} // namespace
} // namespace tvrn::ui
