#pragma once
// REAPER state chunks read as lines with their block nesting, so that an edit touches only the line
// of the block it means, never text that merely looks alike (notes, extension values, other effects).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::detail
{
class StateChunk
{
public:
    struct Line
    {
        std::size_t begin = 0;
        std::size_t end = 0;   // before the line feed (and a carriage return before it)
        int depth = 0;         // blocks open around the line; an opening or closing line counts its parent's
        std::string_view text; // without leading white space
        std::string_view parent;
        bool opens = false;
        bool closes = false;
    };

    explicit StateChunk(std::string text);
    // The lines view the text they were read from.
    StateChunk(const StateChunk&) = delete;
    StateChunk& operator=(const StateChunk&) = delete;

    // One top-level block, every block closed, nothing after it but white space. A chunk cut short
    // by a buffer is not whole and must never be written back.
    bool isWhole() const { return whole; }
    const std::string& text() const { return chunk; }
    const std::vector<Line>& lines() const { return parsed; }

private:
    std::string chunk;
    std::vector<Line> parsed;
    bool whole = false;
};

// The item chunk with its own IMGRESOURCEFLAGS line set to 2 (added before the item's closing line
// when it has none); none when the chunk is not whole.
std::optional<std::string> withItemImageFlags(const std::string& chunk);

// The track chunk with the last field of the header effect's WAK line set to 1 (its embedded
// interface shown); none when the chunk is not whole, has no header effect or WAK line of its own,
// or already shows it.
std::optional<std::string> withHeaderEmbeddedUi(const std::string& chunk);
} // namespace tvrn::detail
