#pragma once
// Proves a write's rollback: the write runs once cleanly, then once for every REAPER call it made
// inside its undo block that can fail, with that one call refused, each time in a fresh simulated
// REAPER built by the same setup. The calls that can fail: every change that answers whether it
// succeeded (a bool, a size, an index), the GUID reads the write depends on (GetTrackGUID and the
// "GUID" read of the GetSet string functions, of an object the write changes afterwards), and the
// calls that hand out a new object (an item, a take, a source, the track just inserted). A refusal must end
// in one of two ways:
// - the write fails, the project is byte for byte what it was before (tracks, items, effects,
//   markers, tempo, extension state, object copies; selection aside) and REAPER's one new undo
//   state is labelled with the rolled-back or the failed form of the write's label;
// - the write succeeds and the project ends exactly as after the clean run (the write coped).
// A refusal the write deliberately lets pass (a repair that a later pass makes again) is named with
// ignoring(), narrowed to the objects it is about or to a place in the call log, so that it cannot
// also cover a refusal of the write's own change.
// Writes without a rolled-back form (deletions, bulk writes) fail under their own label
// (withoutRestoreForm()); bulk writes that keep each object whole may succeed for part of their
// objects (partial()).
//
//   RollbackHarness harness(
//       [](sim::SimReaper& sim) { /* build the project */ },
//       [](const ReaperApi& api) { return CueWriter(api).editCue(...); });
//   harness.ignoring({"GetSetMediaItemInfo_String", "P_NOTES", {otherItemGuid}});
//   harness.verify("TVRN: Edit cue metadata");

#include "host/ReaperApi.h"
#include "model/WriteResult.h"
#include "sim/SimReaper.h"

#include <functional>
#include <string>
#include <vector>

namespace tvrn::testing
{
class RollbackHarness
{
public:
    using Setup = std::function<void(sim::SimReaper&)>;
    using Write = std::function<WriteResult(const ReaperApi&)>;

    struct Refusal
    {
        std::string call; // the refused call as the call log writes it
        WriteResult result;
        std::string undoLabel; // the one new undo state's label; empty when there was none
        int undoFlags = 0;     // and its undo flags
    };

    // A refusal the write may let pass: it may still succeed, with a project that differs from the
    // clean run's, when REAPER refuses a call that matches all of the given parts.
    struct Ignore
    {
        // The REAPER function, e.g. "GetSetMediaItemInfo_String".
        std::string function;
        // A text argument as the write passed it, without quotes ("P_NOTES"); empty: any.
        std::string argument;
        // GUIDs of tracks or items: the call must name one of them, by its handle (a take counts
        // for its item) or as a text argument (an extension-state key).
        std::vector<std::string> objects;
        // Only calls after the first call of the clean run whose text begins with this, such as
        // "Undo_EndBlock2" or "SetMediaItemInfo_Value(<MediaItem>, \"D_LENGTH\"".
        std::string after;
    };

    // Runs the setup once already, so that the GUIDs it notes down (the simulator hands out the same
    // GUIDs in every run) can name the objects of an ignore.
    RollbackHarness(Setup setup, Write write);

    // An ignore must name objects or a place in the log: one that names neither fails the test.
    RollbackHarness& ignoring(Ignore ignore);
    // A refused run that fails closes under the write's own label; the project must still be as
    // before.
    RollbackHarness& withoutRestoreForm();
    // A refused run that succeeds may end unlike the clean run when check, given the project and the
    // result, finds it sound (every object whole, the count told right).
    using PartialCheck = std::function<void(sim::SimReaper&, const WriteResult&)>;
    RollbackHarness& partial(PartialCheck check);

    // Runs the clean write and every refusal, reporting each fault as a test failure that names the
    // refused call. label is the write's undo label on success.
    void verify(const std::string& label);

    // After verify: the clean run's calls inside the undo block, and every refusal made.
    const std::vector<std::string>& cleanCalls() const { return clean; }
    int cleanUndoFlags() const { return cleanFlags; }
    const std::vector<Refusal>& refusals() const { return made; }

private:
    struct Run
    {
        WriteResult result;
        std::string before;
        std::string after;
        std::vector<std::string> newUndoLabels;
        std::vector<int> newUndoFlags;
        int blockDepth = 0;
        std::vector<sim::Call> calls;
        std::vector<std::size_t> consulted;
    };

    Run run(std::optional<std::size_t> refusedCall, const PartialCheck& check = {}) const;
    bool ignored(const std::vector<sim::Call>& calls, std::size_t index) const;

    Setup setup;
    Write write;
    std::vector<Ignore> ignores;
    bool plainFailure = false;
    PartialCheck partialCheck;
    std::vector<std::string> clean;
    int cleanFlags = 0;
    std::vector<Refusal> made;
};
} // namespace tvrn::testing
