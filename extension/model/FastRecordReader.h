#pragma once
// Decodes cue and track records straight from simdjson's document, with no JUCE values between:
// the same members legacy::decodeCueRecord and legacy::decodeTrack give for the values tvrn::parseJson
// would make of the text. Where that is not certain (text parseJson leaves to JUCE's parser, a text
// where a record wants an object or array) it answers askJuce and the caller decodes the slow way.
// Holds the parser between records. Message thread only.

#include "model/LegacySchema.h"
#include "model/ProjectSnapshot.h"

#include <memory>
#include <string>

namespace tvrn
{
class FastRecordReader
{
public:
    enum class Outcome
    {
        decoded,
        // The text is no JSON object: parseObject gives none.
        noObject,
        askJuce
    };

    FastRecordReader();
    ~FastRecordReader();
    FastRecordReader(const FastRecordReader&) = delete;
    FastRecordReader& operator=(const FastRecordReader&) = delete;

    Outcome cue(const std::string& text, legacy::CueRecordValues& values);
    // decodeTrack with an empty guid, not from a copy.
    Outcome track(const std::string& text, SequenceTrack& track);

private:
    struct Parser;
    std::unique_ptr<Parser> parser;
};
} // namespace tvrn
