/*
 * Selects menu entries by id and checks which action each one sets off. The fixture fills the
 * window factories and the plain targets with lambdas that append a name to one shared list, so a
 * test reads that list to see what was reached and in what order. Factories also keep the close
 * callback they were given, which lets a test press a window's close button and then drain the
 * message loop to let the closing finish.
 */
#include "ui/MainCommands.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace tvrn::ui
{
namespace
{
struct MainCommandsTest : ::testing::Test
{
    std::vector<std::string> reached;
    // Close callbacks by window name. A window made again under the same name replaces the earlier
    // entry.
    std::map<std::string, std::function<void()>> closeButtons;
    bool syncOpen = false;

    ToolWindowSlot::Factory window(const std::string& name)
    {
        return [this, name](std::function<void()> onClose)
        {
            reached.push_back("make " + name);
            closeButtons[name] = std::move(onClose);
            return std::make_unique<juce::DocumentWindow>(name, juce::Colours::black,
                                                          juce::DocumentWindow::closeButton, false);
        };
    }

    std::function<void()> target(const std::string& name)
    {
        return [this, name] { reached.push_back(name); };
    }

    MainCommands make()
    {
        // The factories are matched by position and share one type, so two swapped entries would
        // still compile; the table of ids below is what catches it.
        MainCommands::Factories factories{window("timecode"),        window("renumber lists"),
                                          window("renumber cues"),   window("move markers"),
                                          window("markers to cues"), window("cues to markers")};
        MainCommands::Targets targets;
        targets.importData = target("import");
        targets.exportData = target("export");
        targets.preferences = target("preferences");
        targets.addCue = target("add cue");
        targets.quantizeCues = target("quantize");
        targets.toggleGma3Sync = target("grandMA3 sync");
        targets.toggleLiveCapture = target("live capture");
        targets.toggleArtNet = target("art-net");
        targets.toggleTrackVisibility = target("track visibility");
        targets.openManual = target("manual");
        targets.showAbout = target("about");
        // Asked through a callback, so a test can change syncOpen after the commands are built and
        // still see the tick change.
        targets.gma3SyncOpen = [this] { return syncOpen; };
        return MainCommands(std::move(factories), std::move(targets));
    }
};

TEST_F(MainCommandsTest, EveryMenuItemReachesItsTarget)
{
    MainCommands commands = make();
    const MainMenu menu = commands.menu();
    // The ids are plain numbers here and not MainMenu names, so a changed id value fails this
    // test.
    const std::pair<int, const char*> cases[] = {
        {100, "make timecode"},
        {101, "make renumber lists"},
        {102, "import"},
        {103, "export"},
        {104, "preferences"},
        {202, "add cue"},
        {200, "make renumber cues"},
        {201, "quantize"},
        {300, "make move markers"},
        {301, "make markers to cues"},
        {302, "make cues to markers"},
        {451, "grandMA3 sync"},
        {452, "live capture"},
        {450, "art-net"},
        {401, "track visibility"},
        {501, "manual"},
        {502, "about"},
    };
    for (const auto& [id, what] : cases)
    {
        reached.clear();
        EXPECT_TRUE(menu.select(id)) << id;
        // Comparing the whole list also rules out a second target or a target reached twice.
        EXPECT_EQ(reached, std::vector<std::string>{what}) << id;
        // True when the text begins with "make ", the prefix only the window factories record.
        // Those ids must have a slot, and the others must answer null.
        const bool toolWindow = std::string(what).rfind("make ", 0) == 0;
        EXPECT_EQ(commands.slot(id) != nullptr, toolWindow) << id;
        if (toolWindow)
        {
            EXPECT_NE(commands.slot(id)->window(), nullptr) << id;
        }
    }
    // The menu was fetched before this change, so its items must ask for the state when they are
    // listed.
    syncOpen = true;
    EXPECT_TRUE(menu.items(3)[0].ticked);
}

TEST_F(MainCommandsTest, AToolWindowOpensOnceAndAgainAfterItsCloseButton)
{
    MainCommands commands = make();
    const MainMenu menu = commands.menu();
    menu.select(MainMenu::markersToCues);
    // The slot already holds a window, so this must not run the factory again.
    menu.select(MainMenu::markersToCues);
    menu.select(MainMenu::cuesToMarkers);
    EXPECT_EQ(reached, (std::vector<std::string>{"make markers to cues", "make cues to markers"}));
    // The callback comes from the window itself, so the slot may not destroy the window before the
    // callback has returned. It is still there until the message loop runs.
    closeButtons["markers to cues"]();
    EXPECT_NE(commands.slot(MainMenu::markersToCues)->window(), nullptr);
    testing::drainMessageLoop();
    EXPECT_EQ(commands.slot(MainMenu::markersToCues)->window(), nullptr);
    EXPECT_NE(commands.slot(MainMenu::cuesToMarkers)->window(), nullptr);
    menu.select(MainMenu::markersToCues);
    EXPECT_EQ(reached.back(), "make markers to cues");
    EXPECT_EQ(reached.size(), 3u);
}
} // namespace
} // namespace tvrn::ui
