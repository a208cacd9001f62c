#pragma once
// The Live Capture window's content: the arm button, the tap button with its length, grid snapping
// and nine pattern-slot rows that bind a key to a sequence with a length or a label; the status
// line is its footer row, which the host's scroll area holds. It edits the capture controller and
// mirrors it through a controller listener, and polls the project every 500 ms (through a project
// cache of its own) to keep the sequence choosers current; they are refilled only when a
// timecode's or a sequence track's identity, name, number or link changed. Message thread only.

#include "capture/CaptureController.h"
#include "host/ReaperApi.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "ui/HeightForWidth.h"
#include "ui/ShortcutRecorder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
class LiveCapturePanel : public juce::Component, public HeightForWidth, private juce::Timer
{
public:
    // One pattern slot: its key, then the sequence, length and label choosers. The label chooser
    // takes the length chooser's place for sequences whose cues take a label.
    struct SlotRow
    {
        ShortcutRecorder recorder;
        juce::ComboBox sequence;
        juce::ComboBox length;
        juce::ComboBox label;
    };

    static constexpr int pollMilliseconds = 500;

    LiveCapturePanel(const ReaperApi& api, ProjectReader& reader, capture::CaptureController& controller);
    ~LiveCapturePanel() override;

    static int preferredHeight() { return 466; }
    juce::Label& footer() { return status; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    int heightForWidth(int width) const override;
    // The 500 ms poll; public so that tests tick it by hand.
    void timerCallback() override;

    // Places the controls only when apply is true; answers the content height at that width.
    int layout(int width, bool apply);
    // The choosers refilled from the project when forced or when the signature changed.
    void refreshTrackChoices(bool force);
    void refreshLabelChoices();
    void refreshFromController();
    void commitSlots();

    // What tests drive and read.
    juce::TextButton& armButton() { return arm; }
    juce::Label& armedHint() { return armedText; }
    juce::ToggleButton& autoQuantizeSwitch() { return autoQuantize; }
    juce::TextButton& tapButton() { return tap; }
    juce::ComboBox& tapLengthChooser() { return tapLength; }
    juce::TextButton& labelsButton() { return labels; }
    SlotRow& slotRow(int index) { return *rows[static_cast<std::size_t>(index)]; }
    const std::string& signature() const { return lastSignature; }

private:
    struct ChoiceEntry
    {
        std::string trackGuid;
        bool labelled = false;
    };

    void createControls();
    void connectControls();
    void refreshSlotControls();
    void showResult(const WriteResult& result);
    void relayout();
    void layoutSlotRow(SlotRow& row, juce::Rectangle<int> area);

    const ReaperApi& api;
    capture::CaptureController& controller;
    ProjectCache cache;

    juce::Label captureHeader;
    juce::TextButton arm;
    juce::Label armedText;
    juce::ToggleButton autoQuantize;
    juce::TextButton tap;
    juce::ComboBox tapLength;
    juce::Label shortcutHint;
    juce::Label patternHeader;
    juce::Label patternHint;
    juce::TextButton labels;
    std::array<std::unique_ptr<SlotRow>, 9> rows;
    juce::Label status;

    // Row n is the sequence chooser's item id n + 1.
    std::vector<ChoiceEntry> itemTable;
    std::vector<juce::String> captureLabels;
    std::string lastSignature;
    bool updating = false;
};

// The label's text laid out in its font, wrapped at the width less its borders, with its borders
// and 2 pixels; at least the minimum.
int wrappedHeight(const juce::Label& label, int width, int minimum);
} // namespace tvrn::ui
