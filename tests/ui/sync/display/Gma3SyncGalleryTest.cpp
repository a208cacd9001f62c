// Pictures for the gallery: the grandMA3 Sync window linked and stopped in a conflict the fake app
// reports, and the connect dialog as its preview runner shows it, each painted into an image.

#include "../SyncPanelFixture.h"
#include "ScriptedAnswers.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/sync/ConnectConsoleDialog.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// Empty on purpose: it gives the shared panel fixture a suite name for this file. The dialog test
// below needs no panel, so it is a plain TEST under another suite name, as GoogleTest does not
// allow TEST and TEST_F to share one.
class Gma3SyncGalleryTest : public SyncPanelFixture
{
};

TEST_F(Gma3SyncGalleryTest, TheWindowLinkedAndInAConflictTheAppReports)
{
    auto* main = build.cueListIn(build.timecode("Show", 1, "{TC1}"), "Main", 1, "G-SEQ");
    build.cue(main, 1.0, 1, "One");
    linkProject("B0A1C2D3-0000-4000-8000-000000000001");
    storeGlobal(R"({"controlHost": "127.0.0.1", "consoleChosen": true})");
    // The conflict comes from this scripted reply, not from a comparison of real data, so the cue
    // built above needs no counterpart in a console show.
    answer(
        "reaper.autoSyncReset",
        R"({"status": "differs", "differences": ["Show | Main | cue 1 | at 1.0 | at 2.0\u001fkind=fade"]})");
    // Exists before the window opens, so the run count checked below includes the question about
    // the conflict. No answer is queued for it.
    Answers answers;
    open(true);
    ASSERT_TRUE(awaitAnswer("127.0.0.1"));
    driver->enable(false, false);
    // The conflict flag can be set while a job is still finishing, so the wait also asks for an
    // idle sequencer. The drain after it runs what the job posted, before dialogs are counted and
    // buttons read.
    ASSERT_TRUE(testing::runMessageLoopUntil([&] { return driver->status().conflict && !sequencer.isBusy(); },
                                             30000));
    testing::drainMessageLoop();
    tick();
    EXPECT_EQ(answers.runs.size(), 1u) << "the conflict was asked about once, and left standing";
    EXPECT_TRUE(button("keepReaper").isVisible());
    EXPECT_TRUE(button("keepConsole").isVisible());
    EXPECT_EQ(button("connect").getButtonText(), "Disconnect");
    // The snapshot takes the panel's local bounds, so this size fixes the picture at 620 by 340.
    panel->setSize(620, 340);
    testing::writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()), "gma3-sync-conflict");
}

TEST(Gma3SyncGallery, TheConnectDialogThroughItsPreviewRunner)
{
    sync::DiscoveredConsole onPc{"127.0.0.1",  9766,          "B0A1C2D3-0000-4000-8000-000000000001",
                                 "studio-mac", "Spring tour", "administrator"};
    // Unlike the first console, this one has no show name, which makes its row fall back to a
    // shortened show GUID.
    sync::DiscoveredConsole desk{"192.168.1.40", 9766, "C0FFEE00-0000-4000-8000-000000000002",
                                 "192.168.1.40", "",   ""};
    // Shows that the callback was entered; without it, a dialog that skipped the preview would
    // leave the checks inside unrun and the test green.
    bool ran = false;
    dialogs::setConnectConsolePreview(
        [&](juce::AlertWindow& window)
        {
            ran = true;
            EXPECT_EQ(window.getName(), "Connect Console");
            dialogs::ConnectContent* content = nullptr;
            for (auto* child : window.getChildren())
                if (auto* found = dynamic_cast<dialogs::ConnectContent*>(child))
                    content = found;
            // ASSERT leaves just the lambda here, so the code after the dialog call, including the
            // reset of the preview, still runs.
            ASSERT_NE(content, nullptr);
            EXPECT_TRUE(content->isScanning());
            EXPECT_EQ(content->status(),
                      "Scanning network 192.168.1.1 - 192.168.1.254 ...  -  Consoles found: 2");
            // The GUID is cut to its first and last eight characters around an ellipsis. The
            // literal is split after the ellipsis bytes because a hex escape takes in every hex
            // digit that follows, and the zeros would become part of it.
            EXPECT_EQ(content->row(1).getButtonText(), juce::String::fromUTF8("show C0FFEE00\xE2\x80\xA6"
                                                                              "00000002  -  192.168.1.40"));
            EXPECT_EQ(content->selectedRow(), 0);
            testing::writeGalleryImage(content->createComponentSnapshot(content->getLocalBounds()),
                                       "connect-console-dialog");
        },
        {onPc, desk}, 0.6f);
    const auto chosen = dialogs::showConnectConsoleDialog({{"en0", "192.168.1.20", "192.168.1.255", 24}}, 0);
    // The preview outlives the call and its lambda refers to locals of this test, so it is cleared
    // before they go out of scope.
    dialogs::setConnectConsolePreview({}, {}, 0.0f);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(chosen.has_value()) << "a preview returns nothing";
}
} // namespace
} // namespace tvrn::ui
