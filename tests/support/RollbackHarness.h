#pragma once
// Proves a write's rollback: the write runs once cleanly, then once for every REAPER call it made
// inside its undo block that answers whether it succeeded, with that one call refused, each time in
// a fresh simulated REAPER built by the same setup. A refusal must end in one of two ways:
// - the write fails, the project is byte for byte what it was before (tracks, items, effects,
//   markers, tempo, extension state, object copies; selection aside) and REAPER's one new undo
//   state is labelled with the rolled-back or the failed form of the write's label;
// - the write succeeds and the project ends exactly as after the clean run (the write coped).
// Calls whose answer the write deliberately ignores are named with ignoring().
//
//   RollbackHarness harness(
//       [](sim::SimReaper& sim) { /* build the project */ },
//       [](const ReaperApi& api) { return CueWriter(api).editCue(...); });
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

    RollbackHarness(Setup setup, Write write);

    // The write may ignore this function's answer (every call of it, or only calls with this
    // argument text) and still succeed with a project that differs from the clean run's.
    RollbackHarness& ignoring(std::string function, std::string argument = {});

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

    Run run(std::optional<std::size_t> refusedCall) const;
    bool ignored(const sim::Call& call) const;

    Setup setup;
    Write write;
    std::vector<std::pair<std::string, std::string>> ignoredAnswers;
    std::vector<std::string> clean;
    int cleanFlags = 0;
    std::vector<Refusal> made;
};
} // namespace tvrn::testing
