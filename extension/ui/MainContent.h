#pragma once
// The content of the extension's docked main window ("Tavrin"): the menu bar, one of the two editor
// forms, the View section and the footer. The host's main window factory makes one at every opening
// and hosts it in a scroll area with the footer as its fixed row. Its timer runs the tick once per
// clock frame; the refresh pass reads the project through a cache, so that a pass with nothing
// changed reads no record. Message thread only.

#include "host/ReaperApi.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/TrackVisibility.h"
#include "sync/AutoSyncStatus.h"
#include "sync/MonotonicClock.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "timecode/LtcReaderBridge.h"
#include "timecode/LtcReaderPlacement.h"
#include "ui/ArtNetTimecodeWindow.h"
#include "ui/AutoSyncAlerts.h"
#include "ui/CueListDataFiles.h"
#include "ui/CueListPanel.h"
#include "ui/CuePanel.h"
#include "ui/FileChoosers.h"
#include "ui/FooterControls.h"
#include "ui/MainCommands.h"
#include "ui/MainWindowClock.h"
#include "ui/MainWindowRefresh.h"
#include "ui/ResultReporter.h"
#include "ui/ToolWindowSlot.h"
#include "ui/ViewPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui
{
class MainContent : public juce::Component, public juce::MenuBarModel, public juce::Timer
{
public:
    // The footer row: the scroll area below the content parents it.
    class FooterBar : public juce::Component
    {
    public:
        std::function<void()> onResized;

        void paint(juce::Graphics& g) override;
        void resized() override;
    };

    // The targets outside the main window its menu items and footer reach; the host's by default.
    struct Outside
    {
        std::function<void()> toggleGma3Sync;
        std::function<void()> toggleLiveCapture;
        std::function<void()> toggleTrackVisibility;
        std::function<bool()> gma3SyncOpen;
        std::function<bool()> liveCaptureOpen;
        std::function<bool()> trackVisibilityOpen;
        std::function<void()> openGma3Sync;
        std::function<void()> showAbout;
        std::function<void()> addCue;
        std::function<void(const std::string& trackGuid, double time)> insertCue;
        std::function<void()> openManual;
        std::function<void()> preferences;
        // The extension's tool windows when empty.
        MainCommands::Factories toolWindows;
        // Where File > Export and File > Import ask for a file; the native choosers when empty.
        std::shared_ptr<FileChoosers> fileChoosers;
        // The Diagnostics window; MainPanel's when empty.
        ToolWindowSlot::Factory diagnostics;
        // Where the canonical snapshot goes; the system clipboard when empty.
        std::function<void(const juce::String& text)> copyToClipboard;
        // What the host's automatic sync publishes; nothing while it or the sync worker is not there.
        std::function<std::optional<sync::AutoSyncStatus>()> autoSyncStatus;
        // The open grandMA3 Sync window asks the questions automatic sync holds again.
        std::function<void()> answerHeldQuestions;
        // Seconds on a monotonic clock, for how long automatic sync has been retrying.
        sync::SecondsClock seconds;
    };

    MainContent(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer);
    // ltcOptions: the LTC receiver's port (0 in tests); outside: the host's targets.
    MainContent(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                LtcReaderBridge::Options ltcOptions, Outside outside);
    ~MainContent() override;

    // The narrowest width the main window's columns fit in.
    static int minimumWidth();

    void refresh(bool force);
    void refreshClock();
    void showResult(const WriteResult& result);
    // The footer's automatic-sync indicator from what automatic sync publishes now; first in every
    // tick.
    void refreshSyncStatus();
    // Tells the user once per episode that automatic sync stopped, is blocked, waits for an answer
    // or cannot reach the console; the box opens from a posted call, never inside the tick.
    void alertOnSyncFailure(const sync::AutoSyncStatus& status);

    // File > Export and File > Import; a cancelled chooser does nothing.
    void exportCueListData();
    void importCueListData();
    // Nothing without a current project.
    void openArtNetTimecodeDialog();
    // No menu item, action or caller reaches these two. The Diagnostics window in its own slot,
    // brought to the front when open.
    void openDiagnosticsWindow();
    // The current project's canonical JSON on the clipboard, said on the status line.
    void printCanonicalSnapshot();
    // Every track but the cue-list tracks; none without a project.
    std::vector<LtcTrackChoice> availableLtcTracks() const;
    // The LTC reader on that track only (empty: on none), then the window shown afresh; answers why
    // it could not be placed, empty when it was.
    std::string assignLtcReaderTrack(const std::string& trackGuid);

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int menuIndex, const juce::String& menuName) override;
    void menuItemSelected(int itemId, int topLevelMenuIndex) override;

    void timerCallback() override;
    // The reconciliation batch as the tick runs it when it falls due.
    void runReconciliation();

    // The form shown now (the other is hidden).
    CueListPanel& cueListForm() { return cueListEditor; }
    CuePanel& cueForm() { return cueEditor; }
    ViewPanel& viewSection() { return view; }
    const StatusLine& statusLine() const { return footerControls.status; }
    SyncIndicator& syncIndicator() { return footerControls.syncIndicator; }
    ClickableLabel& versionLabel() { return footerControls.versionLabel; }
    ArtNetTimecodeWindow& artNetTimecodeWindow() { return artNetWindow; }
    const ArtNetTimecodeSender& artNetSender() const { return artNet; }
    // The tool window a menu item opened; null when its slot is empty or for other ids.
    juce::DocumentWindow* toolWindow(int itemId)
    {
        return commands.slot(itemId) ? commands.slot(itemId)->window() : nullptr;
    }
    juce::DocumentWindow* diagnosticsWindow() const { return diagnostics.window(); }

private:
    // given's empty targets filled with the host's; runs while the members before outside are made.
    Outside withHostDefaults(Outside given);
    Outside hostTargets(const std::function<void(const WriteResult&)>& onResult);
    MainCommands::Targets commandTargets();
    MainWindowRefresh::Hooks refreshHooks();
    ArtNetTimecodeWindow::Hooks artNetHooks();
    MainWindowRefresh::LtcChoices ltcTrackChoices(const ProjectSnapshot& snapshot) const;
    void intervalChanged(int intervalMs);
    void connectEditors();
    void showEditors(const ProjectSnapshot& snapshot, const SelectionContext& selection,
                     const EditorChoice& choice, const MainWindowRefresh::EditorPreferences& preferences);
    void postInsertCue(const std::string& trackGuid, double time);
    void layoutFooter();
    bool footerIsChild() const { return footer.getParentComponent() == this; }

    const ReaperApi& api;
    ProjectReader& reader;
    ProjectCache cache;
    ProjectWriter& writer;
    Outside outside;
    TrackVisibility visibility;
    LtcReaderBridge ltcReader;
    ArtNetTimecodeSender artNet;
    LtcReaderPlacement ltcPlacement;
    CueListDataFiles dataFiles;
    juce::MenuBarComponent menuBar;
    CueListPanel cueListEditor;
    CuePanel cueEditor;
    ViewPanel view;
    FooterControls footerControls;
    AutoSyncAlerts syncAlerts;

public:
    FooterBar footer;

private:
    juce::TooltipWindow tooltips;
    ResultReporter reporter;
    MainWindowClock clock;
    MainWindowRefresh refreshLoop;
    MainCommands commands;
    ToolWindowSlot diagnostics;
    MainMenu menuModel;
    // Last, so that it goes first: its panel's last apply still finds the whole window.
    ArtNetTimecodeWindow artNetWindow;
};
} // namespace tvrn::ui
