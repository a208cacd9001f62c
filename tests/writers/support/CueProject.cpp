/*
 * Builds cue lists for the writer tests and reads the results back from the central records. list
 * and cue fill the model's own structures and leave the storing to the builder, while stored and
 * numbers decode what the project holds afterwards. Reading goes to the active project, so that
 * must be the one the tracks were built in.
 */
#include "writers/support/CueProject.h"

#include "model/LegacySchema.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
CueProject::CueProject(sim::SimReaper& reaper) : sim(reaper), build(reaper) {}

sim::SimTrack* CueProject::list(TrackType type, const std::string& name, const std::string& sequenceGuid)
{
    SequenceTrack track;
    track.type = type;
    track.name = name;
    track.gma3SequenceGUID = sequenceGuid;
    return build.sequence(track);
}

sim::SimItem* CueProject::cue(sim::SimTrack* track, double position, std::optional<double> number,
                              const std::string& name, std::vector<std::string> tags, double duration)
{
    CueEvent cue;
    cue.position = position;
    cue.duration = duration;
    cue.cueNumber = number;
    cue.name = name;
    cue.tags = std::move(tags);
    return build.cue(track, cue);
}

std::string CueProject::central(sim::SimItem* item) const
{
    // A record that does not exist and one that is empty both come back as empty text.
    return sim.activeProject().extState().get(legacy::cuesSection, item->guid()).value_or("");
}

CueEvent CueProject::stored(sim::SimItem* item) const
{
    const auto record = legacy::parseObject(central(item));
    // Records a test failure but goes on: without a record the cue is decoded from an empty var,
    // so the caller still gets a value.
    EXPECT_TRUE(record.has_value()) << "no central record for " << item->guid();
    return legacy::decodeCue(item->guid(), record.value_or(juce::var()), item->position(), item->length(),
                             false);
}

std::vector<std::optional<double>> CueProject::numbers(sim::SimTrack* track) const
{
    std::vector<std::optional<double>> found;
    // An item without a central record fails the test through stored.
    for (int i = 0; i < track->itemCount(); ++i)
        found.push_back(stored(track->item(i)).cueNumber);
    return found;
}

std::vector<std::string> undoLabels(sim::SimReaper& sim)
{
    std::vector<std::string> labels;
    for (const auto* state : sim.undo().history(sim.activeProject()).states())
        labels.push_back(state->label);
    return labels;
}
} // namespace tvrn::testing
