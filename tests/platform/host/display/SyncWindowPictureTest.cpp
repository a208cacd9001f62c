// The built extension's grandMA3 Sync window as tvrn-host shows it, linked to the show of the fake
// console plug-in that the host starts where the module looks for it.
#include "support/GalleryImage.h"

#include "../support/HostRun.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
// The fake console's show, as its STATUS reply names it.
constexpr const char* fakeShow = "B0A1C2D3-0000-4000-8000-000000000001";

// The demo project linked to the fake console's show, with the console chosen at this computer.
juce::File linkedDemoProject(const juce::File& folder)
{
    auto project = juce::JSON::parse(juce::File(TVRN_DEMO_PROJECT));
    auto* tab = project.getProperty("tabs", {})[0].getDynamicObject();
    auto* extState = tab->getProperty("extState").getDynamicObject();
    auto* preferences = new juce::DynamicObject();
    preferences->setProperty("GMA3Sync", juce::String("{\"gma3ShowGUID\": \"") + fakeShow + "\"}");
    extState->setProperty("ZOLV_Tavrin_Preferences", juce::var(preferences));
    auto* global = project.getProperty("globalExtState", {}).getDynamicObject();
    auto* globalPreferences = new juce::DynamicObject();
    globalPreferences->setProperty("GMA3Sync", "{\"controlHost\": \"127.0.0.1\", \"consoleChosen\": true}");
    global->setProperty("ZOLV_Tavrin_Preferences", juce::var(globalPreferences));
    const auto file = folder.getChildFile("linked-project.json");
    file.replaceWithText(juce::JSON::toString(project));
    return file;
}

TEST(SyncWindowPicture, TheWindowShowsTheFakeConsoleAndTheLinkedShow)
{
    const juce::TemporaryFile shots;
    const auto folder = shots.getFile();
    ASSERT_TRUE(folder.createDirectory());
    const auto project = linkedDemoProject(folder);
    const auto run =
        tvrn::testing::runHost({"--project", project.getFullPathName().toStdString(), "--module-peers",
                                "--action", "TVRN_OPEN_GMA3_SYNC", "--duration", "1.5", "--screenshots",
                                folder.getFullPathName().toStdString()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(tvrn::testing::has(run.err,
                                   "tvrn-host: started the fake Tavrin app on 127.0.0.1:9765, the fake "
                                   "console plug-in on 127.0.0.1:9766\n"))
        << run.err;
    const auto picture = juce::ImageFileFormat::loadFrom(folder.getChildFile("TVRN_GMA3_SYNC_WINDOW.png"));
    ASSERT_TRUE(picture.isValid()) << run.err;
    tvrn::testing::writeGalleryImage(picture, "sync-window-host");
    EXPECT_GE(picture.getWidth(), 620);
}
} // namespace
