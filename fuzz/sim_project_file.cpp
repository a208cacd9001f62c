// The simulated REAPER's project file (platform/sim/ProjectFile.md), as tvrn-host loads it from anyone's
// hands. A file is loaded whole or not at all; what loads saves to a text that loads again to the same text.
#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace
{
std::optional<std::string> loadedAndSaved(std::string_view text)
{
    tvrn::sim::SimReaper sim;
    std::string error;
    if (!tvrn::sim::ProjectFile(sim).load(text, error))
    {
        if (error.empty())
            std::abort();
        return std::nullopt;
    }
    return tvrn::sim::ProjectFile(sim).save(error);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto saved = loadedAndSaved({reinterpret_cast<const char*>(data), size});
    if (saved && loadedAndSaved(*saved) != saved)
        std::abort();
    return 0;
}
