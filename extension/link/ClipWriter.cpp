#include "link/ClipWriter.h"

#include "link/AppGuids.h"
#include "link/LinkFields.h"
#include "model/LegacySchema.h"

#include <set>

namespace tvrn::link
{
namespace
{
constexpr const char* noTake = "REAPER could not give the item a take";

std::string text(const juce::var& fields, const char* name)
{
    return legacy::stringProperty(fields, name);
}
} // namespace

std::string ClipWriter::write(MediaItem* item, const juce::var& clip, bool replaceSource,
                              MediaItem* replaced) const
{
    if (const auto* takes = clip["takes"].getArray(); takes != nullptr && !takes->isEmpty())
        if (auto stopped = writeTakes(item, clip, replaced); !stopped.empty())
            return stopped;
    MediaItem_Take* take = api.activeTake(item);
    if (take == nullptr)
        take = api.addTake(item);
    if (take == nullptr)
        return noTake;
    if (replaceSource)
        if (auto stopped = openFile(take, text(clip, "file")); !stopped.empty())
            return stopped;
    const double offset = numberField(clip, "offset").value_or(0.0);
    api.setItemValue(item, "D_POSITION", numberField(clip, "position").value_or(0.0));
    api.setItemValue(item, "D_LENGTH", numberField(clip, "length").value_or(1.0));
    api.setTakeValue(take, "D_STARTOFFS", offset);
    // Item volume times take volume is the clip's gain; the item's own volume stays.
    const double gain = numberField(clip, "gain").value_or(1.0);
    const double itemVolume = api.itemValue(item, "D_VOL");
    api.setTakeValue(take, "D_VOL", itemVolume > 0.0 ? gain / itemVolume : gain);
    api.setItemValue(item, "B_MUTE", flagField(clip, "muted") ? 1.0 : 0.0);
    api.updateItem(item);
    return {};
}

std::string ClipWriter::writeTakes(MediaItem* item, const juce::var& clip, MediaItem* replaced) const
{
    const std::string activeTake = text(clip, "activeTake");
    MediaItem_Take* toActivate = nullptr;
    std::set<MediaItem_Take*> written;
    for (const auto& spec : *clip["takes"].getArray())
    {
        MediaItem_Take* take = nullptr;
        if (auto stopped = writeTake(item, spec, replaced, written, take); !stopped.empty())
            return stopped;
        written.insert(take);
        if (activeTake == text(spec, "guid"))
            toActivate = take;
    }
    if (toActivate != nullptr)
        api.setActiveTake(toActivate);
    api.setItemValue(item, "B_LOOPSRC", 0.0);
    return {};
}

std::string ClipWriter::writeTake(MediaItem* item, const juce::var& spec, MediaItem* replaced,
                                  const std::set<MediaItem_Take*>& written, MediaItem_Take*& taken) const
{
    const std::string guid = text(spec, "guid");
    MediaItem_Take* take = takeWithGuid(item, guid);
    if (take == nullptr)
    {
        if (auto unusable = unusableGuid(api, project, guid, replaced))
            return *unusable;
        take = takeFor(item, written);
        if (take == nullptr)
            return noTake;
        if (!api.setTakeString(take, "GUID", guid))
            return "REAPER refused the take GUID " + guid;
    }
    const std::string file = text(spec, "file");
    if (api.takeSourceFile(take) != file)
        if (auto stopped = openFile(take, file); !stopped.empty())
            return stopped;
    api.setTakeValue(take, "D_STARTOFFS", numberField(spec, "offset").value_or(0.0));
    api.setTakeString(take, "P_NAME", text(spec, "name"));
    taken = take;
    return {};
}

MediaItem_Take* ClipWriter::takeFor(MediaItem* item, const std::set<MediaItem_Take*>& written) const
{
    // A take this clip already wrote without a file is no empty take to fill: it would lose its GUID.
    if (api.takeCount(item) == 1)
        if (MediaItem_Take* only = api.takeAt(item, 0);
            only != nullptr && !written.contains(only) && api.takeSourceFile(only).empty())
            return only;
    return api.addTake(item);
}

MediaItem_Take* ClipWriter::takeWithGuid(MediaItem* item, const std::string& guid) const
{
    // A take whose GUID cannot be read answers the empty text, which names nothing.
    if (guid.empty())
        return nullptr;
    const int count = api.takeCount(item);
    for (int i = 0; i < count; ++i)
        if (MediaItem_Take* take = api.takeAt(item, i);
            take != nullptr && api.takeString(take, "GUID") == guid)
            return take;
    return nullptr;
}

std::string ClipWriter::openFile(MediaItem_Take* take, const std::string& file) const
{
    return api.setTakeFile(take, file) ? std::string() : "REAPER could not open " + file;
}
} // namespace tvrn::link
