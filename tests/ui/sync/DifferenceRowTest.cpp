// The Tavrin app's difference lines as table rows, a console's caption, and the probe's reading of
// a STATUS reply.

#include "ui/sync/DifferenceRow.h"

#include "ui/sync/ConnectConsoleDialog.h"
#include "ui/sync/ConsoleProbe.h"

#include <gtest/gtest.h>

namespace tvrn::ui::dialogs
{
namespace
{
using Cells = std::vector<juce::String>;

// The en dash fills a cell for which the line gives no value, which differs from a cell that is
// empty.
const juce::String dash = juce::String::charToString(0x2013);
// The unit separator character parts the text of a line from its fields and the fields from each
// other.
const juce::String separator = juce::String::charToString(0x1f);

// A recognized line gives five cells: timecode, sequence, cue, the REAPER side and the grandMA3
// side. A line of another shape gives a single cell with its whole text, so nothing the app says
// is lost.
TEST(DifferenceCellsTest, EachShapeOfTheAppsLinesGivesItsCells)
{
    struct Case
    {
        juce::String line;
        Cells cells;
    };
    // Leading dashes and spaces are stripped in either case. A name may hold a colon: in sequence
    // A: B, cue 2 the cue is not split off, and the sequence cell takes all of it. Without a
    // quoted name after the cue, as for cue 9, the REAPER cell is empty. An unknown ending such as
    // (maybe) makes the line one cell.
    const Case cases[] = {
        {"timecode Show, sequence Intro, cue 3: REAPER 1.5 s, grandMA3 2 s",
         {"Show", "Intro", "3", "1.5 s", "2 s"}},
        {"- timecode Show, sequence Intro, cue 3: REAPER 1.5 s, grandMA3 2 s",
         {"Show", "Intro", "3", "1.5 s", "2 s"}},
        {"sequence Intro: only on grandMA3", {dash, "Intro", dash, dash, "yes"}},
        {"cue 4 at 00:01:02: only in REAPER", {dash, dash, "4", "00:01:02", dash}},
        {"cue 5: only in REAPER (not sent yet)", {dash, dash, "5", "not sent yet", dash}},
        {"cue 6: only in REAPER", {dash, dash, "6", "yes", dash}},
        {"cue 7 at 00:00:10: only on grandMA3", {dash, dash, "7", dash, "00:00:10"}},
        {"timecode Show, cue 8 \"Go\": named \"Start\" on grandMA3",
         {"Show", dash, "8 \"Go\"", "\"Go\"", "\"Start\""}},
        {"cue 9: named Start on grandMA3", {dash, dash, "9", "", "Start"}},
        {"sequence Intro, cue 2: REAPER 1 s, grandMA3 3 s", {dash, "Intro", "2", "1 s", "3 s"}},
        {"sequence A: B, cue 2: REAPER 1 s, grandMA3 3 s", {dash, "A: B, cue 2", dash, "1 s", "3 s"}},
        {"  -- no colon here  ", {"no colon here"}},
        {"cue 3: moved", {"cue 3: moved"}},
        {"- sequence Intro: only on grandMA3 (maybe)", {"sequence Intro: only on grandMA3 (maybe)"}},
        {"cue 3: REAPER 1 s" + separator + "kind=time", {"cue 3: REAPER 1 s"}},
        {"", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(differenceCells(c.line), c.cells) << c.line;
}

// The part before the first separator is the text and each later part is key=value. Here kind
// comes twice and the later name wins over time, while the unknown key other is ignored.
TEST(DifferenceRowTest, FieldsFollowTheTextAndARepeatedKeyKeepsItsLastValue)
{
    const auto row = parseDifferenceRow("cue 3: REAPER 1 s, grandMA3 2 s" + separator + "kind=time" +
                                        separator + "item={ITEM}" + separator + "event=E1" + separator +
                                        "track={T}" + separator + "other=x" + separator + "kind=name");
    EXPECT_EQ(row.cells, (Cells{dash, dash, "3", "1 s", "2 s"}));
    EXPECT_EQ(row.kind, "name");
    EXPECT_EQ(row.item, "{ITEM}");
    EXPECT_EQ(row.event, "E1");
    EXPECT_EQ(row.track, "{T}");

    // A line that begins with a separator has an empty text, which still gives one cell. The empty
    // part between two separators is skipped without harm to the track field after it.
    const auto fieldsOnly = parseDifferenceRow(separator + "kind=console-only" + separator + "event=a=b" +
                                               separator + "item" + separator + separator + "track=");
    EXPECT_EQ(fieldsOnly.cells, Cells{""});
    EXPECT_EQ(fieldsOnly.kind, "console-only");
    EXPECT_EQ(fieldsOnly.event, "a=b") << "the value is everything after the first =";
    EXPECT_EQ(fieldsOnly.item, "") << "a key without = has an empty value";
    EXPECT_EQ(fieldsOnly.track, "");
    // The first part is text and not a field; the other two differ from kind by their case and by
    // a leading space.
    EXPECT_EQ(parseDifferenceRow("Kind=time" + separator + "KIND=time" + separator + " kind=time").kind, "")
        << "keys are exact";
}

TEST(DifferenceRowTest, BytesThatAreNotUtf8BecomeReplacementCharacters)
{
    // Each 0x83 is a UTF-8 continuation byte without a lead byte and becomes one U+FFFD of its
    // own. The cue cell is therefore 3 followed by two of them, and the rest of the line is still
    // recognized.
    const char bytes[] = "cue 3\x83\x83: only in REAPER\x1f"
                         "kind=reaper-only";
    const auto row = parseDifferenceRow(juce::String::fromUTF8(bytes));
    EXPECT_EQ(row.cells,
              (Cells{dash, dash, juce::String::fromUTF8("3\xEF\xBF\xBD\xEF\xBF\xBD"), "yes", dash}));
    EXPECT_EQ(row.kind, "reaper-only");
}

// A show without a name is described by its GUID, and one without either reads as no show. The
// user is left out when empty.
TEST(DescribeConsoleTest, TheCaptionNamesTheShowTheUserAndWhereTheConsoleAnswered)
{
    struct Case
    {
        sync::DiscoveredConsole console;
        juce::String caption;
    };
    const auto ellipsis = juce::String::fromUTF8("\xE2\x80\xA6");
    const Case cases[] = {
        {{"127.0.0.1", 9766, "G", "desk", "Tour", "anna"}, "Tour  -  user anna  -  this computer"},
        {{"192.168.1.20", 9766, "G", "127.0.0.1", "Tour", ""}, "Tour  -  192.168.1.20 (local only)"},
        {{"192.168.1.20", 9766, "0123ABCD-0000-4000-8000-0000FEDC9876", "desk", "", ""},
         "show 0123ABCD" + ellipsis + "FEDC9876  -  192.168.1.20"},
        {{"10.0.0.2", 9766, "ABCDEFGHIJ0123456789", "desk", "", "x"},
         "show ABCDEFGHIJ0123456789  -  user x  -  10.0.0.2"},
        {{"10.0.0.2", 9766, "", "desk", "", ""}, "no show  -  10.0.0.2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeConsole(c.console), c.caption);
}

// Every reply completes the probe, good or bad; ok is set only for an object whose status is the
// text success. Text after the closing brace spoils an otherwise good reply.
TEST(ConsoleProbeReplyTest, OnlyAStrictObjectWithStatusSuccessIsAnAnswer)
{
    using Probe = Gma3SyncPanel::ConsoleProbe;
    const auto ok = Probe::stateFromReply(
        "127.0.0.2",
        R"({"protocol": "x", "status": "success", "showGUID": "S", "showName": "N", "userName": "U"})");
    EXPECT_TRUE(ok.completed);
    EXPECT_TRUE(ok.ok) << "protocol and listener are the scan's business";
    EXPECT_EQ(ok.host, "127.0.0.2");
    EXPECT_EQ((std::vector<std::string>{ok.showGUID, ok.showName, ok.userName}),
              (std::vector<std::string>{"S", "N", "U"}));
    for (const auto* reply :
         {R"({"status": "error", "showName": "N"})", R"({"status": true})", R"(["status", "success"])",
          "not json", R"({"status": "success"} trailing)", ""})
    {
        const auto state = Probe::stateFromReply("h", reply);
        EXPECT_TRUE(state.completed) << reply;
        EXPECT_FALSE(state.ok) << reply;
    }
    // An error reply is no answer, yet its show name is still read.
    EXPECT_EQ(Probe::stateFromReply("h", R"({"status": "error", "showName": "N"})").showName, "N");
    // Three hundred nested arrays must come back as an ordinary state without a show name, so deep
    // nesting may not end the parse in a crash or an exception.
    EXPECT_TRUE(Probe::stateFromReply("h", std::string(300, '[') + std::string(300, ']')).showName.empty());
}
} // namespace
} // namespace tvrn::ui::dialogs
