/*
 * Runs export files and wrapped files through the importer on a simulated REAPER and checks what
 * lands in the project. Most tests build a show or a few timecodes, import a text, and then
 * compare the message, the nesting of the tracks and the stored records. The fixture's reader and
 * importer work on whichever project is current, so an export has to be taken before a fresh
 * project is selected. The later tests cover entries that collide with the project and files that
 * must leave it untouched.
 */
#include "model/CueListImport.h"

#include "host/UndoConfig.h"
#include "model/CueListDataCodec.h"
#include "model/LegacySchema.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "shared/JsonLine.h"
#include "support/ProjectImage.h"
#include "support/SimFixture.h"
#include "writers/TrackStyle.h"

namespace tvrn::testing
{
namespace
{
using Opt = std::optional<double>;
// Label of the undo step an import makes; the tests pass it to the undo helper and look for it in
// the last undo state.
constexpr const char* importLabel = "TVRN: Import cueListData";

// Holds the show the tests export, the two ways a file text reaches the importer, and the texts
// that projects are compared by.
class CueListImportTest : public SimFixture
{
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without the
    // registration. TearDown undoes it for the same simulated REAPER.
    void SetUp() override { ASSERT_TRUE(host::registerUndoConfig(sim.pluginInfo(), api)); }
    void TearDown() override { host::unregisterUndoConfig(sim.pluginInfo()); }

    // What the main window does with an export file, and the diagnostics window with a wrapped one.
    WriteResult importFile(const std::string& text) const
    {
        // Text that cannot be read never reaches the importer: the reader gives no payload and the
        // caller gets the fixed message, with the project untouched.
        const auto payload = legacy::readExportFile(text);
        return payload ? importer.importCueListData(*payload)
                       : WriteResult::failure(legacy::invalidExportFileMessage);
    }
    WriteResult importWrapped(const std::string& text) const
    {
        // Differs from importFile only in the decoder and its message; past that point both forms
        // take the same path.
        const auto payload = legacy::decodeCueListDataFile(text);
        return payload ? importer.importCueListData(*payload)
                       : WriteResult::failure(legacy::invalidWrappedFileMessage);
    }

    // A fresh, empty project tab, made the current one.
    sim::SimProject& emptyProject()
    {
        // A show built earlier stays in its own project, so nothing in it can collide with what is
        // imported here.
        auto& fresh = sim.addProject();
        sim.projects().select(&fresh);
        return fresh;
    }

    // Cue list "Intro" (number 1) and a Flash list with page 1 only in timecode "Main" (1), "Finale"
    // (Command, number 3) in "Encore" (2), an audio track, and "Loose" (number 9, page 2, executor 5)
    // outside every timecode; the project starts at one hour.
    void buildShow()
    {
        // Files carry positions that include the project's start time, so the Flash cue at 12 s is
        // exported as 3612 s.
        build.project().settings().timeOffset = 3600.0;
        Timecode main;
        main.name = "Main";
        main.number = 1;
        main.fps = 25;
        main.gma3TimecodeGUID = "console-tc-1";
        mainTc = build.timecode(main);
        encoreTc = build.timecode("Encore", 2);
        auto* intro =
            build.sequence(list(TrackType::CueList, "Intro", 1, std::nullopt, std::nullopt, mainTc));
        CueEvent verse;
        verse.position = 10.0;
        verse.duration = 2.0;
        verse.cueNumber = 1;
        verse.name = "Verse";
        verse.fadeTime = 1.5;
        // Gives the round trip a nested binding to carry, next to the plain fields of the cue.
        verse.gma3Events["cue"] = EventBinding{"cue", "Event 1", "Cue 1", "cue-1", "", "synced", 10.0};
        // The flag 0x1000000 marks the colour as set; REAPER ignores an I_CUSTOMCOLOR without it.
        build.cue(intro, verse)
            ->setValue("I_CUSTOMCOLOR", api.nativeColorFromComponents(255, 0, 0) | 0x1000000);
        build.cue(intro, 20.0, 2, "Blackout", {}, 0.0);
        // With a page but no number and no executor, this list can never collide, which the test
        // of repeated imports relies on.
        auto* flash =
            build.sequence(list(TrackType::Flash, "Flashes", std::nullopt, 1, std::nullopt, mainTc));
        build.cue(flash, 12.0, std::nullopt, "Strobe", {}, 0.5);
        auto* finale =
            build.sequence(list(TrackType::Command, "Finale", 3, std::nullopt, std::nullopt, encoreTc));
        CueEvent fire = verse;
        // Starts from a copy of verse, so the fade time and the bindings have to be cleared for
        // this cue to go without them. Its number 0 is a real number, unlike a missing one.
        fire.position = 30.0;
        fire.duration = 1.0;
        fire.cueNumber = 0;
        fire.name = "Fire";
        fire.fadeTime.reset();
        fire.gma3Events.clear();
        fire.command = CueCommand{"Goto", std::nullopt, true, 5.0};
        build.cue(finale, fire);
        build.plainTrack("Audio");
        auto* loose = build.sequence(list(TrackType::CueList, "Loose", 9, 2, 5, {}));
        build.cue(loose, 40.0, 1, "Only");
        // The audio track stays an ordinary track, which gives the export an entry without a type.
        for (int i = 0; i < build.project().trackCount(); ++i)
            if (build.project().track(i)->name() != "Audio")
                build.headerEffect(build.project().track(i));
    }

    static SequenceTrack list(TrackType type, const std::string& name, Opt num, Opt page, Opt exec,
                              const std::string& tc)
    {
        SequenceTrack track;
        track.type = type;
        track.name = name;
        track.num = num;
        track.page = page;
        track.exec = exec;
        track.tc = tc;
        return track;
    }

    // The payload with what differs between projects set aside: the GUIDs REAPER gives (folder,
    // track, item) and the track indexes; untyped tracks left out.
    static std::string comparable(const juce::var& payload)
    {
        auto copy = *legacy::clonedObject(payload);
        for (auto& timecode : *copy["timecodes"].getArray())
            timecode.getDynamicObject()->removeProperty("folderTrackGUID");
        juce::Array<juce::var> typed;
        for (auto& entry : *copy["cueLists"].getArray())
        {
            // The importer makes no track for an untyped entry, so such an entry has no
            // counterpart in the second export and would make the texts differ.
            if (!entry.hasProperty("sequenceType"))
                continue;
            // Indexes shift when untyped tracks are left out: Loose stands after Audio in the
            // show, but directly after Finale in the imported project.
            entry.getDynamicObject()->removeProperty("trackIndex");
            entry.getDynamicObject()->removeProperty("id");
            for (auto& item : *entry["cues"].getArray())
            {
                item.getDynamicObject()->removeProperty("id");
                item.getDynamicObject()->removeProperty("trackGUID");
            }
            typed.add(entry);
        }
        copy.getDynamicObject()->setProperty("cueLists", typed);
        return json::toLine(copy);
    }

    std::string exported() const { return legacy::exportFileText(reader.buildExportPayload()); }

    // Every stored record and tombstone of the current project, section by section.
    std::string storedRecords() const
    {
        std::string text;
        for (const char* section : {legacy::tracksSection, legacy::cuesSection, legacy::timecodesSection,
                                    legacy::deletedTracksSection, legacy::deletedTimecodesSection})
        {
            std::string key;
            std::string value;
            // The null project stands for the current one. Keys are taken in the order they are
            // listed, so two texts match only if the order does too.
            for (int i = 0; api.enumProjectExtState(nullptr, section, i, key, value); ++i)
                text += std::string(section) + " " + key + " " + value + "\n";
        }
        return text;
    }

    // Both are built on the base class's api, which exists before these members do.
    CueListImport importer{api};
    ProjectReader reader{api};
    std::string mainTc;
    std::string encoreTc;
};

TEST_F(CueListImportTest, AnExportImportedIntoAnEmptyProjectExportsTheSame)
{
    buildShow();
    // Must come before emptyProject, after which the reader sees the new, empty tab.
    const std::string file = exported();
    auto& fresh = emptyProject();

    const auto result = stepWithUndoAndRedo(sim, importLabel, 15, [&] { return importFile(file); });

    // The sequences are Intro, Flashes, Finale and Loose, with two, one, one and one cues. Audio
    // is neither imported nor reported.
    EXPECT_EQ(result.message, "Imported 4 sequence(s), 5 cue(s), 2 timecode(s)");
    EXPECT_EQ(comparable(*legacy::readExportFile(exported())), comparable(*legacy::readExportFile(file)));
    EXPECT_EQ(trackNesting(fresh), "Main { Intro Flashes } Encore { Finale } Loose");
    EXPECT_EQ(staleHeaderSlots(fresh), "");
    const auto timecodes = reader.readCurrentProject().timecodes;
    ASSERT_EQ(timecodes.size(), 2u);
    for (const auto& timecode : timecodes)
    {
        // Main is track 0 with Intro and Flashes behind it, which puts the Encore folder at track
        // 3.
        auto* folder = fresh.track(timecode.name == "Main" ? 0 : 3);
        EXPECT_EQ(timecode.folderTrackGUID, folder->guid()) << timecode.name;
        EXPECT_EQ(*folder->string("P_NAME"), timecode.name);
        EXPECT_EQ(*folder->string("P_TCP_LAYOUT"), detail::trackLayout);
    }
}

TEST_F(CueListImportTest, AnImportedProjectNeedsNoRepairFromTheReconciler)
{
    buildShow();
    const std::string file = exported();
    auto& fresh = emptyProject();
    const ProjectWriter writer(api);
    ASSERT_TRUE(writer.importCueListData(*legacy::readExportFile(file)).ok);
    // These three are taken between the import and the first batch, so any difference later on is
    // the reconciler's doing.
    const auto records = storedRecords();
    const auto imported = exported();
    const auto nesting = trackNesting(fresh);

    const auto report = writer.reconciler.runBatch();

    // Nothing copied, stale, deleted or without its folder: only the upkeep every project gets (the
    // timecodes' ghost items, the schema version), and no status text.
    ASSERT_TRUE(report.ran);
    EXPECT_EQ(report.stateCopies, 0);
    EXPECT_EQ(report.copiedTracks, 0);
    EXPECT_EQ(report.references, 0);
    EXPECT_EQ(report.deletedRecords, 0);
    EXPECT_EQ(report.removedTimecodes, 0);
    EXPECT_EQ(report.migrationChanges, 0);
    EXPECT_EQ(report.migratedFolders, 0);
    EXPECT_EQ(report.purgedItems, 0);
    EXPECT_GT(report.ghostChanges, 0);
    EXPECT_EQ(report.statusText(), "");
    EXPECT_EQ(storedRecords(), records);
    EXPECT_EQ(exported(), imported);
    EXPECT_EQ(trackNesting(fresh), nesting);

    const auto settled = projectImage(fresh);
    // A second batch has nothing left to do: the first one made the ghost items, and the project
    // must stay exactly as it left them.
    EXPECT_EQ(writer.reconciler.runBatch().ghostChanges, 0);
    EXPECT_EQ(projectImage(fresh), settled);
}

TEST_F(CueListImportTest, ImportedCuesAndTracksAreWholeObjectsOfThisProject)
{
    auto& project = emptyProject();
    // The file's 110 and 112.5 s become 10 and 12.5 s in this project.
    project.settings().timeOffset = 100.0;
    // Five entries, of which two can be imported. Types 9 and 0 and the empty name are passed over
    // without an error and without a word in the message.
    const auto result =
        importFile(R"({"cueLists": [{"trackIndex": 3, "sequenceType": 1, "cueListName": "Intro",
        "cueListNumber": 4, "timecodeID": "{NOT-HERE}",
        "cues": [{"position": 110, "cueNumber": 1, "name": "Verse", "startTimeSMPTE": "x", "id": "{OLD}",
                  "color": {"r": 255, "g": 0, "b": 0, "a": 1, "reaperNative": 16777471}, "tags": ["intro"]},
                 {"position": 112.5, "duration": 0, "cueNumber": 2}]},
        {"trackIndex": 1, "sequenceType": 2, "cueListName": "Empty", "cues": []},
        {"trackIndex": 0, "sequenceType": 9, "cueListName": "Nine"},
        {"trackIndex": 0, "sequenceType": 0, "cueListName": "Zero"},
        {"trackIndex": 2, "sequenceType": 3, "cueListName": ""}]})");

    EXPECT_EQ(result.message, "Imported 2 sequence(s), 2 cue(s), 0 timecode(s)");
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.notice, 0);
    // Tracks follow the file's trackIndex, not the order of its entries: Empty has 1 and comes
    // before Intro with 3.
    EXPECT_EQ(trackNesting(project), "Empty Intro");
    auto* empty = project.track(0);
    EXPECT_EQ(empty->itemCount(), 0);
    EXPECT_EQ(*empty->string("P_TCP_LAYOUT"), detail::trackLayout);
    auto* intro = project.track(1);
    const auto trackText = project.extState().get(legacy::tracksSection, intro->guid()).value_or("");
    // The copy on the track must be the same text as the project's record, byte for byte.
    EXPECT_EQ(*intro->string(legacy::objectCopyKey), trackText);
    const auto record = legacy::parseObject(trackText);
    ASSERT_TRUE(record);
    const auto track = legacy::decodeTrack(intro->guid(), *record, false);
    EXPECT_EQ(track.tc, "") << "a timecode this project lacks is not referred to";
    EXPECT_EQ(track.num, Opt(4));

    ASSERT_EQ(intro->itemCount(), 2);
    auto* verse = intro->item(0);
    EXPECT_EQ(verse->position(), 10.0) << "in this project's time";
    EXPECT_EQ(verse->length(), 5.0) << "a cue without duration lasts 5 s";
    EXPECT_EQ(verse->value("I_CUSTOMCOLOR"), Opt(16777471));
    // The note text has the name, the number and the tags on a line each.
    EXPECT_EQ(*verse->string("P_NOTES"), "Verse\n[Cue: 1]\n#intro");
    EXPECT_EQ(verse->data().imageResourceFlags, "2");
    const auto cueText = *project.extState().get(legacy::cuesSection, verse->guid());
    EXPECT_EQ(*verse->string(legacy::objectCopyKey), cueText);
    const auto stored = *legacy::parseObject(cueText);
    EXPECT_EQ(legacy::stringProperty(stored, "trackGUID"), intro->guid());
    EXPECT_EQ(legacy::stringProperty(stored, "startTimeSMPTE"), "x") << "keys of the file stay";
    // The record holds values converted for this project, the position as 10 instead of 110 and
    // the colour as one number in place of the file's object. Keys the import does not convert,
    // like startTimeSMPTE, pass through.
    EXPECT_EQ(legacy::numericProperty(stored, "position"), Opt(10.0));
    EXPECT_EQ(legacy::numericProperty(stored, "color"), Opt(16777471));
    auto* blackout = intro->item(1);
    // A duration of 0 still needs an item with some length, so the item gets 1 ms while its record
    // keeps the 0. That differs from a cue with no duration key, which gets 5 s.
    EXPECT_EQ(blackout->length(), 0.001);
    EXPECT_EQ(
        legacy::numericProperty(*legacy::parseObject(*blackout->string(legacy::objectCopyKey)), "duration"),
        Opt(0.0));
}

TEST_F(CueListImportTest, ImportedTimecodesGetFoldersOfTheirOwnAndTheirListsGoInside)
{
    // Numbers 1 and 3 leave a gap, so the new timecode 2 has to be placed between two existing
    // folders and not at the end.
    build.timecode("One", 1);
    const auto three = build.timecode("Three", 3);
    build.cueListIn(three, "Existing", 30);
    const std::string tcTwo = "{22222222-2222-2222-2222-222222222222}";
    // The folder {GONE} is no track of this project, so it is no fault: the import makes a folder
    // and writes that GUID into the record instead.
    const auto result = importFile(R"({"timecodes": [{"guid": ")" + tcTwo +
                                   R"(", "name": "Two", "number": 2, "fps": 30, "folderTrackGUID": "{GONE}",
                                      "gma3Sync": {"gma3TimecodeGUID": "console-2"}}],
        "cueLists": [{"trackIndex": 0, "sequenceType": 1, "cueListName": "A", "timecodeID": ")" +
                                   tcTwo + R"("},
                     {"trackIndex": 1, "sequenceType": 1, "cueListName": "B", "timecodeID": ")" +
                                   tcTwo + R"("},
                     {"trackIndex": 2, "sequenceType": 1, "cueListName": "C", "timecodeID": ")" +
                                   three + R"("}]})");

    EXPECT_EQ(result.message, "Imported 3 sequence(s), 0 cue(s), 1 timecode(s)");
    auto& project = build.project();
    // New lists go behind what a folder already holds, so C follows Existing.
    EXPECT_EQ(trackNesting(project), "One Two { A B } Three { Existing C }");
    EXPECT_EQ(staleHeaderSlots(project), "");
    const auto record = *legacy::parseObject(build.record(legacy::timecodesSection, tcTwo));
    const auto timecode = legacy::decodeTimecode(tcTwo, record);
    EXPECT_EQ(timecode.folderTrackGUID, project.track(1)->guid());
    EXPECT_EQ(timecode.gma3TimecodeGUID, "console-2");
    EXPECT_EQ(timecode.fps, Opt(30));
    EXPECT_EQ(build.record(legacy::timecodesSection, tcTwo).find('\n'), std::string::npos) << "one line";
    EXPECT_EQ(
        legacy::decodeTrack("", *legacy::parseObject(*project.track(2)->string(legacy::objectCopyKey)), false)
            .tc,
        tcTwo);
    // Track 3 is B, the last list in Two. Its depth of -1 closes the folder; without it Three
    // would end up inside Two.
    EXPECT_EQ(project.track(3)->value("I_FOLDERDEPTH"), Opt(-1.0));
}

TEST_F(CueListImportTest, WhatTheProjectHoldsAlreadyIsSkipped)
{
    buildShow();
    const std::string file = exported();
    const auto before = reader.readCurrentProject();

    const auto again = importFile(file);

    // Every timecode is there; every list with a number, or a page and an executor, collides; the Flash
    // list with only a page comes again, into its timecode's folder.
    EXPECT_EQ(again.message, "Imported 1 sequence(s), 1 cue(s), 0 timecode(s); skipped 3 sequence(s) "
                             "(number/executor conflict); skipped 2 timecode(s) (already present)");
    // Flashes appears twice because names are not compared, only numbers and pairs of page and
    // executor.
    EXPECT_EQ(trackNesting(build.project()), "Main { Intro Flashes Flashes } Encore { Finale } Audio Loose");
    EXPECT_EQ(reader.readCurrentProject().timecodes.size(), before.timecodes.size());

    // An import in which every entry is skipped counts as a failure, not as a success with zero
    // objects.
    const auto nothing = importFile(R"({"timecodes": [{"guid": ")" + mainTc + R"("}]})");
    EXPECT_FALSE(nothing.ok);
    EXPECT_EQ(nothing.message, "Nothing to import (file empty, or every entry conflicted/skipped)");
    EXPECT_EQ(lastUndoState(sim), std::string(importLabel) + " 13");
}

TEST_F(CueListImportTest, CollisionsAreExactAndCountTracksImportedBefore)
{
    // The number 5.0004 is close to the file's 5 but not equal, so Five is imported. Page 1 with
    // executor 101 is what the entry named Executor runs into.
    build.sequence(list(TrackType::CueList, "Held", 5.0004, 1, 101, {}));
    // Taken by trackIndex, Twelve comes in first and then blocks Twelve again. Executor is skipped
    // for its page and executor although number 99 is free. No page has only an executor, and
    // Other page shares the executor but not the page, so both come in.
    const auto result = importFile(R"({"cueLists": [
        {"trackIndex": 5, "sequenceType": 1, "cueListName": "Five", "cueListNumber": 5},
        {"trackIndex": 1, "sequenceType": 1, "cueListName": "Twelve", "cueListNumber": 12},
        {"trackIndex": 3, "sequenceType": 1, "cueListName": "Twelve again", "cueListNumber": 12},
        {"trackIndex": 4, "sequenceType": 1, "cueListName": "Executor", "pageNumber": 1, "executorNumber": 101,
         "cueListNumber": 99},
        {"trackIndex": 2, "sequenceType": 1, "cueListName": "No page", "executorNumber": 101},
        {"trackIndex": 6, "sequenceType": 1, "cueListName": "Other page", "pageNumber": 2, "executorNumber": 101}]})");

    EXPECT_EQ(
        result.message,
        "Imported 4 sequence(s), 0 cue(s), 0 timecode(s); skipped 2 sequence(s) (number/executor conflict)");
    EXPECT_EQ(trackNesting(build.project()), "Held Twelve No page Five Other page");
}

TEST_F(CueListImportTest, BrokenFilesChangeNothing)
{
    buildShow();
    // Track 1 is Intro, so this is the GUID of a real object of the project.
    const std::string track = build.project().track(1)->guid();
    const std::string wrapped = legacy::encodeCueListDataFile(reader.buildExportPayload());
    std::string damaged = wrapped;
    // The header has no comma, so the first one found ends the first number of the body. Changing
    // the first digit of the second number spoils that byte alone.
    damaged.replace(damaged.find(',') + 1, 1, "9");
    // Puts the given cue into an otherwise valid list, so that the cue is the only fault in the
    // file.
    const auto lists = [](const std::string& cues)
    { return R"({"cueLists": [{"sequenceType": 1, "cueListName": "Intro", "cues": [)" + cues + "]}]}"; };
    struct Case
    {
        const char* what;
        std::string file;
        std::string message;
        bool isWrapped = false;
    };
    // The project starts at 3600 s, so position 3700 is valid and leaves the duration as the only
    // fault, while 3500 lies 100 s too early. In the case with good entries first, the whole file
    // has to be checked before anything is changed, or the timecode and the list Good would be
    // left behind.
    const std::vector<Case> cases{
        {"not JSON", "Tavrin cue lists", legacy::invalidExportFileMessage},
        {"no object", "[1, 2]", legacy::invalidExportFileMessage},
        {"wrong version", R"({"version": "2"})",
         R"(Import file has format version "2"; only format version 3 can be imported)"},
        {"wrong type", R"({"cueLists": [{"sequenceType": 1, "cueListName": ["Intro"]}]})",
         R"(Import file: cue list entry 1: "cueListName" must be text)"},
        {"huge", lists(R"({"position": 1e12})"),
         R"(Import file: cue 1 of cue list "Intro": "position" lies beyond any project's length)"},
        {"negative duration", lists(R"({"position": 3700, "duration": -1})"),
         R"(Import file: cue 1 of cue list "Intro": "duration" must not be negative)"},
        {"before the project's start", lists(R"({"position": 3500})"),
         R"(Import file: cue 1 of cue list "Intro" lies before the start of the project)"},
        {"not finite", lists(R"({"position": 3700, "duration": 1e999})"),
         R"(Import file: cue 1 of cue list "Intro": "duration" must be a finite number)"},
        {"the GUID of a track as a timecode's",
         R"({"timecodes": [{"guid": ")" + track + R"(", "name": "X"}]})",
         R"(Import file: timecode "X" has the GUID of another object of this project)"},
        {"a track of this project as a new timecode's folder",
         R"({"timecodes": [{"guid": "{NEW}", "name": "New", "folderTrackGUID": ")" + track + R"("}]})",
         R"(Import file: timecode "New" names a track of this project as its folder)"},
        {"a fault after good entries",
         R"({"timecodes": [{"guid": "{NEW}", "name": "New"}], "cueLists": [{"sequenceType": 1,
            "cueListName": "Good"}, {"sequenceType": 1, "cueListName": "Bad", "cueListNumber": "x"}]})",
         R"(Import file: cue list "Bad": "cueListNumber" must be a number)"},
        {"a damaged wrapped file", damaged, legacy::invalidWrappedFileMessage, true},
        {"a wrapped file with another header",
         "ZOLV Reaper Plugin Exchange Format: <4>\n" + wrapped.substr(legacy::headerLine().size()),
         legacy::invalidWrappedFileMessage, true},
    };
    // Taken once for all cases: no case may change anything, so each is measured against the same
    // untouched project.
    const auto image = projectImage(build.project());
    const auto states = undoLabels(sim).size();
    for (const auto& c : cases)
    {
        const auto result = c.isWrapped ? importWrapped(c.file) : importFile(c.file);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.message, c.message) << c.what;
        EXPECT_EQ(projectImage(build.project()), image) << c.what;
        EXPECT_EQ(undoLabels(sim).size(), states) << c.what;
    }
    // Shows that the damage alone made the wrapped file fail. One sequence comes in, the Flash
    // list, as the others collide with the show.
    EXPECT_TRUE(importWrapped(wrapped).message.rfind("Imported 1 sequence(s)", 0) == 0)
        << "the undamaged file";

    EXPECT_EQ(importer.importCueListData(juce::Array<juce::var>{}).message,
              "Import file does not contain a valid payload");
    sim.refuse("EnumProjects");
    // An empty object is a valid payload, so what fails here is the missing project, and it is
    // reported ahead of having nothing to import.
    EXPECT_EQ(importer.importCueListData(*legacy::parseObject("{}")).message, "No active REAPER project");
}
} // namespace
} // namespace tvrn::testing
