// The Art-Net Timecode window's content driven headless: what it shows for the settings it is opened
// with, what it hands back when the user changes them, and that opening alone hands back nothing.

#include "ui/ArtNetTimecodePanel.h"

#include "support/FormDriver.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::testing
{
namespace
{
using Config = ArtNetTimecodeSender::Config;
using ui::ArtNetTimecodePanel;

// The interface chooser numbers its items from 1 in this order, so eth0 is item 1.
const std::vector<NetworkInterface> twoInterfaces{{"eth0", "10.0.0.5", "10.0.0.255", 24},
                                                  {"eth1", "2.0.0.9", "2.255.255.255", 8}};
// The first string is what the panel is given and hands back, the second what the user sees. Item
// 1 of the chooser means no track, so {A} is item 2.
const std::vector<ui::LtcTrackChoice> twoTracks{{"{A}", "Lights"}, {"{B}", "Audio"}};

// One call of the panel's apply callback; the fixture keeps them in order, so a test can count the
// calls as well as read them.
struct Applied
{
    Config config;
    std::string ltcTrack;
};

class ArtNetTimecodePanelTest : public ::testing::Test
{
protected:
    // Replaces any panel opened before, but leaves `applied` as it is: a test that opens several
    // panels clears it itself.
    void open(Config config, std::vector<NetworkInterface> interfaces = twoInterfaces,
              std::string ltcTrack = {})
    {
        panel = std::make_unique<ArtNetTimecodePanel>(
            config, std::move(interfaces), twoTracks, std::move(ltcTrack),
            [this](const Config& next, const std::string& track)
            {
                applied.push_back({next, track});
                // Empty means the settings were taken; any other text is the reason the status
                // line shows after "failed".
                return failure;
            },
            [this] { return sending; });
        // Whatever the panel posted while being built runs here, so a change handed back late on
        // opening would already be in `applied` when the test looks.
        drainMessageLoop();
    }

    juce::ComboBox& chooser(const char* id) { return control<juce::ComboBox>(*panel, id); }
    juce::TextEditor& target() { return control<juce::TextEditor>(*panel, "target"); }
    juce::Label& status() { return control<juce::Label>(*panel, "status"); }

    std::unique_ptr<ArtNetTimecodePanel> panel;
    std::vector<Applied> applied;
    std::string failure;
    // What the panel's clock reads; empty stands for nothing being sent and shows as dashes.
    std::optional<ArtNetTimecode> sending;
};

// Only the two addresses are stored, not the name or prefix, so a stored interface can be matched
// to the list by address alone. That is why one that has gone is shown without its name.
Config broadcastOn(const NetworkInterface& interface)
{
    Config config;
    config.enabled = true;
    config.bindAddress = interface.address;
    config.broadcastAddress = interface.broadcastAddress;
    return config;
}

// A rate the chooser has no item for: it offers 24, 25, 29.97 and 30.
Config fortyEight()
{
    Config config;
    config.frameRate = 48;
    return config;
}

TEST_F(ArtNetTimecodePanelTest, ShowsTheSettingsItIsOpenedWith)
{
    auto config = broadcastOn(twoInterfaces[1]);
    // The setting counts from 0 and the chooser from 1, so source 2 is item 3, "Timecode".
    config.source = 2;
    config.frameRate = 29.97;
    open(config, twoInterfaces, "{B}");

    EXPECT_EQ(chooser("sender").getText(), "On");
    EXPECT_EQ(chooser("mode").getText(), "Broadcast");
    EXPECT_EQ(chooser("interface").getText(), "eth1 - 2.0.0.9 - Broadcast 2.255.255.255");
    // The stored address is in the list, so no extra item is added for an inactive interface.
    EXPECT_EQ(chooser("interface").getNumItems(), 2);
    EXPECT_EQ(target().getText(), "2.0.0.1");
    EXPECT_EQ(chooser("source").getText(), "Timecode");
    EXPECT_EQ(chooser("frameRate").getText(), "29.97 fps");
    EXPECT_EQ(chooser("ltcTrack").getText(), "Audio");
    EXPECT_EQ(control<juce::Label>(*panel, "clock").getText(), "--:--:--:--");
    EXPECT_EQ(panel->getWidth(), 560);
    EXPECT_EQ(panel->getHeight(), 302);
    EXPECT_FALSE(target().isVisible());
    EXPECT_TRUE(chooser("interface").isVisible());
    expectControlsApart(*panel);
}

// Opening never rewrites the stored settings nor moves the output to another interface: what the
// chooser cannot show as one of the listed interfaces stays as it was until the user picks another.
TEST_F(ArtNetTimecodePanelTest, OpeningHandsNothingBack)
{
    const struct
    {
        const char* name;
        Config config;
        std::vector<NetworkInterface> interfaces;
        std::string ltcTrack;
        const char* interfaceShown;
    } cases[] = {
        {"defaults while interfaces exist", Config{}, twoInterfaces, "", "Every interface"},
        {"an interface no longer active", broadcastOn({"eth9", "192.0.2.7", "192.0.2.255", 24}),
         twoInterfaces, "", "192.0.2.7 - not active"},
        {"a rate that is none of the four", fortyEight(), {}, "", "No active IPv4 interface"},
        {"an LTC track no longer offered", broadcastOn(twoInterfaces[0]), twoInterfaces, "{gone}",
         "eth0 - 10.0.0.5 - Broadcast 10.0.0.255"},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.name);
        applied.clear();
        open(entry.config, entry.interfaces, entry.ltcTrack);
        EXPECT_TRUE(applied.empty());
        EXPECT_EQ(status().getText(), "");
        EXPECT_EQ(chooser("interface").getText(), entry.interfaceShown);
    }
    // The chooser falls back to showing 25 fps, yet the stored 48 is not overwritten by opening.
    open(fortyEight());
    EXPECT_EQ(chooser("frameRate").getText(), "25 fps");
    EXPECT_TRUE(applied.empty());
}

TEST_F(ArtNetTimecodePanelTest, AnInterfaceNoLongerActiveIsKeptUntilAnotherIsChosen)
{
    open(broadcastOn({"eth9", "192.0.2.7", "192.0.2.255", 24}));
    // Any change hands back the whole config, so this unrelated one would lose the stored
    // addresses if the panel filled them from the listed interfaces.
    choose(chooser("frameRate"), 4);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].config.bindAddress, "192.0.2.7");
    EXPECT_EQ(applied[0].config.broadcastAddress, "192.0.2.255");
    EXPECT_DOUBLE_EQ(applied[0].config.frameRate, 30.0);

    // Both addresses have to change together; the old broadcast address would belong to another
    // network.
    choose(chooser("interface"), 1);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].config.bindAddress, "10.0.0.5");
    EXPECT_EQ(applied[1].config.broadcastAddress, "10.0.0.255");
}

TEST_F(ArtNetTimecodePanelTest, WithoutAnInterfaceBroadcastAndUnicastBindNowhere)
{
    open(Config{}, {});
    ASSERT_EQ(chooser("interface").getNumItems(), 1);
    EXPECT_EQ(chooser("interface").getText(), "No active IPv4 interface");
    // Item 2 is On here and Unicast in the mode chooser, so the first change is still a broadcast
    // config and the second is not.
    choose(chooser("sender"), 2);
    choose(chooser("mode"), 2);
    ASSERT_EQ(applied.size(), 2u);
    for (const auto& change : applied)
    {
        EXPECT_EQ(change.config.bindAddress, "");
        EXPECT_EQ(change.config.broadcastAddress, "");
    }
    EXPECT_TRUE(applied[0].config.broadcast);
    EXPECT_FALSE(applied[1].config.broadcast);
    EXPECT_EQ(applied[1].config.unicastAddress, "2.0.0.1");
    EXPECT_EQ(status().getText(), "Art-Net Timecode enabled");
}

TEST_F(ArtNetTimecodePanelTest, LocalhostHidesTheInterfaceAndTargetAndSendsToLoopback)
{
    open(broadcastOn(twoInterfaces[0]));
    choose(chooser("mode"), 2);
    EXPECT_TRUE(target().isVisible());
    choose(chooser("mode"), 3);
    EXPECT_FALSE(target().isVisible());
    EXPECT_FALSE(chooser("interface").isVisible());
    expectControlsApart(*panel);
    ASSERT_EQ(applied.size(), 2u);
    const auto& local = applied[1].config;
    EXPECT_FALSE(local.broadcast);
    EXPECT_EQ(local.bindAddress, "127.0.0.1");
    EXPECT_EQ(local.unicastAddress, "127.0.0.1");
    EXPECT_EQ(local.broadcastAddress, "");
}

TEST_F(ArtNetTimecodePanelTest, TheTargetAppliesOnReturnOrWhenLeftTrimmed)
{
    auto config = broadcastOn(twoInterfaces[0]);
    config.broadcast = false;
    config.unicastAddress = "10.0.0.20";
    open(config);
    ASSERT_TRUE(target().isVisible());
    typeInto(target(), " 10.0.0.30x ");
    EXPECT_EQ(target().getText(), "10.0.0.30");
    EXPECT_TRUE(applied.empty()) << "typing alone applies nothing";
    pressReturn(target());
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].config.unicastAddress, "10.0.0.30");
    typeInto(target(), "10.0.0.31");
    leave(target());
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].config.unicastAddress, "10.0.0.31");
    typeInto(target(), "1234567890123456789");
    EXPECT_EQ(target().getText().length(), 15);
}

TEST_F(ArtNetTimecodePanelTest, TheSameValuesAgainHandNothingBack)
{
    open(broadcastOn(twoInterfaces[0]));
    choose(chooser("ltcTrack"), 2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].ltcTrack, "{A}");
    EXPECT_EQ(status().getText(), "Art-Net Timecode enabled");
    // Cleared by hand so that a needless apply would show twice: in the number of calls and in the
    // status text coming back.
    status().setText("", juce::dontSendNotification);
    choose(chooser("ltcTrack"), 2);
    panel->apply();
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_EQ(status().getText(), "");
    choose(chooser("ltcTrack"), 1);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[1].ltcTrack, "");
}

TEST_F(ArtNetTimecodePanelTest, EachChoiceMapsToItsSetting)
{
    open(broadcastOn(twoInterfaces[0]));
    // Each row expects what the rows before it left behind, since the panel stays open: the source
    // rows still expect 30 fps from the third row, and the last still has source 2. Reordering the
    // rows changes the expected values.
    const struct
    {
        const char* chooser;
        int id;
        double frameRate;
        int source;
        bool enabled;
    } cases[] = {
        {"frameRate", 1, 24.0, 0, true}, {"frameRate", 3, 29.97, 0, true}, {"frameRate", 4, 30.0, 0, true},
        {"source", 2, 30.0, 1, true},    {"source", 3, 30.0, 2, true},     {"sender", 1, 30.0, 2, false},
    };
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(std::string(entry.chooser) + " " + std::to_string(entry.id));
        choose(chooser(entry.chooser), entry.id);
        ASSERT_FALSE(applied.empty());
        EXPECT_DOUBLE_EQ(applied.back().config.frameRate, entry.frameRate);
        EXPECT_EQ(applied.back().config.source, entry.source);
        EXPECT_EQ(applied.back().config.enabled, entry.enabled);
    }
    // One call for each choice, none of them doubled or dropped.
    EXPECT_EQ(applied.size(), std::size(cases));
    EXPECT_EQ(status().getText(), "Art-Net Timecode disabled");
}

TEST_F(ArtNetTimecodePanelTest, AFailedBindShowsAsFailedWithItsReason)
{
    failure = "Could not bind Art-Net socket to 192.0.2.7";
    open(Config{});
    // Opening applies nothing, so the failure set above can show only after this choice.
    choose(chooser("sender"), 2);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(status().getText(), "Art-Net Timecode failed: Could not bind Art-Net socket to 192.0.2.7");
    EXPECT_EQ(status().findColour(juce::Label::textColourId), ui::theme::error);
    failure.clear();
    choose(chooser("frameRate"), 1);
    EXPECT_EQ(status().getText(), "Art-Net Timecode enabled");
    // The colour must go back with the text, or a working output would still look like an error.
    EXPECT_EQ(status().findColour(juce::Label::textColourId), ui::theme::mutedText);
}

TEST_F(ArtNetTimecodePanelTest, TheClockShowsTheLastPacketSent)
{
    open(broadcastOn(twoInterfaces[0]));
    auto& clock = control<juce::Label>(*panel, "clock");
    // Nothing tells the panel that the value changed; it asks through its callback while the
    // message loop runs, so each step waits for the text. Every part is padded to two digits: 1,
    // 2, 3, 4 reads 01:02:03:04.
    sending = ArtNetTimecode{1, 2, 3, 4};
    EXPECT_TRUE(runMessageLoopUntil([&] { return clock.getText() == "01:02:03:04"; })) << clock.getText();
    sending = ArtNetTimecode{23, 59, 59, 29};
    EXPECT_TRUE(runMessageLoopUntil([&] { return clock.getText() == "23:59:59:29"; })) << clock.getText();
    sending.reset();
    EXPECT_TRUE(runMessageLoopUntil([&] { return clock.getText() == "--:--:--:--"; })) << clock.getText();
}

TEST_F(ArtNetTimecodePanelTest, PicturedForTheGallery)
{
    open(broadcastOn(twoInterfaces[0]), twoInterfaces, "{A}");
    sending = ArtNetTimecode{10, 20, 30, 12};
    // Waits for the time to appear before the snapshot is taken. The result is not checked, so a
    // picture is written either way.
    runMessageLoopUntil([&] { return control<juce::Label>(*panel, "clock").getText() == "10:20:30:12"; });
    // A change is needed to fill the status line, which stays empty after opening alone.
    choose(chooser("frameRate"), 3);
    panel->setLookAndFeel(&ui::sharedLookAndFeel());
    writeGalleryImage(panel->createComponentSnapshot(panel->getLocalBounds()), "ArtNetTimecodePanel");
    // The panel lives on until the fixture is destroyed, so it is detached from the shared look
    // and feel here.
    panel->setLookAndFeel(nullptr);
}
} // namespace
} // namespace tvrn::testing
