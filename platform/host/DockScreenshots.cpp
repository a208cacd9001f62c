#include "host/DockScreenshots.h"

#include <cctype>
#include <set>
#include <system_error>

namespace tvrn::sim
{
namespace
{
// Dock identifiers are our own names in capitals and underscores; anything else is kept out of
// file names.
std::string fileStem(const std::string& ident, std::set<std::string>& taken)
{
    std::string stem;
    for (const char c : ident)
        stem += std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ? c : '_';
    if (stem.empty())
        stem = "window";
    std::string unique = stem;
    for (int n = 2; !taken.insert(unique).second; ++n)
        unique = stem + "-" + std::to_string(n);
    return unique;
}
} // namespace

std::vector<DockScreenshots::Shot> DockScreenshots::write(const std::filesystem::path& folder,
                                                          const BeforeShot& beforeShot)
{
    std::vector<Shot> shots;
    std::set<std::string> taken;
    // A copy: what runs before a shot may dock or remove windows.
    const auto views = docker.docked;
    for (const auto& view : views)
    {
        if (beforeShot)
            beforeShot(view.window);
        Shot shot{view.name, view.ident, {}, {}};
        const auto file = folder / (fileStem(view.ident, taken) + ".png");
        if (const auto image = camera.capture(view.window, shot.problem))
            if (writePng(*image, file, shot.problem))
                shot.file = file;
        shots.push_back(std::move(shot));
    }
    return shots;
}

bool DockScreenshots::writePng(const juce::Image& image, const std::filesystem::path& file,
                               std::string& problem)
{
    std::error_code made;
    std::filesystem::create_directories(file.parent_path(), made);
    const juce::File target(juce::String(std::filesystem::absolute(file).string()));
    // A file output stream appends to what is there.
    target.deleteFile();
    juce::FileOutputStream out(target);
    juce::PNGImageFormat png;
    const bool written = !made && out.openedOk() && png.writeImageToStream(image, out);
    out.flush();
    if (!written || !out.getStatus().wasOk())
    {
        problem = "could not write " + file.string();
        return false;
    }
    return true;
}
} // namespace tvrn::sim
