/*
 * Maps a command name and its JSON payload to calls on REAPER. run fetches the current project
 * once and offers the command to transport, then navigation; each answers none for a name it
 * doesn't know, so the search goes on to the names run compares itself. An empty text ends the
 * search as success, other text as the failure to report. Nothing is remembered between calls, and
 * missing payload numbers fall back to defaults.
 */
#include "link/RemoteCommands.h"

#include "link/LinkFields.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tvrn::link
{
namespace
{
// Marks a native colour as set. It is bit 24, just above three 8-bit components, so black becomes
// 0x1000000 and stays distinct from 0, the default colour.
constexpr int customColourFlag = 0x1000000;
constexpr int markersFlag = 8;

// The commands that are one REAPER action each.
constexpr std::array<std::pair<const char*, int>, 9> actionCommands{{
    {"marker.next", 40173},
    {"marker.previous", 40172},
    {"item.start", 41173},
    {"item.first", 40318},
    {"item.next", 40417},
    {"item.previous", 40416},
    {"item.end", 40319},
    {"track.up", 40286},
    {"track.down", 40285},
}};

int colourComponent(const juce::var& colour, const char* name)
{
    // A component out of range would run into the next one in REAPER's native colour.
    return std::clamp(truncatedInt(numberField(colour, name).value_or(0.0)), 0, 255);
}
} // namespace

// An optional that holds an empty string still tests true, so a command that succeeded returns at
// once and is not offered to the later branches.
std::optional<std::string> RemoteCommands::run(const std::string& type, const juce::var& payload) const
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    if (auto outcome = transport(type, payload, project))
        return outcome;
    if (auto outcome = navigation(type, payload, project))
        return outcome;
    if (type == "marker.add")
        return addMarker(payload, project);
    if (type == "track.toggleMute")
        return toggleMute(payload, project);
    if (type == "action.run")
        return runAction(payload, project);
    return std::nullopt;
}

std::optional<std::string> RemoteCommands::transport(const std::string& type, const juce::var& payload,
                                                     ReaProject* project) const
{
    if (type == "transport.play")
        api.play();
    else if (type == "transport.pause")
        api.pause();
    else if (type == "transport.stop")
        api.stop();
    else if (type == "transport.toggle")
        // Only plain playing pauses; paused or recording, play is pressed.
        api.playState(project) == 1 ? api.pause() : api.play();
    else if (type == "transport.scrub")
        api.scrub(numberField(payload, "amount").value_or(0.0));
    else if (type == "transport.setPosition")
        api.setEditCursor(numberField(payload, "position").value_or(0.0), true, true);
    else if (type == "transport.setPlayRate")
        api.setPlayRate(numberField(payload, "rate").value_or(1.0));
    else if (type == "transport.setMasterVolume")
        return setMasterVolume(payload, project);
    else
        return std::nullopt;
    return std::string();
}

// The false in both jumps makes REAPER go by the marker's or region's own number, not its place on
// the timeline: index 3 finds the one numbered 3 even if it comes first.
std::optional<std::string> RemoteCommands::navigation(const std::string& type, const juce::var& payload,
                                                      ReaProject* project) const
{
    const int number = truncatedInt(numberField(payload, "index").value_or(0.0));
    if (type == "marker.jump")
        api.goToMarker(project, number, false);
    else if (type == "region.jump")
        api.goToRegion(project, number, false);
    else if (const auto* command = std::find_if(actionCommands.begin(), actionCommands.end(),
                                                [&](const auto& entry) { return type == entry.first; });
             command != actionCommands.end())
        api.runCommand(command->second, project);
    else
        return std::nullopt;
    return std::string();
}

std::string RemoteCommands::setMasterVolume(const juce::var& payload, ReaProject* project) const
{
    MediaTrack* master = api.masterTrack(project);
    if (master == nullptr)
        return "no master track";
    api.setTrackVolume(master, numberField(payload, "volume").value_or(1.0));
    return {};
}

std::string RemoteCommands::addMarker(const juce::var& payload, ReaProject* project) const
{
    const juce::var& colour = payload["color"];
    // Only an object gives a colour, and a component it lacks counts as 0, so {"r": 255} is pure
    // red. Anything else leaves REAPER's default.
    const int native = isJsonObject(colour) ? api.nativeColorFromComponents(colourComponent(colour, "r"),
                                                                            colourComponent(colour, "g"),
                                                                            colourComponent(colour, "b")) |
                                                  customColourFlag
                                            : 0;
    const double position = api.cursorPosition(project);
    api.beginUndo(project);
    const int number =
        api.addProjectMarker(project, false, position, position, textField(payload, "name"), -1, native);
    // The undo block is closed before the result is looked at, so a refused marker does not leave
    // it open.
    api.endUndo(project, addMarkerLabel, markersFlag);
    return number < 0 ? "REAPER refused to add the marker" : std::string();
}

std::string RemoteCommands::toggleMute(const juce::var& payload, ReaProject* project) const
{
    // Stays 64-bit until the range check has passed, as narrowing 4294967297 first could turn it
    // into track 1. Track numbers start at 1 and REAPER's indexes at 0; a missing number gives 0
    // and is refused.
    const std::int64_t number = truncatedInt64(numberField(payload, "track").value_or(0.0));
    MediaTrack* track = number >= 1 && number <= api.trackCount(project)
                            ? api.track(project, static_cast<int>(number - 1))
                            : nullptr;
    if (track == nullptr)
        return "no track " + std::to_string(number) + " in this project";
    // The value travels as a double, so it is split at 0.5 instead of being compared with exactly
    // 1.0.
    api.setTrackValue(track, "B_MUTE", api.trackValue(track, "B_MUTE") > 0.5 ? 0.0 : 1.0);
    return {};
}

std::string RemoteCommands::runAction(const juce::var& payload, ReaProject* project) const
{
    const std::string text = textField(payload, "command");
    const int command = api.lookupCommand(text);
    // REAPER's command ids start at 1, so a smaller result is a failed lookup and nothing is run.
    if (command < 1)
        return "unknown action " + text;
    api.runCommand(command, project);
    return {};
}
} // namespace tvrn::link
