/*
 * Checks that preferences are kept as JSON objects in REAPER's extended state, globally or per
 * project, and that the cue list settings read from them fall back to defaults. The fixture plants
 * and inspects the raw text past the store, so both the stored format and its decoding are pinned.
 * A second fixture adds a clock turned by hand for the note a paste leaves behind, which for a
 * while inverts the paste preference.
 */
#include "model/PreferencesStore.h"

#include "model/CueLabels.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tvrn
{
namespace
{
// Part of the stored format: the raw helpers below and the store meet only if both use this
// section.
constexpr const char* section = "ZOLV_Tavrin_Preferences";

// Members are built in the order they are declared: the api needs the simulator's plugin info and
// the store needs the api, so sim stays first.
class PreferencesStoreTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    PreferencesStore store{api};

    void storeGlobal(const std::string& name, const std::string& text)
    {
        sim.globalExtState().set(section, name, text, true);
    }

    // A missing key and an empty value both come back as empty text; a test that must tell them
    // apart asks the state for has_value().
    std::string global(const std::string& name)
    {
        return sim.globalExtState().get(section, name).value_or("");
    }

    std::string project(const std::string& name)
    {
        return sim.activeProject().extState().get(section, name).value_or("");
    }

    // Text that does not parse gives a void var and no error, so a typo in a test's JSON shows up
    // only in later expectations.
    static juce::var values(const std::string& json) { return juce::JSON::parse(juce::String(json)); }
};

TEST_F(PreferencesStoreTest, GlobalObjectsAreMergedAndWrittenOnOneLineToSurviveARestart)
{
    storeGlobal("CueList", "{\"DefaultCueLength\": \"1/4\", \"Nested\": {\"a\": 1, \"b\": 2}}");
    store.setPersistentPreferenceValues("CueList",
                                        values("{\"AutoApplyEdits\": true, \"Nested\": {\"c\": 0.1}}"));

    // The merge is shallow: Nested is replaced as a whole, so a and b are gone, while
    // DefaultCueLength stays. A replaced key keeps its place and a new one goes to the end.
    EXPECT_EQ(global("CueList"),
              "{\"DefaultCueLength\": \"1/4\", \"Nested\": {\"c\": 0.1}, \"AutoApplyEdits\": true}");
    sim.globalExtState().restart();
    const auto read = store.getPersistentPreferenceValues("CueList");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getProperty("DefaultCueLength", {}).toString(), "1/4");
    EXPECT_TRUE(static_cast<bool>(read->getProperty("AutoApplyEdits", {})));
}

TEST_F(PreferencesStoreTest, ProjectObjectsLiveInTheActiveProjectAsMultiLineJson)
{
    store.setProjectPreferenceValues("GMA3Sync", values("{\"gma3ShowGUID\": \"show-1\"}"));
    store.setProjectPreferenceValues("GMA3Sync", values("{\"paired\": false}"));

    const std::string stored = project("GMA3Sync");
    EXPECT_NE(stored.find('\n'), std::string::npos);
    // Compared as parsed JSON, so the layout of the text does not matter beyond the line break
    // checked above. Both writes must be in it, as the second merges into the first.
    const auto decoded = nlohmann::json::parse(stored);
    EXPECT_EQ(decoded, nlohmann::json::parse("{\"gma3ShowGUID\": \"show-1\", \"paired\": false}"));
    EXPECT_FALSE(sim.globalExtState().get(section, "GMA3Sync").has_value());
    const auto read = store.getProjectPreferenceValues("GMA3Sync");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->getProperty("gma3ShowGUID", {}).toString(), "show-1");

    // With another project active the same store finds no object: the values belong to the
    // project, not to the store.
    sim.projects().add("", true);
    EXPECT_FALSE(store.getProjectPreferenceValues("GMA3Sync").has_value());
}

TEST_F(PreferencesStoreTest, DamagedTextReadsAsNoObjectAndIsReplacedByTheNextWrite)
{
    // An array and a string are valid JSON but no objects, so they count as damaged just like
    // broken or empty text.
    for (const char* damaged : {"not json", "[1, 2]", "\"text\"", ""})
    {
        storeGlobal("CueList", damaged);
        EXPECT_FALSE(store.getPersistentPreferenceValues("CueList").has_value()) << damaged;
        EXPECT_EQ(defaultCueLength(store), MusicalLength::Bar) << damaged;
        EXPECT_FALSE(autoApplyEdits(store)) << damaged;
        EXPECT_TRUE(plainPasteMakesNewCue(store)) << damaged;
        EXPECT_EQ(cueLabelList(store), cueLabels::defaults()) << damaged;
    }
    // The write after damage starts from an empty object, so nothing of the broken text is left.
    storeGlobal("CueList", "{broken");
    setAutoApplyEdits(store, true);
    EXPECT_EQ(global("CueList"), "{\"AutoApplyEdits\": true}");
}

TEST_F(PreferencesStoreTest, CueListSettersKeepTheOtherKeys)
{
    setDefaultCueLength(store, MusicalLength::Quarter);
    setAutoApplyEdits(store, true);
    setPlainPasteMakesNewCue(store, false);
    setCueLabelList(store, {"Intro", "Drop"});

    // The keys stand in the order the setters first wrote them. The labels are joined by a line
    // break that JSON escapes to a backslash and an n, so the stored text still fits on one line.
    EXPECT_EQ(global("CueList"), "{\"DefaultCueLength\": \"1/4\", \"AutoApplyEdits\": true, "
                                 "\"PlainPasteMakesNewCue\": false, \"CaptureLabels\": \"Intro\\nDrop\"}");
    EXPECT_EQ(defaultCueLength(store), MusicalLength::Quarter);
    EXPECT_TRUE(autoApplyEdits(store));
    EXPECT_FALSE(plainPasteMakesNewCue(store));
    EXPECT_EQ(cueLabelList(store), (std::vector<juce::String>{"Intro", "Drop"}));
}

TEST_F(PreferencesStoreTest, CueListValuesAreConvertedTheWayTheJsonLibraryConvertsThem)
{
    struct Case
    {
        std::string stored;
        MusicalLength length;
        bool autoApply;
        bool plainPasteNew;
    };
    // A missing key gives the default, but a key that is present is converted: null turns
    // PlainPasteMakesNewCue to false although its default is true. The string "true" and the
    // number 1 are true, "0" and 0.0 false. A length that is no exact storage name, such as "1
    // bar" or the number 4, gives a bar.
    const Case cases[] = {
        {"{}", MusicalLength::Bar, false, true},
        {"{\"DefaultCueLength\": \"1/16\", \"AutoApplyEdits\": 1, \"PlainPasteMakesNewCue\": 0}",
         MusicalLength::Sixteenth, true, false},
        {"{\"DefaultCueLength\": \"1 bar\", \"AutoApplyEdits\": false, \"PlainPasteMakesNewCue\": true}",
         MusicalLength::Bar, false, true},
        {"{\"DefaultCueLength\": \"keyHold\", \"AutoApplyEdits\": \"true\", \"PlainPasteMakesNewCue\": null}",
         MusicalLength::KeyHold, true, false},
        {"{\"DefaultCueLength\": 4, \"AutoApplyEdits\": 0.0, \"PlainPasteMakesNewCue\": \"0\"}",
         MusicalLength::Bar, false, false},
    };
    for (const auto& c : cases)
    {
        storeGlobal("CueList", c.stored);
        EXPECT_EQ(defaultCueLength(store), c.length) << c.stored;
        EXPECT_EQ(autoApplyEdits(store), c.autoApply) << c.stored;
        EXPECT_EQ(plainPasteMakesNewCue(store), c.plainPasteNew) << c.stored;
    }
}

TEST_F(PreferencesStoreTest, CaptureLabelsFallBackToTheDefaultsOnlyWhenNothingIsLeft)
{
    storeGlobal("CueList", "{\"CaptureLabels\": \"  \\n\\r\\n \"}");
    EXPECT_EQ(cueLabelList(store), cueLabels::defaults());
    storeGlobal("CueList", "{\"CaptureLabels\": \"Solo\"}");
    EXPECT_EQ(cueLabelList(store), std::vector<juce::String>{"Solo"});
    // Lines may end in \r\n, are trimmed, and count once: Solo, Solo and " Vamp " give Solo and
    // Vamp.
    storeGlobal("CueList", "{\"CaptureLabels\": \"Solo\\r\\nSolo\\n Vamp \"}");
    EXPECT_EQ(cueLabelList(store), (std::vector<juce::String>{"Solo", "Vamp"}));
}

// The paste note runs on a clock the test turns by hand.
class PasteNoteTest : public PreferencesStoreTest
{
protected:
    // The clock counts nanoseconds.
    static constexpr std::int64_t second = 1'000'000'000;
    std::int64_t now = 1000 * second;

    // The clock and the note belong to no store and outlive a test, so a note left by an earlier
    // test is cleared first.
    void SetUp() override
    {
        setPasteNoteClock([this] { return now; });
        clearPasteNote();
    }

    void TearDown() override
    {
        clearPasteNote();
        // The clock set above captures this fixture, so it has to be replaced before the fixture
        // is destroyed.
        setPasteNoteClock({});
    }
};

TEST_F(PasteNoteTest, AnOptionPasteInvertsThePreferenceForFiveSeconds)
{
    struct Case
    {
        std::int64_t after;
        bool ownNumber;
    };
    // The limit is exclusive: at 4'999'999'999 the note still inverts the preference, at exactly 5
    // seconds it no longer does.
    const Case cases[] = {
        {0, false}, {4'900'000'000, false}, {4'999'999'999, false}, {5 * second, true}, {60 * second, true}};
    for (const auto& c : cases)
    {
        now = 1000 * second;
        notePaste(true);
        now += c.after;
        EXPECT_EQ(pastedCuesGetOwnNumber(store), c.ownNumber) << c.after;
    }
    now = 1000 * second;
    notePaste(true);
    // Clearing ends the inversion at once, with no time passed on the clock.
    clearPasteNote();
    EXPECT_TRUE(pastedCuesGetOwnNumber(store));
}

TEST_F(PasteNoteTest, APlainPasteNeverChangesTheAnswer)
{
    notePaste(false);
    EXPECT_TRUE(pastedCuesGetOwnNumber(store));
    setPlainPasteMakesNewCue(store, false);
    EXPECT_FALSE(pastedCuesGetOwnNumber(store));
}

TEST_F(PasteNoteTest, WithThePreferenceOffTheKeysSwapRoles)
{
    setPlainPasteMakesNewCue(store, false);
    EXPECT_FALSE(pastedCuesGetOwnNumber(store));
    notePaste(true);
    now += 2 * second;
    EXPECT_TRUE(pastedCuesGetOwnNumber(store));
    // 2 + 3 seconds reach the limit, so the answer falls back to the stored preference.
    now += 3 * second;
    EXPECT_FALSE(pastedCuesGetOwnNumber(store));
}
} // namespace
} // namespace tvrn
