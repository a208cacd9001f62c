#pragma once

#include "host/ReaperApi.h"
#include "timecode/ArtNetTimecodeSender.h"

#include <string>

namespace tvrn
{
// The Art-Net output's settings and the LTC reader's track, kept as text in the project section
// "ZOLV_Tavrin_ArtNet". Unreadable or out-of-range values read as the defaults. Message thread only.
class ArtNetSettingsStore
{
public:
    static constexpr const char* section = "ZOLV_Tavrin_ArtNet";

    explicit ArtNetSettingsStore(const ReaperApi& api);

    // The sender's defaults with every stored key applied.
    ArtNetTimecodeSender::Config read(ReaProject* project) const;
    // True when every key was written as given (an empty value leaves the key absent).
    bool store(ReaProject* project, const ArtNetTimecodeSender::Config& config) const;

    std::string ltcTrack(ReaProject* project) const;
    bool storeLtcTrack(ReaProject* project, const std::string& trackGuid) const;

private:
    std::string value(ReaProject* project, const char* key) const;
    bool write(ReaProject* project, const char* key, const std::string& text) const;

    const ReaperApi& api;
};
} // namespace tvrn
