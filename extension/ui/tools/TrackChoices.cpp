/*
 * Turns a project snapshot into two parallel lists, where the same index means the same track.
 */
#include "ui/tools/TrackChoices.h"

#include "shared/Strings.h"

namespace tvrn::ui::dialogs
{
TrackChoices collectTracks(const ProjectSnapshot& snapshot, bool onlyCueLists)
{
    TrackChoices choices;
    for (const auto& track : snapshot.tracks)
    {
        if (onlyCueLists && track.type != TrackType::CueList)
            continue;
        // Both lists grow together, and a filtered track enters neither, which keeps the indexes
        // aligned.
        choices.guids.push_back(track.guid);
        choices.names.add(track.name.empty() ? i18n::tr(i18n::StrId::renumberCueListsUnnamed)
                                             : juce::String::fromUTF8(track.name.c_str()));
    }
    return choices;
}
} // namespace tvrn::ui::dialogs
