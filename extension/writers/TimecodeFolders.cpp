#include "writers/TimecodeFolders.h"

#include "model/LegacySchema.h"
#include "writers/FolderTracks.h"

#include <map>
#include <set>
#include <vector>

namespace tvrn::detail
{
namespace
{
struct StoredTimecode
{
    std::string guid;
    Timecode timecode;
    juce::var record;
};

// A track whose GUID cannot be read cannot be placed or told apart: the migration then changes
// nothing more and reports the failure.
class FolderMigration
{
public:
    FolderMigration(const ReaperApi& reaperApi, ReaProject* target, WriteTransaction& changes)
        : api(reaperApi), project(target), write(changes)
    {
    }

    bool run(int& made)
    {
        auto timecodes = storedTimecodes();
        if (!readTracks())
            return false;
        for (auto& stored : timecodes)
        {
            if (folders.count(stored.timecode.folderTrackGUID) != 0)
                continue;
            if (!makeFolder(stored) || !readTracks())
                return false;
            ++made;
        }
        const auto moves = loneTracks(timecodes);
        if (!moves)
            return false;
        // Each goes in as its folder's first child: the last one first keeps the tracks in their order.
        for (auto move = moves->rbegin(); move != moves->rend(); ++move)
        {
            if (!write.moveIntoTimecodeFolder(move->first, move->second))
                return false;
            ++made;
        }
        return true;
    }

private:
    std::vector<StoredTimecode> storedTimecodes()
    {
        std::vector<StoredTimecode> timecodes;
        std::string key;
        std::string value;
        for (int i = 0; api.enumProjectExtState(nullptr, legacy::timecodesSection, i, key, value); ++i)
            if (auto record = legacy::parseObject(value))
                timecodes.push_back({key, legacy::decodeTimecode(key, *record), *record});
        for (const auto& stored : timecodes)
            if (!stored.timecode.folderTrackGUID.empty())
                numbers.emplace(stored.timecode.folderTrackGUID, stored.timecode.number.value_or(0.0));
        return timecodes;
    }

    // The tracks in order with their GUIDs, and the folders of the stored timecodes among them.
    bool readTracks()
    {
        tracks.clear();
        folders.clear();
        for (int i = 0; i < api.trackCount(project); ++i)
        {
            auto* track = api.track(project, i);
            auto guid = api.trackGuid(track);
            if (guid.empty())
                return write.keep(false);
            if (const auto number = numbers.find(guid); number != numbers.end())
                folders.emplace(guid, number->second);
            tracks.emplace_back(track, std::move(guid));
        }
        return true;
    }

    bool makeFolder(StoredTimecode& stored)
    {
        const double number = stored.timecode.number.value_or(0.0);
        const auto index = timecodeFolderInsertIndex(api, project, number, folders);
        auto* folder = index ? insertEmptyFolderTrack(api, project, *index) : nullptr;
        if (!write.keep(folder != nullptr))
            return false;
        write.createdTrack(folder);
        stored.timecode.folderTrackGUID = api.trackGuid(folder);
        if (!write.keep(!stored.timecode.folderTrackGUID.empty()))
            return false;
        numbers.emplace(stored.timecode.folderTrackGUID, number);
        write.setTrackString(folder, "P_NAME", stored.timecode.name);
        write.applyTimecodeStyle(folder);
        const auto text = legacy::encodeTimecodeUpdate(stored.record, stored.timecode);
        return write.keep(text.has_value()) &&
               write.setRecord(legacy::timecodesSection, stored.guid, *text) && !write.failed();
    }

    // The typed tracks whose record names a stored timecode and that sit in no timecode folder, with
    // that timecode; none when the nesting cannot be read.
    std::optional<std::vector<std::pair<MediaTrack*, std::string>>>
    loneTracks(const std::vector<StoredTimecode>& timecodes)
    {
        std::set<std::string> known;
        for (const auto& stored : timecodes)
            known.insert(stored.guid);
        const auto parents = parentFolderGuids(api, project);
        if (parents.count({}) != 0)
        {
            write.keep(false);
            return std::nullopt;
        }
        std::vector<std::pair<MediaTrack*, std::string>> lone;
        for (const auto& [track, guid] : tracks)
        {
            const auto stored = typedRecord(track, guid);
            if (!stored)
                continue;
            auto tc = legacy::stringProperty(*stored, legacy::keys::tc);
            if (known.count(tc) != 0 && !insideTimecodeFolder(parents, guid))
                lone.emplace_back(track, std::move(tc));
        }
        return lone;
    }

    // The track's record with a valid type: the central one, else the track's copy.
    std::optional<juce::var> typedRecord(MediaTrack* track, const std::string& guid) const
    {
        for (const auto& text : {api.projectExtState(nullptr, legacy::tracksSection, guid),
                                 api.trackString(track, legacy::objectCopyKey)})
            if (auto record = legacy::parseObject(text); record && legacy::trackType(*record))
                return record;
        return std::nullopt;
    }

    bool insideTimecodeFolder(const std::map<std::string, std::string>& parents, std::string track) const
    {
        for (std::size_t step = 0; step < parents.size(); ++step)
        {
            const auto parent = parents.find(track);
            if (parent == parents.end() || parent->second.empty())
                return false;
            if (folders.count(parent->second) != 0)
                return true;
            track = parent->second;
        }
        return false;
    }

    const ReaperApi& api;
    ReaProject* project;
    WriteTransaction& write;
    // Folder track GUID to its timecode's number, for every stored timecode.
    std::map<std::string, double> numbers;
    std::vector<std::pair<MediaTrack*, std::string>> tracks;
    // The timecode folders that exist.
    std::map<std::string, double> folders;
};
} // namespace

bool migrateTimecodeFolders(const ReaperApi& api, ReaProject* project, WriteTransaction& write, int* changes)
{
    int made = 0;
    const bool migrated = FolderMigration(api, project, write).run(made);
    if (changes != nullptr)
        *changes += made;
    return migrated;
}
} // namespace tvrn::detail
