/*
 * Splits a REAPER state chunk into lines with their nesting depth and parent block, and makes two
 * small edits on such text. The parser also decides whether the text is one complete block, and
 * both edits refuse text that is not. They find their place through the parsed lines but change a
 * copy of the text, so everything else stays byte for byte.
 */
#include "writers/StateChunk.h"

#include <vector>

namespace tvrn::detail
{
namespace
{
constexpr std::string_view headerBlock = "<JS \"ZOLV/TVRN Header\"";
// The trailing blank keeps longer keys from matching and makes the key's size the offset of its
// value.
constexpr std::string_view imageFlagsKey = "IMGRESOURCEFLAGS ";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view blockName(std::string_view opening)
{
    opening.remove_prefix(1);
    const auto end = opening.find_first_of(" \t");
    return opening.substr(0, end);
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The header effect's WAK line: after the effect's own block and before the next effect (its
// BYPASS line or block) or the end of the chain.
const StateChunk::Line* headerWakLine(const StateChunk& chunk)
{
    const auto& lines = chunk.lines();
    std::size_t i = 0;
    while (i < lines.size() &&
           !(lines[i].opens && startsWith(lines[i].text, headerBlock) && lines[i].parent == "FXCHAIN"))
        ++i;
    if (i == lines.size())
        return nullptr;

    const int effectDepth = lines[i].depth;
    // A block's lines are at least one deeper than its opening line, and its closing line is back
    // at the opening's depth, so this stops on the effect's own closing line.
    for (++i; i < lines.size() && lines[i].depth > effectDepth; ++i)
    {
    }
    if (i < lines.size() && lines[i].closes && lines[i].depth == effectDepth)
        ++i;
    for (; i < lines.size() && lines[i].depth == effectDepth && !lines[i].closes; ++i)
    {
        const auto& line = lines[i];
        if (line.opens || startsWith(line.text, "BYPASS"))
            return nullptr;
        if (startsWith(line.text, "WAK "))
            return &line;
    }
    return nullptr;
}
} // namespace

StateChunk::StateChunk(std::string text) : chunk(std::move(text))
{
    std::vector<std::string_view> open;
    bool closedTop = false;
    bool trailing = false;
    std::size_t begin = 0;
    while (begin < chunk.size())
    {
        auto end = chunk.find('\n', begin);
        const auto next = end == std::string::npos ? chunk.size() : end + 1;
        if (end == std::string::npos)
            end = chunk.size();
        if (end > begin && chunk[end - 1] == '\r')
            --end;

        Line line;
        line.begin = begin;
        line.end = end;
        std::size_t first = begin;
        while (first < end && isSpace(chunk[first]))
            ++first;
        line.text = std::string_view(chunk).substr(first, end - first);
        line.opens = startsWith(line.text, "<");
        line.closes = line.text == ">";
        // Popping before the depth is taken gives a closing line the depth of the line that opened
        // its block.
        if (line.closes && !open.empty())
            open.pop_back();
        else if (line.closes || (closedTop && !line.text.empty()))
            trailing = true;
        line.depth = static_cast<int>(open.size());
        line.parent = open.empty() ? std::string_view{} : open.back();
        if (line.opens)
        {
            if (open.empty() && closedTop)
                trailing = true;
            open.push_back(blockName(line.text));
        }
        if (line.closes && open.empty())
            closedTop = true;
        parsed.push_back(line);
        begin = next;
    }
    // Blank lines may follow the closing line, but not precede the opening one.
    whole = !parsed.empty() && parsed.front().opens && parsed.front().depth == 0 && open.empty() &&
            closedTop && !trailing;
}

std::optional<std::string> withItemImageFlags(const std::string& text)
{
    const StateChunk chunk(text);
    if (!chunk.isWhole())
        return std::nullopt;

    std::string edited = chunk.text();
    // Depth 1 is the item's own level; the same key inside a nested block is left as it is.
    for (const auto& line : chunk.lines())
        if (line.depth == 1 && startsWith(line.text, imageFlagsKey))
        {
            const auto valueBegin =
                static_cast<std::size_t>(line.text.data() - chunk.text().data()) + imageFlagsKey.size();
            return edited.replace(valueBegin, line.end - valueBegin, "2");
        }

    // In a whole chunk only blanks follow the closing line, so the last bracket found is the
    // item's own.
    edited.insert(edited.rfind('>'), std::string(imageFlagsKey) + "2\n");
    return edited;
}

std::optional<std::string> withHeaderEmbeddedUi(const std::string& text)
{
    const StateChunk chunk(text);
    if (!chunk.isWhole())
        return std::nullopt;
    const auto* wak = headerWakLine(chunk);
    if (wak == nullptr)
        return std::nullopt;

    const auto lastSpace = wak->text.rfind(' ');
    const auto field = wak->text.substr(lastSpace + 1);
    // A field already set is reported like a chunk without a WAK line, so an empty result can also
    // mean that nothing needs changing.
    if (field == "1")
        return std::nullopt;
    const auto fieldBegin = static_cast<std::size_t>(field.data() - chunk.text().data());
    std::string edited = chunk.text();
    return edited.replace(fieldBegin, field.size(), "1");
}
} // namespace tvrn::detail
