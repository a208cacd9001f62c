/*
 * Checks that a write survives REAPER refusing any one of the calls it depends on. A clean run on
 * a fresh simulator supplies the expected result and the call log; then the write is repeated from
 * scratch for each refusable call inside its undo block, with that call refused. A refused run
 * must either report success and match the clean result, or fail and leave the project as it was,
 * with one undo state in both cases. Call indices from the clean run are reused in the others, so
 * the setup and the write have to make the same calls each time. Exceptions and partial checks are
 * configured before verification.
 */
#include "support/RollbackHarness.h"

#include "support/ProjectImage.h"
#include "writers/WriteTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <type_traits>

namespace tvrn::testing
{
namespace
{
// The calls that tell the write whether they succeeded: those answering a bool, and the changing
// and creating calls that answer 0, -1 or null when refused. Calls without an answer cannot be
// seen to fail.
const std::set<std::string>& answeringCalls()
{
    static const std::set<std::string> names = []
    {
        std::set<std::string> found{"SetProjExtState",   "AddMediaItemToTrack", "TrackFX_AddByName",
                                    "AddProjectMarker2", "AddTakeToMediaItem",  "PCM_Source_CreateFromFile",
                                    "GetTrackGUID"};
// Expanded once for each function in the REAPER function list, this adds the names whose return
// type is exactly bool. A bool function added to that list is therefore covered without an edit
// here; one that signals refusal by 0, -1 or null has to be named above.
#define TVRN_ANSWERS_BOOL(ret, name, params)                                                                 \
    if (std::is_same_v<ret, bool>)                                                                           \
        found.insert(#name);
        TVRN_REAPER_FUNCTIONS(TVRN_ANSWERS_BOOL)
#undef TVRN_ANSWERS_BOOL
        return found;
    }();
    return names;
}

bool isGetSetString(const sim::Call& call)
{
    return call.name.starts_with("GetSet") && call.name.ends_with("_String") && call.args.size() == 4;
}

// Text arguments are logged with their quotes, hence the quoted GUID in the comparison. A GUID can
// be read in two ways, and both count.
bool isGuidRead(const sim::Call& call)
{
    return call.name == "GetTrackGUID" ||
           (isGetSetString(call) && call.args[3] == "false" && call.args[1] == "\"GUID\"");
}

// A change that answers whether it succeeded: a set half of a GetSet function, or another
// answering call that is no GUID read.
bool isAnsweringChange(const sim::Call& call)
{
    // Decided before the name lookup, because these functions answer a bool for reads as well and
    // would otherwise count as changes when they only get a value.
    if (isGetSetString(call))
        return call.args[3] == "true";
    return answeringCalls().count(call.name) != 0 && !isGuidRead(call);
}

bool sharesObject(const sim::Call& a, const sim::Call& b)
{
    return std::any_of(a.objects.begin(), a.objects.end(),
                       [&b](const std::string& guid)
                       { return std::find(b.objects.begin(), b.objects.end(), guid) != b.objects.end(); });
}

// Of the calls that asked the fault plan, those a REAPER could refuse the write: every answering
// change, the GUID reads of objects the write changes afterwards (those it depends on), and the
// track a write inserted.
bool refusable(const std::vector<sim::Call>& calls, std::size_t index, std::size_t end)
{
    const auto& call = calls[index];
    // With an insert at 10 and GetTrack at 12 and 14, call 12 walks back to the insert and is
    // refusable; call 14 meets call 12 first and is not. A GetTrack with neither before it is not
    // refusable either.
    if (call.name == "GetTrack")
    {
        // The first track asked for after an insert is the inserted one.
        for (auto before = index; before-- > 0;)
            if (calls[before].name == "InsertTrackAtIndex" || calls[before].name == "GetTrack")
                return calls[before].name == "InsertTrackAtIndex";
        return false;
    }
    if (!isGuidRead(call))
        return isAnsweringChange(call);
    // A GUID read matters only if an answering change to the same object follows before the end of
    // the block. Without one, refusing it would test nothing the write depends on.
    for (auto later = index + 1; later < end; ++later)
        if (isAnsweringChange(calls[later]) && sharesObject(call, calls[later]))
            return true;
    return false;
}

// An object can appear as a call's target or as a GUID passed in text, for example as a key, so
// both places are searched.
bool namesObject(const sim::Call& call, const std::vector<std::string>& objects)
{
    return std::any_of(
        objects.begin(), objects.end(),
        [&call](const std::string& guid)
        {
            return std::find(call.objects.begin(), call.objects.end(), guid) != call.objects.end() ||
                   std::find(call.args.begin(), call.args.end(), "\"" + guid + "\"") != call.args.end();
        });
}

std::optional<std::size_t> firstCall(const std::vector<sim::Call>& calls, std::size_t from, const char* name)
{
    for (auto i = from; i < calls.size(); ++i)
        if (calls[i].name == name)
            return i;
    return std::nullopt;
}

// Scans to the end of the log rather than stopping at the first match, so with several blocks the
// window reaches the last closing call.
std::optional<std::size_t> lastCall(const std::vector<sim::Call>& calls, std::size_t from, const char* name)
{
    std::optional<std::size_t> found;
    for (auto i = from; i < calls.size(); ++i)
        if (calls[i].name == name)
            found = i;
    return found;
}

std::string labelsText(const std::vector<std::string>& labels)
{
    std::string text;
    for (const auto& label : labels)
        text += "[" + label + "]";
    return text.empty() ? "(no undo state)" : text;
}
} // namespace

RollbackHarness::RollbackHarness(Setup buildProject, Write makeWrite)
    : setup(std::move(buildProject)), write(std::move(makeWrite))
{
    // Run once here, so that what the setup notes down (GUIDs, the same in every run) can name the
    // objects of an ignore before verify.
    sim::SimReaper scratch;
    setup(scratch);
}

RollbackHarness& RollbackHarness::ignoring(Ignore ignore)
{
    // A rule with neither would excuse the function wherever it is called, so it fails the test
    // and is not stored.
    if (ignore.objects.empty() && ignore.after.empty())
        ADD_FAILURE() << "ignoring " << ignore.function << " names neither objects nor a place in the log";
    else
        ignores.push_back(std::move(ignore));
    return *this;
}

bool RollbackHarness::ignored(const std::vector<sim::Call>& calls, std::size_t index) const
{
    const auto& call = calls[index];
    // One matching rule is enough, but within a rule each field that is filled in must hold; empty
    // fields do not restrict. The place in the log is matched as the beginning of an earlier
    // call's text, strictly before this call.
    return std::any_of(ignores.begin(), ignores.end(),
                       [&](const Ignore& rule)
                       {
                           if (call.name != rule.function)
                               return false;
                           if (!rule.argument.empty() &&
                               std::find(call.args.begin(), call.args.end(), "\"" + rule.argument + "\"") ==
                                   call.args.end())
                               return false;
                           if (!rule.objects.empty() && !namesObject(call, rule.objects))
                               return false;
                           if (rule.after.empty())
                               return true;
                           for (std::size_t i = 0; i < index; ++i)
                               if (calls[i].text().starts_with(rule.after))
                                   return true;
                           return false;
                       });
}

RollbackHarness& RollbackHarness::withoutRestoreForm()
{
    // Also accepts the plain label on the undo state of a failed write; the two suffixed forms
    // stay valid.
    plainFailure = true;
    return *this;
}

RollbackHarness& RollbackHarness::partial(PartialCheck check)
{
    // Once set, the check replaces the comparison with the clean result for every refused run that
    // reports success, so it has to establish by itself that the outcome is acceptable.
    partialCheck = std::move(check);
    return *this;
}

RollbackHarness::Run RollbackHarness::run(std::optional<std::size_t> refusedCall,
                                          const PartialCheck& check) const
{
    Run outcome;
    sim::SimReaper sim;
    setup(sim);
    const ReaperApi api(sim.pluginInfo());
    auto& project = sim.activeProject();
    auto& history = sim.undo().history(project);

    outcome.before = projectImage(project);
    const auto statesBefore = history.states().size();
    // Armed after the setup and the first image, so the refusal cannot alter the starting project
    // that the run is compared with.
    if (refusedCall)
        sim.faults().refuseCall(*refusedCall);
    outcome.result = write(api);
    outcome.after = projectImage(project);

    const auto states = history.states();
    // Only states added by the write are reported: with one state before and two after, that is
    // the state at index 1.
    for (auto i = statesBefore; i < states.size(); ++i)
    {
        outcome.newUndoLabels.push_back(states[i]->label);
        outcome.newUndoFlags.push_back(states[i]->flags);
    }
    outcome.blockDepth = history.blockDepth();
    outcome.calls = sim.calls().all();
    outcome.consulted = sim.faults().consultedCalls();
    // Comes last, after the image, undo states and calls are collected, so whatever the check does
    // to the simulator stays out of the outcome.
    if (check && outcome.result.ok)
        check(sim, outcome.result);
    return outcome;
}

void RollbackHarness::verify(const std::string& label)
{
    // Results of an earlier verification are dropped first, since a failed assertion below returns
    // at once and would leave them looking current.
    clean.clear();
    cleanFlags = 0;
    made.clear();

    const auto reference = run(std::nullopt);
    ASSERT_TRUE(reference.result.ok) << "the clean write failed: " << reference.result.message;
    ASSERT_EQ(reference.newUndoLabels, std::vector<std::string>{label});
    ASSERT_EQ(reference.blockDepth, 0);
    cleanFlags = reference.newUndoFlags.front();

    // These two calls bound the search. Calls before the block opens, after it closes, and the two
    // block calls themselves are not refused.
    const auto begin = firstCall(reference.calls, 0, "Undo_BeginBlock2");
    ASSERT_TRUE(begin) << "the write opened no undo block";
    const auto end = lastCall(reference.calls, *begin, "Undo_EndBlock2");
    ASSERT_TRUE(end);
    for (auto i = *begin; i <= *end; ++i)
        clean.push_back(reference.calls[i].text());

    std::vector<std::string> failedForms{label + WriteTransaction::rolledBackSuffix,
                                         label + WriteTransaction::failedSuffix};
    if (plainFailure)
        failedForms.push_back(label);
    for (const auto index : reference.consulted)
    {
        if (index <= *begin || index >= *end || !refusable(reference.calls, index, *end))
            continue;
        const auto& call = reference.calls[index];
        SCOPED_TRACE("refused " + call.text() + " (call " + std::to_string(index) + ")");
        // Up to the refused call this run repeats the clean one, so the index meets the same call.
        // The clean run itself had no partial check.
        const auto refused = run(index, partialCheck);
        const bool oneState = refused.newUndoLabels.size() == 1;
        // Recorded before the expectations, for successful and failed writes alike. An empty label
        // with flags 0 means the run did not leave exactly one undo state.
        made.push_back({call.text(), refused.result, oneState ? refused.newUndoLabels.front() : std::string(),
                        oneState ? refused.newUndoFlags.front() : 0});
        EXPECT_EQ(refused.blockDepth, 0) << "an undo block was left open";
        // Applies to success as well: a write that copes with a refusal still has to say something
        // about it.
        EXPECT_FALSE(refused.result.message.empty());

        if (refused.result.ok)
        {
            EXPECT_EQ(refused.newUndoLabels, std::vector<std::string>{label});
            // An ignored call excuses only a differing project image; the undo label, closed block
            // and message are still checked.
            if (!ignored(reference.calls, index) && !partialCheck)
            {
                EXPECT_EQ(refused.after, reference.after)
                    << "the write reported success although REAPER refused a change it relies on";
            }
            continue;
        }
        // Compared with this run's own starting image, selection aside, so even a leftover
        // extension record counts as not restored.
        EXPECT_EQ(refused.after, refused.before) << "the project was not restored";
        EXPECT_TRUE(refused.newUndoLabels.size() == 1 &&
                    std::find(failedForms.begin(), failedForms.end(), refused.newUndoLabels.front()) !=
                        failedForms.end())
            << "undo states: " << labelsText(refused.newUndoLabels);
    }
}
} // namespace tvrn::testing
