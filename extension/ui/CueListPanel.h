#pragma once

#include "model/ProjectSnapshot.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/EditorRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui
{
// The main window's editor whenever no single cue is edited: the selected cue-list track (name,
// numbers, type, timecode), the selected timecode (name, number, frame rate), or, with nothing
// selected, the form that adds a track or a timecode. It writes only through the ProjectWriter and
// hands every result to the main window. The main window shows it again about every 250 ms, so a
// field the user is typing in keeps its text while the same object is shown. Message thread only.
class CueListPanel : public juce::Component
{
public:
    using Row = EditorRow;

    enum class Mode
    {
        add = 0,
        update = 1,
    };

    explicit CueListPanel(ProjectWriter& projectWriter);
    ~CueListPanel() override;

    // Set by the main window before the form is used.
    std::function<void(const WriteResult&)> onResult;
    std::function<void(const juce::String&)> onMessage;

    // The track, or the timecode, or the add form when both are null.
    void setContent(const SequenceTrack* track, const Timecode* timecode,
                    const std::vector<Timecode>& timecodes, const ProjectSnapshot& snapshot);
    void setAutoApply(bool enabled);

    static int minimumWidth();
    static int poolCaptionWidth();

    TrackType selectedType() const;
    bool isTimecodeTypeSelected() const;
    double selectedFramerate() const;
    std::string selectedTimecodeGuid() const;
    bool anyUnsavedEdit() const;
    bool anyPendingChange() const;
    // A rate off the five offered is kept as an item of its own, so that it is shown and written back
    // as stored.
    void setFramerateSelection(double fps);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    struct TrackInput
    {
        std::string name;
        std::optional<double> number;
        std::optional<double> page;
        std::optional<double> executor;
        std::string timecodeGuid;
    };
    struct TimecodeInput
    {
        std::string name;
        double number = 0.0;
    };

    void addTypeToggles();
    void addChoices();
    std::vector<juce::ToggleButton*> allToggles();
    void wire();
    void wireRow(Row& row);
    void applyMode(Mode newMode, bool timecodeShown);
    void updateFieldVisibility();
    void refreshButtons();
    void fillTimecodeChoice(const std::vector<Timecode>& timecodes);
    void selectTimecode(const std::string& guid);
    void showTimecode(const Timecode& timecode, bool pendingFramerate);
    void showTrack(const SequenceTrack& track, const std::string& chosenTimecode, bool pendingTimecode,
                   bool pendingType);
    void showSharedSequenceNote(const SequenceTrack& track, const ProjectSnapshot& snapshot);
    void showAddForm(const std::string& chosenTimecode, const ProjectSnapshot& snapshot);
    void tickType(TrackType type);
    bool framerateDiffers() const;
    std::optional<double> chosenFramerate() const;
    bool anyRowEdited() const;
    void markRowsCommitted();

    std::optional<TrackInput> collect();
    std::optional<TimecodeInput> collectTimecode();
    void submit();
    void commitIfEditing(bool force);
    void commitTypeChange(TrackType type);
    void applyPendingEdits();
    void report(const WriteResult& result);
    void message(const juce::String& text);

    ProjectWriter& writer;

    juce::Label header;
    Row nameRow;
    Row numberRow;
    Row pageRow;
    Row executorRow;
    juce::Label typeCaption;
    std::array<juce::ToggleButton, 8> typeToggles;
    juce::ToggleButton timecodeToggle;
    juce::Label timecodeCaption;
    juce::ComboBox timecodeChoice;
    juce::Label framerateCaption;
    juce::ComboBox framerateChoice;
    juce::TextButton submitButton;
    juce::Label note;

    Mode mode = Mode::add;
    bool editingTimecode = false;
    bool autoApply = false;
    bool updating = false;
    std::string trackGuid;
    std::string timecodeGuid;
    std::string storedTimecodeGuid;
    double storedFramerate = 25.0;
    // The rate behind the extra frame-rate item, while there is one.
    std::optional<double> extraFramerate;
    std::optional<TrackType> storedType;
    const int captionWidth;
    std::vector<std::string> timecodeGuids{std::string()};
    juce::Rectangle<int> headerBand;
    juce::Rectangle<int> separator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CueListPanel)
};
} // namespace tvrn::ui
