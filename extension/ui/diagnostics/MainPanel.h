#pragma once
// The Diagnostics window's content: the project snapshot as a tree, as text and as canonical JSON,
// the comparison with a snapshot on the clipboard, the wrapped exchange file, and buttons that drive
// every write by hand. While it is open, its timer repairs object copies every 500 ms and cleans
// orphaned records and migrates timecode folders every fourth tick, whatever REAPER can redo. Only
// the main window's openDiagnosticsWindow opens it, and nothing calls that. Message thread only; the
// timer also fires inside the write dialogs' modal loops, so the handlers copy what they need from
// the selected row before a dialog opens.

#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/FileChoosers.h"
#include "ui/diagnostics/Clipboard.h"
#include "ui/diagnostics/SnapshotTree.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::ui
{
class MainPanel : public juce::Component, public juce::Timer
{
public:
    // Where the panel reads and puts text and asks for files; the system's when empty.
    struct Seams
    {
        std::shared_ptr<Clipboard> clipboard;
        std::shared_ptr<FileChoosers> fileChoosers;
    };

    MainPanel(ProjectReader& reader, ProjectWriter& writer, Seams seams = {});
    ~MainPanel() override;

    // The window, running onClose from its close button; the caller destroys it later.
    static std::unique_ptr<juce::DocumentWindow> createWindow(ProjectReader& reader, ProjectWriter& writer,
                                                              std::function<void()> onClose);

    // Redraws the views and the tree only when the project's identity, change count or canonical JSON
    // differ from the last drawn.
    void refresh();
    void invalidateSnapshotCache();
    void forceRefresh();
    void showResult(const WriteResult& result);
    void showError(const juce::String& message);
    void showHint(const juce::String& message);

    void compareClipboard();
    void exportCueListData();
    void importCueListData();

    // The write buttons' handlers.
    void editSelectedTrack();
    void editSelectedCue();
    void createCueOnSelectedTrack();
    void deleteSelectedCue();
    void renumberCuesOnSelectedTrack();
    void createTrack();
    void deleteSelectedTrack();
    void createTimecode();
    void editSelectedTimecode();
    void deleteSelectedTimecode();
    void clearSelectedTombstone();
    void clearAllTombstones();
    void renumberSelectedCueListNumbers();
    void setPageForSelectedSequences();
    void renumberSelectedExecutors();
    void setTimecodeForSelectedSequences();
    void convertSelectedMarkersToCues();
    void convertSelectedCuesToMarkers();
    void moveMarkers();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    SnapshotTree& snapshotTree() { return tree; }
    juce::String diagnosticsText() const { return diagnosticsView.getText(); }
    juce::String canonicalText() const { return canonicalView.getText(); }
    const juce::Label& statusLabel() const { return status; }
    juce::TabbedComponent& tabbedViews() { return tabs; }
    // The button with that caption; null when there is none.
    juce::TextButton* button(const juce::String& caption) const;
    const std::vector<std::unique_ptr<juce::TextButton>>& buttons() const { return buttonList; }

private:
    struct Control
    {
        juce::Component* component;
        int maximumWidth;
    };

    void addButtons();
    std::vector<std::vector<Control>> buttonRows() const;
    void setStatus(const juce::String& text);
    void setStatus(const juce::String& text, juce::Colour colour);
    void copyView(const juce::TextEditor& view, const juce::String& confirmation);
    // The multi-selection family: one field or the timecode choice for every selected sequence.
    void
    editSelectedSequences(const juce::String& title, const juce::String& message, const juce::String& field,
                          const juce::String& label, const juce::String& refusal,
                          const std::function<WriteResult(const std::vector<std::string>&, double)>& write);
    void convertOnSelectedTrack(bool markersToCues);

    ProjectReader& reader;
    ProjectWriter& writer;
    Seams seams;
    juce::Label title;
    juce::Label subtitle;
    SnapshotTree tree;
    juce::TextEditor diagnosticsView;
    juce::TextEditor canonicalView;
    juce::TabbedComponent tabs{juce::TabbedButtonBar::TabsAtTop};
    std::vector<std::unique_ptr<juce::TextButton>> buttonList;
    juce::Label status;
    std::string cachedIdentity;
    std::string cachedCanonicalJson;
    int cachedChangeCount = -1;
    int tickCounter = 0;
    // What the tick reads: a project that has not changed since is not read or repaired again.
    ProjectCache cache;
    // Set when a tick saw the project change; cleared when the slow repairs have run on it.
    bool slowRepairsDue = true;
};
} // namespace tvrn::ui
