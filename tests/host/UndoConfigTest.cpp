/*
 * Checks how project sections are carried through REAPER's undo history as text lines, with the
 * simulator playing REAPER's part. The fixture registers the hook and collects log lines; an undo
 * point makes the hook write the sections out, and undo or redo hands those lines back one by one.
 * Per section there is a CLEAR line, then SET lines with key and value in hex, with PART lines
 * ahead of a SET that would be too long. The section is given by its index in undoSections. Tests
 * that swap or withdraw the registration put the fixture's own back before they end.
 */
#include "host/UndoConfig.h"

#include "host/Log.h"
#include "sim/LineContext.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace tvrn::host
{
namespace
{
using Entries = std::vector<std::pair<std::string, std::string>>;

// A section outside undoSections. The tests write to it to show that its values are not saved with
// an undo point and not rolled back by an undo.
const char* const notInUndo = "ZOLV_Tavrin_Project";

// Every byte value, line ends and blanks, and more than REAPER's 64 KiB read buffer.
std::string largeValue()
{
    // The loop starts at byte 1 because a zero byte would end the text in REAPER's C strings. The
    // 10-byte start plus 275 rounds of 255 bytes gives 70135, and the ending brings it to 70139,
    // above the 65536 of the first read.
    std::string value = "{\"name\": \"";
    while (value.size() < 70000)
        for (int byte = 1; byte < 256; ++byte)
            value += static_cast<char>(byte);
    return value + "\"}\r\n";
}

TEST(UndoConfigHex, EncodesTwoUpperCaseDigitsPerByte)
{
    struct Case
    {
        std::string bytes;
        std::string hex;
    };
    // The fourth case passes its length because the literal begins with a zero byte and would
    // otherwise be taken as empty. Bytes from 0x80 up, such as C3 and A9, are there because a
    // signed char would turn them negative and spoil the digits.
    const Case cases[] = {{"", ""},
                          {"abc", "616263"},
                          {"{}", "7B7D"},
                          {std::string("\0\xFF\r\n ", 5), "00FF0D0A20"},
                          {"Caf\xC3\xA9", "436166C3A9"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(hexEncode(c.bytes), c.hex);
        EXPECT_EQ(hexDecode(c.hex), c.bytes) << c.hex;
    }
}

TEST(UndoConfigHex, DecodesEitherCaseAndRefusesAnythingElse)
{
    EXPECT_EQ(hexDecode("7b7D"), "{}");
    // Covers odd lengths, a bad digit in either half of a pair, and blanks, a sign or "0x", which
    // the usual number parsers would let through.
    for (const char* text : {"7", "7B7", "7G", "G7", " 7B", "7B ", "-1", "0x", "\xC3\xA9"})
        EXPECT_FALSE(hexDecode(text).has_value()) << text;
}

class UndoConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The sink goes in before the registration so that anything logged by it is caught too. It
        // captures this fixture, which is why TearDown has to take it out again.
        setLogSink([this](const char* line) { logged.emplace_back(line); });
        ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), api));
    }

    void TearDown() override
    {
        unregisterUndoConfig(sim.pluginInfo());
        setLogSink({});
    }

    void set(const char* section, const std::string& key, const std::string& value)
    {
        // A null project means the active tab in REAPER's API. A failed ASSERT here leaves only
        // this helper, not the test that called it.
        ASSERT_TRUE(api.setProjectExtState(nullptr, section, key, value));
    }

    Entries entries(const char* section) const
    {
        Entries out;
        std::string key;
        std::string value;
        // Counts up until the first index without an entry. Keys come back as enumerated, which in
        // the simulator means upper case.
        for (int i = 0; api.enumProjectExtState(nullptr, section, i, key, value); ++i)
            out.emplace_back(key, value);
        return out;
    }

    // One list per section in the order of undoSections, so two snapshots differ as soon as any
    // key, value or order in any section does.
    std::vector<Entries> undoSectionEntries() const
    {
        std::vector<Entries> out;
        for (const char* section : undoSections)
            out.push_back(entries(section));
        return out;
    }

    // The change has to run between beginUndo and endUndo: the state saved for this undo point
    // must already contain it, since a later undo returns to the state before.
    template <typename Change> void undoState(const char* label, Change change, int flags = 8)
    {
        api.beginUndo(nullptr);
        change();
        api.endUndo(nullptr, label, flags);
    }

    std::vector<std::string> linesOfLastState()
    {
        // Looks at the active project's history only and copies the lines out, so the result stays
        // valid after later undo points. Without a state it is empty.
        const auto states = sim.undo().history(sim.activeProject()).states();
        return states.empty() ? std::vector<std::string>{} : states.back()->extensionLines;
    }

    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    std::vector<std::string> logged;
};

TEST_F(UndoConfigTest, UndoAndRedoRestoreEverySectionExactly)
{
    // Values above 64 KiB in every section, kept within REAPER's line limits.
    const std::string large = largeValue();
    undoState("TVRN: first",
              [&]
              {
                  for (const char* section : undoSections)
                  {
                      set(section, "{A}", std::string("first of ") + section);
                      set(section, "key with blanks", "line\r\nend ");
                      set(section, "{LARGE}", large + section);
                  }
                  set(notInUndo, "schemaVersion", "1");
              });
    // Snapshot to compare with after the undo. It is taken before the second change, from the same
    // sections that the hook has just saved.
    const auto first = undoSectionEntries();
    for (const auto& line : linesOfLastState())
        ASSERT_LT(line.size(), 4000u) << line.substr(0, 40);

    // Mixes the kinds of change an undo must reverse: a changed value, an added key, a deleted
    // key, a replaced long value, and a deletion with an addition in the same section.
    undoState("TVRN: second",
              [&]
              {
                  set(undoSections[0], "{A}", "changed");
                  set(undoSections[1], "{NEW}", "added");
                  api.deleteProjectExtState(nullptr, undoSections[2], "{LARGE}");
                  api.setProjectExtState(nullptr, undoSections[3], "", "");
                  set(undoSections[4], "key with blanks", large + "x");
                  api.deleteProjectExtState(nullptr, undoSections[5], "{A}");
                  set(undoSections[5], "{B}", "tombstone");
                  set(notInUndo, "schemaVersion", "2");
              });
    const auto second = undoSectionEntries();
    // Makes sure that the second change took effect; otherwise the comparisons below would hold
    // even if undo did nothing.
    ASSERT_NE(first, second);

    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print every value of more than 64 KiB on
    // a failure.
    EXPECT_TRUE(undoSectionEntries() == first);
    for (const char* section : undoSections)
        EXPECT_EQ(api.projectExtState(nullptr, section, "{LARGE}"), large + section) << section;
    // The section outside undo keeps the value of the second change although everything else has
    // gone back.
    EXPECT_EQ(api.projectExtState(nullptr, notInUndo, "schemaVersion"), "2");

    ASSERT_TRUE(sim.undo().redo(sim.activeProject()));
    EXPECT_TRUE(undoSectionEntries() == second);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, ALongValueGoesOutInPiecesThatItsSetLineJoins)
{
    const std::string value(5000, 'v');
    undoState("TVRN: long", [&] { set("ZOLV_Tavrin_Cues", "{K}", value); });
    const auto lines = linesOfLastState();
    const auto first =
        std::find_if(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.starts_with("TVRN_UNDO_V1 PART"); });
    ASSERT_NE(first, lines.end());
    // The value is 10000 hex digits long, so with every line below 4000 characters it takes at
    // least three lines. The ASSERT above must pass first, or there would be nothing to copy from.
    const std::vector<std::string> ofKey(first, first + 3);
    // The key on the first line, then the value's pieces; the SET line carries the last one.
    const std::string key = hexEncode("{K}");
    // The two blanks after the section number enclose an empty key field, which marks a line as
    // continuing the key begun earlier.
    const std::vector<std::string> heads{"TVRN_UNDO_V1 PART 2 " + key + " ", "TVRN_UNDO_V1 PART 2  ",
                                         "TVRN_UNDO_V1 SET 2  "};
    std::string joined;
    for (std::size_t i = 0; i < ofKey.size(); ++i)
    {
        ASSERT_EQ(ofKey[i].substr(0, heads[i].size()), heads[i]);
        EXPECT_LT(ofKey[i].size(), 4000u);
        joined += ofKey[i].substr(heads[i].size());
    }
    EXPECT_EQ(hexDecode(joined), value);

    // A reader takes the pieces back in their order; the single-line form is still read.
    for (const auto& line : ofKey)
        EXPECT_TRUE(processUndoExtensionLine(line.c_str(), nullptr, true, nullptr));
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "{K}"), value);
    // 7B4B7D is the hex form of {K} and 7B7D that of {}, so this line replaces the long value just
    // put together.
    EXPECT_TRUE(processUndoExtensionLine("TVRN_UNDO_V1 SET 2 7B4B7D 7B7D", nullptr, true, nullptr));
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "{K}"), "{}");
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, AKeyTooLongForOneLineGoesOutInPiecesToo)
{
    // Both texts become 6000 hex digits, so neither the key nor the value fits on one line and the
    // key itself has to be split.
    const std::string key(3000, 'k');
    const std::string value(3000, 'v');
    undoState("TVRN: long key", [&] { set("ZOLV_Tavrin_Preferences", key, value); });
    const auto lines = linesOfLastState();
    for (const auto& line : lines)
        EXPECT_LT(line.size(), 4000u);
    // Six CLEAR lines and a single SET would make seven. The 12000 digits need at least four lines
    // of their own, which brings the total to ten or more.
    EXPECT_GT(lines.size(), 8u);
    set("ZOLV_Tavrin_Preferences", key, "changed");
    // The value was changed just before, so only a replay that joins both key and value correctly
    // can bring it back.
    for (const auto& line : lines)
        EXPECT_TRUE(processUndoExtensionLine(line.c_str(), nullptr, true, nullptr));
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Preferences", key), value);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, PiecesCutShortByAClearOrAnotherSectionAreDropped)
{
    // Pieces wait until a SET line of the same section completes them. Key a becomes {} from 7B
    // and 7D. The piece for b is dropped by the CLEAR although that names another section, so c
    // receives only its own 7D. The piece for d belongs to section 1 and is dropped when a SET for
    // section 2 arrives, which then stands on its own.
    const char* const lines[] = {
        "TVRN_UNDO_V1 PART 2 61 7B",  "TVRN_UNDO_V1 SET 2  7D",    // joined: key a, {}
        "TVRN_UNDO_V1 PART 2 62 7B",  "TVRN_UNDO_V1 CLEAR 3",      // a clear drops the pieces
        "TVRN_UNDO_V1 SET 2 63 7D",   "TVRN_UNDO_V1 PART 1 64 7B", // another section
        "TVRN_UNDO_V1 SET 2 64 7B7D",
    };
    for (const char* line : lines)
        EXPECT_TRUE(processUndoExtensionLine(line, nullptr, true, nullptr)) << line;
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "a"), "{}");
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "b"), "");
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "c"), "}");
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "d"), "{}");
    // Dropping unfinished pieces is part of normal reading and leaves no log line.
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, AnUndoPointOfABackgroundTabKeepsAndRestoresThatTabsSections)
{
    auto& active = sim.activeProject();
    auto& background = sim.addProject("/shows/other.rpp");
    ReaProject* other = background.handle();
    // The test is only meaningful if adding a project does not make it the active tab.
    ASSERT_NE(&sim.activeProject(), &background);
    active.extState().set("ZOLV_Tavrin_Cues", "{ACTIVE}", "active cue");
    // Writes to the background project's own state, because the fixture's set passes a null
    // project and would reach the active tab.
    const auto write = [&](const char* label, const std::string& value)
    {
        api.beginUndo(other);
        background.extState().set("ZOLV_Tavrin_Cues", "{CUE}", value);
        api.endUndo(other, label, 8);
    };
    write("TVRN: first", "first");
    write("TVRN: second", "second");

    const auto states = sim.undo().history(background).states();
    ASSERT_FALSE(states.empty());
    const auto& lines = states.back()->extensionLines;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "TVRN_UNDO_V1 SET 2 " + hexEncode("{CUE}") + " " + hexEncode("second")),
              lines.end());
    // A hook that read the active tab while saving the background one would have put this key into
    // the lines.
    EXPECT_EQ(std::find(lines.begin(), lines.end(),
                        "TVRN_UNDO_V1 SET 2 " + hexEncode("{ACTIVE}") + " " + hexEncode("active cue")),
              lines.end());

    ASSERT_TRUE(sim.undo().undo(background));
    // Checks both tabs after the undo: the background one goes back to its first value, and the
    // active one has neither lost its own key nor gained the other's.
    EXPECT_EQ(background.extState().get("ZOLV_Tavrin_Cues", "{CUE}"), "first");
    EXPECT_EQ(active.extState().get("ZOLV_Tavrin_Cues", "{ACTIVE}"), "active cue");
    EXPECT_EQ(active.extState().get("ZOLV_Tavrin_Cues", "{CUE}"), std::nullopt);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, WithoutTheLoadSaveProjectTheActiveTabIsSavedAndRestored)
{
    sim.withhold("GetCurrentProjectInLoadSave");
    // Built after the function is withheld, since the fixture's api was built while it could still
    // be found. The hook is then registered again with this wrapper, while the sections are still
    // written through api.
    const ReaperApi older(sim.pluginInfo());
    unregisterUndoConfig(sim.pluginInfo());
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), older));
    undoState("TVRN: first", [&] { set("ZOLV_Tavrin_Cues", "{CUE}", "first"); });
    undoState("TVRN: second", [&] { set("ZOLV_Tavrin_Cues", "{CUE}", "second"); });

    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_EQ(entries("ZOLV_Tavrin_Cues"), (Entries{{"{CUE}", "first"}}));
    // Puts the fixture's wrapper back before the local one goes out of scope, so that the hook is
    // not left registered with an object that is gone.
    unregisterUndoConfig(sim.pluginInfo());
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), api));
}

TEST_F(UndoConfigTest, UndoingATimecodeDeletionTakesItsTombstoneAway)
{
    const std::string timecode = R"({"name": "Show", "gma3Sync": {"gma3TimecodeGUID": "g"}})";
    undoState(
        "TVRN: Create timecode", [&] { set("ZOLV_Tavrin_Timecodes", "{TC}", timecode); }, 9);
    // Deleting the timecode and adding its tombstone happen within one undo point, so a single
    // undo must reverse both. The earlier state has no SET for the tombstone section, and its
    // CLEAR line is what removes the entry. The flags 9 and 15 both include the default 8.
    undoState(
        "TVRN: Delete timecodes",
        [&]
        {
            api.deleteProjectExtState(nullptr, "ZOLV_Tavrin_Timecodes", "{TC}");
            set("ZOLV_Tavrin_DeletedGMA3Timecodes", "{TC}", R"({"timecodeGUID": "{TC}"})");
        },
        15);

    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_EQ(entries("ZOLV_Tavrin_Timecodes"), (Entries{{"{TC}", timecode}}));
    EXPECT_TRUE(entries("ZOLV_Tavrin_DeletedGMA3Timecodes").empty());
}

TEST_F(UndoConfigTest, StatesHoldAClearLineForEverySectionAndASetLineForEveryKey)
{
    // The keys as REAPER enumerates them (the simulator hands them back in upper case).
    undoState("TVRN: Add cue",
              [&]
              {
                  set("ZOLV_Tavrin_Cues", "abc", "{}");
                  set("ZOLV_Tavrin_DeletedGMA3Timecodes", "k", "v");
                  set(notInUndo, "schemaVersion", "2");
              });
    // Sections appear in index order, each CLEAR ahead of its own SET lines. "abc" is enumerated
    // as ABC and becomes 414243, {} becomes 7B7D, k becomes 4B and v becomes 76. Empty sections
    // still need their CLEAR, or keys added later would survive an undo.
    EXPECT_EQ(linesOfLastState(),
              (std::vector<std::string>{"TVRN_UNDO_V1 CLEAR 0", "TVRN_UNDO_V1 CLEAR 1",
                                        "TVRN_UNDO_V1 CLEAR 2", "TVRN_UNDO_V1 SET 2 414243 7B7D",
                                        "TVRN_UNDO_V1 CLEAR 3", "TVRN_UNDO_V1 CLEAR 4",
                                        "TVRN_UNDO_V1 CLEAR 5", "TVRN_UNDO_V1 SET 5 4B 76"}));
}

TEST_F(UndoConfigTest, UndoingToAStateWithoutKeysEmptiesTheSection)
{
    // This state consists of CLEAR lines alone, so it is the clearing and not a SET that has to
    // remove the cue below.
    undoState("TVRN: nothing yet", [] {});
    undoState("TVRN: Add cue", [&] { set("ZOLV_Tavrin_Cues", "{C}", "{}"); });
    ASSERT_TRUE(sim.undo().undo(sim.activeProject()));
    EXPECT_TRUE(entries("ZOLV_Tavrin_Cues").empty());
}

TEST_F(UndoConfigTest, AProjectSaveWritesNoLines)
{
    set("ZOLV_Tavrin_Cues", "{C}", "{}");
    EXPECT_TRUE(sim.undo().save(sim.activeProject(), "/shows/a.rpp").empty());
    // The third argument tells undo from an ordinary project load. With false the line is declined
    // and the cue stays.
    EXPECT_FALSE(processUndoExtensionLine("TVRN_UNDO_V1 CLEAR 2", nullptr, false, nullptr));
    EXPECT_EQ(entries("ZOLV_Tavrin_Cues").size(), 1u);
}

TEST_F(UndoConfigTest, MalformedLinesChangeNothingAndAreLogged)
{
    for (const char* section : undoSections)
        set(section, "{K}", "value");
    // A copy, not a reference, so it keeps the state from before the lines. Every section was
    // given a key first, which makes a wrongly accepted CLEAR visible whichever section it hits.
    const auto before = sim.activeProject().extState();
    // Valid indexes run from 0 to 5, so 6 is the first one refused, and the 23-digit number is
    // beyond a 64-bit integer. A SET with an empty key needs pieces waiting for it. That line
    // stands here twice: the second comes after the bad PART lines and shows that they left no
    // piece behind.
    const char* const lines[] = {
        "TVRN_UNDO_V1 CLEAR 7",
        "TVRN_UNDO_V1 CLEAR 6",
        "TVRN_UNDO_V1 CLEAR x",
        "TVRN_UNDO_V1 CLEAR -1",
        "TVRN_UNDO_V1 CLEAR 1x",
        "TVRN_UNDO_V1 CLEAR ",
        "TVRN_UNDO_V1 CLEAR  1",
        "TVRN_UNDO_V1 CLEAR",
        "TVRN_UNDO_V1 CLEAR 1 2",
        "TVRN_UNDO_V1 CLEAR 99999999999999999999999",
        "TVRN_UNDO_V1 SET 2 616263 7B7",
        "TVRN_UNDO_V1 SET 2 61626G 7B7D",
        "TVRN_UNDO_V1 SET 2 616263",
        "TVRN_UNDO_V1 SET 2 616263 7B7D 00",
        "TVRN_UNDO_V1 SET 2  7B7D",
        "TVRN_UNDO_V1 SET 2  ",
        "TVRN_UNDO_V1 SET x 616263 7B7D",
        "TVRN_UNDO_V1 DROP 2",
        "TVRN_UNDO_V1 PART 2 61 7B7",
        "TVRN_UNDO_V1 PART 2 6G 7B",
        "TVRN_UNDO_V1 PART 2 61",
        "TVRN_UNDO_V1 PART 9 61 7B",
        "TVRN_UNDO_V1 SET 2  7B7D",
        "TVRN_UNDO_V1 clear 2",
        "TVRN_UNDO_V1 ",
    };
    for (const char* line : lines)
    {
        logged.clear();
        // True even though nothing is applied: the prefix marks the line as belonging to this
        // hook, so it is used up and logged instead of being passed on.
        EXPECT_TRUE(processUndoExtensionLine(line, nullptr, true, nullptr)) << line;
        EXPECT_EQ(sim.activeProject().extState(), before) << line;
        EXPECT_EQ(logged,
                  std::vector<std::string>{"[TVRN] undo state line ignored: " + std::string(line) + "\n"})
            << line;
    }
}

TEST_F(UndoConfigTest, LongMalformedLinesAreLoggedByTheirStart)
{
    const auto before = sim.activeProject().extState();
    // The first line fails on its odd count of 1001 digits, the second on a megabyte of characters
    // that are not hex. The part before the value is 22 characters long, so the 80 that are logged
    // include 58 of the value.
    for (const std::string& line : {"TVRN_UNDO_V1 SET 2 61 " + std::string(1001, 'A'),
                                    "TVRN_UNDO_V1 SET 2 61 " + std::string(1 << 20, '[')})
    {
        logged.clear();
        EXPECT_TRUE(processUndoExtensionLine(line.c_str(), nullptr, true, nullptr));
        EXPECT_EQ(logged, std::vector<std::string>{"[TVRN] undo state line ignored: " + line.substr(0, 80) +
                                                   "...\n"});
        EXPECT_EQ(sim.activeProject().extState(), before);
    }
}

TEST_F(UndoConfigTest, WellFormedLinesAreApplied)
{
    set("ZOLV_Tavrin_DeletedGMA3Timecodes", "{K}", "old");
    EXPECT_TRUE(processUndoExtensionLine("TVRN_UNDO_V1 CLEAR 5", nullptr, true, nullptr));
    EXPECT_TRUE(entries("ZOLV_Tavrin_DeletedGMA3Timecodes").empty());
    // Leading zeros in the section number and lower-case hex digits are accepted, though the
    // writer produces neither.
    EXPECT_TRUE(processUndoExtensionLine("TVRN_UNDO_V1 SET 002 616263 7b7d", nullptr, true, nullptr));
    EXPECT_EQ(sim.activeProject().extState().keys("ZOLV_Tavrin_Cues"), std::vector<std::string>{"abc"});
    EXPECT_EQ(api.projectExtState(nullptr, "ZOLV_Tavrin_Cues", "abc"), "{}");
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, OtherLinesAreNotTheExtensions)
{
    set("ZOLV_Tavrin_Cues", "{C}", "{}");
    // The prefix counts only with a blank after it and at the very start of the line. Without that
    // the line is declined and not logged, which leaves it free for another extension; a null line
    // is treated the same way.
    for (const char* line :
         {"TVRN_UNDO_V1", "TVRN_UNDO_V2 CLEAR 2", "OTHER_EXT CLEAR 2", " TVRN_UNDO_V1 CLEAR 2", ""})
        EXPECT_FALSE(processUndoExtensionLine(line, nullptr, true, nullptr)) << line;
    EXPECT_FALSE(processUndoExtensionLine(nullptr, nullptr, true, nullptr));
    EXPECT_EQ(entries("ZOLV_Tavrin_Cues").size(), 1u);
    EXPECT_TRUE(logged.empty());
}

TEST_F(UndoConfigTest, WithdrawnHookDoesNothing)
{
    set("ZOLV_Tavrin_Cues", "{C}", "{}");
    unregisterUndoConfig(sim.pluginInfo());
    EXPECT_TRUE(sim.registrations().active("projectconfig").empty());
    // The callbacks are called directly here, as if REAPER still held them. Once withdrawn, the
    // hook must decline lines and write none.
    EXPECT_FALSE(processUndoExtensionLine("TVRN_UNDO_V1 CLEAR 2", nullptr, true, nullptr));
    sim::LineContext context;
    saveUndoExtensionConfig(&context, true, nullptr);
    EXPECT_TRUE(context.lines().empty());
    EXPECT_EQ(entries("ZOLV_Tavrin_Cues").size(), 1u);
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), api));
}

TEST_F(UndoConfigTest, RegistersOneRecordAndWithdrawsTheSame)
{
    // The record is a pointer that REAPER keeps, so its callbacks can be read back from the
    // registration list.
    const auto active = sim.registrations().active("projectconfig");
    ASSERT_EQ(active.size(), 1u);
    auto* record = static_cast<project_config_extension_t*>(active[0]);
    EXPECT_EQ(record->ProcessExtensionLine, &processUndoExtensionLine);
    EXPECT_EQ(record->SaveExtensionConfig, &saveUndoExtensionConfig);
    EXPECT_EQ(record->BeginLoadProjectState, nullptr);
    EXPECT_EQ(record->userData, nullptr);

    unregisterUndoConfig(sim.pluginInfo());
    const auto& log = sim.registrations().log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back().name, "-projectconfig");
    // REAPER withdraws a registration by its pointer, so the minus form must pass the very record
    // that was registered.
    EXPECT_EQ(log.back().info, record);

    // A refused registration must leave the hook switched off, so that a line handed to it
    // directly is declined.
    sim.refuse("Register", "projectconfig");
    EXPECT_FALSE(registerUndoConfig(sim.pluginInfo(), api));
    EXPECT_FALSE(processUndoExtensionLine("TVRN_UNDO_V1 CLEAR 2", nullptr, true, nullptr));
    // The refusal stays in force until it is cleared and would make the registration below fail as
    // well.
    sim.faults().clear();
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), api));
}

// Stands in for a state that can't be written: the first line added to it throws.
class ThrowingContext : public sim::LineContext
{
public:
    void AddLine(const char*, ...) override { throw std::runtime_error("disk full"); }
};

TEST_F(UndoConfigTest, ASaveThatThrowsIsLoggedAndStaysInside)
{
    ThrowingContext context;
    // REAPER calls this through a plain function pointer and can't handle a C++ exception, so it
    // must be caught inside and its message logged.
    EXPECT_NO_THROW(saveUndoExtensionConfig(&context, true, nullptr));
    EXPECT_EQ(logged, std::vector<std::string>{"[TVRN] undo state save failed: disk full\n"});
}

int throwingSetProjExtState(ReaProject*, const char*, const char*, const char*)
{
    // An int does not derive from std::exception, so it has no message and takes the path that
    // logs an unknown exception.
    throw 42;
}

// GetFunc is a plain function pointer and can't capture anything, hence a free function. It swaps
// the one setter and leaves every other name to the simulator.
void* getFuncWithThrowingSetter(const char* name)
{
    if (std::string_view(name) == "SetProjExtState")
        return reinterpret_cast<void*>(&throwingSetProjExtState);
    return sim::FunctionTable::getFunc(name);
}

TEST_F(UndoConfigTest, ARestoreThatThrowsIsLoggedAndReportedAsNotHandled)
{
    // A copy of the plugin info, so the replaced lookup affects only the wrapper built from it and
    // not the fixture's api.
    reaper_plugin_info_t record = sim.pluginInfo();
    record.GetFunc = &getFuncWithThrowingSetter;
    const ReaperApi throwingApi(record);
    unregisterUndoConfig(sim.pluginInfo());
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), throwingApi));

    // Clearing a section goes through the throwing setter. Unlike a malformed line, which counts
    // as handled, a failed restore is answered with false.
    EXPECT_FALSE(processUndoExtensionLine("TVRN_UNDO_V1 CLEAR 2", nullptr, true, nullptr));
    EXPECT_EQ(logged,
              std::vector<std::string>{"[TVRN] undo state restore failed with an unknown exception\n"});

    unregisterUndoConfig(sim.pluginInfo());
    ASSERT_TRUE(registerUndoConfig(sim.pluginInfo(), api));
}
} // namespace
} // namespace tvrn::host
