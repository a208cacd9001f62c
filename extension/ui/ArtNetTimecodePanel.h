#pragma once

#include "timecode/ArtNetTimecodeSender.h"
#include "timecode/NetworkInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui
{
// One entry of the LTC track chooser.
struct LtcTrackChoice
{
    std::string trackGuid;
    std::string label;
};

// The content of the "Art-Net Timecode" window: edits the Art-Net output's settings and the LTC
// reader's track, hands every change back at once and shows the timecode being sent. It stores
// nothing itself. Opening changes nothing: settings it cannot show as given (an interface that is
// no longer active, every interface) stay as they were until the user picks another. Message
// thread only; the callbacks run on it.
class ArtNetTimecodePanel : public juce::Component, private juce::Timer
{
public:
    using Config = ArtNetTimecodeSender::Config;
    // Answers why the settings could not take effect (a failed bind), empty when they did.
    using ApplyHandler = std::function<std::string(const Config&, const std::string& ltcTrackGuid)>;
    using TimecodeSource = std::function<std::optional<ArtNetTimecode>()>;

    static constexpr int defaultWidth = 560;
    static constexpr int defaultHeight = 302;

    ArtNetTimecodePanel(Config config, std::vector<NetworkInterface> interfaces,
                        std::vector<LtcTrackChoice> ltcTracks, std::string ltcTrackGuid, ApplyHandler onApply,
                        TimecodeSource currentTimecode);
    ~ArtNetTimecodePanel() override;

    // Hands the shown settings back when they differ from the last ones handed back.
    void apply();
    void updateModeVisibility();

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void timerCallback() override;
    void fillControls();
    void addRow(juce::Label& label, const juce::String& text, juce::Component& field, const char* id);
    Config shownConfig() const;
    std::string shownLtcTrack() const;
    bool sameAsApplied(const Config& next, const std::string& ltcTrack) const;
    // The chooser id of the item that stands for the opened bind address when no listed interface has it.
    int keptInterfaceId() const;

    Config initialConfig;
    Config appliedConfig;
    std::string appliedLtcTrackGuid;
    std::vector<NetworkInterface> interfaces;
    std::vector<LtcTrackChoice> ltcTracks;
    ApplyHandler onApply;
    TimecodeSource currentTimecode;

    juce::Label title, senderLabel, modeLabel, interfaceLabel, targetLabel, sourceLabel, rateLabel, ltcLabel;
    juce::ComboBox sender, mode, interfaceChoice, source, frameRate, ltcTrack;
    juce::TextEditor target;
    juce::Label status, heading, clock;
    bool keepsOpenedInterface = false;
};
} // namespace tvrn::ui
