#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::sim
{
// What one run of tvrn-host does; see usage().
struct HostOptions
{
    std::string module;
    std::string project;
    std::string saveTo;
    std::vector<std::string> actions;
    bool allActions = false;
    std::chrono::milliseconds duration{0};
    std::string screenshots;
    bool help = false;

    // The options of a command line without the program's name; nothing and error for a wrong one.
    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments,
                                            std::string defaultModule, std::string& error);
    static const char* usage();
};
} // namespace tvrn::sim
