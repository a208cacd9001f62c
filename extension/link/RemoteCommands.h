#pragma once
// The timeline editor's commands that steer REAPER: transport, navigation, markers, track mute and
// REAPER's actions, each on REAPER's current project as it is when the command arrives. Commands
// get no reply; one that fails says why. A REAPER function that is missing makes its command do
// nothing. Holds only the API; message thread only.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace tvrn::link
{
class RemoteCommands
{
public:
    static constexpr const char* addMarkerLabel = "TVRN: Add marker";

    explicit RemoteCommands(const ReaperApi& reaperApi) : api(reaperApi) {}

    // None when the type is no command of these; else the error, empty when the command was carried
    // out.
    std::optional<std::string> run(const std::string& type, const juce::var& payload) const;

private:
    std::optional<std::string> transport(const std::string& type, const juce::var& payload,
                                         ReaProject* project) const;
    std::optional<std::string> navigation(const std::string& type, const juce::var& payload,
                                          ReaProject* project) const;
    std::string setMasterVolume(const juce::var& payload, ReaProject* project) const;
    std::string addMarker(const juce::var& payload, ReaProject* project) const;
    std::string toggleMute(const juce::var& payload, ReaProject* project) const;
    std::string runAction(const juce::var& payload, ReaProject* project) const;

    const ReaperApi& api;
};
} // namespace tvrn::link
