// File > Export and File > Import through a scripted file chooser over the simulated REAPER: an
// export read back into an empty project gives the same cue lists; what the file holds on disk; a
// cancelled chooser does nothing; a refused import leaves the project as it was and says why.

#include "ui/CueListDataFiles.h"

#include "host/UndoConfig.h"
#include "model/CueListDataCodec.h"
#include "support/ProjectImage.h"
#include "support/ScriptedFileChoosers.h"
#include "support/SimFixture.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn::testing
{
namespace
{
using Kind = ui::CueListDataFiles::Kind;

using ScriptedChoosers = ScriptedFileChoosers;

// Starts every test from one timecode holding one cue list with two cues, the counts that the
// import message later reports. Choosers, reader and writer are declared before files because
// members are built in declaration order and files is constructed from them.
class CueListDataFilesTest : public SimFixture
{
protected:
    void SetUp() override
    {
        // A failed ASSERT here makes GoogleTest skip the test body, so no test runs without the
        // undo configuration. TearDown takes the registration back for the next test.
        ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api));
        const auto timecode = build.timecode("Main", 1);
        SequenceTrack list;
        list.type = TrackType::CueList;
        list.name = "Intro";
        list.num = 1;
        list.tc = timecode;
        auto* intro = build.sequence(list);
        build.cue(intro, 10.0, 1, "Verse");
        build.cue(intro, 20.0, 2, "Blackout");
        build.headerEffect(build.project().track(0));
        build.headerEffect(intro);
    }
    void TearDown() override { host::unregisterUndoConfig(sim.pluginInfo()); }

    juce::File file(const char* name) const { return folder.getFile().getChildFile(name); }

    // Only reserves a path: nothing exists there until a test calls createDirectory, which has to
    // come before it writes a file.
    juce::TemporaryFile folder;
    ScriptedChoosers choosers;
    ProjectReader reader{api};
    ProjectWriter writer{api};
    ui::CueListDataFiles files{reader, writer, choosers};
};

TEST_F(CueListDataFilesTest, AnExportImportedIntoAnEmptyProjectRoundTrips)
{
    ASSERT_TRUE(folder.getFile().createDirectory());
    // The scripted answer stands for the file the user picks. Left unset, it stands for a
    // cancelled chooser.
    choosers.answer = file("Show.cueListData");
    const auto exported = files.exportCueListData();
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->kind, Kind::exported);
    EXPECT_EQ(exported->result.message, "Exported to Show.cueListData");
    ASSERT_EQ(choosers.asked.size(), 1u);
    EXPECT_EQ(choosers.asked[0].title, "Export .cueListData");
    EXPECT_EQ(choosers.asked[0].patterns, "*.cueListData");
    EXPECT_EQ(choosers.asked[0].start.getFileName(), "Export.cueListData");

    // Read as raw bytes, since loading as text could hide a byte-order mark or changed line ends.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(choosers.answer->loadFileAsData(bytes));
    const std::string text(static_cast<const char*>(bytes.getData()), bytes.getSize());
    EXPECT_EQ(text, legacy::exportFileText(reader.buildExportPayload()));
    // rfind with position 0 is a starts-with test. The next line requires the first line feed to
    // sit right after the first carriage return; were both missing, npos and npos + 1 would differ
    // and the check would fail.
    EXPECT_EQ(text.rfind("{\r\n", 0), 0u) << "no byte-order mark, CR LF line ends";
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);

    // The import goes to the selected project, so a new empty one is selected first. Otherwise the
    // nesting checked below could come from the tracks that were exported.
    auto& fresh = sim.addProject();
    sim.projects().select(&fresh);
    const auto imported = files.importCueListData();
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->kind, Kind::imported);
    EXPECT_EQ(imported->result.message, "Imported 1 sequence(s), 2 cue(s), 1 timecode(s)");
    EXPECT_EQ(trackNesting(fresh), "Main { Intro }");
    EXPECT_EQ(choosers.asked[1].title, "Import .cueListData");
    EXPECT_EQ(choosers.asked[1].patterns, "*.cueListData;*.json");
}

TEST_F(CueListDataFilesTest, ACancelledChooserDoesNothing)
{
    // No answer is set, so both calls return an empty outcome. The two recorded requests show that
    // each chooser was in fact opened.
    const auto image = projectImage(build.project());
    EXPECT_FALSE(files.exportCueListData());
    EXPECT_FALSE(files.importCueListData());
    EXPECT_EQ(choosers.asked.size(), 2u);
    EXPECT_EQ(projectImage(build.project()), image);
}

TEST_F(CueListDataFilesTest, AnExportThatCannotBeWrittenSaysSo)
{
    // The parent folder is never created, so the file cannot be opened. Unlike a cancelled
    // chooser, this gives an outcome, with a kind of its own.
    choosers.answer = file("missing folder").getChildFile("Show.cueListData");
    const auto outcome = files.exportCueListData();
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->kind, Kind::exportFailed);
    EXPECT_FALSE(outcome->result.ok);
    EXPECT_EQ(outcome->result.message, "Could not write the export file");
}

TEST_F(CueListDataFilesTest, ARefusedImportLeavesTheProjectAsItWasAndSaysWhy)
{
    ASSERT_TRUE(folder.getFile().createDirectory());
    // Content that is not a JSON object in valid UTF-8 gets one common message. Once an object is
    // read, the message names the cause: the version found in the file, or the entry, counted from
    // 1, with the field at fault.
    const struct
    {
        const char* what;
        std::string content;
        std::string message;
    } cases[] = {
        {"empty", "", legacy::invalidExportFileMessage},
        {"not JSON", "Tavrin cue lists", legacy::invalidExportFileMessage},
        {"an array", "[1, 2]", legacy::invalidExportFileMessage},
        {"not UTF-8", "{\"name\": \"\xff\"}", legacy::invalidExportFileMessage},
        {"another version", R"({"version": "2"})",
         R"(Import file has format version "2"; only format version 3 can be imported)"},
        {"a fault in an entry", R"({"cueLists": [{"sequenceType": 1, "cueListName": ["Intro"]}]})",
         R"(Import file: cue list entry 1: "cueListName" must be text)"},
    };
    // Taken once before the loop, so a change left by one case also fails the cases after it.
    const auto image = projectImage(build.project());
    const auto states = undoLabels(sim).size();
    for (const auto& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        choosers.answer = file("Refused.cueListData");
        ASSERT_TRUE(choosers.answer->replaceWithText(
            juce::String::fromUTF8(entry.content.data(), static_cast<int>(entry.content.size()))));
        // The byte 0xFF never occurs in UTF-8 and would not survive the way through juce::String,
        // so this case is written again as raw bytes.
        if (entry.content.find('\xff') != std::string::npos)
        {
            ASSERT_TRUE(choosers.answer->replaceWithData(entry.content.data(), entry.content.size()));
        }
        const auto outcome = files.importCueListData();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, Kind::importRefused);
        EXPECT_EQ(outcome->result.message, entry.message);
        EXPECT_EQ(projectImage(build.project()), image);
        EXPECT_EQ(undoLabels(sim).size(), states);
    }
    // A file that does not exist gives the same message as one without usable content.
    choosers.answer = file("never written.cueListData");
    const auto missing = files.importCueListData();
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->result.message, legacy::invalidExportFileMessage);
}

// Any file that is one JSON object is read: with LF line ends or on one line too.
TEST_F(CueListDataFilesTest, ImportTakesLineFeedAndOneLineFiles)
{
    ASSERT_TRUE(folder.getFile().createDirectory());
    // Built while the fixture's project is still selected, before the loop switches to empty ones.
    auto text = legacy::exportFileText(reader.buildExportPayload());
    std::string lineFeeds;
    for (const char c : text)
        if (c != '\r')
            lineFeeds += c;
    // Taking out the line ends cannot change a value, because a JSON string holds a line break
    // only in escaped form.
    std::string oneLine;
    for (const char c : lineFeeds)
        if (c != '\n')
            oneLine += c;
    for (const auto& content : {lineFeeds, oneLine})
    {
        // Each variant gets its own empty project, so the second import does not meet the tracks
        // of the first.
        auto& fresh = sim.addProject();
        sim.projects().select(&fresh);
        choosers.answer = file("Show.json");
        ASSERT_TRUE(choosers.answer->replaceWithData(content.data(), content.size()));
        const auto outcome = files.importCueListData();
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome->kind, Kind::imported) << outcome->result.message;
        EXPECT_EQ(trackNesting(fresh), "Main { Intro }");
    }
}
} // namespace
} // namespace tvrn::testing
