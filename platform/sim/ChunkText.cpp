/*
 * Writes numbers and texts as chunk fields, and splits chunk text into lines and a line into its
 * fields. `chunkLines` strips indentation and line ends, so its results can go straight to
 * `chunkFields`.
 */
#include "sim/ChunkText.h"

#include <cstdio>

namespace tvrn::sim
{
std::string chunkNumber(double value)
{
    char text[64];
    // Fourteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3, and 1.0 as 1.
    std::snprintf(text, sizeof(text), "%.14g", value);
    return text;
}

std::string chunkQuoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

std::vector<std::string> chunkFields(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size())
    {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            break;
        // A quote opens a quoted field only at the field's start, and only the same character
        // closes it: 'a "b" c' is one field, a "b" c. An empty pair gives an empty field.
        if (line[i] == '"' || line[i] == '\'' || line[i] == '`')
        {
            const char quote = line[i++];
            const auto end = line.find(quote, i);
            fields.emplace_back(
                line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            // Without a closing quote the field takes the rest of the line.
            i = end == std::string_view::npos ? line.size() : end + 1;
        }
        else
        {
            const auto end = line.find_first_of(" \t", i);
            fields.emplace_back(
                line.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return fields;
}

// The lines are views into the chunk, so its text must outlive them.
std::vector<std::string_view> chunkLines(std::string_view chunk)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < chunk.size())
    {
        auto end = chunk.find('\n', start);
        if (end == std::string_view::npos)
            end = chunk.size();
        auto line = chunk.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        lines.push_back(line);
        // Stepping past the line end keeps blank lines inside the chunk but adds none after a
        // final one: "a\n\nb\n" gives "a", "" and "b".
        start = end + 1;
    }
    return lines;
}
} // namespace tvrn::sim
