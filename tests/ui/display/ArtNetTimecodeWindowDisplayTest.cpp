// The Art-Net Timecode window opened on a real display in its docker, framed, with the panel
// showing the sender's settings; pictured for the UI gallery.
#include "ui/ArtNetTimecodeWindow.h"

#include "host/Swell.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
// Searches depth first, beginning with the component itself, and returns null when no panel is
// found. The docked window wraps the panel in other components, so looking only at the top level
// is not enough.
ui::ArtNetTimecodePanel* findPanel(juce::Component& component)
{
    if (auto* panel = dynamic_cast<ui::ArtNetTimecodePanel*>(&component))
        return panel;
    for (auto* child : component.getChildren())
        if (auto* panel = findPanel(*child))
            return panel;
    return nullptr;
}

// Goes through the top-level windows on the desktop and takes a panel only if it is showing, so
// one that exists but is still hidden counts as not found.
ui::ArtNetTimecodePanel* shownPanel()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* panel = findPanel(*desktop.getComponent(index)); panel && panel->isShowing())
            return panel;
    return nullptr;
}

class ArtNetTimecodeWindowDisplayTest : public SimFixture
{
protected:
    void SetUp() override
    {
        // Runs before the binding: if the docking functions cannot be loaded, the assertion ends
        // the setup and the test body is skipped.
        ASSERT_TRUE(host::DockedWindow::loadApi(sim.pluginInfo()));
        host::swell::bind(sim.pluginInfo());
    }
    void TearDown() override
    {
        // Pending messages are handled while the functions are still bound. Unbinding first could
        // leave a late window message without them.
        drainMessageLoop();
        host::swell::unbind();
    }
};

TEST_F(ArtNetTimecodeWindowDisplayTest, OpensInItsDockerAndIsPictured)
{
    // Declared before the window that refers to it, so it is destroyed after the window.
    ArtNetTimecodeSender sender;
    ArtNetTimecodeSender::Config local;
    local.enabled = true;
    // With broadcast off and both addresses on loopback, the packet sent by this test stays on the
    // machine.
    local.broadcast = false;
    local.bindAddress = "127.0.0.1";
    local.unicastAddress = "127.0.0.1";
    local.frameRate = 30;
    sender.setConfig(local);
    // Sent before the window opens, so the panel has a time to show: 1, 23, 45, 6 must appear as
    // "01:23:45:06".
    ASSERT_TRUE(sender.send(ArtNetTimecode{1, 23, 45, 6}));
    ui::ArtNetTimecodeWindow window(api, sender,
                                    {[] {
                                         return std::vector<ui::LtcTrackChoice>{{"{A}", "LTC In"}};
                                     },
                                     {}});
    window.open();
    ASSERT_TRUE(window.isOpen());
    ASSERT_EQ(sim.host().docked.size(), 1u);
    EXPECT_EQ(sim.host().docked[0].window, static_cast<HWND>(window.window()->nativeHandle()));

    ui::ArtNetTimecodePanel* panel = nullptr;
    // The panel appears only as messages are handled, so the search is repeated. The condition
    // stores what it finds, and panel is set once the wait succeeds.
    ASSERT_TRUE(runMessageLoopUntil([&] { return (panel = shownPanel()) != nullptr; }));
    auto& clock = *panel->findChildWithID("clock");
    // The clock is polled as well, as its text may follow later than the panel itself. The picture
    // is taken only after the time is shown.
    ASSERT_TRUE(
        runMessageLoopUntil([&] { return dynamic_cast<juce::Label&>(clock).getText() == "01:23:45:06"; }));
    EXPECT_EQ(sender.config().bindAddress, "127.0.0.1");
    writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()),
                      "ArtNetTimecodeWindowOnDisplay");
    // On an open window the toggle closes it.
    window.toggle();
    EXPECT_FALSE(window.isOpen());
}
} // namespace
} // namespace tvrn::testing
