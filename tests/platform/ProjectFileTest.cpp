/*
 * Round-trips a simulator through its JSON text form and checks that bad input is refused whole. A
 * helper fills two tabs with settings, tracks, items, sources, effects and extension state; one
 * test saves that, loads it into a fresh simulator and compares both the text and chosen values. A
 * table of broken fragments is then loaded over the same filled simulator, where each must give
 * its message and leave the saved text unchanged. Because that comparison goes through saving, it
 * sees only state that saving writes. The remaining tests cover defaults, the file header, text
 * JSON cannot carry, and GUIDs.
 */
#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace tvrn::sim;

namespace
{
// A failed save is reported but does not stop the caller, since gtest's fatal checks work only in
// functions returning void; the caller then goes on with an empty text.
std::string saved(SimReaper& sim)
{
    std::string error;
    const auto text = ProjectFile(sim).save(error);
    EXPECT_TRUE(text.has_value()) << error;
    return text.value_or("");
}

// Every kind of thing the file holds, in two tabs.
void buildShow(SimReaper& sim)
{
    SimProject& first = sim.activeProject();
    first.setPath("/shows/first.RPP");
    first.settings().frameRate = 25.0;
    first.settings().dropFrame = true;
    first.settings().playState = 1;
    first.settings().editCursor = 12.5;
    first.settings().selectionStart = 2.0;
    first.settings().selectionEnd = 6.0;
    first.tempo().setBase(96.0, 3, 4);
    // Index -1 adds a point rather than changing one, so the load test finds exactly one, at index
    // 0.
    first.tempo().set(-1, TempoPoint{30.0, 140.0, 7, 8, true, 2});
    // Markers may share a number.
    first.markers().assign({{false, 4.0, 4.0, "Hit", 3, 0x1000000 | 255},
                            {true, 10.0, 20.0, "Verse", 1, 0},
                            {false, 5.0, 5.0, "Same number", 3, 0}});

    SimTrack* folder = first.addTrack("Main");
    // Depth 1 opens a folder and -1 on the next track closes it, so Intro is the one child of
    // Main.
    folder->setValue("I_FOLDERDEPTH", 1);
    folder->setString("P_TCP_LAYOUT", "ZOLV - TVRN");
    const int fx = folder->addEffect("TVRN Header", -1, "JS");
    folder->effect(fx)->params[0] = 1.0;
    SimTrack* cues = first.addTrack("Intro");
    cues->setValue("I_FOLDERDEPTH", -1);
    cues->setValue("I_CUSTOMCOLOR", 0x1000000 | 0x00FF00);
    // Line breaks, quotes and doubled spaces have to come back byte for byte, as this text is JSON
    // carried inside JSON.
    cues->setString("P_EXT:TVRN", "{\r\n  \"type\": 1\r\n}");
    SimItem* audio = cues->addItem(1.0, 30.0);
    audio->addTake()->setSource(sim.addFileSource("/audio/show.wav"));
    SimTake* section = audio->addTake();
    section->setString("P_NAME", "Show (section)");
    section->setValue("D_STARTOFFS", 1.5);
    // A section has no file itself and reaches the audio through its parent, so the saved text
    // must hold a chain of two sources.
    section->setSource(sim.addSectionSource(sim.addFileSource("/audio/show.wav")));
    audio->setActiveTake(section);
    SimItem* cue = cues->addItem(8.0, 2.0);
    // The notes end in a line break and a space, which a reader that trims text would lose.
    cue->setString("P_NOTES", "Verse\n[Cue: 1]\n ");
    cue->setString("P_EXT:TVRN", "{\"cueNumber\": 1}");
    cue->setValue("B_UISEL", 1);
    first.master().setValue("D_VOL", 0.5);
    first.extState().set("ZOLV_Tavrin_Tracks", cues->guid(), "{\r\n  \"type\": 1\r\n}");
    first.extState().set("ZOLV_Tavrin_Cues", cue->guid(), "{\"cueNumber\": 1}");
    first.extState().set("ZOLV_Tavrin_Project", "schemaVersion", "2");
    // b is written before a so that a store sorting its keys would show.
    first.extState().set("Zebra", "b", "2");
    first.extState().set("Zebra", "a", "1");

    SimProject& second = sim.addProject("/shows/second.RPP");
    second.setDirty(true);
    sim.addTrack(second, "Alone");
    // With the second tab selected the saved index is 1, so a loader that fell back to the first
    // tab would be noticed.
    sim.projects().select(&second);

    sim.globalExtState().set("TVRN", "debugLog", "1", true);
    sim.globalExtState().set("TVRN_GMA3_SYNC_DOCK", "open", "1", true);
    // The last argument marks a value as persistent; this one is not, so it must be missing after
    // loading.
    sim.globalExtState().set("TVRN", "session only", "x", false);
    sim.host().configInt("itemicons") = 0xC1;
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    sim.installPlugin("VST3", "TVRN LTC Reader");
    sim.installPlugin("VST", "ReaEQ");
    // folder still belongs to the first tab although the second is now selected. This effect lands
    // behind the JS one, at index 1, where the load test asks for its type.
    folder->addEffect("ReaEQ", -1, "VST");
}

TEST(SimProjectFile, SavesAndLoadsEveryPartOfTheSimulatorAsItWas)
{
    std::string text;
    std::string cueGuid;
    {
        SimReaper sim;
        buildShow(sim);
        // Taken from the first simulator, because it is gone by the time the loaded cue is
        // checked.
        cueGuid = sim.projects().at(0)->track(1)->item(1)->guid();
        text = saved(sim);
    }
    SimReaper sim;
    std::string error;
    ASSERT_TRUE(ProjectFile(sim).load(text, error)) << error;

    // Saving again must give the same text. That alone would miss a part which saving and loading
    // both skip, so the checks below look at single values.
    EXPECT_EQ(saved(sim), text);
    ASSERT_EQ(sim.projects().count(), 2);
    EXPECT_EQ(sim.projects().activeIndex(), 1);
    SimProject& first = *sim.projects().at(0);
    EXPECT_EQ(first.path(), "/shows/first.RPP");
    EXPECT_FALSE(first.isDirty());
    EXPECT_TRUE(sim.projects().at(1)->isDirty());
    EXPECT_EQ(first.settings().frameRate, 25.0);
    EXPECT_EQ(first.settings().selectionEnd, 6.0);
    EXPECT_EQ(first.tempo().baseNumerator(), 3);
    ASSERT_EQ(first.tempo().count(), 1);
    EXPECT_EQ(*first.tempo().at(0), (TempoPoint{30.0, 140.0, 7, 8, true, 2}));
    // The markers were assigned at 4, 10 and 5 seconds and are read by position as 4, 5 and 10, so
    // index 1 is the one named Same number and index 2 is Verse.
    ASSERT_EQ(first.markers().count(), 3);
    EXPECT_EQ(first.markers().at(1)->number, 3); // two markers share 3
    EXPECT_EQ(first.markers().at(2)->name, "Verse");
    ASSERT_EQ(first.trackCount(), 2);
    SimTrack* cues = first.track(1);
    EXPECT_EQ(cues->string("P_EXT:TVRN"), "{\r\n  \"type\": 1\r\n}");
    EXPECT_EQ(first.track(0)->effect(0)->params[0], 1.0);
    ASSERT_EQ(cues->itemCount(), 2);
    EXPECT_EQ(cues->item(1)->guid(), cueGuid);
    SimItem* audio = cues->item(0);
    EXPECT_EQ(audio->value("I_CURTAKE"), 1.0);
    ASSERT_NE(audio->activeTake()->source(), nullptr);
    EXPECT_EQ(audio->activeTake()->source()->type, "SECTION");
    EXPECT_EQ(audio->activeTake()->source()->parent->file, "/audio/show.wav");
    EXPECT_EQ(sim.track(cues->handle()), cues);
    EXPECT_EQ(first.master().value("D_VOL"), 0.5);
    EXPECT_EQ(first.extState().keys("Zebra"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(first.extState().get("ZOLV_Tavrin_Cues", cueGuid), "{\"cueNumber\": 1}");
    EXPECT_EQ(sim.globalExtState().get("TVRN", "debugLog"), "1");
    EXPECT_EQ(sim.globalExtState().persisted("TVRN_GMA3_SYNC_DOCK", "open"), "1");
    // Only what REAPER would persist is in the file.
    EXPECT_FALSE(sim.globalExtState().get("TVRN", "session only").has_value());
    EXPECT_EQ(sim.host().configInt("itemicons"), 0xC1);
    // In the order installed; only the JS effect has a file.
    EXPECT_EQ(sim.world().effects.installed(),
              (std::vector<InstalledEffect>{{"JS", "TVRN Header", "ZOLV/TVRN Header"},
                                            {"VST3", "TVRN LTC Reader", ""},
                                            {"VST", "ReaEQ", ""}}));
    EXPECT_EQ(first.track(0)->effectType(1), "VST");
}

// What a file leaves out is filled with defaults: an empty path, the usual frame rate, a base
// tempo of 120, and new GUIDs.
TEST(SimProjectFile, AMinimalFileIsOneEmptyTabAndObjectsWithoutGuidGetOne)
{
    SimReaper sim;
    std::string error;
    ASSERT_TRUE(ProjectFile(sim).load(R"({"format": "tvrn-sim-project", "version": 1,
        "tabs": [{"tracks": [{"strings": {"P_NAME": "A"}, "items": [
            {"values": {"D_POSITION": 9}}, {"values": {"D_POSITION": 2}, "takes": [{}]}]}, {}]}]})",
                                      error))
        << error;
    ASSERT_EQ(sim.projects().count(), 1);
    SimProject& p = sim.activeProject();
    EXPECT_EQ(p.path(), "");
    EXPECT_EQ(p.settings().frameRate, ProjectSettings{}.frameRate);
    EXPECT_EQ(p.tempo().baseBpm(), 120.0);
    ASSERT_EQ(p.trackCount(), 2);
    EXPECT_EQ(p.track(0)->name(), "A");
    EXPECT_NE(p.track(0)->guid(), p.track(1)->guid());
    // A track's items in position order, as REAPER keeps them.
    ASSERT_EQ(p.track(0)->itemCount(), 2);
    // The file lists positions 9 and 2, so the item at 2 with its take has moved to the front.
    EXPECT_EQ(p.track(0)->item(0)->position(), 2.0);
    EXPECT_EQ(p.track(0)->item(0)->takeCount(), 1);
    EXPECT_NE(p.track(0)->item(0)->guid(), p.track(0)->item(1)->guid());
    EXPECT_NE(p.track(0)->item(0)->guid(), p.track(0)->guid());
}

// One row of the refusal table. The fragment goes into an otherwise valid file, and the message is
// only the start of what the loader answers.
struct BrokenFile
{
    // Also becomes the test's name, so two rows may not differ only in punctuation or spaces.
    const char* what;
    std::string tabs;
    std::string error;
};

// gtest finds this by argument-dependent lookup, so it has to live in the namespace of BrokenFile;
// failures then show the label instead of raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out)
{
    *out << file.what;
}

// Puts a valid format and version in front, so a row fails for its own reason and not for the
// header. The fragment follows a comma and must not be empty, and it may hold several members.
std::string fileWith(const std::string& tabs)
{
    return R"({"format": "tvrn-sim-project", "version": 1, )" + tabs + "}";
}

// Well formed on purpose: the row using it twice must fail for the repetition and not for the
// spelling.
const std::string guidA = "{6A1B2C3D-0000-4000-8000-00000000000A}";

class SimProjectFileRefuses : public ::testing::TestWithParam<BrokenFile>
{
};

TEST_P(SimProjectFileRefuses, WithAClearMessageAndChangesNothing)
{
    SimReaper sim;
    // Starts from a filled simulator, because on an empty one a loader that clears before it
    // checks would go unnoticed.
    buildShow(sim);
    const std::string before = saved(sim);

    std::string error;
    EXPECT_FALSE(ProjectFile(sim).load(fileWith(GetParam().tabs), error));
    // Only the start is compared, since some messages go on with a list of known names or the
    // parser's own words. substr also copes with an answer shorter than expected.
    EXPECT_EQ(error.substr(0, GetParam().error.size()), GetParam().error);
    EXPECT_EQ(saved(sim), before);
}

// Most messages give the path to the bad value, with indexes counted from 0: tabs[1].dirty is in
// the second tab. The first row has two things wrong, an unknown tab and no tabs, and expects the
// unknown member to be named. Rows about members beside the tabs, such as installed, come with one
// sound empty tab so that only the other member can be refused.
INSTANTIATE_TEST_SUITE_P(
    Table, SimProjectFileRefuses,
    ::testing::Values(
        BrokenFile{"no tabs", R"("tab": [])", "tab: not a member of this object"},
        BrokenFile{"tabs missing", R"("activeTab": 0)", "the member \"tabs\" is missing"},
        BrokenFile{"no tab", R"("tabs": [])", "tabs: REAPER has at least one project tab"},
        BrokenFile{"active tab", R"("activeTab": 1, "tabs": [{}])",
                   "activeTab: not the index of one of the tabs"},
        BrokenFile{"half a tab", R"("activeTab": 0.5, "tabs": [{}])",
                   "activeTab: expected a whole number within the range of an int"},
        BrokenFile{"twice", R"("tabs": [{"path": "a", "path": "b"}])",
                   "the member \"path\" appears twice in one object"},
        // The first tab is sound: nothing of it may show.
        BrokenFile{"second tab", R"("tabs": [{"tracks": [{}]}, {"dirty": "yes"}])",
                   "tabs[1].dirty: expected true or false, found string"},
        BrokenFile{"typo", R"("tabs": [{"tracks": [{"vaules": {}}]}])",
                   "tabs[0].tracks[0].vaules: not a member of this object"},
        BrokenFile{"track value", R"("tabs": [{"tracks": [{"values": {"D_VOLUME": 1}}]}])",
                   "tabs[0].tracks[0].values.D_VOLUME: not a track value; known: B_HEIGHTLOCK, "},
        BrokenFile{"value as text", R"("tabs": [{"tracks": [{"values": {"D_VOL": "1"}}]}])",
                   "tabs[0].tracks[0].values.D_VOL: expected a number, found string"},
        BrokenFile{"track number", R"("tabs": [{"tracks": [{"values": {"IP_TRACKNUMBER": 1}}]}])",
                   "tabs[0].tracks[0].values.IP_TRACKNUMBER: not a track value"},
        BrokenFile{"track text", R"("tabs": [{"tracks": [{"strings": {"P_NOTES": "x"}}]}])",
                   "tabs[0].tracks[0].strings.P_NOTES: not a track text"},
        BrokenFile{"empty P_EXT", R"("tabs": [{"tracks": [{"strings": {"P_EXT:TVRN": ""}}]}])",
                   "tabs[0].tracks[0].strings.P_EXT:TVRN: REAPER keeps no empty P_EXT value"},
        BrokenFile{"NUL", R"("tabs": [{"path": "a\u0000b"}])", "tabs[0].path: a text may not hold a NUL"},
        BrokenFile{"lower-case GUID",
                   R"("tabs": [{"tracks": [{"guid": "{6a1b2c3d-0000-4000-8000-00000000000a}"}]}])",
                   "tabs[0].tracks[0].guid: expected a GUID in REAPER's text form"},
        BrokenFile{"GUID twice",
                   R"("tabs": [{"tracks": [{"guid": ")" + guidA + R"(", "items": [{"guid": ")" + guidA +
                       R"("}]}]}])",
                   "tabs[0].tracks[0].items[0].guid: this GUID belongs to another object of the tab already"},
        BrokenFile{"negative length", R"("tabs": [{"tracks": [{"items": [{"values": {"D_LENGTH": -1}}]}]}])",
                   "tabs[0].tracks[0].items[0].values: D_LENGTH may not be negative"},
        BrokenFile{"active take", R"("tabs": [{"tracks": [{"items": [{"activeTake": 1, "takes": [{}]}]}]}])",
                   "tabs[0].tracks[0].items[0].activeTake: not the index of one of the item's takes"},
        BrokenFile{"orphan section",
                   R"("tabs": [{"tracks": [{"items": [{"takes": [{"source": {"type": "SECTION"}}]}]}]}])",
                   "tabs[0].tracks[0].items[0].takes[0].source: a SECTION source has no file of its own"},
        BrokenFile{
            "deep source",
            R"("tabs": [{"tracks": [{"items": [{"takes": [{"source": )" +
                []
                {
                    // Nine sections around one file make a chain of ten sources. The take's source
                    // is the first, so the limit of 8 is passed at the ninth, which the expected
                    // path reaches after eight parent steps.
                    std::string s;
                    for (int i = 0; i < 9; ++i)
                        s += R"({"type": "SECTION", "parent": )";
                    return s + R"({"file": "a.wav"})" + std::string(9, '}');
                }() +
                "}]}]}]}]",
            "tabs[0].tracks[0].items[0].takes[0].source.parent.parent.parent.parent.parent.parent.parent."
            "parent: a source chain is at most 8 sources deep"},
        BrokenFile{"master items", R"("tabs": [{"master": {"items": []}}])",
                   "tabs[0].master.items: not a member of this object"},
        BrokenFile{"region number",
                   R"("tabs": [{"markers": [{"region": true, "position": 0, "end": 1, "number": 2},
                                           {"region": true, "position": 5, "end": 6, "number": 2}]}])",
                   "tabs[0].markers[1]: another region has this number"},
        BrokenFile{"marker end", R"("tabs": [{"markers": [{"position": 0, "end": 1, "number": 2}]}])",
                   "tabs[0].markers[0].end: only a region has an end"},
        BrokenFile{"region backwards",
                   R"("tabs": [{"markers": [{"region": true, "position": 5, "end": 1, "number": 2}]}])",
                   "tabs[0].markers[0].end: a region ends at or after its start"},
        BrokenFile{"no tempo", R"("tabs": [{"tempo": {"bpm": 0}}])",
                   "tabs[0].tempo.bpm: the tempo must be above 0"},
        BrokenFile{
            "signature", R"("tabs": [{"tempo": {"points": [{"time": 1, "bpm": 90, "numerator": 3}]}}])",
            "tabs[0].tempo.points[0]: a time signature is two numbers from 1, or 0 and 0 for no change"},
        BrokenFile{"play state", R"("tabs": [{"settings": {"playState": 3}}])",
                   "tabs[0].settings.playState: REAPER's play state is 0, 1, 2, 5 or 6"},
        BrokenFile{"setting", R"("tabs": [{"settings": {"frameRat": 25}}])",
                   "tabs[0].settings.frameRat: not a project setting"},
        BrokenFile{"huge", R"("tabs": [{"settings": {"editCursor": 1e999}}])",
                   "not valid JSON: number overflow parsing '1e999'"},
        BrokenFile{"empty value", R"("tabs": [{"extState": {"S": {"k": ""}}}])",
                   "tabs[0].extState.S.k: expected a text that is not empty"},
        BrokenFile{"empty section", R"("tabs": [{"extState": {"S": {}}}])",
                   "tabs[0].extState.S: a section exists only with keys: leave it out"},
        BrokenFile{"case", R"("tabs": [{"extState": {"GMA3Sync": {"k": "1"}, "gma3sync": {"k": "2"}}}])",
                   "tabs[0].extState.gma3sync: REAPER compares these names without regard to case"},
        BrokenFile{"global line", R"("tabs": [{}], "globalExtState": {"TVRN": {"debugLog": "1\n"}})",
                   "globalExtState.TVRN.debugLog: REAPER keeps this text on one line"},
        BrokenFile{"preference", R"("tabs": [{}], "preferences": {"itemicons": true})",
                   "preferences.itemicons: expected a number, found boolean"},
        BrokenFile{"installed type", R"("tabs": [{}], "installed": [{"type": "DX", "name": "Gate"}])",
                   "installed[0].type: not an effect type; known: JS, VST3, VST, CLAP, AU"},
        BrokenFile{"JS without file", R"("tabs": [{}], "installed": [{"type": "JS", "name": "Gate"}])",
                   "installed[0]: the member \"file\" is missing"},
        BrokenFile{"plug-in file",
                   R"("tabs": [{}], "installed": [{"type": "VST3", "name": "Gate", "file": "Gate.vst3"}])",
                   "installed[0].file: only a JS effect names a file"},
        BrokenFile{"installed name", R"("tabs": [{}], "installed": [{"type": "AU", "name": ""}])",
                   "installed[0].name: expected a text that is not empty"},
        BrokenFile{
            "installed twice",
            R"("tabs": [{}], "installed": [{"type": "VST3", "name": "Gate"}, {"type": "VST", "name": "Gate"},
                                                  {"type": "VST3", "name": "Gate"}])",
            "installed[2]: this VST3 effect is already installed"},
        BrokenFile{"effect name with its type",
                   R"("tabs": [{"tracks": [{"effects": [{"name": "JS: ZOLV/TVRN Header"}]}]}])",
                   "tabs[0].tracks[0].effects[0].name: the type goes in \"type\", not in the name"},
        BrokenFile{"effect type",
                   R"("tabs": [{"tracks": [{"effects": [{"name": "Gate", "type": "VST3i"}]}]}])",
                   "tabs[0].tracks[0].effects[0].type: not an effect type"},
        BrokenFile{"nesting", R"("tabs": [{}], "extra": )" + std::string(100, '[') + std::string(100, ']'),
                   "nested deeper than 64 levels"},
        BrokenFile{"not JSON", R"("tabs": [{},])", "not valid JSON: line 1, column "},
        BrokenFile{"not UTF-8", "\"tabs\": [{\"path\": \"\xC3\x28\"}]", "not valid JSON: "}),
    [](const ::testing::TestParamInfo<BrokenFile>& param)
    {
        // gtest takes only letters, digits and underscores in a test name, so "half a tab" becomes
        // half_a_tab.
        std::string name;
        // The label is a plain pointer, which a range loop cannot walk; the string made here lives
        // as long as the loop.
        for (const char c : std::string(param.param.what))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(SimProjectFile, RefusesAFileOfAnotherFormatOrVersion)
{
    SimReaper sim;
    std::string error;
    // These texts are written out whole, as fileWith would put in the valid header.
    EXPECT_FALSE(ProjectFile(sim).load(R"({"format": "rpp", "version": 1, "tabs": [{}]})", error));
    EXPECT_EQ(error, "format: not a simulated REAPER project (expected \"tvrn-sim-project\")");
    EXPECT_FALSE(
        ProjectFile(sim).load(R"({"format": "tvrn-sim-project", "version": 2, "tabs": [{}]})", error));
    EXPECT_EQ(error, "version: version 2 is not read here (only version 1)");
    // With an array on top there is no member to name, so the message comes without a path.
    EXPECT_FALSE(ProjectFile(sim).load("[]", error));
    EXPECT_EQ(error, "expected an object, found array");
}

TEST(SimProjectFile, ASimulatorHoldingTextThatIsNotUtf8CannotBeSaved)
{
    SimReaper sim;
    // The byte 0xFF occurs nowhere in UTF-8, so no JSON text can hold this value.
    sim.activeProject().extState().set("S", "k", "\xFF");
    std::string error;
    EXPECT_FALSE(ProjectFile(sim).save(error).has_value());
    // rfind from position 0 matches only at the very start, so this checks the beginning and
    // allows detail after it.
    EXPECT_EQ(error.rfind("the project holds text that is not UTF-8, which JSON cannot carry", 0), 0u)
        << error;
}
} // namespace

TEST(SimProjectFile, GuidsHandedOutOnLoadingNeverRepeatOnesTheFileGives)
{
    // The first GUID of a fresh simulator's sequence, given to a track by the file.
    std::string first;
    {
        SimReaper fresh;
        // The test rests on each fresh simulator starting the same sequence: the one below would
        // hand out this very GUID first unless loading takes the file's own GUIDs into account.
        first = guidText(fresh.world().guids.next());
    }
    SimReaper sim;
    std::string error;
    // The marker and the second track come without a GUID, and the marker stands before the
    // tracks: GUIDs given out while reading in that order would repeat the first track's.
    ASSERT_TRUE(
        ProjectFile(sim).load(R"({"format": "tvrn-sim-project", "version": 1, "activeTab": 0, "tabs": [
        {"markers": [{"position": 1, "number": 1}], "tracks": [{"guid": ")" +
                                  first + R"("}, {}]}]})",
                              error))
        << error;

    SimProject& project = sim.activeProject();
    EXPECT_EQ(project.track(0)->guid(), first);
    EXPECT_NE(project.track(1)->guid(), first);
    EXPECT_NE(project.markers().at(0)->guid, first);
    EXPECT_NE(project.markers().at(0)->guid, project.track(1)->guid());
}
