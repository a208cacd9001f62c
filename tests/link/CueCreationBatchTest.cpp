// A batch of cue creations shares a view of each track it creates on: its cues, lengths and
// references must be what creating them one by one gives, for REAPER calls per cue that stay flat
// as the track grows.

#include "host/ReaperApi.h"
#include "link/ProjectApply.h"
#include "model/ProjectWriter.h"
#include "shared/JsonLine.h"
#include "sim/SimReaper.h"
#include "support/ProjectBuilder.h"
#include "support/ProjectImage.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tvrn::link
{
namespace
{
using Json = nlohmann::ordered_json;

struct Creation
{
    int track = 0; // 0 or 1: which of the two cue lists; 2: a track that does not exist
    std::optional<double> number;
    double position = 0.0;
    double duration = 1.0;
    std::vector<std::string> tags;
    // Instead of a creation: cue "Two" of the first list (and the cues sharing its number) renumbered.
    std::optional<double> renumberTwo;
};

// Two cue lists with cues 1, 2, 3 at 0, 4 and 8 s, the second with a reference of 2 at 9 s.
struct Show
{
    sim::SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    std::vector<std::string> tracks;
    std::string two;

    Show()
    {
        testing::ProjectBuilder build(sim);
        for (const char* name : {"Lights", "Video"})
        {
            auto* track = build.cueList(TrackType::CueList, name);
            build.cue(track, 0.0, 1.0, "One");
            auto* second = build.cue(track, 4.0, 2.0, "Two");
            build.cue(track, 8.0, 3.0, "Three");
            tracks.push_back(track->guid());
            if (two.empty())
                two = second->guid();
        }
        testing::ProjectBuilder(sim).cue(sim.activeProject().track(1), 9.0, 2.0, "Again");
        tracks.push_back("{00000000-0000-0000-0000-000000000000}");
    }
};

juce::var renumbering(const Show& show, double number)
{
    juce::DynamicObject::Ptr op(new juce::DynamicObject());
    op->setProperty("op", "cue.edit");
    op->setProperty("track", juce::String(show.tracks[0]));
    op->setProperty("guid", juce::String(show.two));
    op->setProperty("name", "Two");
    op->setProperty("number", number);
    return juce::var(op.get());
}

juce::var operation(const Creation& creation, const std::string& trackGuid, int index)
{
    juce::DynamicObject::Ptr op(new juce::DynamicObject());
    op->setProperty("op", "cue.create");
    op->setProperty("ref", "c" + juce::String(index));
    op->setProperty("track", juce::String(trackGuid));
    op->setProperty("name", "Cue " + juce::String(index));
    if (creation.number)
        op->setProperty("number", *creation.number);
    op->setProperty("position", creation.position);
    op->setProperty("duration", creation.duration);
    juce::Array<juce::var> tags;
    for (const auto& tag : creation.tags)
        tags.add(juce::String(tag));
    op->setProperty("tags", tags);
    return juce::var(op.get());
}

Json applied(Show& show, const std::vector<Creation>& creations)
{
    juce::Array<juce::var> ops;
    for (std::size_t i = 0; i < creations.size(); ++i)
        ops.add(creations[i].renumberTwo
                    ? renumbering(show, *creations[i].renumberTwo)
                    : operation(creations[i], show.tracks[static_cast<std::size_t>(creations[i].track)],
                                static_cast<int>(i)));
    return Json::parse(
        json::toLine(ProjectApply(show.api).apply(show.sim.activeProject().handle(), juce::var(ops))));
}

// The same creations through the forms' path, each its own write, as the batch would report them.
Json oneByOne(Show& show, const std::vector<Creation>& creations)
{
    const ProjectWriter writer(show.api);
    Json results = Json::array();
    for (std::size_t i = 0; i < creations.size(); ++i)
    {
        const auto& c = creations[i];
        if (c.renumberTwo)
        {
            auto edit = applied(show, {c})["results"][0];
            edit["index"] = i;
            results.push_back(edit);
            continue;
        }
        const auto result =
            writer.createCue(show.tracks[static_cast<std::size_t>(c.track)], "Cue " + std::to_string(i),
                             c.number, std::nullopt, c.position, c.duration, nullptr, c.tags, std::nullopt);
        Json entry{{"index", i}, {"op", "cue.create"}, {"ok", result.ok}};
        if (!result.ok || result.notice == 1)
            entry["message"] = result.message;
        results.push_back(entry);
    }
    return results;
}

struct Batch
{
    const char* name;
    std::vector<Creation> creations;
};

void PrintTo(const Batch& batch, std::ostream* out)
{
    *out << batch.name;
}

class CueCreationBatchTest : public ::testing::TestWithParam<Batch>
{
};

TEST_P(CueCreationBatchTest, ABatchCreatesWhatCreatingOneByOneCreates)
{
    const auto& creations = GetParam().creations;
    // One simulated REAPER at a time: each run's results and project are kept as text.
    Json batchResults;
    std::string batchImage;
    {
        Show batch;
        batchResults = applied(batch, creations)["results"];
        batchImage = testing::projectImage(batch.sim.activeProject());
    }
    Show single;
    EXPECT_EQ(batchResults, oneByOne(single, creations));
    EXPECT_EQ(batchImage, testing::projectImage(single.sim.activeProject()));
}

// Cues placed anywhere among the others.
const std::vector<Creation> scattered{
    {0, 2.0, 10.0},         // a number taken earlier: a reference
    {0, 5.0, 2.0},          // does not fit between 1 and 2: changed, with its notice
    {1, std::nullopt, 6.0}, // the other track, unnumbered
    {0, std::nullopt, 6.0}, // between 2 and 3
    {0, 1.0, 1.0},          // number 1 again after its cue
    {0, 7.0, 12.0, 0.0005}, // below REAPER's shortest item
    {0, 8.0, 12.0},         // at the same place as the one before
    {0, 2.0, 3.0},          // 2 is held later on: gives way
    {0, 4.0, -1.0},         // refused
    {2, 1.0, 1.0},          // no such track
    {0, 3.0, 9.0, 1.0, {"copy"}},
    {1, 2.0, 8.5}, // before the second track's reference of 2: becomes the reference
    {1, 9.0, 30.0},
    {0, 2.0, 0.5}, // before the first cue numbered 2
};
// Cues each after all the others, as a list filled in time order.
const std::vector<Creation> inTimeOrder{
    {0, 4.0, 10.0, 0.0005},
    {0, 4.0, 11.0}, // a repeat: the reference
    {0, 2.0, 12.0, 1.0, {"ref"}},
    {0, 5.0, 13.0, 1.0, {"ref"}}, // marked but no repeat: unmarked
    {0, 3.0, 14.0, 1.0, {"copy"}},
    {0, 3.0, 15.0}, // 3 was held before the copy too
    {0, 1.0, 15.0}, // at the same place: judged among all
    {0, std::nullopt, 16.0},
    {0, 3.5, 16.00001}, // 3.5 does not fit after 6: changed
    {1, 2.0, 20.0},
    {0, 6.0, 30.0, 0.0},
    {0, 7.0, 40.0},
};
// A cue edit in between changes what the cues after it are judged against: 2.5 is then taken.
const std::vector<Creation> withAnEdit{
    {0, 4.0, 10.0}, {0, 2.0, 11.0}, {0, 0.0, 0.0, 0.0, {}, 2.5},
    {0, 2.0, 12.0}, {0, 2.5, 13.0}, {0, 6.5, 14.0},
};

INSTANTIATE_TEST_SUITE_P(Batches, CueCreationBatchTest,
                         ::testing::Values(Batch{"Scattered", scattered}, Batch{"InTimeOrder", inTimeOrder},
                                           Batch{"WithAnEdit", withAnEdit}),
                         [](const ::testing::TestParamInfo<Batch>& batch)
                         { return std::string(batch.param.name); });

// The REAPER calls of a batch of count creations on a track of count cues, per cue.
double callsPerCue(int count)
{
    Show show;
    testing::ProjectBuilder build(show.sim);
    auto* track = show.sim.activeProject().track(0);
    for (int i = 0; i < count; ++i)
        build.cue(track, 20.0 + i, 10.0 + i);
    std::vector<Creation> creations;
    for (int i = 0; i < count; ++i)
        creations.push_back({0, 10.0 + count + i, 20.0 + count + i});
    show.sim.calls().setRecording(false);
    show.sim.calls().clear();
    const Json reply = applied(show, creations);
    EXPECT_EQ(reply["created"].size(), static_cast<std::size_t>(count));
    return static_cast<double>(show.sim.calls().callsMade()) / count;
}

TEST(CueCreationBatchCallsTest, TheCallsPerCueDoNotGrowWithTheTrack)
{
    const double small = callsPerCue(100);
    const double large = callsPerCue(1000);
    // Reading the track once is spread over the batch: the larger one may only come out cheaper.
    EXPECT_LE(large, small * 1.05) << "100: " << small << ", 1000: " << large;
    EXPECT_LT(small, 100.0);
}
} // namespace
} // namespace tvrn::link
