#pragma once

#include "host/ReaperApi.h"
#include "model/MusicalLength.h"
#include "model/ProjectSnapshot.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/EditorRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>
#include <string>

namespace tvrn::ui
{
// The main window's editor of one cue of the track in focus (name, number, fade; on Command tracks
// its action, end action and target instead), or the form that adds a cue at the position the main
// window passes. A reference or a copy can take a number of its own here ("Make Own"). It writes
// only through the ProjectWriter, hands every result to the main window and keeps what the user is
// typing across the main window's refresh. Message thread only.
class CuePanel : public juce::Component
{
public:
    using Row = EditorRow;

    enum class Mode
    {
        add = 0,
        update = 1,
    };

    CuePanel(ProjectWriter& projectWriter, const ReaperApi& reaperApi);
    ~CuePanel() override;

    // Set by the main window before the form is used.
    std::function<void(const WriteResult&)> onResult;
    std::function<void(const juce::String&)> onMessage;
    // Asks the main window for the Insert Cue dialog of that track at that time.
    std::function<void(const std::string& trackGuid, double time)> onInsert;

    // The cue, or the add form at insertionTime when cue is null.
    void setContent(const SequenceTrack& track, const CueEvent* cue, double insertionTime);
    void setAutoApply(bool enabled);
    void setDefaultLength(MusicalLength length);

    bool numberApplies() const;
    bool lengthApplies() const;
    MusicalLength selectedLength() const;
    double lengthForWrite() const;
    static std::string selectedToken(const juce::ComboBox& choice);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    struct Input
    {
        std::string name;
        std::optional<double> number;
        std::optional<double> fade;
    };

    void addCommandControls();
    void wire();
    void applyMode(Mode newMode);
    void applyCommandLayout();
    void refreshTargetField();
    void refreshSubmit();
    static void fillTokens(juce::ComboBox& choice, const std::string& token);
    void showMakeOwn(const SequenceTrack& track, const CueEvent* cue);
    void showCommand(const SequenceTrack& track, const CueEvent* cue, bool sameAddForm);
    void showCue(const CueEvent& cue);
    void showAddForm(const SequenceTrack& track, bool trackChanged);
    bool isCommandTrack() const;
    bool anyRowEdited() const;
    void markRowsCommitted();

    std::optional<Input> collect();
    bool parseTarget(std::optional<double>& target);
    void submit();
    void addCue();
    void commitIfEditing();
    void commitAction(bool isEndAction);
    void makeOwn();
    void insertNew();
    void report(const WriteResult& result);
    void message(const juce::String& text);

    ProjectWriter& writer;
    const ReaperApi& api;

    juce::Label header;
    Row nameRow;
    Row numberRow;
    Row fadeRow;
    juce::TextButton makeOwnButton;
    juce::Label actionCaption;
    juce::ComboBox actionChoice;
    juce::Label endActionCaption;
    juce::ComboBox endActionChoice;
    Row targetRow;
    juce::Label pendingNote;
    juce::Label lengthCaption;
    juce::ComboBox lengthChoice;
    juce::TextButton insertButton;
    juce::TextButton submitButton;

    Mode mode = Mode::add;
    bool autoApply = false;
    bool updating = false;
    std::string trackGuid;
    std::string cueGuid;
    std::optional<TrackType> trackType;
    double insertionTime = 0.0;
    double lastResetTime = -1.0;
    double storedDuration = 5.0;
    MusicalLength defaultLength = MusicalLength::Bar;
    std::optional<double> ownNumber;
    bool hasEndAction = false;
    juce::Rectangle<int> headerBand;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CuePanel)
};
} // namespace tvrn::ui
