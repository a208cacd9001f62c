/*
 * Turns stored record texts into shared, immutable values and decides when an earlier result can
 * stand in for a new decode. Objects, tracks and single cues go through memos keyed by text, while
 * the cue section has its own entries, stamped with the number of the reading that last offered
 * them. Raising that number in beginCueSection makes all older entries stale at once, without
 * visiting them. A forgetting decoder puts GUID keys in a flat list instead and empties it at
 * endCueSection. The order vectors hold raw pointers into the two entry maps, so whatever erases
 * entries must also deal with those vectors.
 */
#include "model/RecordDecoder.h"

#include <algorithm>
#include <unordered_set>

namespace tvrn
{
// A null result is stored too, so a text that is no object is not parsed again. An entry starts as
// used: it survives the next forgetUnused, which clears the mark, and goes at the one after if
// nobody asked for it in between.
template <typename Value, typename Decode>
std::shared_ptr<const Value> RecordDecoder::decoded(Memo<Value>& memo, const std::string& text, Decode decode)
{
    if (!remembering)
        return decode();
    if (const auto found = memo.find(text); found != memo.end())
    {
        found->second.used = true;
        return found->second.value;
    }
    auto value = decode();
    memo.emplace(text, Entry<Value>{value, true});
    return value;
}

std::shared_ptr<const juce::var> RecordDecoder::object(const std::string& text)
{
    return decoded(objects, text,
                   [&]() -> std::shared_ptr<const juce::var>
                   {
                       auto parsed = legacy::parseObject(text);
                       return parsed ? std::make_shared<const juce::var>(std::move(*parsed)) : nullptr;
                   });
}

RecordDecoder::RecordDecoder(bool remember)
    : remembering(remember), fast(std::make_unique<FastRecordReader>())
{
}

RecordDecoder::~RecordDecoder() = default;

// The fast reader either settles the text or hands it back with askJuce; then its partly filled
// values are ignored and the text is parsed anew by JUCE.
std::shared_ptr<const legacy::CueRecordValues> RecordDecoder::decodeCue(const std::string& text)
{
    legacy::CueRecordValues values;
    switch (fast->cue(text, values))
    {
    case FastRecordReader::Outcome::decoded:
        // Created without const, unlike the tracks, because valuesOf casts the const away to move
        // from it, which would be undefined on an object made const.
        return std::make_shared<legacy::CueRecordValues>(std::move(values));
    case FastRecordReader::Outcome::noObject:
        return nullptr;
    case FastRecordReader::Outcome::askJuce:
        break;
    }
    const auto parsed = legacy::parseObject(text);
    return parsed ? std::make_shared<legacy::CueRecordValues>(legacy::decodeCueRecord(*parsed)) : nullptr;
}

legacy::CueRecordValues RecordDecoder::valuesOf(const std::shared_ptr<const legacy::CueRecordValues>& record)
{
    // Any other holder would see its record emptied by the move. Before endCueSection the
    // decoder's list still holds a pointer, so the count is at least 2 and the values are copied;
    // afterwards a lone reader has count 1 and they are moved.
    if (record.use_count() != 1)
        return *record;
    return std::move(const_cast<legacy::CueRecordValues&>(*record));
}

void RecordDecoder::endCueSection()
{
    if (remembering)
        return;
    // The pointer lists are cleared together with the maps they point into, so none is left
    // dangling. As order is emptied, cueKeysOffered answers 0 from here on.
    onceCues.clear();
    onceIndex.clear();
    onceNext = 0;
    guidCues.clear();
    otherCues.clear();
    order.clear();
    foundNow.clear();
    entriesRead = 0;
}

std::shared_ptr<const SequenceTrack> RecordDecoder::track(const std::string& text)
{
    return decoded(tracks, text,
                   [&]() -> std::shared_ptr<const SequenceTrack>
                   {
                       SequenceTrack fastTrack;
                       switch (fast->track(text, fastTrack))
                       {
                       case FastRecordReader::Outcome::decoded:
                           return std::make_shared<const SequenceTrack>(std::move(fastTrack));
                       case FastRecordReader::Outcome::noObject:
                           return nullptr;
                       case FastRecordReader::Outcome::askJuce:
                           break;
                       }
                       const auto parsed = legacy::parseObject(text);
                       if (!parsed)
                           return nullptr;
                       return std::make_shared<const SequenceTrack>(legacy::decodeTrack({}, *parsed, false));
                   });
}

std::shared_ptr<const legacy::CueRecordValues> RecordDecoder::cue(const std::string& text)
{
    return decoded(cues, text, [&] { return decodeCue(text); });
}

template <typename Value> void RecordDecoder::sweep(Memo<Value>& memo)
{
    for (auto at = memo.begin(); at != memo.end();)
    {
        if (!at->second.used)
        {
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            at = memo.erase(at);
            continue;
        }
        at->second.used = false;
        ++at;
    }
}

void RecordDecoder::forgetUnused()
{
    sweep(objects);
    sweep(tracks);
    sweep(cues);
    sweepCueSection();
}

void RecordDecoder::sweepCueSection()
{
    // The last reading's orders may name entries dropped now; they served their reading.
    lastOrder.clear();
    // Both lists of the last reading go before anything is erased. The lists order and foundNow
    // can stay: they name entries stamped with the current reading, which are not dropped, and
    // erasing from an unordered_map leaves pointers to other elements valid.
    foundLast.clear();
    // Equal counts mean that every kept entry was offered in this reading. With 3 entries kept and
    // 2 offered, the scan below drops the one with the older stamp and sets the count to 2.
    if (entriesRead == guidCues.size() + otherCues.size())
        return;
    const auto stale = [this](const auto& entry) { return entry.second.reading != cueReading; };
    std::erase_if(guidCues, stale);
    std::erase_if(otherCues, stale);
    entriesRead = guidCues.size() + otherCues.size();
}

// FNV-1a over the upper-cased bytes, so "ab" and "AB" get one hash, as keys that CaselessEqual
// calls equal must. The cast to unsigned char keeps a negative char from spreading its sign over
// the high bits.
std::size_t RecordDecoder::CaselessHash::operator()(const std::string& text) const
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text)
        hash = (hash ^ static_cast<unsigned char>(upper(c))) * 1099511628211ULL;
    return static_cast<std::size_t>(hash);
}

// The sizes are compared first because this form of std::equal reads b for as long as a lasts.
// Only ASCII letters are folded.
bool RecordDecoder::CaselessEqual::operator()(const std::string& a, const std::string& b) const
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

void RecordDecoder::beginCueSection()
{
    ++cueReading;
    entriesRead = 0;
    keptNext = 0;
    if (!remembering)
    {
        guidCues.clear();
        otherCues.clear();
        lastOrder.clear();
        order.clear();
        foundLast.clear();
        foundNow.clear();
        onceCues.clear();
        onceIndex.clear();
        onceNext = 0;
        return;
    }
    // Swapping makes the finished reading's order the guide for this one and reuses the storage of
    // both vectors.
    lastOrder.swap(order);
    order.clear();
    foundLast.swap(foundNow);
    foundNow.clear();
}

// The guess by place depends on order.size() being the place of the key now offered, so offerCue
// must call this before it appends. The guess compares exact bytes; a key in another case falls
// through to the maps, which ignore case.
RecordDecoder::SectionEntry& RecordDecoder::sectionEntry(const std::string& key,
                                                         const std::optional<GuidKey>& guid, bool& made)
{
    made = false;
    // Where the last reading had the record at this place, the same bytes name the same key.
    if (const std::size_t at = order.size(); at < lastOrder.size() && lastOrder[at]->key == key)
        return *lastOrder[at];
    SectionEntry* entry = nullptr;
    if (guid)
    {
        auto [found, added] = guidCues.try_emplace(*guid);
        entry = &found->second;
        made = added;
    }
    else
    {
        auto [found, added] = otherCues.try_emplace(key);
        entry = &found->second;
        made = added;
    }
    if (made)
    {
        entry->key = key;
        entry->guid = guid;
    }
    return *entry;
}

// List and index run in parallel: a new key's slot number must be its place in onceCues, so a null
// is pushed as well. If a key's first text is no object, slot 0 say, a later object under that key
// fills slot 0; further ones are decoded just for the answer.
bool RecordDecoder::offerOnce(const GuidKey& guid, const std::string& text)
{
    auto value = decodeCue(text);
    const bool isObject = value != nullptr;
    const auto [at, added] = onceIndex.insert(guid);
    if (added)
        onceCues.push_back(std::move(value));
    else if (onceCues[at] == nullptr)
        onceCues[at] = std::move(value);
    return isObject;
}

bool RecordDecoder::offerCue(const std::string& key, const std::string& text)
{
    const auto guid = GuidKey::parse(key);
    if (!remembering && guid)
        return offerOnce(*guid, text);
    const auto decode = [&] { return decodeCue(text); };
    bool made = false;
    SectionEntry& entry = sectionEntry(key, guid, made);
    // The address stays good while the maps grow, since rehashing an unordered_map does not move
    // its elements.
    order.push_back(&entry);
    // A key already read in this reading keeps its first record that is an object.
    const bool readNow = !made && entry.reading == cueReading;
    // The text is still decoded, because the answer concerns this text and not the record that was
    // kept.
    if (readNow && entry.value != nullptr)
        return decode() != nullptr;
    if (made || entry.text != text)
    {
        // Only a next reading compares the bytes; one that forgets has none.
        if (remembering)
            entry.text = text;
        entry.value = decode();
    }
    // Counts entries, not offers: the keys A, B and a give 2 here but 3 in order. The comparison
    // in sweepCueSection relies on that.
    if (!readNow)
        ++entriesRead;
    entry.reading = cueReading;
    return entry.value != nullptr;
}

RecordDecoder::SectionEntry* RecordDecoder::findSectionEntry(const std::string& key,
                                                             const std::optional<GuidKey>& guid)
{
    if (guid)
    {
        // The next place is the number of items found so far. The guess may yield an entry this
        // reading has not offered, so the caller has to check the stamp.
        if (const std::size_t at = foundNow.size(); at < foundLast.size() && foundLast[at]->guid == guid)
            return foundLast[at];
        const auto entry = guidCues.find(*guid);
        return entry == guidCues.end() ? nullptr : &entry->second;
    }
    const auto entry = otherCues.find(key);
    return entry == otherCues.end() ? nullptr : &entry->second;
}

std::shared_ptr<const legacy::CueRecordValues> RecordDecoder::sectionCue(const std::string& guid)
{
    const auto key = GuidKey::parse(guid);
    if (!remembering && key)
    {
        std::optional<std::uint32_t> at;
        // Tries the slot after the last hit before searching: after a hit in slot 4, slot 5 is
        // compared first. A miss leaves onceNext where it was.
        if (onceNext < onceIndex.size() && onceIndex.key(static_cast<std::uint32_t>(onceNext)) == *key)
            at = static_cast<std::uint32_t>(onceNext);
        else
            at = onceIndex.find(*key);
        if (!at)
            return nullptr;
        onceNext = *at + 1;
        return onceCues[*at];
    }
    SectionEntry* entry = findSectionEntry(guid, key);
    // An entry can outlive its record until forgetUnused runs, so one with an older stamp counts
    // as absent.
    if (entry == nullptr || entry->reading != cueReading)
        return nullptr;
    foundNow.push_back(entry);
    entry->found = cueReading;
    return entry->value;
}

std::shared_ptr<const legacy::CueRecordValues> RecordDecoder::keptCue(const std::string& key,
                                                                      const std::string& text)
{
    if (!remembering)
        return nullptr;
    const SectionEntry* entry = nullptr;
    // The place moves on only when the guess was right, so a key that is not in order costs one
    // lookup and the following keys still match.
    if (keptNext < order.size() && order[keptNext]->key == key)
        entry = order[keptNext++];
    else if (const auto guid = GuidKey::parse(key))
    {
        if (const auto found = guidCues.find(*guid); found != guidCues.end())
            entry = &found->second;
    }
    else if (const auto found = otherCues.find(key); found != otherCues.end())
        entry = &found->second;
    // Decoding is a function of the text alone.
    return entry != nullptr && entry->text == text ? entry->value : nullptr;
}

std::vector<std::string> RecordDecoder::unclaimedCueKeys() const
{
    std::vector<std::string> keys;
    // A key offered twice stands twice in order, and the set lets it be listed once.
    std::unordered_set<const SectionEntry*> listed;
    for (const auto* entry : order)
        if (entry->found != cueReading && entry->reading == cueReading && listed.insert(entry).second)
            keys.push_back(entry->key);
    return keys;
}
} // namespace tvrn
