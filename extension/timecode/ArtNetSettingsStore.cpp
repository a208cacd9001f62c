/*
 * Translates the Art-Net output's settings to and from short texts in the project's extended
 * state. read starts from a default Config and applies what it finds; store writes the same keys
 * back. An empty text is kept as an absent key. The frame rate is stored as an index, so
 * frameRates and frameRateText have to agree.
 */
#include "timecode/ArtNetSettingsStore.h"

#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace tvrn
{
namespace
{
// The position is the stored digit: "2" reads as 29.97.
constexpr std::array<double, 4> frameRates{24.0, 25.0, 29.97, 30.0};

std::optional<int> number(const std::string& text, int lowest, int highest)
{
    // std::stoi throws invalid_argument for text without a number and out_of_range for one too
    // large; both are logic_errors and end in nullopt.
    try
    {
        const int value = std::stoi(text);
        if (value >= lowest && value <= highest)
            return value;
    }
    catch (const std::logic_error&)
    {
    }
    return std::nullopt;
}

std::string modeText(const ArtNetTimecodeSender::Config& config)
{
    if (config.broadcast)
        return "broadcast";
    // read only tells broadcast from the rest: localhost and unicast come back alike, with the
    // address taken from "target".
    return config.unicastAddress == "127.0.0.1" ? "localhost" : "unicast";
}

std::string frameRateText(double rate)
{
    // The tolerance takes 30000/1001 as 29.97 yet keeps it apart from 30, which is 0.03 away.
    const auto near = [rate](double other) { return std::abs(rate - other) < 0.01; };
    if (near(30.0))
        return "3";
    if (near(29.97))
        return "2";
    if (near(24.0))
        return "0";
    // A rate not matched above is stored as 25, the default rate.
    return "1";
}
} // namespace

ArtNetSettingsStore::ArtNetSettingsStore(const ReaperApi& reaperApi) : api(reaperApi) {}

std::string ArtNetSettingsStore::value(ReaProject* project, const char* key) const
{
    return api.projectExtState(project, section, key);
}

bool ArtNetSettingsStore::write(ReaProject* project, const char* key, const std::string& text) const
{
    if (text.empty())
        return api.deleteProjectExtState(project, section, key);
    return api.setProjectExtState(project, section, key, text);
}

ArtNetTimecodeSender::Config ArtNetSettingsStore::read(ReaProject* project) const
{
    ArtNetTimecodeSender::Config config;
    config.enabled = value(project, "enabled") == "1";
    const auto mode = value(project, "mode");
    config.broadcast = mode.empty() || mode == "broadcast";
    config.bindAddress = value(project, "interface");
    config.broadcastAddress = value(project, "broadcast");
    config.unicastAddress = value(project, "target");
    if (const auto source = number(value(project, "source"), 0, 2))
        config.source = *source;
    if (const auto rate = number(value(project, "frameRate"), 0, 3))
        config.frameRate = frameRates[static_cast<std::size_t>(*rate)];
    return config;
}

bool ArtNetSettingsStore::store(ReaProject* project, const ArtNetTimecodeSender::Config& config) const
{
    bool ok = write(project, "enabled", config.enabled ? "1" : "0");
    // write stands before && ok so that a failed key does not keep the later ones from being
    // written.
    ok = write(project, "mode", modeText(config)) && ok;
    ok = write(project, "interface", config.bindAddress) && ok;
    ok = write(project, "broadcast", config.broadcastAddress) && ok;
    ok = write(project, "target", config.unicastAddress) && ok;
    ok = write(project, "source", std::to_string(config.source)) && ok;
    return write(project, "frameRate", frameRateText(config.frameRate)) && ok;
}

std::string ArtNetSettingsStore::ltcTrack(ReaProject* project) const
{
    return value(project, "ltcTrack");
}

bool ArtNetSettingsStore::storeLtcTrack(ReaProject* project, const std::string& trackGuid) const
{
    return write(project, "ltcTrack", trackGuid);
}
} // namespace tvrn
