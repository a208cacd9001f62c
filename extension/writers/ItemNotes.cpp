/*
 * Turns cue data into the text of REAPER's item notes and user text into tags. cueLabel builds on
 * cueLabelWithoutTags for the name and number lines, then adds the line from formatTags and pads
 * the result. parseTags and formatTags use the same "#" notation, so formatted tags parse back to
 * the same list if they came from parseTags.
 */
#include "writers/ItemNotes.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace tvrn::detail
{
namespace
{
bool isSeparator(char c)
{
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string trimmed(const std::string& text)
{
    constexpr const char* space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool isNumbered(TrackType type, const std::optional<double>& cueNumber)
{
    return type == TrackType::CueList && cueNumber && *cueNumber > 0.0;
}
} // namespace

std::string formatNumber(const std::optional<double>& value, const std::string& fallback)
{
    if (!value)
        return fallback;
    // As a stream with 15 digits of precision writes it (printf's "%.15g" in the "C" locale), without
    // a stream for each of a large show's labels.
    char text[32];
    // Gives "3" for 3.0 and "0.3" for 0.1 + 0.2. Fifteen digits with sign, point and exponent fit
    // in the 32 characters, so the result needs no error check.
    const auto written =
        std::to_chars(std::begin(text), std::end(text), *value, std::chars_format::general, 15);
    return std::string(text, written.ptr);
}

std::vector<std::string> parseTags(const std::string& text)
{
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= text.size())
    {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        std::string piece = trimmed(text.substr(start, end - start));
        // A piece made only of "#" is erased whole, since find_first_not_of then answers npos, and
        // the empty check drops it.
        piece.erase(0, piece.find_first_not_of('#'));
        if (!piece.empty() && std::find(tags.begin(), tags.end(), piece) == tags.end())
            tags.push_back(piece);
        start = end + 1;
    }
    return tags;
}

bool dropCopyTag(std::vector<std::string>& tags)
{
    const auto before = tags.size();
    tags.erase(std::remove(tags.begin(), tags.end(), "copy"), tags.end());
    return tags.size() != before;
}

std::string formatTags(const std::vector<std::string>& tags)
{
    std::string text;
    for (const auto& tag : tags)
        text += (text.empty() ? "#" : " #") + tag;
    return text;
}

std::string cueLabelWithoutTags(const std::string& name, TrackType type,
                                const std::optional<double>& cueNumber)
{
    // A cue list cue "Intro" with number 2.5 gives "Intro" and "[Cue: 2.5]" on two lines. The
    // type's name stands in only when there is neither a name nor a number.
    if (isNumbered(type, cueNumber))
    {
        const std::string number = "[Cue: " + formatNumber(cueNumber, "") + "]";
        return name.empty() ? number : name + "\n" + number;
    }
    return name.empty() ? trackTypeName(type) : name;
}

std::string cueLabel(const std::string& name, TrackType type, const std::optional<double>& cueNumber,
                     const std::vector<std::string>& tags)
{
    std::string label = cueLabelWithoutTags(name, type, cueNumber);
    if (!tags.empty())
        label += "\n" + formatTags(tags);
    // Two line breaks make three lines; a lone "Intro" gets two lines of one space each.
    while (std::count(label.begin(), label.end(), '\n') < 2)
        label += "\n ";
    return label;
}
} // namespace tvrn::detail
