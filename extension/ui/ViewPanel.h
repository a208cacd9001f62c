#pragma once
// The main window's View section: which cue-list tracks REAPER shows (the View filter), which time
// the big clock shows (region, project or received LTC time), the frame rate it counts in, and the
// track that carries the LTC reader plug-in. Setters never run the callbacks; only the user's
// choices do. Message thread only.

#include "model/ProjectSnapshot.h"
#include "timecode/LtcReaderBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::ui
{
class ViewPanel : public juce::Component
{
public:
    enum Filter
    {
        All = 0,
        InRegion = 1,
        ForTimecode = 2,
    };
    enum ClockSource
    {
        RegionTime = 0,
        ProjectTime = 1,
        Ltc = 2,
    };

    ViewPanel();

    std::function<void(Filter)> onFilterChanged;
    std::function<void(ClockSource)> onClockSourceChanged;
    std::function<void(double fps)> onFrameRateChanged;
    std::function<void(const std::string& timecodeGuid)> onTimecodeFilterChanged;
    std::function<void(const std::string& trackGuid)> onLtcTrackChanged;

    Filter filter() const;
    ClockSource clockSource() const;
    void setFilter(Filter value);
    void setClockSource(ClockSource value);
    double selectedFrameRate() const;
    int frameRateIndex() const;
    void setFrameRateIndex(int index);
    std::string filterTimecodeGuid() const;

    void setTimecodes(const std::vector<Timecode>& timecodes);
    void setLtcReaderTracks(const std::vector<std::pair<std::string, std::string>>& choices,
                            const std::string& selectedGuid);
    void setPosition(double seconds, const std::optional<RegionInfo>& region);
    void setLtcTimecode(const std::optional<LtcTimecode>& reading);

    // What the section shows, for the main window's tests and pictures.
    juce::String clockText() const { return clock.getText(); }
    juce::String regionText() const { return regionCaption.getText(); }
    juce::String ltcText() const { return ltcCaption.getText(); }
    bool showsTimecodeChoice() const { return timecodeBox.isVisible(); }
    bool showsLtcCaption() const { return ltcCaption.isVisible(); }
    juce::ComboBox& filterChoice() { return filterBox; }
    juce::ComboBox& timecodeChoice() { return timecodeBox; }
    juce::ComboBox& clockChoice() { return clockBox; }
    juce::ComboBox& frameRateChoice() { return frameRateBox; }
    juce::ComboBox& ltcTrackChoice() { return ltcBox; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void addControls();
    void wire();
    void showTimecodeChoice(bool shown);
    void refreshClockText();

    juce::Label header;
    juce::Label filterLabel;
    juce::ComboBox filterBox;
    juce::ComboBox timecodeBox;
    std::vector<std::string> timecodeGuids{std::string()};
    juce::Label clockLabel;
    juce::ComboBox clockBox;
    juce::Label frameRateLabel;
    juce::ComboBox frameRateBox;
    juce::Label ltcLabel;
    juce::ComboBox ltcBox;
    std::vector<std::string> ltcTrackGuids{std::string()};
    juce::Label clock;
    juce::Label ltcCaption;
    juce::Label regionCaption;
    double position = 0.0;
    double frameRate = 25.0;
    std::optional<RegionInfo> region;
    std::optional<LtcTimecode> ltc;
};
} // namespace tvrn::ui
