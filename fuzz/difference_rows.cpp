// The Tavrin app's difference lines as the sync window turns them into table rows: any bytes give
// either five cells or one, and the row's cells are those of the text before the first field.
#include "ui/sync/DifferenceRow.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto line = juce::String::fromUTF8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const auto cells = tvrn::ui::dialogs::differenceCells(line);
    if (cells.size() != 1 && cells.size() != 5)
        std::abort();
    const auto row = tvrn::ui::dialogs::parseDifferenceRow(line);
    if (row.cells != cells)
        std::abort();
    return 0;
}
