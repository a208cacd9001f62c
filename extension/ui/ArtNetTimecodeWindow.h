#pragma once

#include "host/DockedWindow.h"
#include "host/ReaperApi.h"
#include "timecode/ArtNetSettingsStore.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "ui/ArtNetTimecodePanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
// The main window's docked "Art-Net Timecode" window over its one sender: opens the panel on the
// sender's current settings (opening changes neither them nor what is stored), and applies what
// the panel hands back to the sender, the project and the LTC reader's track. Message thread only.
class ArtNetTimecodeWindow
{
public:
    struct Hooks
    {
        // The tracks the LTC reader may go on.
        std::function<std::vector<LtcTrackChoice>()> ltcTracks;
        // Puts the reader on the track (empty: none); answers why it could not, empty on success.
        std::function<std::string(const std::string& trackGuid)> assignLtcTrack;
        // Every apply's settings and why they could not take effect (empty when they did).
        std::function<void(const ArtNetTimecodeSender::Config&, const std::string& failure)> applied;
    };

    ArtNetTimecodeWindow(const ReaperApi& api, ArtNetTimecodeSender& sender, Hooks hooks);
    ~ArtNetTimecodeWindow();
    ArtNetTimecodeWindow(const ArtNetTimecodeWindow&) = delete;
    ArtNetTimecodeWindow& operator=(const ArtNetTimecodeWindow&) = delete;

    // Nothing without a current project.
    void open();
    // Closes an open window, else opens it.
    void toggle();
    bool isOpen() const;
    host::DockedWindow* window() const { return docked.get(); }

    // The current project's stored settings to the sender, once per new project.
    void restore();
    // The panel's apply: answers why the settings could not take effect, empty when they did.
    std::string apply(const ArtNetTimecodeSender::Config& config, const std::string& ltcTrackGuid);

private:
    std::string applyAll(const ArtNetTimecodeSender::Config& config, const std::string& ltcTrackGuid);
    ReaProject* currentProject() const;
    juce::Component* makePanel();

    const ReaperApi& api;
    ArtNetTimecodeSender& sender;
    ArtNetSettingsStore store;
    Hooks hooks;
    std::unique_ptr<host::DockedWindow> docked;
};
} // namespace tvrn::ui
