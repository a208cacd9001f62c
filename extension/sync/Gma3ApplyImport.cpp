/*
 * Builds console timecode tracks into the open project from an import payload, as one undo step.
 * Lookups are first read from the project's stored records: sequence numbers in use, timecodes
 * bound to the console or not, and tombstones. Each source track is then checked against them,
 * given a timecode that is found, adopted or created, built, and moved into that timecode's
 * folder. The lookups grow after each source, so later sources see what earlier ones took. A
 * source that fails a check adds a message and the next one follows, while a failed write returns
 * a reason that ends the import.
 */
#include "sync/Gma3Apply.h"

#include "model/LegacySchema.h"
#include "shared/JsonValue.h"
#include "sync/Gma3Sources.h"
#include "writers/WriteTransaction.h"

#include <algorithm>
#include <map>
#include <set>

namespace tvrn::sync
{
namespace
{
namespace keys = legacy::keys;

// A fixed ASCII set, so the result does not depend on the locale and a negative char is harmless,
// which std::isspace does not promise.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

juce::var syncProperty(const juce::var& record, const char* key)
{
    return legacy::objectProperty(legacy::objectProperty(record, keys::gma3Sync), key);
}

// "guid:" and the normalised console GUID, else "address:" and the address as given.
std::string timecodeKey(const std::string& guid, const std::string& address)
{
    // The prefixes keep the two kinds apart, so an address that happens to read like a GUID can't
    // match one. The GUID wins whenever it has any text; the address counts only without it.
    const auto normalised = normalizedGuid(guid);
    return !normalised.empty() ? "guid:" + normalised : "address:" + address;
}

// What one import knows of the project before it builds, grown while it builds.
class ImportIndexes
{
public:
    explicit ImportIndexes(const ReaperApi& reaperApi) : api(reaperApi)
    {
        indexTimecodes();
        indexTombstones();
    }

    void indexSequences(ReaProject* project)
    {
        for (int i = 0; i < api.trackCount(project); ++i)
        {
            // Tracks whose record is missing, untyped or without a number are left out and reserve
            // nothing.
            const auto record = legacy::parseObject(
                api.projectExtState(nullptr, legacy::tracksSection, api.trackGuid(api.track(project, i))));
            const auto number = record ? legacy::numericProperty(*record, keys::num) : std::nullopt;
            // A typed track without a console GUID is entered as an empty string. That differs
            // from every real GUID, so its number counts as taken for a console sequence.
            if (record && legacy::trackType(*record) && number)
                sequences[*number].insert(normalizedGuid(
                    legacy::stringProperty(syncProperty(*record, keys::gma3), keys::gma3SequenceGUID)));
        }
    }

    // A number used only by tracks of the same console sequence may be used again.
    bool numberTaken(const juce::var& source) const
    {
        const auto number = legacy::numericProperty(source, "sequenceNumber");
        const auto used = number ? sequences.find(*number) : sequences.end();
        // A source without a number lands here too and is never refused for it.
        if (used == sequences.end() || used->second.empty())
            return false;
        const auto guid = normalizedGuid(legacy::stringProperty(source, keys::gma3SequenceGUID));
        // With number 7 held by {"AB"}, a source with GUID "ab" may use it, but one with "CD" or
        // with no GUID may not. A set of {"AB", "CD"} refuses both, since one entry always
        // differs.
        return guid.empty() || std::any_of(used->second.begin(), used->second.end(),
                                           [&guid](const std::string& other) { return other != guid; });
    }

    // Called once the track is built, so that a later source of the same payload with this number
    // and another GUID is refused.
    void claimNumber(const juce::var& source)
    {
        if (const auto number = legacy::numericProperty(source, "sequenceNumber"))
            sequences[*number].insert(normalizedGuid(legacy::stringProperty(source, keys::gma3SequenceGUID)));
    }

    // Console key from timecodeKey to the project's timecode record key.
    std::map<std::string, std::string> timecodes;
    // Timecode number to the keys of records with no console binding; several records may share a
    // number.
    std::map<double, std::vector<std::string>> unbound;
    // Console key to the tombstones left for that timecode, of which there may be several.
    std::map<std::string, std::vector<std::string>> tombstones;

private:
    void indexTimecodes()
    {
        forEachRecord(legacy::timecodesSection,
                      [this](const std::string& key, const juce::var& record)
                      {
                          // emplace keeps the first record when two are bound to the same console
                          // timecode.
                          if (auto consoleKey = consoleTimecodeKey(record))
                              timecodes.emplace(std::move(*consoleKey), key);
                          else if (const auto number = legacy::numericProperty(record, keys::number))
                              unbound[*number].push_back(key);
                      });
    }

    void indexTombstones()
    {
        forEachRecord(legacy::deletedTimecodesSection,
                      [this](const std::string& key, const juce::var& record)
                      {
                          if (auto consoleKey = consoleTimecodeKey(record))
                              tombstones[*consoleKey].push_back(key);
                      });
    }

    template <typename Visit> void forEachRecord(const char* section, Visit visit) const
    {
        for (const auto& key : sectionKeys(api, section))
            if (const auto record = legacy::parseObject(api.projectExtState(nullptr, section, key)))
                visit(key, *record);
    }

    // The key of the console timecode a timecode record or tombstone is bound to; none when unbound.
    static std::optional<std::string> consoleTimecodeKey(const juce::var& record)
    {
        const auto sync = legacy::objectProperty(record, keys::gma3Sync);
        const auto consoleGuid = legacy::stringProperty(sync, keys::gma3TimecodeGUID);
        const auto address = legacy::stringProperty(sync, keys::gma3TimecodeAddress);
        // Without this, every unbound record would share the bare key "address:" and pass for one
        // bound timecode.
        if (consoleGuid.empty() && address.empty())
            return std::nullopt;
        return timecodeKey(consoleGuid, address);
    }

    const ReaperApi& api;
    // Sequence number to the normalised console GUIDs of the typed tracks that use it.
    std::map<double, std::set<std::string>> sequences;
};

// The import of one payload: each source track gets its timecode (found, adopted or made), then the
// track with its cues, then its place in the timecode's folder.
class TimecodeImport
{
public:
    TimecodeImport(const ReaperApi& reaperApi, ReaProject* target, WriteTransaction& changes,
                   ApplyResult& outcome)
        : api(reaperApi), project(target), write(changes), result(outcome), indexes(reaperApi)
    {
        // The timecode and tombstone lookups are filled by the member's own constructor; the track
        // pass needs the project and so runs here, still before the first write.
        indexes.indexSequences(project);
    }

    // The reason the import must be undone, or empty when the source was built or skipped.
    std::string importSource(const juce::var& source)
    {
        const auto name = legacy::stringProperty(source, keys::name);
        const auto type = legacy::trackType(source);
        // The three checks come before any write, so a skipped source leaves neither a track nor
        // an empty timecode behind.
        if (!type)
            return skip(name + ": no usable type");
        if (indexes.numberTaken(source))
            return skip(name + ": sequence number already used in REAPER");
        if (!sourceCuesFit(source))
            return skip(name + ": a cue lies outside the project");
        std::string timecode;
        if (auto failure = timecodeFor(source, timecode); !failure.empty())
            return failure;
        std::string error;
        auto* track = createTrackFromSource(api, project, write, source, *type, timecode, result, error);
        if (track == nullptr)
            return error;
        indexes.claimNumber(source);
        if (!write.moveIntoTimecodeFolder(track, timecode))
            return "REAPER refused to move a track into its timecode folder";
        for (const auto& key : arrayValues(legacy::objectProperty(source, "clearedTombstones")))
            clearTombstone(legacy::deletedTracksSection, key.toString().toStdString());
        return write.failed() ? "REAPER refused part of a new track" : std::string();
    }

private:
    // Returns an empty reason, which the caller takes as "go on with the next source".
    std::string skip(std::string message)
    {
        result.messages.push_back(std::move(message));
        return {};
    }

    std::string timecodeFor(const juce::var& source, std::string& timecode)
    {
        const auto key = timecodeKey(legacy::stringProperty(source, keys::gma3TimecodeGUID),
                                     legacy::stringProperty(source, keys::gma3TimecodeAddress));
        if (const auto known = indexes.timecodes.find(key); known != indexes.timecodes.end())
        {
            timecode = known->second;
            return {};
        }
        const auto number = legacy::numericProperty(source, "gma3TimecodeNumber");
        const auto unbound = number ? indexes.unbound.find(*number) : indexes.unbound.end();
        // Adopts only when the number points to exactly one unbound record; with two or more the
        // choice would be a guess, so a new record is made.
        if (unbound != indexes.unbound.end() && unbound->second.size() == 1)
        {
            // Copied before the erase, which destroys the list it comes from. The erase stops a
            // second console timecode of the same number from adopting this record as well.
            timecode = unbound->second.front();
            indexes.unbound.erase(unbound);
            adopt(timecode, source);
        }
        else
        {
            timecode = createTimecodeRecord(api, write, source);
            if (timecode.empty())
                return "REAPER could not generate a timecode GUID";
            // Only created records are counted, not found or adopted ones, and only creation
            // clears the timecode's tombstones.
            ++result.timecodes;
            for (const auto& tombstone : indexes.tombstones[key])
                clearTombstone(legacy::deletedTimecodesSection, tombstone);
        }
        // Later sources of the same console timecode find this entry and join the same record.
        indexes.timecodes.emplace(key, timecode);
        return write.failed() ? "REAPER refused a timecode record" : std::string();
    }

    // An unbound timecode of the source's number becomes the console's.
    void adopt(const std::string& timecode, const juce::var& source)
    {
        auto record = legacy::parseObject(api.projectExtState(nullptr, legacy::timecodesSection, timecode));
        if (!record)
            return;
        // The var below takes shared ownership of this reference-counted object, so it must not be
        // deleted here. It replaces the record's whole previous sync object.
        auto* sync = new juce::DynamicObject();
        sync->setProperty(keys::gma3TimecodeGUID,
                          jsonText(legacy::stringProperty(source, keys::gma3TimecodeGUID)));
        sync->setProperty(keys::gma3TimecodeAddress,
                          jsonText(legacy::stringProperty(source, keys::gma3TimecodeAddress)));
        record->getDynamicObject()->setProperty(keys::gma3Sync, juce::var(sync));
        write.setRecord(legacy::timecodesSection, timecode, legacy::recordText(*record));
    }

    void clearTombstone(const char* section, const std::string& key)
    {
        // A key with no stored text is passed over, so the count covers only tombstones that were
        // there and were removed.
        if (!key.empty() && !api.projectExtState(nullptr, section, key).empty() &&
            write.removeRecord(section, key))
            ++result.removedTombstones;
    }

    const ReaperApi& api;
    ReaProject* project;
    WriteTransaction& write;
    ApplyResult& result;
    ImportIndexes indexes;
};
} // namespace

std::string normalizedGuid(const std::string& text)
{
    std::string normalised;
    bool space = false;
    for (const char c : text)
    {
        if (isSpace(c))
        {
            // A space is only noted here and written before the next visible character, which
            // drops leading and trailing runs: "  ab \t cd " becomes "AB CD".
            space = !normalised.empty();
            continue;
        }
        if (space)
            normalised += ' ';
        space = false;
        normalised += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return normalised;
}

ApplyResult Gma3Apply::applyImport(const juce::var& payload) const
{
    return buildInOneUndoStep(
        api, importLabel, "import",
        [this, &payload](ReaProject* project, WriteTransaction& write, ApplyResult& result)
        {
            // Made inside the step and kept for all sources, because its lookups must carry over
            // from one to the next.
            TimecodeImport import(api, project, write, result);
            for (const auto& source : arrayValues(legacy::objectProperty(payload, "tracks")))
                if (auto failure = import.importSource(source); !failure.empty())
                    return failure;
            return std::string();
        });
}
} // namespace tvrn::sync
