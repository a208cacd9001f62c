#pragma once
// Stored record texts parsed and decoded for the project reader. Decoding is a function of the text
// alone, so a decoder that remembers keeps each result under its exact text: reading the same bytes
// again decodes nothing, and a changed record, whatever changed it, is decoded afresh. What no read
// asked for since the last forgetUnused is dropped then, so the memory follows the project. The cue
// records, tens of thousands in a large show, are kept by their key instead, each with its bytes, so
// that a read again compares each record with what it was and decodes only a changed one. Their keys
// are item GUIDs, kept as numbers (GuidKey), and REAPER enumerates them in the same order each time,
// so a record is first looked for where the last reading had it. Message thread only.

#include "model/FastRecordReader.h"
#include "model/GuidIndex.h"
#include "model/GuidKey.h"
#include "model/LegacySchema.h"
#include "model/ProjectSnapshot.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tvrn
{
class RecordDecoder
{
public:
    // A decoder that does not remember decodes every text it is given.
    explicit RecordDecoder(bool remember = false);
    ~RecordDecoder();
    RecordDecoder(const RecordDecoder&) = delete;
    RecordDecoder& operator=(const RecordDecoder&) = delete;

    // Each answers null when the text is no JSON object.
    std::shared_ptr<const juce::var> object(const std::string& text);
    // decodeTrack of the record with an empty guid, not from a copy.
    std::shared_ptr<const SequenceTrack> track(const std::string& text);
    std::shared_ptr<const legacy::CueRecordValues> cue(const std::string& text);

    // The cue records' section, read key by key: beginCueSection, then offerCue for each key and
    // text as REAPER enumerates them (false when the text is no JSON object), then sectionCue by
    // item GUID. Keys compare without case, as REAPER's do, and the first record of a key that is a
    // JSON object is kept. A remembering decoder decodes again only a text that changed under its
    // key.
    void beginCueSection();
    bool offerCue(const std::string& key, const std::string& text);
    // Null when the last reading of the section offered no JSON object under the key.
    // The items are asked for in the same order each reading, so each is first looked for where
    // the last reading found it.
    std::shared_ptr<const legacy::CueRecordValues> sectionCue(const std::string& guid);
    // Ends the reading of the section: one that forgets lets go of its records (sectionCue then
    // answers null), so a reader holding one alone may take its values with valuesOf.
    void endCueSection();

    // A record's values, moved out when nothing but record holds it (the decoder makes every record
    // as a mutable object), else copied. Moved from, the record is left empty.
    static legacy::CueRecordValues valuesOf(const std::shared_ptr<const legacy::CueRecordValues>& record);

    // What a remembering decoder keeps decoded from its readings of the section under the key, when
    // that was decoded from exactly this text; null otherwise (also when the text is no JSON object).
    // Keys asked for in the order of the last reading are found where it had them.
    std::shared_ptr<const legacy::CueRecordValues> keptCue(const std::string& key, const std::string& text);

    // A remembering decoder's keys of the last reading of the section that no sectionCue asked for
    // since, in REAPER's order, and how many keys it offered.
    std::vector<std::string> unclaimedCueKeys() const;
    std::size_t cueKeysOffered() const { return order.size(); }

    // Drops what was not asked for since the last call.
    void forgetUnused();
    std::size_t rememberedCount() const
    {
        return objects.size() + tracks.size() + cues.size() + guidCues.size() + otherCues.size() +
               onceCues.size();
    }

private:
    template <typename Value> struct Entry
    {
        std::shared_ptr<const Value> value;
        bool used = true;
    };
    template <typename Value> using Memo = std::unordered_map<std::string, Entry<Value>>;

    template <typename Value, typename Decode>
    std::shared_ptr<const Value> decoded(Memo<Value>& memo, const std::string& text, Decode decode);
    template <typename Value> static void sweep(Memo<Value>& memo);

    static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
    struct CaselessHash
    {
        std::size_t operator()(const std::string& text) const;
    };
    struct CaselessEqual
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    struct SectionEntry
    {
        // The key as first enumerated, and as a number when it is a GUID text.
        std::string key;
        std::optional<GuidKey> guid;
        std::string text;
        std::shared_ptr<const legacy::CueRecordValues> value;
        std::uint64_t reading = 0;
        // The reading in which sectionCue last found it.
        std::uint64_t found = 0;
    };

    SectionEntry& sectionEntry(const std::string& key, const std::optional<GuidKey>& guid, bool& made);
    bool offerOnce(const GuidKey& guid, const std::string& text);
    SectionEntry* findSectionEntry(const std::string& key, const std::optional<GuidKey>& guid);
    void sweepCueSection();

    // A cue record decoded from its text, straight from the fast parser where it can be.
    std::shared_ptr<const legacy::CueRecordValues> decodeCue(const std::string& text);

    bool remembering;
    std::unique_ptr<FastRecordReader> fast;
    std::unordered_map<GuidKey, SectionEntry, GuidKey::Hash> guidCues;
    // Keys that are no GUID text, compared without case as well.
    std::unordered_map<std::string, SectionEntry, CaselessHash, CaselessEqual> otherCues;
    // The entries in the order the last reading offered them, and those of this reading so far.
    // Entries are dropped only by forgetUnused, which ends a reading, so both point at live ones.
    std::vector<SectionEntry*> lastOrder;
    std::vector<SectionEntry*> order;
    // Where in order the next keptCue looks first.
    std::size_t keptNext = 0;
    // The same for the entries sectionCue found.
    std::vector<SectionEntry*> foundLast;
    std::vector<SectionEntry*> foundNow;
    // Distinct entries this reading offered: when all are, forgetUnused has nothing to drop.
    std::size_t entriesRead = 0;
    std::uint64_t cueReading = 0;
    // A decoder that forgets keeps the records of GUID keys in the order first offered, found
    // through one flat table: a reading read once makes and frees no table node per record.
    // REAPER enumerates the section in the order the records were written, which is mostly the
    // items' own order, so an item's record is first looked for after the one found last.
    std::vector<std::shared_ptr<const legacy::CueRecordValues>> onceCues;
    GuidIndex onceIndex;
    std::size_t onceNext = 0;
    Memo<juce::var> objects;
    Memo<SequenceTrack> tracks;
    Memo<legacy::CueRecordValues> cues;
};
} // namespace tvrn
