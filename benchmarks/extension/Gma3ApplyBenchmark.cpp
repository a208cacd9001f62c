// A pull of a long cue list from the console: the Tavrin app's plan updates every cue, binds its
// start and end events and moves it to the console's times, or creates every cue of a new sequence.
// Items are found through one index per application, so the time must grow linearly with the cues.

#include "host/ReaperApi.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "sync/Gma3Apply.h"

#include "WriteBenchmark.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace tvrn
{
namespace
{
// Makes a JSON-like object from key and value pairs. Values may themselves be objects or arrays,
// which is how the plans below are nested.
juce::var object(std::initializer_list<std::pair<const char*, juce::var>> members)
{
    // The raw pointer is owned by nobody until the var at the end takes a counted reference to it;
    // the object then lives as long as some var refers to it.
    auto* made = new juce::DynamicObject();
    for (const auto& [key, value] : members)
        made->setProperty(key, value);
    return juce::var(made);
}

// Goes through juce::String because that is what a var stores; the return converts it.
juce::var text(const std::string& value)
{
    return juce::String(value);
}

// Every cue of the track updated, its start and end bound one second later, lasting 0.5 s more.
juce::var updatePlan(const std::string& trackGuid, const std::vector<std::string>& items)
{
    // Two parallel lists: one update and two events for each cue, tied together by the item's
    // GUID.
    juce::Array<juce::var> updates;
    juce::Array<juce::var> events;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        // The index serves as the position in seconds and, plus one, as the cue number. For i = 3
        // the update says position 3.0 and number 4, while the events say start 4.0 and end 5.5,
        // so 1.5 s against the update's duration of 1.0.
        const double position = static_cast<double>(i);
        const auto number = static_cast<double>(i + 1);
        updates.add(object({{"reaperItemGUID", text(items[i])},
                            {"position", position},
                            {"duration", 1.0},
                            {"cueNumber", number},
                            {"fadeTime", 0.5},
                            {"name", text("Cue " + std::to_string(i + 1))},
                            {"cueEventAddress", text("Event " + std::to_string(i + 1))},
                            {"cueAddress", text("Cue " + std::to_string(i + 1))}}));
        events.add(
            object({{"reaperItemGUID", text(items[i])}, {"role", "action-start"}, {"time", position + 1.0}}));
        events.add(
            object({{"reaperItemGUID", text(items[i])}, {"role", "action-end"}, {"time", position + 2.5}}));
    }
    // The events hang under the GUID of their track, a key known only at run time; all cues share
    // one track, so there is a single entry.
    auto* sequences = new juce::DynamicObject();
    sequences->setProperty(juce::Identifier(juce::String(trackGuid)), events);
    return object(
        {{"reaperMutations", object({{"updateCues", updates}})}, {"sequenceEvents", juce::var(sequences)}});
}

// The plan for a track that has no cues yet: entries name the track instead of an item, and no
// sequence events are given. A count of 500 gives positions 0 to 499 and cue numbers 1 to 500.
juce::var creationPlan(const std::string& trackGuid, int count)
{
    juce::Array<juce::var> creations;
    for (int i = 0; i < count; ++i)
        creations.add(object({{"reaperTrackGUID", text(trackGuid)},
                              {"position", static_cast<double>(i)},
                              {"duration", 1.0},
                              {"cueNumber", static_cast<double>(i + 1)},
                              {"name", text("Cue " + std::to_string(i + 1))},
                              {"cueEventAddress", text("Event " + std::to_string(i + 1))},
                              {"cueAddress", text("Cue " + std::to_string(i + 1))}}));
    return object({{"reaperMutations", object({{"createItems", creations}})}});
}

// Shared by both benchmarks, which differ only in makePlan. It receives the project builder and
// the new track, so it can add cues first and then refer to them by GUID in the plan it returns.
template <typename MakePlan> void applyPlan(benchmark::State& state, MakePlan makePlan)
{
    const int count = static_cast<int>(state.range(0));
    benchmarkWrite(
        state, count,
        [&](sim::SimReaper& sim)
        {
            // The JSON plan is built and parsed here, in the setup step, and the second function
            // is left with the application alone.
            testing::ProjectBuilder build(sim);
            auto* track = build.cueList(TrackType::CueList, "Show", "{SEQ}");
            return sync::planGma3Apply(makePlan(build, track, count));
        },
        [](const ReaperApi& api, const sync::Gma3ApplyPlan& plan)
        {
            const auto result = sync::Gma3Apply(api).apply(plan);
            // A single message makes the whole application a failure, and only the first one is
            // passed on.
            return result.messages.empty() ? WriteResult::success("applied")
                                           : WriteResult::failure(result.messages.front());
        });
}

void applyCueUpdatesWithTheirTimes(benchmark::State& state)
{
    applyPlan(state,
              [](testing::ProjectBuilder& build, sim::SimTrack* track, int count)
              {
                  // GUIDs are gathered in the order the cues are built, so items[i] is the cue at
                  // second i, as updatePlan assumes when it derives position and number from the
                  // index.
                  std::vector<std::string> items;
                  for (int i = 0; i < count; ++i)
                      items.push_back(build.cue(track, i, i + 1, "Cue " + std::to_string(i + 1))->guid());
                  return updatePlan(track->guid(), items);
              });
}

// The track stays empty here, so the builder goes unused and every cue comes from the plan.
void applyCueCreations(benchmark::State& state)
{
    applyPlan(state, [](testing::ProjectBuilder&, sim::SimTrack* track, int count)
              { return creationPlan(track->guid(), count); });
}
} // namespace

// The sizes span a factor of ten so that Complexity() can fit a growth curve; a lookup that scans
// the whole list for each cue would show as a quadratic one.
BENCHMARK(applyCueUpdatesWithTheirTimes)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(applyCueCreations)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
} // namespace tvrn
