#pragma once
// A GUID text as REAPER writes it, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" with hexadecimal digits
// of either case, held as its 128 bits: two texts give the same key exactly when they are equal
// without regard to case, so a table of keys finds records the way REAPER's caseless keys do, by two
// number comparisons instead of a text comparison.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tvrn
{
struct GuidKey
{
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // None for any other text.
    static std::optional<GuidKey> parse(std::string_view text);

    bool operator==(const GuidKey&) const = default;

    struct Hash
    {
        std::size_t operator()(const GuidKey& key) const
        {
            // The bits are random already; the multiply mixes the two halves.
            return static_cast<std::size_t>(key.high ^ (key.low * 0x9E3779B97F4A7C15ULL));
        }
    };
};
} // namespace tvrn
