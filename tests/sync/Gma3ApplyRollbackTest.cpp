// A console plan, a full replace and an import with each of their REAPER changes refused in turn. A
// plan keeps every entry whole (applied, or left as it was and reported) and counts only what it
// applied; a replace or an import is undone through REAPER's undo and leaves the project as it was.

#include "sync/Gma3Apply.h"

#include "host/UndoConfig.h"
#include "model/LegacySchema.h"
#include "shared/JsonParse.h"
#include "support/ProjectBuilder.h"
#include "support/RollbackHarness.h"
#include "support/SimFixture.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
struct Built
{
    std::string track;
    std::string one;
    std::string two;
};

// "Main" on timecode "TC 1", bound to the console sequence, with cues One at 1 s and Two at 3 s; a
// plain audio track after it.
RollbackHarness::Setup show(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        sim.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
        ProjectBuilder build(sim);
        const auto timecode = build.timecode("TC 1", 1, "{CONSOLE TC}");
        auto* track = build.cueListIn(timecode, "Main", 1, "G-SEQ");
        built.track = track->guid();
        built.one = build.cue(track, 1.0, 1.0, "One")->guid();
        built.two = build.cue(track, 3.0, 1.0, "Two")->guid();
        build.item(build.plainTrack("Audio"), 0.0, 30.0);
    };
}

std::string counted(const sync::ApplyResult& result)
{
    return std::to_string(result.renamedTracks) + " " + std::to_string(result.updatedItems) + " " +
           std::to_string(result.deletedItems) + " " + std::to_string(result.createdItems) + " " +
           std::to_string(result.retimedItems);
}

// A plan's result as a write's: it always goes on, so it always succeeds; the counts and the lines
// of what it left out are its message.
WriteResult asWrite(const sync::ApplyResult& result)
{
    std::string message = counted(result);
    for (const auto& line : result.messages)
        message += "\n" + line;
    return WriteResult::success(message);
}

sync::Gma3ApplyPlan structurePlan(const Built& built)
{
    const std::string json = R"({"reaperMutations": {
        "renameTracks": [{"reaperTrackGUID": ")" +
                             built.track +
                             R"(", "name": "Act 1", "gma3SequenceGUID": "G-SEQ"}],
        "updateCues": [{"reaperItemGUID": ")" +
                             built.one +
                             R"(", "position": 1.5, "duration": 2, "cueNumber": 1, "fadeTime": 0,
                        "name": "Intro", "cueEventAddress": "E1", "cueAddress": "C1"}],
        "deleteItems": [{"reaperItemGUID": ")" +
                             built.two +
                             R"("}],
        "createItems": [{"reaperTrackGUID": ")" +
                             built.track +
                             R"(", "position": 8, "duration": 1, "cueNumber": 3, "name": "Finale"}]}})";
    return sync::planGma3Apply(parseJson(juce::String(json)));
}

// Each entry applied whole or not at all, and counted as it stands.
RollbackHarness::PartialCheck entriesWhole(const Built& built)
{
    return [&built](sim::SimReaper& sim, const WriteResult& result)
    {
        auto& project = sim.activeProject();
        auto* track = project.track(1);
        ASSERT_EQ(track->guid(), built.track);
        const auto stored = [&](const std::string& guid)
        { return project.extState().get(legacy::cuesSection, guid).value_or(""); };
        const auto name = [&](const std::string& guid)
        { return legacy::stringProperty(*legacy::parseObject(stored(guid)), "name"); };

        const auto trackRecord =
            legacy::parseObject(*project.extState().get(legacy::tracksSection, built.track));
        const bool renamed = track->name() == "Act 1";
        EXPECT_EQ(legacy::stringProperty(*trackRecord, "name"), renamed ? "Act 1" : "Main");
        EXPECT_EQ(*track->string(legacy::objectCopyKey),
                  *project.extState().get(legacy::tracksSection, built.track));

        auto* one = itemIfAt(track, 1.5);
        const bool updated = one != nullptr;
        if (!updated)
            one = itemIfAt(track, 1.0);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(name(built.one), updated ? "Intro" : "One");
        EXPECT_EQ(one->length(), updated ? 2.0 : 1.0);
        EXPECT_EQ(*one->string("P_NOTES"), updated ? "Intro\n[Cue: 1]\n " : "One\n[Cue: 1]\n ");
        EXPECT_EQ(*one->string(legacy::objectCopyKey), stored(built.one));

        const bool deleted = itemIfAt(track, 3.0) == nullptr;
        if (!deleted)
        {
            EXPECT_FALSE(stored(built.two).empty()) << "a cue kept keeps its record";
        }

        auto* finale = itemIfAt(track, 8.0);
        const bool created = finale != nullptr;
        if (created)
        {
            EXPECT_EQ(name(finale->guid()), "Finale");
            EXPECT_EQ(*finale->string("P_NOTES"), "Finale\n[Cue: 3]\n ");
        }
        EXPECT_EQ(project.extState().keys(legacy::cuesSection).size(),
                  static_cast<std::size_t>(1 + (deleted ? 0 : 1) + (created ? 1 : 0)) +
                      (deleted && !stored(built.two).empty() ? 1u : 0u));

        const auto counts = result.message.substr(0, result.message.find('\n'));
        EXPECT_EQ(counts, std::to_string(renamed) + " " + std::to_string(updated) + " " +
                              std::to_string(deleted) + " " + std::to_string(created) + " 0");
        EXPECT_EQ(result.message.find('\n') == std::string::npos,
                  renamed && updated && deleted && created && stored(built.two).empty())
            << "whatever was left out is reported";
    };
}
// A replace's or an import's result as a write's: failed when it had to be undone.
WriteResult asReplace(const sync::ApplyResult& result)
{
    std::string message = std::to_string(result.tracks) + " tracks";
    bool undone = false;
    for (const auto& line : result.messages)
    {
        message += "\n" + line;
        undone = undone || line.find(" failed and ") != std::string::npos;
    }
    return undone ? WriteResult::failure(message) : WriteResult::success(message);
}

// The console's show: two sequences on one new console timecode, one with two cues, one on a timecode
// the project has.
juce::var consoleShow()
{
    return parseJson(juce::String(R"({"tracks": [
        {"type": 1, "name": "Lights", "sequenceNumber": 2, "gma3SequenceGUID": "G-LIGHTS",
         "gma3TimecodeGUID": "{NEW TC}", "gma3TimecodeNumber": 2, "gma3TimecodeName": "Act 2",
         "clearedTombstones": ["{GONE}"],
         "items": [{"position": 1, "duration": 1, "cueNumber": 1, "name": "Go", "cueEventAddress": "E1",
                    "cueAddress": "C1"}, {"position": 2, "cueNumber": 2, "name": "Out"}]},
        {"type": 8, "name": "Commands", "gma3TimecodeGUID": "{NEW TC}", "items": []},
        {"type": 2, "name": "Flash", "gma3TimecodeGUID": "{CONSOLE TC}", "items": [{"position": 4, "token": "Flash"}]}]})"));
}

// Runs a replace or an import with the extension's undo-state hook installed, as in REAPER, so that
// REAPER's undo brings the records back too.
template <typename Operation> RollbackHarness::Write withUndoHook(Operation operation)
{
    return [operation](const ReaperApi& api)
    {
        auto& record = sim::SimReaper::live()->pluginInfo();
        host::registerUndoConfig(record, api);
        const auto result = operation(sync::Gma3Apply(api));
        host::unregisterUndoConfig(record);
        return asReplace(result);
    };
}

RollbackHarness::Setup showWithTombstones(Built& built)
{
    return [&built](sim::SimReaper& sim)
    {
        show(built)(sim);
        ProjectBuilder build(sim);
        build.trackTombstone({"{GONE}", TrackType::CueList, "Gone", "G-T", "", "G-S", "", "", ""});
        build.timecodeTombstone({"{TC GONE}", 2, "Act 2", "{NEW TC}", ""});
    };
}

// REAPER finds an effect it has and adds one it can: a new track REAPER gives no header effect goes
// without, and its embedded view with it. An enumeration of extension state answers false past its
// last key, so no refusal of it can be told from the end of a section.
RollbackHarness& asReaperAnswers(RollbackHarness& harness)
{
    return harness.ignoring({"TrackFX_AddByName", "TVRN Header", {}, "InsertTrackAtIndex"})
        .ignoring({"SetTrackStateChunk", "", {}, "InsertTrackAtIndex"})
        .ignoring({"EnumProjExtState", "", {}, "Undo_BeginBlock2"});
}

// Every refusal that made the operation fail says that it was rolled back.
void expectUndone(const RollbackHarness& harness, const std::string& prefix)
{
    for (const auto& refusal : harness.refusals())
    {
        if (!refusal.result.ok)
        {
            EXPECT_NE(refusal.result.message.find(prefix), std::string::npos) << refusal.call;
        }
    }
}
} // namespace

TEST(Gma3ApplyRollbackTest, AReplaceFromTheConsoleIsUndoneWhole)
{
    Built built;
    RollbackHarness harness(
        showWithTombstones(built),
        withUndoHook([](const sync::Gma3Apply& apply) { return apply.applyOverwrite(consoleShow()); }));
    asReaperAnswers(harness).withoutRestoreForm().verify(sync::Gma3Apply::overwriteLabel);
    EXPECT_EQ(harness.cleanUndoFlags() & sync::Gma3Apply::replaceUndoFlags,
              sync::Gma3Apply::replaceUndoFlags);
    expectUndone(harness, "overwrite failed and was rolled back: ");
}

TEST(Gma3ApplyRollbackTest, AnImportIsUndoneWholeWithTheTombstonesItRemoved)
{
    Built built;
    RollbackHarness harness(
        showWithTombstones(built),
        withUndoHook([](const sync::Gma3Apply& apply) { return apply.applyImport(consoleShow()); }));
    asReaperAnswers(harness).withoutRestoreForm().verify(sync::Gma3Apply::importLabel);
    expectUndone(harness, "import failed and was rolled back: ");
}

TEST(Gma3ApplyRollbackTest, APlanKeepsEveryEntryWholeAndCountsWhatItApplied)
{
    Built built;
    RollbackHarness harness(show(built), [&built](const ReaperApi& api)
                            { return asWrite(sync::Gma3Apply(api).apply(structurePlan(built))); });
    harness.partial(entriesWhole(built)).verify(sync::Gma3Apply::structureLabel);
    EXPECT_EQ(harness.cleanUndoFlags(), sync::Gma3Apply::planUndoFlags | UNDO_STATE_TRACKCFG) << "it renames";
    EXPECT_FALSE(harness.refusals().empty());
}
} // namespace tvrn::testing
