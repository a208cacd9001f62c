#include "model/RecordDecoder.h"

namespace tvrn
{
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

std::shared_ptr<const SequenceTrack> RecordDecoder::track(const std::string& text)
{
    return decoded(tracks, text,
                   [&]() -> std::shared_ptr<const SequenceTrack>
                   {
                       const auto parsed = legacy::parseObject(text);
                       if (!parsed)
                           return nullptr;
                       return std::make_shared<const SequenceTrack>(legacy::decodeTrack({}, *parsed, false));
                   });
}

std::shared_ptr<const legacy::CueRecordValues> RecordDecoder::cue(const std::string& text)
{
    return decoded(cues, text,
                   [&]() -> std::shared_ptr<const legacy::CueRecordValues>
                   {
                       const auto parsed = legacy::parseObject(text);
                       if (!parsed)
                           return nullptr;
                       return std::make_shared<const legacy::CueRecordValues>(
                           legacy::decodeCueRecord(*parsed));
                   });
}

template <typename Value> void RecordDecoder::sweep(Memo<Value>& memo)
{
    for (auto at = memo.begin(); at != memo.end();)
    {
        if (!at->second.used)
        {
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
}
} // namespace tvrn
