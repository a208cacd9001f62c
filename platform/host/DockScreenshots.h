#pragma once

#include "host/WindowCapture.h"

#include "sim/HostState.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tvrn::sim
{
// A PNG of each window REAPER's docker holds, named after the window's dock identifier.
class DockScreenshots
{
public:
    struct Shot
    {
        std::string name;
        std::string ident;
        // Empty when no picture was written; problem says why.
        std::filesystem::path file;
        std::string problem;
    };

    DockScreenshots(const HostState& host, WindowCapture& capture) : docker(host), camera(capture) {}

    // Runs before each picture is taken, with the window about to be pictured.
    using BeforeShot = std::function<void(HWND window)>;

    // One shot per docked window, in docking order; the folder is made when a picture is written.
    std::vector<Shot> write(const std::filesystem::path& folder, const BeforeShot& beforeShot = {});

private:
    bool writePng(const juce::Image& image, const std::filesystem::path& file, std::string& problem);

    const HostState& docker;
    WindowCapture& camera;
};
} // namespace tvrn::sim
