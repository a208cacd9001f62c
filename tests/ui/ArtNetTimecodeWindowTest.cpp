// The main window's Art-Net Timecode window over the simulated REAPER: opening it leaves the sender
// and the stored settings alone, applying stores them in the project, where they survive a save and
// reload, and a failed bind or LTC placement comes back as the reason.

#include "ui/ArtNetTimecodeWindow.h"

#include "host/Swell.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"
#include "support/UserEdits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tvrn::testing
{
namespace
{
using Config = ArtNetTimecodeSender::Config;
using ui::ArtNetTimecodeWindow;

// Runs the Art-Net Timecode window against a simulated REAPER and checks what reaches the sender,
// the project's stored settings and the LTC hook. Tests build windows as locals over the fixture's
// sender and hooks, so a window is gone before TearDown unbinds what SetUp bound. Most checks go
// through apply() and then compare stored(), the hook's record or the returned reason, where an
// empty string means success.
class ArtNetTimecodeWindowTest : public SimFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(host::DockedWindow::loadApi(sim.pluginInfo()));
        host::swell::bind(sim.pluginInfo());
    }

    void TearDown() override
    {
        // Messages still queued are handled while the bindings exist; after unbind() they would
        // run without them.
        drainMessageLoop();
        host::swell::unbind();
    }

    ReaProject* project()
    {
        // Asked for afresh on each call, so no test holds a project pointer across a reopen; the
        // path is not used.
        std::string path;
        return api.currentProject(path);
    }

    // The keys that hold a value; REAPER lists them in upper case, so each is asked for by name.
    std::map<std::string, std::string> stored()
    {
        std::map<std::string, std::string> values;
        for (const char* key :
             {"enabled", "mode", "interface", "broadcast", "target", "source", "frameRate", "ltcTrack"})
            if (auto value = api.projectExtState(project(), ArtNetSettingsStore::section, key);
                !value.empty())
                values[key] = value;
        return values;
    }

    // The hooks capture the fixture and read ltcFailure when called, so a test can set a failure
    // after it has built the window.
    ArtNetTimecodeWindow::Hooks hooks()
    {
        return {[] {
                    return std::vector<ui::LtcTrackChoice>{{"{A}", "Lights"}};
                },
                [this](const std::string& track)
                {
                    assigned.push_back(track);
                    return ltcFailure;
                }};
    }

    ArtNetTimecodeSender sender;
    std::vector<std::string> assigned;
    std::string ltcFailure;
};

// Sending stays off, so these addresses need not exist on the machine running the test. The
// broadcast address is set although the mode is unicast, to show that it is stored as well.
Config unicastOff()
{
    Config config;
    config.broadcast = false;
    config.bindAddress = "10.0.0.5";
    config.broadcastAddress = "10.0.0.255";
    config.unicastAddress = "10.0.0.20";
    config.source = 1;
    config.frameRate = 29.97;
    return config;
}

TEST_F(ArtNetTimecodeWindowTest, AppliedSettingsSurviveASaveAndReload)
{
    ArtNetTimecodeWindow window(api, sender, hooks());
    EXPECT_EQ(window.apply(unicastOff(), "{A}"), "");
    EXPECT_EQ(assigned, std::vector<std::string>{"{A}"});
    // The frame rate is stored as an index: 24, 25, 29.97 and 30 are 0 to 3, so 29.97 becomes "2".
    // ltcTrack is missing because the chosen track went to the hook instead.
    const std::map<std::string, std::string> expected{
        {"enabled", "0"},        {"mode", "unicast"}, {"interface", "10.0.0.5"}, {"broadcast", "10.0.0.255"},
        {"target", "10.0.0.20"}, {"source", "1"},     {"frameRate", "2"}};
    EXPECT_EQ(stored(), expected);

    UserEdits(sim).saveAndReopen();
    // A new sender starts from the defaults, so the values checked below can only have come from
    // the project through restore().
    ArtNetTimecodeSender reopened;
    ArtNetTimecodeWindow after(api, reopened, hooks());
    after.restore();
    const auto& config = reopened.config();
    EXPECT_FALSE(config.enabled);
    EXPECT_FALSE(config.broadcast);
    EXPECT_EQ(config.bindAddress, "10.0.0.5");
    EXPECT_EQ(config.broadcastAddress, "10.0.0.255");
    EXPECT_EQ(config.unicastAddress, "10.0.0.20");
    EXPECT_EQ(config.source, 1);
    EXPECT_DOUBLE_EQ(config.frameRate, 29.97);
}

// Each row stores one key and lists the whole expected config, so the other fields show their
// defaults: off, broadcast, source 0 and 25 fps. Values outside the known ones fall back, as
// source "3" does to 0 and rate "4" to 25, but an unknown mode reads as not broadcast.
TEST_F(ArtNetTimecodeWindowTest, StoredTextsReadAsTheirSettings)
{
    const struct
    {
        const char* key;
        const char* value;
        bool enabled;
        bool broadcast;
        int source;
        double frameRate;
    } cases[] = {
        {"enabled", "1", true, true, 0, 25},       {"enabled", "true", false, true, 0, 25},
        {"mode", "broadcast", false, true, 0, 25}, {"mode", "localhost", false, false, 0, 25},
        {"mode", "anything", false, false, 0, 25}, {"source", "2", false, true, 2, 25},
        {"source", "3", false, true, 0, 25},       {"source", "-1", false, true, 0, 25},
        {"source", "x", false, true, 0, 25},       {"frameRate", "0", false, true, 0, 24},
        {"frameRate", "3", false, true, 0, 30},    {"frameRate", "4", false, true, 0, 25},
        {"frameRate", "", false, true, 0, 25},
    };
    const ArtNetSettingsStore store(api);
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(std::string(entry.key) + "=" + entry.value);
        // Without this, a key from an earlier row would remain: "mode" set to "anything" would
        // make the source rows read as not broadcast.
        ASSERT_TRUE(api.deleteProjectExtState(project(), ArtNetSettingsStore::section, ""));
        if (*entry.value != '\0')
        {
            ASSERT_TRUE(
                api.setProjectExtState(project(), ArtNetSettingsStore::section, entry.key, entry.value));
        }
        const auto config = store.read(project());
        EXPECT_EQ(config.enabled, entry.enabled);
        EXPECT_EQ(config.broadcast, entry.broadcast);
        EXPECT_EQ(config.source, entry.source);
        EXPECT_DOUBLE_EQ(config.frameRate, entry.frameRate);
    }
}

TEST_F(ArtNetTimecodeWindowTest, TheModeIsStoredByWhereItSends)
{
    const ArtNetSettingsStore store(api);
    // Not broadcasting to the loopback address is stored as "localhost", to another address as
    // "unicast".
    Config local;
    local.broadcast = false;
    local.unicastAddress = "127.0.0.1";
    Config rate;
    // Slightly off 30 on purpose: it must still be stored as index 3, so rates are not matched by
    // exact equality.
    rate.frameRate = 30.004;
    for (const auto& [config, mode, frameRate] :
         {std::tuple{Config{}, "broadcast", "1"}, std::tuple{local, "localhost", "1"},
          std::tuple{unicastOff(), "unicast", "2"}, std::tuple{rate, "broadcast", "3"}})
    {
        ASSERT_TRUE(store.store(project(), config));
        EXPECT_EQ(stored()["mode"], mode);
        EXPECT_EQ(stored()["frameRate"], frameRate);
    }
}

// Opening changes nothing: the sender keeps its socket on the interface it had, and nothing is
// stored, even where the stored interface is no longer among the active ones.
TEST_F(ArtNetTimecodeWindowTest, OpeningKeepsTheSenderAndTheStoredSettings)
{
    // Loopback lets the sender really bind without depending on the machine's network.
    Config local;
    local.enabled = true;
    local.broadcast = false;
    local.bindAddress = "127.0.0.1";
    local.unicastAddress = "127.0.0.1";
    ArtNetTimecodeWindow window(api, sender, hooks());
    ASSERT_EQ(window.apply(local, ""), "");
    const int port = sender.localPort();
    ASSERT_GT(port, 0);
    // Now the stored interface differs from the sender's, so opening would be caught copying
    // either one over the other.
    ASSERT_TRUE(api.setProjectExtState(project(), ArtNetSettingsStore::section, "interface", "192.0.2.7"));
    const auto before = stored();
    // Forgets what apply() may have recorded, so an entry found later comes from opening.
    assigned.clear();

    window.open();
    ASSERT_TRUE(window.isOpen());
    // Lets work that opening has queued run before the comparisons.
    drainMessageLoop();
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(sender.localPort(), port);
    EXPECT_EQ(sender.config().bindAddress, "127.0.0.1");
    EXPECT_TRUE(assigned.empty());

    window.toggle();
    EXPECT_FALSE(window.isOpen());
    window.toggle();
    EXPECT_TRUE(window.isOpen());
    // Counts open() and the second toggle; the first toggle closed the window.
    EXPECT_EQ(window.window()->timesOpened(), 2);
}

TEST_F(ArtNetTimecodeWindowTest, AFailedBindOrLtcPlacementComesBackAsTheReason)
{
    ArtNetTimecodeWindow window(api, sender, hooks());
    Config unreachable;
    unreachable.enabled = true;
    unreachable.bindAddress = "192.0.2.7";
    unreachable.broadcastAddress = "192.0.2.255";
    EXPECT_EQ(window.apply(unreachable, ""), "Could not bind Art-Net socket to 192.0.2.7");
    EXPECT_EQ(stored()["interface"], "192.0.2.7") << "kept, so that the next start tries it again";
    // With sending off, the same interface gives no error, so the LTC failure below cannot be
    // mistaken for a failed bind.
    unreachable.enabled = false;
    EXPECT_EQ(window.apply(unreachable, ""), "");

    ltcFailure = "Could not add the LTC reader to the track";
    EXPECT_EQ(window.apply(unreachable, "{A}"), ltcFailure);
}
} // namespace
} // namespace tvrn::testing
