// Stored records as REAPER hands them back: project sections, object copies and preference objects,
// all from a project file anyone can edit.
#include "model/FastRecordReader.h"
#include "model/LegacySchema.h"
#include "model/RecordDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
using namespace tvrn;

// What the writers store for a record they read must read back as a record, or the next read loses it.
void expectReadsBack(const std::optional<std::string>& text)
{
    if (text && !legacy::parseObject(*text))
        std::abort();
}

void decodeAndEncode(const juce::var& record)
{
    const auto timecode = legacy::decodeTimecode("{TC}", record);
    const auto track = legacy::decodeTrack("{TRACK}", record, false);
    const auto cue = legacy::decodeCue("{CUE}", record, 1.0, 0.5, true);
    legacy::decodeTombstone("{TRACK}", record);
    legacy::decodeTimecodeTombstone("{TC}", record);
    legacy::collectionValues(record);
    expectReadsBack(legacy::encodeTimecodeUpdate(record, timecode));
    expectReadsBack(legacy::encodeTrackUpdate(record, track));
    expectReadsBack(legacy::encodeCueUpdate(record, cue, track.guid, 3.0));
    expectReadsBack(legacy::recordText(legacy::mergePreferenceValues(record, record)));
    if (!legacy::clonedObject(record))
        std::abort();
}

// The fast reader decodes what JUCE's values and the legacy decoders give, or leaves the text to them.
void expectFastAsSlow(const std::string& text)
{
    FastRecordReader reader;
    const auto parsed = legacy::parseObject(text);
    legacy::CueRecordValues cue;
    const auto cueOutcome = reader.cue(text, cue);
    if (cueOutcome != FastRecordReader::Outcome::askJuce &&
        (cueOutcome == FastRecordReader::Outcome::decoded) != parsed.has_value())
        std::abort();
    if (cueOutcome == FastRecordReader::Outcome::decoded)
    {
        const auto slow = legacy::decodeCueRecord(*parsed);
        if (!(cue.cue == slow.cue) || cue.storedDuration != slow.storedDuration)
            std::abort();
    }
    SequenceTrack track;
    const auto trackOutcome = reader.track(text, track);
    if (trackOutcome != FastRecordReader::Outcome::askJuce &&
        (trackOutcome == FastRecordReader::Outcome::decoded) != parsed.has_value())
        std::abort();
    if (trackOutcome == FastRecordReader::Outcome::decoded &&
        !(track == legacy::decodeTrack({}, *parsed, false)))
        std::abort();
}

// The refresh pass's decoder, which keeps what it decoded by the record's bytes and reads them again.
void decodeRemembered(const std::string& text)
{
    RecordDecoder decoder(true);
    decoder.object(text);
    decoder.track(text);
    decoder.cue(text);
    decoder.cue(text);
    decoder.beginCueSection();
    decoder.offerCue("{CUE}", text);
    decoder.sectionCue("{CUE}");
    // The text as a record's key too, GUID-shaped or not.
    decoder.offerCue(text, text);
    decoder.sectionCue(text);
    decoder.forgetUnused();
    decoder.beginCueSection();
    decoder.offerCue(text, "{}");
    decoder.sectionCue(text);
    decoder.forgetUnused();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    decodeRemembered(std::string(reinterpret_cast<const char*>(data), size));
    const std::string text(reinterpret_cast<const char*>(data), size);
    expectFastAsSlow(text);
    // As the project reader hands it a record: with room after it, read in place.
    std::string roomy;
    roomy.reserve(size + 64);
    roomy = text;
    expectFastAsSlow(roomy);
    if (const auto record = legacy::parseObject(std::string(reinterpret_cast<const char*>(data), size)))
        decodeAndEncode(*record);
    return 0;
}
