// The assembled main window driven by hand over the simulated REAPER: its timer's tick run one call
// at a time, the user's edits made as REAPER makes them, every menu item chosen through the menu bar
// model, the footer clicked.

#include "ui/MainContent.h"

#include "support/FormDriver.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"
#include "ui/ReaperUndoEditor.h"
#include "ui/TrackVisibilityPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
namespace
{
struct MainContentTest : testing::UndoHookFixture
{
    ProjectReader reader{api};
    ProjectWriter writer{api};
    testing::UserEdits user{sim};
    std::vector<std::string> reached;
    bool syncOpen = false;
    bool captureOpen = false;
    bool visibilityOpen = false;
    std::unique_ptr<MainContent> content;

    std::function<void()> target(const std::string& name)
    {
        return [this, name] { reached.push_back(name); };
    }

    ToolWindowSlot::Factory window(const std::string& name)
    {
        return [this, name](std::function<void()>)
        {
            reached.push_back("make " + name);
            return std::make_unique<juce::DocumentWindow>(name, juce::Colours::black,
                                                          juce::DocumentWindow::closeButton, false);
        };
    }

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
        given.toolWindows = {window("timecode"),     window("renumber lists"),  window("renumber cues"),
                             window("move markers"), window("markers to cues"), window("cues to markers")};
        return given;
    }

    void open()
    {
        content =
            std::make_unique<MainContent>(api, reader, writer, LtcReaderBridge::Options{0, {}}, outside());
        content->setBounds(0, 0, MainContent::minimumWidth(), 400);
    }

    void TearDown() override
    {
        content.reset();
        testing::drainMessageLoop();
        UndoHookFixture::TearDown();
    }

    int canRedoAsked() { return sim.calls().count("Undo_CanRedo2"); }

    // Runs the window's timer until the next refresh pass has run.
    void tickToNextPass()
    {
        const int before = canRedoAsked();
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

    juce::String lastCommand()
    {
        const auto commands = sim.calls().to("Main_OnCommandEx");
        return commands.empty() ? juce::String() : juce::String(commands.back().args.at(0));
    }
};

TEST_F(MainContentTest, AUserEditShowsInTheEditorsOnTheNextRefreshPass)
{
    sim::SimTrack* lights = build.cueList(TrackType::CueList, "Lights");
    build.cue(lights, 2.0, 1.0, "Intro");
    sim::SimItem* verse = build.cue(lights, 6.0, 2.0, "Verse");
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
    content->timerCallback();
    EXPECT_EQ(listName.getText(), "Spots") << "between passes";
    tickToNextPass();
    EXPECT_EQ(listName.getText(), "Lights");

    // The user selects a cue: the cue editor shows it in place of the cue-list editor.
    verse->setValue("B_UISEL", 1);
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
    passes(8);
    user.moveItem(second, track, 4.0);
    user.moveItem(second, track, 4.0);
    user.undo();
    ASSERT_TRUE(api.canRedo(nullptr));
    passes(20);
    EXPECT_EQ(second->position(), 4.0) << "no batch while REAPER can redo";

    user.redo();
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
        ASSERT_EQ(reached.size(), 1u) << c.id;
        EXPECT_EQ(reached[0], c.reached);
    }
    // A tool window chosen again is brought to the front: no second window.
    reached.clear();
    content->menuItemSelected(MainMenu::timecodeWindow, 0);
    EXPECT_TRUE(reached.empty());
    EXPECT_NE(content->toolWindow(MainMenu::timecodeWindow), nullptr);

    // REAPER's own commands, seen in the simulator.
    content->menuItemSelected(MainMenu::quantizeCues, 0);
    EXPECT_EQ(lastCommand(), "40316");
    EXPECT_EQ(content->statusLine().getText(), "Quantize Selected Cues");
    reaperUndoHandler()(false);
    EXPECT_EQ(lastCommand(), "40029");
    reaperUndoHandler()(true);
    EXPECT_EQ(lastCommand(), "40030");
    // Export, import and the Art-Net window reach nothing yet.
    reached.clear();
    for (const int id : {MainMenu::importData, MainMenu::exportData, MainMenu::artNetTimecode})
        content->menuItemSelected(id, 0);
    EXPECT_TRUE(reached.empty());
}

TEST_F(MainContentTest, TheViewMenuTicksFollowTheWindowsEachTimeItOpens)
{
    open();
    EXPECT_EQ(content->getMenuBarNames(), juce::StringArray({"File", "Cues", "Markers", "View", "Help"}));
    const auto ticked = [this]
    {
        std::vector<bool> ticks;
        const juce::PopupMenu menu = content->getMenuForIndex(3, "View");
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            ticks.push_back(it.getItem().isTicked);
        return ticks;
    };
    EXPECT_EQ(ticked(), (std::vector<bool>{false, false, false, false}));
    syncOpen = true;
    visibilityOpen = true;
    EXPECT_EQ(ticked(), (std::vector<bool>{true, false, false, true}));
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
    content->cueForm().onInsert(track->guid(), 2.5);
    EXPECT_TRUE(reached.empty()) << "never inside the editor's callback";
    testing::drainMessageLoop();
    EXPECT_EQ(reached, (std::vector<std::string>{"insert " + track->guid() + " 2.5"}));

    content->cueForm().onInsert(track->guid(), 3.0);
    content.reset();
    testing::drainMessageLoop();
    EXPECT_EQ(reached.size(), 1u) << "dropped once the window is gone";
}

TEST_F(MainContentTest, HandlersAreFilledWhileTheWindowLives)
{
    open();
    EXPECT_TRUE(static_cast<bool>(reaperUndoHandler()));
    EXPECT_TRUE(static_cast<bool>(TrackVisibilityPanel::showAllCueListsHandler()));
    content.reset();
    EXPECT_FALSE(static_cast<bool>(reaperUndoHandler()));
    EXPECT_FALSE(static_cast<bool>(TrackVisibilityPanel::showAllCueListsHandler()));
}

TEST_F(MainContentTest, TheFooterIsLaidOutOnlyWhileItIsTheWindowsChild)
{
    open();
    EXPECT_EQ(MainContent::minimumWidth(), CueListPanel::minimumWidth() + 344);
    content->setSize(800, 400);
    EXPECT_EQ(content->footer.getBounds(), juce::Rectangle<int>(0, 380, 800, 20));
    juce::Component host;
    host.addChildComponent(content->footer);
    content->footer.setBounds(5, 5, 300, 20);
    content->setSize(900, 500);
    EXPECT_EQ(content->footer.getBounds(), juce::Rectangle<int>(5, 5, 300, 20));
    host.removeChildComponent(&content->footer);
    // Below the margins nothing gets a negative width.
    content->setSize(10, 400);
    EXPECT_EQ(content->cueListForm().getWidth(), 0);
    EXPECT_EQ(content->viewSection().getWidth(), 0);
}
} // namespace
} // namespace tvrn::ui
