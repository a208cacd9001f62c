/*
 * Decides whether a GUID may go to a new track, item or take, from the live project and the stored
 * records. unusableGuid checks the form first, then each track with its items and their takes, and
 * last the model's sections; the first hit ends the search with a text for the caller. Nothing is
 * cached, so the answer holds only for the project as it stands at the call.
 */
#include "link/AppGuids.h"

#include "model/LegacySchema.h"

#include <juce_core/juce_core.h>

#include <array>

#include <cctype>
#include <string_view>

namespace tvrn::link
{
namespace
{
bool sameGuid(const std::string& a, const std::string& b)
{
    return juce::String(a).equalsIgnoreCase(juce::String(b));
}

bool itemHolds(const ReaperApi& api, MediaItem* item, const std::string& guid)
{
    if (sameGuid(api.itemGuid(item), guid))
        return true;
    const int takes = api.takeCount(item);
    for (int t = 0; t < takes; ++t)
        if (MediaItem_Take* take = api.takeAt(item, t);
            take != nullptr && sameGuid(api.takeString(take, "GUID"), guid))
            return true;
    return false;
}

bool trackHolds(const ReaperApi& api, MediaTrack* track, const std::string& guid, MediaItem* replaced)
{
    if (sameGuid(api.trackGuid(track), guid))
        return true;
    const int items = api.itemCount(track);
    // The replaced item is skipped before itemHolds looks at it, so its takes' GUIDs are free
    // again too. With replaced null no item is left out, as item is not null here.
    for (int i = 0; i < items; ++i)
        if (MediaItem* item = api.item(track, i);
            item != nullptr && item != replaced && itemHolds(api, item, guid))
            return true;
    return false;
}
// The model's records outlive their objects (tombstones, records the reconciler has yet to clean): a
// new object under such a GUID would be taken for the old one come back.
bool recordHolds(const ReaperApi& api, ReaProject* project, const std::string& guid)
{
    static constexpr std::array sections{legacy::tracksSection, legacy::cuesSection, legacy::timecodesSection,
                                         legacy::deletedTracksSection, legacy::deletedTimecodesSection};
    // A key counts as taken when its value is not empty, whichever section holds it.
    for (const char* section : sections)
        if (!api.projectExtState(project, section, guid).empty())
            return true;
    return false;
}
} // namespace

bool isWellFormedGuid(const std::string& text)
{
    static constexpr std::string_view shape = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    // Equal lengths, 38 characters, keep the index in range for both texts below.
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < shape.size(); ++i)
    {
        const bool digit = std::isxdigit(static_cast<unsigned char>(text[i])) != 0;
        // An X takes a digit of either case, other positions their exact character: 'a' passes at
        // index 1 but fails at index 9, where the shape has a hyphen.
        if (shape[i] == 'X' ? !digit : text[i] != shape[i])
            return false;
    }
    return true;
}

std::optional<std::string> unusableGuid(const ReaperApi& api, ReaProject* project, const std::string& guid,
                                        MediaItem* replaced)
{
    if (!isWellFormedGuid(guid))
        return "the GUID \"" + guid + "\" is not well-formed";
    const int tracks = api.trackCount(project);
    for (int i = 0; i < tracks; ++i)
        if (MediaTrack* track = api.track(project, i);
            track != nullptr && trackHolds(api, track, guid, replaced))
            return "the GUID " + guid + " is already in use";
    if (recordHolds(api, project, guid))
        return "the GUID " + guid + " is already in use";
    return std::nullopt;
}
} // namespace tvrn::link
