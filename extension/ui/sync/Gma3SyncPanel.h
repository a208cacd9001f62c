#pragma once
// The grandMA3 Sync window's content: three status lines (console, project, automatic sync), the
// buttons that start sync jobs, the conflict buttons and a result line. Made each time the window
// opens, on the host's sync worker and automatic sync (either may be null). Message thread only;
// the status probe's thread is the one other thread, and it shares only its published answer.

#include "host/ReaperApi.h"
#include "shared/Strings.h"
#include "sync/AutoSync.h"
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3OperationFrame.h"
#include "sync/ImportableTimecode.h"
#include "sync/OwnershipRow.h"
#include "sync/SyncSequencer.h"
#include "timecode/NetworkInterface.h"
#include "ui/StatusLine.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::sync
{
struct DiscoveredConsole;
}

namespace tvrn::ui
{
namespace dialogs
{
struct DifferenceRow;
struct TableRowChoice;
} // namespace dialogs

class Gma3SyncPanel : public juce::Component, public juce::Timer
{
public:
    class ConsoleProbe;
    using Work = std::function<sync::SyncOutcome(const std::atomic<bool>& cancel)>;
    using Completion = std::function<void(const sync::SyncOutcome&)>;
    // Automatic sync as the host holds it now: null once shutdown has destroyed it.
    using AutoSyncAccess = std::function<sync::AutoSync*()>;

    // Runs the call after the delay on the message thread (juce::Timer::callAfterDelay).
    using Scheduler = std::function<void(int delayMs, std::function<void()> call)>;
    // The machine's active IPv4 interfaces (the Art-Net sender's list).
    using InterfaceSource = std::function<std::vector<NetworkInterface>()>;

    static constexpr int tickMs = 500;
    // The new-timecode import waits this often for a busy worker, this long each time.
    static constexpr int importAttempts = 40;
    static constexpr int importRetryMs = 250;

    // The operations and the probe find their peers through endpoints.
    Gma3SyncPanel(const ReaperApi& api, sync::SyncSequencer* sequencer, sync::AutoSync* autoSync,
                  sync::EndpointSource endpoints, AutoSyncAccess currentAutoSync = defaultAutoSyncAccess());
    ~Gma3SyncPanel() override;

    static AutoSyncAccess defaultAutoSyncAccess();
    // Tests replace the delay timer and the interface list.
    void setScheduler(Scheduler replacement) { scheduler = std::move(replacement); }
    void setInterfaceSource(InterfaceSource replacement) { interfaceSource = std::move(replacement); }
    void setControlTransport(sync::ControlTransport replacement) { transport = std::move(replacement); }

    // The open grandMA3 Sync window's content, or null.
    static Gma3SyncPanel* active();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void updateStatusLines();
    void updateEnablement();
    // Asks for one STATUS exchange unless the user disconnected; resets the idle ticks.
    void requestProbe();
    static void showHelp();
    // Muted when ok, else in the error colour (and in a box when cut, if asked).
    void showResult(const juce::String& text, bool ok, bool popupIfCut);

    // Jobs.
    void run(const juce::String& label, Work work, Completion completion);
    void runSync(const juce::String& label, Work work);
    bool confirm(i18n::StrId messageId, i18n::StrId titleId);
    void afterCleanSync(std::function<void()> work);
    void pullFromConsole();
    void chooseAndPull();
    // Called by the main window when automatic sync waits for an answer.
    void answerHeldQuestions();
    void offerShowCopy();
    void showMoreMenu();
    juce::PopupMenu moreMenu() const;
    void moreMenuChosen(int id);

    // Questions, first sync and the console connection.
    void askToConfirm(const juce::String& label, std::vector<sync::PendingConfirmation> confirmations);
    void askAboutConflict();
    void applyRowChoices(const std::vector<dialogs::DifferenceRow>& rows,
                         const std::vector<dialogs::TableRowChoice>& choices);
    void resolveConflict(bool keepReaper);
    void setFirstSyncPending(bool pending);
    bool needsFirstSync() const;
    void askHowToStart(bool automaticRequested);
    void offerNewTimecodes(std::vector<sync::ImportableTimecode> timecodes);
    void importNewTimecodes(std::vector<std::string> keys, int attempt);
    void askToTakeOverShow();
    void findConsoles();
    void linkConsole(const sync::DiscoveredConsole& console);
    void selectConsole(const sync::DiscoveredConsole& console);
    void askPairingKey();
    void setPairingKeyAtConsole();
    void disconnectConsole();

    // What the probe last published.
    struct ConsoleState
    {
        std::string host;
        bool completed = false;
        bool ok = false;
        std::string showGUID;
        std::string showName;
        std::string userName;
    };
    // The probe's last answer, copied under its lock.
    ConsoleState consoleState() const;
    const sync::AutoSyncStatus& automaticStatus() const { return autoStatus; }

private:
    void build();
    void installAutoSyncCallbacks();
    void onAutoSyncStatus(sync::AutoSyncStatus status);
    void onProgress(sync::SyncProgress progress);
    void cancelClicked();
    void pushClicked();
    void pullClicked();
    void automaticClicked();
    void syncCompleted(const juce::String& label, const Work& work, const sync::SyncOutcome& outcome);
    std::string controlHost() const;
    sync::Gma3Operations operations() const;
    void dropContinuation();
    void switchOnAutomaticAfterCleanSync();
    void askTakeOver(const std::vector<sync::OwnershipRow>& rows);

    const ReaperApi& api;
    sync::SyncSequencer* sequencer;
    sync::AutoSync* autoSync;
    sync::EndpointSource endpoints;
    AutoSyncAccess currentAutoSync;
    Scheduler scheduler;
    InterfaceSource interfaceSource;
    sync::ControlTransport transport = sync::systemControlTransport();

    juce::Label consoleHeader, syncHeader, conflictHeader;
    juce::Label consoleLine, projectLine, automaticLine;
    juce::TextButton connectButton, helpButton, pushButton, pullButton, moreButton, cancelButton,
        keepReaperButton, keepConsoleButton;
    juce::ToggleButton automaticToggle;
    StatusLine statusLine;
    juce::TooltipWindow tooltips;

    bool busyShown = false;
    bool connectedShown = false;
    int idleTicks = 0;
    sync::AutoSyncStatus autoStatus;
    std::unique_ptr<ConsoleProbe> probe;
    std::vector<sync::ImportableTimecode> importable;
    std::vector<std::string> approvedKeys;
    std::function<void()> continuation;
};

// The user disconnected the console: the global "GMA3Sync" flag "disconnected".
bool consoleDisconnected(const ReaperApi& api);
// The project's "gma3ShowGUID"; empty when missing or not text.
std::string linkedShowGuid(const ReaperApi& api);
// The project's "firstSyncPending" in "GMA3SyncOnboarding"; false when missing.
bool firstSyncPending(const ReaperApi& api);
// A long GUID as its first 8 characters, "…" and its last 8.
juce::String shortShowGuid(const std::string& guid);
} // namespace tvrn::ui
