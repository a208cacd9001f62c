/*
 * Reads the project on demand and answers repeated questions from what it kept. A request for a
 * record goes through section(), which lists the section on first use, then to an Entry holding
 * the text and what was parsed from it; tracks and items keep their own properties the same way.
 * Writes go to REAPER first and then update or clear the kept value, so a refused write leads to a
 * fresh read. When a batch scope leaves tracks out, the cue section is not enumerated and its
 * records are fetched by key instead. Item writes, and record writes in the track and timecode
 * sections, are also reported to that scope.
 */
#include "writers/ProjectScan.h"

#include "model/GuidIndex.h"
#include "model/GuidKey.h"
#include "model/LegacySchema.h"
#include "model/RecordDecoder.h"
#include "writers/BatchScope.h"
#include "writers/FolderTracks.h"
#include "writers/ParsedRecords.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace tvrn
{
namespace
{
constexpr const char* ghostKey = "P_EXT:TVRN_GHOST";

// Runs read only while kept is unset and returns a reference into kept, which holds until the
// owner resets it. Where Value is itself an optional, the outer one means "already tried", so a
// text that is no JSON object is not parsed again.
template <typename Value, typename Read> const Value& once(std::optional<Value>& kept, Read read)
{
    if (!kept)
        kept = read();
    return *kept;
}
} // namespace

std::string ProjectScan::foldedKey(const std::string& text)
{
    std::string out = text;
    // Only a to z change, whatever the locale: "{ab-1f}" becomes "{AB-1F}", and other bytes pass
    // through untouched.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
    return out;
}

struct ProjectScan::Entry
{
    // Empty until the key has been listed, read or written; filled() relies on this to tell a key
    // the listing did not show from one whose text must be read again.
    std::string key;
    // None: to be read from REAPER.
    std::optional<std::string> text;
    std::optional<std::optional<juce::var>> parsed;
    std::optional<std::shared_ptr<const legacy::CueRecordValues>> values;

    // Drops what was derived from the old text. The caller sets or clears the text itself, and
    // must call this before it stores new values.
    void textChanged()
    {
        parsed.reset();
        values.reset();
    }
};

struct ProjectScan::Section
{
    bool listed = false;
    // Not listed whole: values are read by key, and count follows the keys written and removed.
    bool keyed = false;
    // Kept for keyed sections, where order names only some of the keys; holdsKeys() looks at order
    // for the others.
    std::size_t count = 0;
    std::vector<std::string> order;
    // Keys that are GUID texts by their bits (tens of thousands of cue records, found through one
    // flat table), any other folded: both as REAPER compares keys.
    GuidIndex guidIndex;
    // A deque because growing at the end leaves existing elements in place: Item::central points
    // at these entries, and a vector would move them. References into an unordered_map survive
    // rehashing too.
    std::deque<Entry> guidEntries;
    std::unordered_map<std::string, Entry> otherEntries;

    // Entries stay where they are until the scan ends, written or removed.
    Entry& at(const std::string& key)
    {
        const auto guid = GuidKey::parse(key);
        if (!guid)
            return otherEntries[foldedKey(key)];
        // One entry is appended for each GUID the index adds, so the index's position doubles as
        // the subscript here. Appending at any other time would shift every later record onto the
        // wrong key.
        const auto [position, added] = guidIndex.insert(*guid);
        if (added)
            guidEntries.emplace_back();
        return guidEntries[position];
    }
};

ProjectScan::ProjectScan(const ReaperApi& reaperApi, ParsedRecords* parsed, BatchScope* scope)
    : api(reaperApi), memo(parsed), batchScope(scope)
{
    std::string path;
    current = api.currentProject(path);
}

ProjectScan::~ProjectScan() = default;

// Without a current project this returns the empty list and asks REAPER nothing.
const std::vector<ProjectScan::Track*>& ProjectScan::tracks()
{
    if (listed || current == nullptr)
        return order;
    order.clear();
    const int count = api.trackCount(current);
    for (int i = 0; i < count; ++i)
    {
        auto* handle = api.track(current, i);
        if (handle == nullptr)
            continue;
        // Track objects are found by handle and used again after tracksMoved(), so their names,
        // copies and items are not read twice and pointers to them stay good. A removed track
        // drops out of order but its object remains in known.
        auto& kept = known[handle];
        if (kept == nullptr)
            kept = std::make_unique<Track>(*this, handle);
        order.push_back(kept.get());
    }
    listed = true;
    return order;
}

void ProjectScan::tracksMoved()
{
    listed = false;
    // A move hands folder depths on to the tracks around it.
    for (auto& [handle, track] : known)
        track->forgetDepth();
}

// Destroys the Item objects, so Item pointers taken before this call must not be used after it.
// The record entries live in the sections and are found again through the new items' GUIDs.
void ProjectScan::itemsMoved()
{
    for (auto& [handle, track] : known)
        track->forgetItems();
}

ProjectScan::Track* ProjectScan::findTrack(const std::string& guid)
{
    if (guid.empty())
        return nullptr;
    const auto wanted = foldedKey(guid);
    for (auto* track : tracks())
        if (foldedKey(track->guid()) == wanted)
            return track;
    return nullptr;
}

std::map<std::string, std::string> ProjectScan::parentFolders()
{
    // The pairs must stay in track order, because REAPER's folder depth is a change relative to
    // the tracks before, not an absolute level.
    std::vector<std::pair<std::string, double>> depths;
    for (auto* track : tracks())
        depths.emplace_back(track->guid(), track->depth());
    return detail::parentFolderGuids(depths);
}

// False without a scope or when the scope covers the whole project, so callers then look at the
// track's items.
bool ProjectScan::settled(const Track& track) const
{
    return batchScope != nullptr && !batchScope->whole() && batchScope->settled(foldedKey(track.guid()));
}

bool ProjectScan::keyed(const char* name) const
{
    return batchScope != nullptr && !batchScope->whole() && std::strcmp(name, legacy::cuesSection) == 0;
}

ProjectScan::Section& ProjectScan::section(const char* name)
{
    // The map's transparent comparison lets a string_view be looked up without building a string;
    // one is made only when the section is new.
    auto found = sections.find(std::string_view(name));
    if (found == sections.end())
        found = sections.emplace(name, Section{}).first;
    auto& listing = found->second;
    if (listing.listed)
        return listing;
    // Set before the project is checked, so that without a project the section simply stays empty.
    listing.listed = true;
    if (current == nullptr)
        return listing;
    if (keyed(name))
    {
        // Tens of thousands of records: only the keys that can name a deleted item are listed.
        listing.keyed = true;
        // The order and the count differ on purpose: with 3 unclaimed keys among 20000 records,
        // keys() gives 3 while the count stays 20000.
        listing.order = batchScope->unclaimedCues();
        listing.count = batchScope->cueRecordCount();
        return listing;
    }
    // The cue records another reader decoded are taken over in the order it read them.
    const bool decodedElsewhere = memo != nullptr && std::strcmp(name, legacy::cuesSection) == 0;
    std::string key;
    std::string value;
    for (int index = 0; api.enumProjectExtState(nullptr, name, index, key, value); ++index)
    {
        // Keys that differ only in case share an entry, so a second one replaces the text but adds
        // nothing to order.
        auto& kept = listing.at(key);
        if (!kept.text)
            listing.order.push_back(key);
        kept.key = key;
        // Comes before the decoded values are taken over, since it would clear them.
        kept.textChanged();
        if (decodedElsewhere)
            if (auto decoded = memo->decodedElsewhere(key, value))
                kept.values = std::move(decoded);
        // The next value is read into a string of its own anyway.
        kept.text = std::move(value);
    }
    return listing;
}

ProjectScan::Entry& ProjectScan::entry(const char* sectionName, const std::string& key)
{
    // The section has to be listed before at() is called: at() creates an empty entry for an
    // unknown key, and filled() reads that as "not in the project".
    auto& listing = section(sectionName);
    return filled(listing, sectionName, listing.at(key), key);
}

// The entry is looked up once per Item and then remembered, which saves parsing the GUID for each
// question about its cue record. The pointer lasts because entries are never erased, not even by
// removeRecord().
ProjectScan::Entry& ProjectScan::cueEntry(Item& item)
{
    auto& listing = section(legacy::cuesSection);
    if (item.central == nullptr)
        item.central = &listing.at(item.guid());
    return filled(listing, legacy::cuesSection, *item.central, item.guid());
}

ProjectScan::Entry& ProjectScan::filled(Section& listing, const char* sectionName, Entry& kept,
                                        const std::string& key)
{
    if (!kept.text)
    {
        // Only a value REAPER may have refused to change is read again, or any of a keyed section.
        kept.text = kept.key.empty() && !listing.keyed ? std::string()
                                                       : api.projectExtState(nullptr, sectionName, key);
        kept.key = key;
    }
    return kept;
}

std::optional<juce::var> ProjectScan::parse(const std::string& text)
{
    // An empty text stands for no record; it is neither parsed nor counted.
    if (text.empty())
        return std::nullopt;
    if (memo != nullptr)
        return memo->parse(text, parseCount);
    ++parseCount;
    return legacy::parseObject(text);
}

std::shared_ptr<const legacy::CueRecordValues> ProjectScan::decodeCue(const std::string& key,
                                                                      const std::string& text)
{
    if (text.empty())
        return nullptr;
    if (memo != nullptr)
        return memo->cue(key, text, parseCount);
    ++parseCount;
    // Made on first need, since with a memo the decoding happens there.
    if (decoder == nullptr)
        decoder = std::make_unique<RecordDecoder>();
    return decoder->cue(text);
}

const std::string& ProjectScan::cueText(Item& item)
{
    return *cueEntry(item).text;
}

const std::optional<juce::var>& ProjectScan::cueRecord(Item& item)
{
    auto& kept = cueEntry(item);
    return once(kept.parsed, [&] { return parse(*kept.text); });
}

const legacy::CueRecordValues* ProjectScan::cueValues(Item& item)
{
    auto& kept = cueEntry(item);
    return once(kept.values, [&] { return decodeCue(item.guid(), *kept.text); }).get();
}

const std::vector<std::string>& ProjectScan::keys(const char* name)
{
    return section(name).order;
}

bool ProjectScan::holdsKeys(const char* name)
{
    const auto& listing = section(name);
    return listing.keyed ? listing.count > 0 : !listing.order.empty();
}

const std::string& ProjectScan::text(const char* sectionName, const std::string& key)
{
    return *entry(sectionName, key).text;
}

const std::optional<juce::var>& ProjectScan::record(const char* sectionName, const std::string& key)
{
    auto& kept = entry(sectionName, key);
    return once(kept.parsed, [&] { return parse(*kept.text); });
}

void ProjectScan::sectionWritten(const char* sectionName, const std::string& key)
{
    if (batchScope == nullptr)
        return;
    // A track's record written makes the track another (a duplicate one of its own); a timecode's
    // changes the frame rate its tracks are spaced by.
    if (std::strcmp(sectionName, legacy::tracksSection) == 0)
        batchScope->itemsChanged(key);
    else if (std::strcmp(sectionName, legacy::timecodesSection) == 0)
        batchScope->structureChanged();
}

// Returns REAPER's answer. The kept text becomes the new value only when REAPER took it; otherwise
// it is unset, so the next read fetches what the project really holds.
bool ProjectScan::setRecord(const char* sectionName, const std::string& key, const std::string& value)
{
    sectionWritten(sectionName, key);
    auto& listing = section(sectionName);
    // A keyed section counts its keys, so it must know whether this one was there.
    const bool there = listing.keyed && !entry(sectionName, key).text->empty();
    const bool stored = api.setProjectExtState(nullptr, sectionName, key, value);
    auto& kept = listing.at(key);
    // Worked out before the kept text is replaced below, as it depends on the old one.
    const bool added = listing.keyed ? !there : !kept.text || kept.text->empty();
    if (stored && added)
    {
        listing.order.push_back(key);
        ++listing.count;
    }
    kept.key = key;
    kept.textChanged();
    if (stored)
        kept.text = value;
    else
        kept.text.reset();
    return stored;
}

bool ProjectScan::removeRecord(const char* sectionName, const std::string& key)
{
    sectionWritten(sectionName, key);
    auto& listing = section(sectionName);
    const bool there = listing.keyed && !entry(sectionName, key).text->empty();
    const bool removed = api.deleteProjectExtState(nullptr, sectionName, key);
    auto& kept = listing.at(key);
    kept.key = key;
    kept.textChanged();
    if (!removed)
    {
        kept.text.reset();
        return false;
    }
    // An empty text rather than an unset one: the record is known to be gone, so later reads need
    // not ask REAPER.
    kept.text = std::string();
    if (there && listing.count > 0)
        --listing.count;
    // The caller's key may differ in case from the one listed, so both sides are folded.
    const auto wanted = foldedKey(key);
    std::erase_if(listing.order, [&](const std::string& k) { return foldedKey(k) == wanted; });
    return true;
}

ProjectScan::Item::Item(ProjectScan& owner, Track& track, MediaItem* handle)
    : scan(owner), onTrack(track), item(handle), itemGuid(owner.api.itemGuid(handle))
{
}

// Called ahead of the write and whatever its result, so even a refused change has the track looked
// at again.
void ProjectScan::Item::written()
{
    if (scan.batchScope != nullptr)
        scan.batchScope->itemsChanged(onTrack.guid());
}

const std::string& ProjectScan::Item::copyText()
{
    return once(copyRead, [this] { return scan.api.itemString(item, legacy::objectCopyKey); });
}

const std::optional<juce::var>& ProjectScan::Item::copy()
{
    return once(copyParsed, [this] { return scan.parse(copyText()); });
}

const legacy::CueRecordValues* ProjectScan::Item::copyValues()
{
    // A copy read for want of a central record is mostly one the repairs then write from: it is
    // parsed once, for both.
    return once(copyDecoded,
                [this]() -> std::shared_ptr<const legacy::CueRecordValues>
                {
                    const auto& parsed = copy();
                    return parsed ? std::make_shared<const legacy::CueRecordValues>(
                                        legacy::decodeCueRecord(*parsed))
                                  : nullptr;
                })
        .get();
}

const std::string& ProjectScan::Item::notes()
{
    return once(notesRead, [this] { return scan.api.itemString(item, "P_NOTES"); });
}

// The caller pairs the cache with its REAPER key; a mismatched pair would keep one property's
// value under another's name.
double ProjectScan::Item::value(std::optional<double>& kept, const char* key)
{
    return once(kept, [&] { return scan.api.itemValue(item, key); });
}

double ProjectScan::Item::position()
{
    return value(positionRead, "D_POSITION");
}

double ProjectScan::Item::length()
{
    return value(lengthRead, "D_LENGTH");
}

double ProjectScan::Item::colour()
{
    return value(colourRead, "I_CUSTOMCOLOR");
}

bool ProjectScan::Item::isGhost()
{
    return once(ghostRead, [this] { return scan.api.itemString(item, ghostKey) == "1"; });
}

bool ProjectScan::Item::setCopy(const std::string& text)
{
    written();
    const bool stored = scan.api.setItemString(item, legacy::objectCopyKey, text);
    // The parsed and decoded forms go with the text, or copy() and copyValues() would go on
    // describing the old one.
    copyRead.reset();
    copyParsed.reset();
    copyDecoded.reset();
    if (stored)
        copyRead = text;
    return stored;
}

bool ProjectScan::Item::setNotes(const std::string& text)
{
    written();
    const bool stored = scan.api.setItemString(item, "P_NOTES", text);
    notesRead.reset();
    if (stored)
        notesRead = text;
    return stored;
}

bool ProjectScan::Item::setValue(const char* key, double newValue)
{
    written();
    const bool stored = scan.api.setItemValue(item, key, newValue);
    // Clears all three whichever key was written and does not keep newValue, so the next read
    // returns the value REAPER actually holds.
    for (auto* kept : {&positionRead, &lengthRead, &colourRead})
        kept->reset();
    return stored;
}

ProjectScan::Track::Track(ProjectScan& owner, MediaTrack* handle)
    : scan(owner), track(handle), trackGuid(owner.api.trackGuid(handle))
{
}

const std::string& ProjectScan::Track::copyText()
{
    return once(copyRead, [this] { return scan.api.trackString(track, legacy::objectCopyKey); });
}

const std::optional<juce::var>& ProjectScan::Track::copy()
{
    return once(copyParsed, [this] { return scan.parse(copyText()); });
}

const std::string& ProjectScan::Track::name()
{
    return once(nameRead, [this] { return scan.api.trackString(track, "P_NAME"); });
}

double ProjectScan::Track::depth()
{
    return once(depthRead, [this] { return scan.api.trackValue(track, "I_FOLDERDEPTH"); });
}

const std::vector<ProjectScan::Item*>& ProjectScan::Track::items()
{
    if (itemList)
        return itemView;
    // Set even if the track turns out to have no items, so an empty track is not listed again on
    // each call.
    itemList.emplace();
    itemView.clear();
    const int count = scan.api.itemCount(track);
    for (int i = 0; i < count; ++i)
        if (auto* handle = scan.api.item(track, i))
        {
            itemList->push_back(std::make_unique<Item>(scan, *this, handle));
            itemView.push_back(itemList->back().get());
        }
    return itemView;
}

void ProjectScan::Track::itemRemoved(const Item* item)
{
    if (!itemList)
        return;
    // The view goes first, while the item still exists; the next line destroys it, and the
    // caller's pointer with it.
    std::erase(itemView, item);
    std::erase_if(*itemList, [item](const auto& kept) { return kept.get() == item; });
}

void ProjectScan::Track::forgetItems()
{
    // List and view are cleared together, since the view holds plain pointers to items the list
    // owns.
    itemList.reset();
    itemView.clear();
}

void ProjectScan::Track::forgetDepth()
{
    depthRead.reset();
}

bool ProjectScan::Track::setCopy(const std::string& text)
{
    const bool stored = scan.api.setTrackString(track, legacy::objectCopyKey, text);
    // Same order as for an item: forget first, then keep the text only if REAPER stored it, so a
    // refused write is read back.
    copyRead.reset();
    copyParsed.reset();
    if (stored)
        copyRead = text;
    return stored;
}

bool ProjectScan::Track::setName(const std::string& text)
{
    const bool stored = scan.api.setTrackString(track, "P_NAME", text);
    nameRead.reset();
    if (stored)
        nameRead = text;
    return stored;
}
} // namespace tvrn
