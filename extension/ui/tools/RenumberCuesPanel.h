#pragma once
// The Renumber Cues window's content: new numbers for the cues of one cue list, all of them or those
// in the time selection, the region at the cursor or the selection. Its cue-list chooser follows
// REAPER's track selection both ways. Message thread only.

#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/StatusLine.h"
#include "writers/CueWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
class RenumberCuesPanel : public juce::Component, private juce::Timer
{
public:
    // The window, reporting every write to onResult and running onClose from its close button.
    static std::unique_ptr<juce::DocumentWindow>
    createWindow(ProjectReader& reader, ProjectWriter& writer,
                 std::function<void(const WriteResult&)> onResult, std::function<void()> onClose);

    RenumberCuesPanel(ProjectReader& reader, ProjectWriter& writer,
                      std::function<void(const WriteResult&)> onResult);
    ~RenumberCuesPanel() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The chosen cue list's GUID; empty when none is chosen.
    std::string selectedTrackGuid() const;
    void reloadTracks();
    // REAPER's selection of exactly one cue-list track picks it here.
    void pullTrackSelection();
    // The chosen cue list becomes REAPER's only selected track.
    void pushTrackSelection();
    void refreshScopeCount();
    // False when the scope cannot be had; the failure went to the result callback.
    bool resolveScope(CueWriter::RenumberScope& scope);
    void renumber();
    void timerCallback() override;

    // What tests drive and read.
    juce::ComboBox& cueListChooser() { return cueLists; }
    juce::ComboBox& scopeChooser() { return scopes; }
    juce::TextEditor& firstNumberField() { return firstNumber; }
    juce::TextEditor& stepField() { return step; }
    juce::TextButton& renumberButton() { return renumberCommand; }
    const juce::Label& countLine() const { return count; }
    const StatusLine& statusLine() const { return status; }

    enum Scope
    {
        allCues = 1,
        timeSelection = 2,
        regionAtCursor = 3,
        selectedCues = 4,
    };

private:
    // The region at the play position while playing, else at the edit cursor.
    std::optional<RegionInfo> cursorRegion() const;
    void report(const WriteResult& result);
    void showStatus(const juce::String& text, juce::Colour colour);
    // True for Yes: try again with the suggested step.
    bool askSmallerStep(const WriteResult& refused) const;

    ProjectReader& reader;
    ProjectWriter& writer;
    std::function<void(const WriteResult&)> onResult;
    ProjectCache cache;

    juce::Label cueListLabel;
    juce::ComboBox cueLists;
    juce::Label scopeLabel;
    juce::ComboBox scopes;
    juce::Label firstNumberLabel;
    juce::TextEditor firstNumber;
    juce::Label stepLabel;
    juce::TextEditor step;
    juce::TextButton renumberCommand;
    juce::Label count;
    StatusLine status;

    // Entry i is the chooser's item i + 1.
    std::vector<std::string> trackGuids;
    juce::String shownCount;
    int ticks = 0;
    // Set while the panel itself changes the chooser or REAPER's selection.
    bool syncingSelection = false;
};
} // namespace tvrn::ui
