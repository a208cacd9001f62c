// Live capture's settings as the controller loads them from REAPER's global and project state and
// stores them again, through the simulated REAPER.

#include "capture/CaptureController.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::capture
{
namespace
{
// Puts JSON text into the simulated state, builds or reloads a CaptureController and compares what
// it holds; the setter tests go the other way and read the stored text back. Shortcuts, tap
// length, auto quantize and shared undo share one global object, while the pattern slots have an
// object in the project, both under this section. The controller reads them when it is built or
// when a reload method is called, so text stored later has no effect until then.
constexpr const char* section = "ZOLV_Tavrin_Preferences";

class CaptureSettingsTest : public testing::SimFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};

    // Replaces the whole global object, including keys that an earlier case stored.
    void storeShortcuts(const std::string& json)
    {
        sim.globalExtState().set(section, shortcutsObject, json, true);
    }
    void storeSlots(const std::string& json)
    {
        sim.activeProject().extState().set(section, slotsObject, json);
    }
    std::string shortcutsText()
    {
        // Reads the persisted value, so a setter that kept its change only for the session would
        // fail the checks. Gives empty text when nothing is stored.
        return sim.globalExtState().persisted(section, shortcutsObject).value_or("");
    }
    // The stored project object on one line, as the global ones are written.
    std::string slotsText()
    {
        const auto text = sim.activeProject().extState().get(section, slotsObject).value_or("");
        // Parsing and printing again removes the stored layout, so the checks depend on the
        // content and key order but not on line breaks.
        return juce::JSON::toString(juce::JSON::parse(juce::String(text)), true).toStdString();
    }
};

TEST_F(CaptureSettingsTest, WithNothingStoredTheDefaultsHold)
{
    CaptureController controller(api, reader, writer);
    EXPECT_EQ(controller.shortcuts(), defaultShortcuts());
    EXPECT_EQ(controller.tapLength(), MusicalLength::KeyHold);
    EXPECT_FALSE(controller.autoQuantize());
    EXPECT_FALSE(controller.sharedUndo());
    EXPECT_FALSE(controller.isArmed());
    EXPECT_TRUE(controller.lastResult().ok);
    EXPECT_EQ(controller.lastResult().message, "");
    ASSERT_EQ(controller.slots().size(), 9u);
    for (int n = 1; n <= 9; ++n)
    {
        const auto& slot = controller.slots()[static_cast<std::size_t>(n - 1)];
        // The keys are the digits in order: index 0 has '1', index 8 has '9'.
        EXPECT_EQ(slot.key, (KeyBinding{'0' + n, 0, true}));
        EXPECT_EQ(slot.trackGuid, "");
        EXPECT_EQ(slot.length, MusicalLength::Bar) << "the default cue length when none is set";
        EXPECT_EQ(slot.label, "");
    }
}

TEST_F(CaptureSettingsTest, LoadsTheStoredShortcuts)
{
    struct Case
    {
        const char* what;
        const char* stored;
        CaptureShortcuts shortcuts;
        MusicalLength tapLength;
        bool autoQuantize;
        bool sharedUndo;
    };
    const auto defaults = defaultShortcuts();
    // A binding is stored as modifiers:code:kind, where v loads as true and c as false, and spaces
    // separate several: "1:65:c" is code 65 with command and false. A list that is missing takes
    // its default, while one present but empty or not text loads empty. Only the exact old pair
    // for addCue is replaced by the default. A flag is on only for the text "1", and an unknown
    // tap length falls back to KeyHold.
    const std::vector<Case> cases{
        {"the old add-cue default is migrated", R"({"addCue":"1:35:c 1:92:c"})", defaults,
         MusicalLength::KeyHold, false, false},
        {"one of the old keys alone stays",
         R"({"addCue":"1:35:c"})",
         {{{'#', KeyBinding::command, false}}, {}, defaults.tap},
         MusicalLength::KeyHold,
         false,
         false},
        {"cleared lists stay cleared",
         R"({"addCue":"","arm":"","tap":""})",
         {{}, {}, {}},
         MusicalLength::KeyHold,
         false,
         false},
        {"every key",
         R"({"addCue":"2:65:v","arm":"0:27:v 1:65:c","tap":"0:32:v","tapLength":"1/8","autoQuantize":"1","sharedUndo":"1"})",
         {{{'A', KeyBinding::shift, true}},
          {{27, 0, true}, {65, KeyBinding::command, false}},
          {{32, 0, true}}},
         MusicalLength::Eighth,
         true,
         true},
        {"unknown length and flags other than \"1\"",
         R"({"tapLength":"1/3","autoQuantize":"true","sharedUndo":"01"})", defaults, MusicalLength::KeyHold,
         false, false},
        {"lists stored as no text",
         R"({"addCue":null,"tap":5})",
         {{}, {}, {}},
         MusicalLength::KeyHold,
         false,
         false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        storeShortcuts(c.stored);
        // Built anew for each case, since construction is what loads the stored text.
        CaptureController controller(api, reader, writer);
        EXPECT_EQ(describe(controller.shortcuts().addCue), describe(c.shortcuts.addCue));
        EXPECT_EQ(controller.shortcuts(), c.shortcuts);
        EXPECT_EQ(controller.tapLength(), c.tapLength);
        EXPECT_EQ(controller.autoQuantize(), c.autoQuantize);
        EXPECT_EQ(controller.sharedUndo(), c.sharedUndo);
    }
    EXPECT_EQ(shortcutsText(), R"({"addCue":null,"tap":5})") << "loading writes nothing";
}

TEST_F(CaptureSettingsTest, WithoutAStoredObjectReloadingKeepsTheOtherSettings)
{
    CaptureController controller(api, reader, writer);
    controller.setTapLength(MusicalLength::Quarter);
    controller.setAutoQuantize(true);
    controller.setShortcuts({{}, {{'A', 0, true}}, {}});
    // Removes everything the setters wrote, so the values that survive the reload can only come
    // from the controller's own memory. The shortcuts are the exception and go back to their
    // defaults.
    sim.globalExtState().remove(section, shortcutsObject, true);
    controller.reloadShortcuts();
    EXPECT_EQ(controller.shortcuts(), defaultShortcuts());
    EXPECT_EQ(controller.tapLength(), MusicalLength::Quarter);
    EXPECT_TRUE(controller.autoQuantize());
    storeShortcuts("not json");
    controller.reloadShortcuts();
    EXPECT_EQ(controller.tapLength(), MusicalLength::Quarter) << "an unreadable object is none";
}

TEST_F(CaptureSettingsTest, EachSetterMergesItsKeysAndNotifies)
{
    // A key the controller does not know has to survive every write.
    storeShortcuts(R"({"theirs": "kept"})");
    CaptureController controller(api, reader, writer);
    int notified = 0;
    controller.addListener(this, [&] { ++notified; });

    controller.setSharedUndo(true);
    // Only the setter's own key is added; the tap length and shortcuts, still at their defaults,
    // are not written along with it.
    EXPECT_EQ(shortcutsText(), R"({"theirs": "kept", "sharedUndo": "1"})");
    controller.setAutoQuantize(true);
    EXPECT_EQ(shortcutsText(), R"({"theirs": "kept", "sharedUndo": "1", "autoQuantize": "1"})");
    controller.setTapLength(MusicalLength::Sixteenth);
    EXPECT_EQ(shortcutsText(),
              R"({"theirs": "kept", "sharedUndo": "1", "autoQuantize": "1", "tapLength": "1/16"})");
    // The binding with code 0 is left out of the stored list, so addCue holds just '.', code 46,
    // as "1:46:c". The empty arm list is stored as "" so that it loads back as cleared.
    controller.setShortcuts({{{'.', KeyBinding::command, false}, {0, 0, true}}, {}, {{'T', 0, true}}});
    EXPECT_EQ(shortcutsText(),
              R"({"theirs": "kept", "sharedUndo": "1", "autoQuantize": "1", "tapLength": "1/16",)"
              R"( "addCue": "1:46:c", "arm": "", "tap": "0:84:v"})");
    // One call for each of the four setters; setShortcuts changes three keys but notifies once.
    EXPECT_EQ(notified, 4);

    CaptureController again(api, reader, writer);
    EXPECT_TRUE(again.sharedUndo());
    EXPECT_TRUE(again.autoQuantize());
    EXPECT_EQ(again.tapLength(), MusicalLength::Sixteenth);
    EXPECT_TRUE(again.shortcuts().arm.empty());
}

TEST_F(CaptureSettingsTest, LoadsTheProjectsSlotsOverTheDefaults)
{
    // Set to a quarter so that a default slot's length shows it came from this preference and not
    // from the built-in Bar.
    sim.globalExtState().set(section, "CueList", R"({"DefaultCueLength":"1/4"})", true);
    const std::string full = R"({"key":"0:65:v","trackGuid":"{T}","length":"1/2","label":"Hit"})";
    const std::string twelve = "[" + full + "," + full + "," + full + "," + full + "," + full + "," + full +
                               "," + full + "," + full + "," + full + "," + full + "," + full + "," + full +
                               "]";
    struct Case
    {
        const char* what;
        std::string stored;
        // Slots that differ from the defaults, by index.
        std::vector<std::pair<int, PatternSlot>> changed;
    };
    const PatternSlot fullSlot{{'A', 0, true}, "{T}", MusicalLength::Half, "Hit"};
    std::vector<std::pair<int, PatternSlot>> allFull;
    for (int i = 0; i < 9; ++i)
        allFull.push_back({i, fullSlot});
    // Each field falls back on its own. An empty or unreadable key gives the slot's digit, and an
    // unknown or missing length gives the quarter, so the "junk" slot equals its default and is
    // not listed. Of several bindings the first counts: "1:84:c 0:66:v" gives code 84. Skipped
    // elements still use up their place, so the object after 5, "x" and null lands at index 3 with
    // key '4'.
    const std::vector<Case> cases{
        {"nothing stored", "", {}},
        {"twelve stored, nine loaded", R"({"slots":)" + twelve + "}", allFull},
        {"three stored, the rest default",
         R"({"slots":[{"key":"","trackGuid":"@selected","length":"keyHold","label":"A"},)"
         R"({"key":"junk","length":"2 bars"},)"
         R"({"key":"1:84:c 0:66:v","trackGuid":"{B}"}]})",
         {{0, {{'1', 0, true}, "@selected", MusicalLength::KeyHold, "A"}},
          {2, {{84, KeyBinding::command, false}, "{B}", MusicalLength::Quarter, ""}}}},
        {"elements that are no objects are skipped",
         R"({"slots":[5,"x",null,{"trackGuid":"{D}"}]})",
         {{3, {{'4', 0, true}, "{D}", MusicalLength::Quarter, ""}}}},
        {"\"slots\" not an array", R"({"slots":{"key":"0:65:v"}})", {}},
        {"no object", R"(["slots"])", {}},
        {"unreadable", R"({"slots":[)", {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        storeSlots(c.stored);
        CaptureController controller(api, reader, writer);
        // Starts from the defaults and overwrites only the listed indexes, so each case also
        // checks that the other slots stayed untouched.
        auto expected = defaultSlots(MusicalLength::Quarter);
        for (const auto& [index, slot] : c.changed)
            expected[static_cast<std::size_t>(index)] = slot;
        ASSERT_EQ(controller.slots().size(), 9u);
        for (std::size_t i = 0; i < 9; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(controller.slots()[i], expected[i]);
        }
    }
}

TEST_F(CaptureSettingsTest, StoresNineSlotsAndAClearedKeyLoadsBackAsItsDigit)
{
    CaptureController controller(api, reader, writer);
    int notified = 0;
    controller.addListener(this, [&] { ++notified; });
    // Two slots are given and seven are filled in. Code 0 means no key and is stored as "", while
    // Q with option becomes "4:81:v".
    controller.setSlots({{{0, 0, true}, "{A}", MusicalLength::Eighth, "Snare"},
                         {{'Q', KeyBinding::option, true}, "@selected", MusicalLength::KeyHold, ""}});
    EXPECT_EQ(notified, 1);
    ASSERT_EQ(controller.slots().size(), 9u);
    EXPECT_EQ(controller.slots()[8], PatternSlot{}) << "padded with empty slots";
    // A padded slot is not a default slot: it has no digit key and its length is keyHold.
    const std::string empty = R"({"key": "", "trackGuid": "", "length": "keyHold", "label": ""})";
    EXPECT_EQ(slotsText(),
              R"({"slots": [{"key": "", "trackGuid": "{A}", "length": "1/8", "label": "Snare"}, )"
              R"({"key": "4:81:v", "trackGuid": "@selected", "length": "keyHold", "label": ""}, )" +
                  empty + ", " + empty + ", " + empty + ", " + empty + ", " + empty + ", " + empty + ", " +
                  empty + "]}");

    // Until this reload the controller holds the cleared key as it was set; the digits come from
    // loading the stored "" again.
    controller.reloadSlots();
    EXPECT_EQ(controller.slots()[0].key, (KeyBinding{'1', 0, true})) << "a cleared key loads as its digit";
    EXPECT_EQ(controller.slots()[0].trackGuid, "{A}");
    EXPECT_EQ(controller.slots()[1].key, (KeyBinding{'Q', KeyBinding::option, true}));
    EXPECT_EQ(controller.slots()[8].key, (KeyBinding{'9', 0, true}));
    EXPECT_EQ(notified, 1) << "reloading does not notify";

    // Two more than fit; the list is cut to nine.
    std::vector<PatternSlot> eleven(11, PatternSlot{{'Z', 0, true}, "{Z}", MusicalLength::Bar, ""});
    controller.setSlots(eleven);
    EXPECT_EQ(controller.slots().size(), 9u);
}
} // namespace
} // namespace tvrn::capture
