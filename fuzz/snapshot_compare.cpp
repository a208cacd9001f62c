// Clipboard text against the native snapshot, as the diagnostics window compares them: the clipboard
// is anyone's text. The input is the clipboard text, then a NUL byte and the native text.
#include "ui/diagnostics/JsonCompare.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tvrn;
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The clipboard hands over valid Unicode only.
    if (!juce::CharPointer_UTF8::isValidString(input.data(), static_cast<int>(size)))
        return 0;
    const auto split = input.find('\0');
    const auto clipboard =
        juce::String::fromUTF8(input.data(), static_cast<int>(split == std::string::npos ? size : split));
    const auto native =
        split == std::string::npos
            ? juce::String()
            : juce::String::fromUTF8(input.data() + split + 1, static_cast<int>(size - split - 1));
    const auto result = ui::compareSnapshotJson(clipboard, native);
    if (!result.parsed && (result.matches || result.detail.isNotEmpty()))
        std::abort();
    if (result.parsed && result.matches != result.detail.isEmpty())
        std::abort();
    if (result.parsed && !result.matches && !result.detail.startsWith("$"))
        std::abort();
    if (!result.parsed)
        return 0;
    // A snapshot always matches itself, from its first brace on.
    auto own = clipboard.trim();
    own = own.substring(own.indexOfChar('{'));
    if (!ui::compareSnapshotJson(clipboard, own).matches)
        std::abort();
    return 0;
}
