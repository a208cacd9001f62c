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
// The calls that tell the write whether they succeeded: those answering a bool, and the creating
// calls that answer null, 0 or -1 when refused. Calls without an answer cannot be seen to fail.
const std::set<std::string>& answeringCalls()
{
    static const std::set<std::string> names = []
    {
        std::set<std::string> found{"SetProjExtState", "AddMediaItemToTrack", "TrackFX_AddByName",
                                    "AddProjectMarker2"};
#define TVRN_ANSWERS_BOOL(ret, name, params)                                                                 \
    if (std::is_same_v<ret, bool>)                                                                           \
        found.insert(#name);
        TVRN_REAPER_FUNCTIONS(TVRN_ANSWERS_BOOL)
#undef TVRN_ANSWERS_BOOL
        return found;
    }();
    return names;
}

std::optional<std::size_t> firstCall(const std::vector<sim::Call>& calls, std::size_t from, const char* name)
{
    for (auto i = from; i < calls.size(); ++i)
        if (calls[i].name == name)
            return i;
    return std::nullopt;
}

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
}

RollbackHarness& RollbackHarness::ignoring(std::string function, std::string argument)
{
    ignoredAnswers.emplace_back(std::move(function), std::move(argument));
    return *this;
}

bool RollbackHarness::ignored(const sim::Call& call) const
{
    return std::any_of(ignoredAnswers.begin(), ignoredAnswers.end(),
                       [&call](const auto& rule)
                       {
                           const auto& [function, argument] = rule;
                           if (call.name != function)
                               return false;
                           return argument.empty() ||
                                  std::any_of(call.args.begin(), call.args.end(),
                                              [&](const std::string& arg)
                                              { return arg == argument || arg == "\"" + argument + "\""; });
                       });
}

RollbackHarness::Run RollbackHarness::run(std::optional<std::size_t> refusedCall) const
{
    Run outcome;
    sim::SimReaper sim;
    setup(sim);
    const ReaperApi api(sim.pluginInfo());
    auto& project = sim.activeProject();
    auto& history = sim.undo().history(project);

    outcome.before = projectImage(project);
    const auto statesBefore = history.states().size();
    if (refusedCall)
        sim.faults().refuseCall(*refusedCall);
    outcome.result = write(api);
    outcome.after = projectImage(project);

    const auto states = history.states();
    for (auto i = statesBefore; i < states.size(); ++i)
    {
        outcome.newUndoLabels.push_back(states[i]->label);
        outcome.newUndoFlags.push_back(states[i]->flags);
    }
    outcome.blockDepth = history.blockDepth();
    outcome.calls = sim.calls().all();
    outcome.consulted = sim.faults().consultedCalls();
    return outcome;
}

void RollbackHarness::verify(const std::string& label)
{
    clean.clear();
    cleanFlags = 0;
    made.clear();

    const auto reference = run(std::nullopt);
    ASSERT_TRUE(reference.result.ok) << "the clean write failed: " << reference.result.message;
    ASSERT_EQ(reference.newUndoLabels, std::vector<std::string>{label});
    ASSERT_EQ(reference.blockDepth, 0);
    cleanFlags = reference.newUndoFlags.front();

    const auto begin = firstCall(reference.calls, 0, "Undo_BeginBlock2");
    ASSERT_TRUE(begin) << "the write opened no undo block";
    const auto end = lastCall(reference.calls, *begin, "Undo_EndBlock2");
    ASSERT_TRUE(end);
    for (auto i = *begin; i <= *end; ++i)
        clean.push_back(reference.calls[i].text());

    const std::vector<std::string> failedForms{label + WriteTransaction::rolledBackSuffix,
                                               label + WriteTransaction::failedSuffix};
    for (const auto index : reference.consulted)
    {
        if (index <= *begin || index >= *end || answeringCalls().count(reference.calls[index].name) == 0)
            continue;
        const auto& call = reference.calls[index];
        SCOPED_TRACE("refused " + call.text());
        const auto refused = run(index);
        const bool oneState = refused.newUndoLabels.size() == 1;
        made.push_back({call.text(), refused.result, oneState ? refused.newUndoLabels.front() : std::string(),
                        oneState ? refused.newUndoFlags.front() : 0});
        EXPECT_EQ(refused.blockDepth, 0) << "an undo block was left open";
        EXPECT_FALSE(refused.result.message.empty());

        if (refused.result.ok)
        {
            EXPECT_EQ(refused.newUndoLabels, std::vector<std::string>{label});
            if (!ignored(call))
            {
                EXPECT_EQ(refused.after, reference.after)
                    << "the write reported success although REAPER refused a change it relies on";
            }
            continue;
        }
        EXPECT_EQ(refused.after, refused.before) << "the project was not restored";
        EXPECT_TRUE(refused.newUndoLabels.size() == 1 &&
                    std::find(failedForms.begin(), failedForms.end(), refused.newUndoLabels.front()) !=
                        failedForms.end())
            << "undo states: " << labelsText(refused.newUndoLabels);
    }
}
} // namespace tvrn::testing
