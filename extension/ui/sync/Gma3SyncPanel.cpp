/*
 * Builds the sync window, lays it out and keeps it in step with the console, the project and the
 * running job. Its state comes from the probe's last published answer, the automatic sync status
 * copied into autoStatus, and the sequencer's busy flag; the link and the disconnected choice are
 * read from the preferences at each update. A timer tick and the automatic sync callbacks feed
 * these into updateStatusLines for the texts and updateEnablement for the buttons.
 * updateEnablement ends with a new layout, because the conflict rows appear and vanish with button
 * visibility. The destructor has to detach the automatic sync callbacks, since two of them hold a
 * raw pointer to the window.
 */
#include "ui/sync/Gma3SyncPanel.h"

#include "host/Log.h"
#include "host/PluginHost.h"
#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "sync/ConsoleDiscovery.h"
#include "sync/Gma3Apply.h"
#include "timecode/ArtNetTimecodeSender.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"
#include "ui/sync/ConnectConsoleDialog.h"
#include "ui/sync/ConsoleProbe.h"

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

namespace
{
constexpr int tooltipDelayMs = 400;
const char* const separator = "  -  ";

// The texts are UTF-8 and may hold names with non-ASCII letters, which the plain char constructor
// of juce::String does not decode.
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

// Counts only a real boolean true. A missing section, a missing name, the number 1 or the text
// "true" all read as false.
bool globalFlag(const ReaperApi& api, const char* name)
{
    const auto values = PreferencesStore(api).getPersistentPreferenceValues("GMA3Sync");
    if (!values || !values->isObject())
        return false;
    const auto value = values->getProperty(name, {});
    return value.isBool() && static_cast<bool>(value);
}

// The line keeps its whole text as tooltip and is cut, never squeezed.
void setLine(juce::Label& line, const juce::String& text, juce::Colour colour)
{
    line.setText(text, juce::dontSendNotification);
    line.setColour(juce::Label::textColourId, colour);
    line.setMinimumHorizontalScale(1.0f);
    line.setTooltip(text);
}

// States whose message is shown in the error colour. The spelling has to match the state text of
// automatic sync exactly; an unlisted state counts as normal.
bool isErrorState(const std::string& state)
{
    return state == "failed" || state == "blocked" || state == "retrying" || state == "needs-answer";
}
} // namespace

// The user's stored choice to stay disconnected, not whether the console answers. It is kept in
// the persistent preferences, while the show link below belongs to the project.
bool consoleDisconnected(const ReaperApi& api)
{
    return globalFlag(api, "disconnected");
}

// An empty result means that the project is not linked; callers use it as that test. A value that
// is not a string counts as no link.
std::string linkedShowGuid(const ReaperApi& api)
{
    const auto values = PreferencesStore(api).getProjectPreferenceValues("GMA3Sync");
    if (!values || !values->isObject())
        return {};
    const auto value = values->getProperty("gma3ShowGUID", {});
    return value.isString() ? value.toString().toStdString() : std::string();
}

bool firstSyncPending(const ReaperApi& api)
{
    const auto values = PreferencesStore(api).getProjectPreferenceValues("GMA3SyncOnboarding");
    if (!values || !values->isObject())
        return false;
    const auto value = values->getProperty("firstSyncPending", {});
    return value.isBool() && static_cast<bool>(value);
}

// Shortens for display only. A GUID of 36 characters becomes its first 8, one ellipsis character
// and its last 8, 17 in all; up to 20 characters stay whole.
juce::String shortShowGuid(const std::string& guid)
{
    if (guid.empty())
        return tr(StrId::gma3SyncShowNone);
    const auto text = utf8(guid);
    if (text.length() <= 20)
        return text;
    return text.substring(0, 8) + juce::String::fromUTF8("\xE2\x80\xA6") + text.substring(text.length() - 8);
}

Gma3SyncPanel::AutoSyncAccess Gma3SyncPanel::defaultAutoSyncAccess()
{
    return [] { return host::autoSync(); };
}

// Both worker and driver may be null: without a worker a job ends in a "not available" message,
// and without a driver the automatic toggle stays disabled.
Gma3SyncPanel::Gma3SyncPanel(const ReaperApi& reaperApi, sync::SyncSequencer* worker, sync::AutoSync* driver,
                             sync::EndpointSource endpointSource, AutoSyncAccess access)
    : api(reaperApi), sequencer(worker), autoSync(driver), endpoints(std::move(endpointSource)),
      currentAutoSync(std::move(access)),
      scheduler([](int delayMs, std::function<void()> call)
                { juce::Timer::callAfterDelay(delayMs, std::move(call)); }),
      interfaceSource([] { return ArtNetTimecodeSender::interfaces(); }), tooltips(this, tooltipDelayMs)
{
    tooltips.setLookAndFeel(&sharedLookAndFeel());
    setLookAndFeel(&sharedLookAndFeel());
    // Has to exist before the first requestProbe or updateStatusLines below, since both use it
    // without a null check.
    probe = std::make_unique<ConsoleProbe>();
    // The destructor does not remove this listener, so it holds a SafePointer and does nothing
    // once the window is gone.
    if (sequencer != nullptr)
        sequencer->setProgressListener(
            [self = juce::Component::SafePointer<Gma3SyncPanel>(this)](sync::SyncProgress progress)
            {
                if (auto* panel = self.getComponent())
                    panel->onProgress(progress);
            });
    build();
    if (autoSync != nullptr)
    {
        // Read before the first updateEnablement, so that the window opens with the right toggle
        // and conflict buttons instead of waiting for the first tick.
        autoStatus = autoSync->status();
        installAutoSyncCallbacks();
    }
    connectButton.onClick = [this]
    {
        // Follows what the caption says rather than the latest probe answer: updateStatusLines
        // changes connectedShown and the caption together.
        if (connectedShown)
            disconnectConsole();
        else
            findConsoles();
    };
    helpButton.onClick = [] { showHelp(); };
    pushButton.onClick = [this] { pushClicked(); };
    pullButton.onClick = [this] { pullClicked(); };
    automaticToggle.onClick = [this] { automaticClicked(); };
    moreButton.onClick = [this] { showMoreMenu(); };
    cancelButton.onClick = [this] { cancelClicked(); };
    keepReaperButton.onClick = [this] { resolveConflict(true); };
    keepConsoleButton.onClick = [this] { resolveConflict(false); };

    statusLine.setFont(theme::fonts::smallText());
    statusLine.getProperties().set(fontSetProperty, true);
    statusLine.setColour(juce::Label::textColourId, theme::mutedText);
    statusLine.setText(tr(StrId::gma3SyncIdle), juce::dontSendNotification);
    statusLine.setComponentID("statusLine");
    addAndMakeVisible(statusLine);

    requestProbe();
    updateStatusLines();
    updateEnablement();
    startTimer(tickMs);
    // Last, because it triggers the first layout at full size and all children have to be added by
    // then. The layout that updateEnablement asked for above still ran at size zero.
    setSize(620, 300);
}

// Sets the starting captions only. updateStatusLines later changes the connect button,
// updateEnablement the keep-REAPER button, and resized chooses the conflict heading, which gets no
// text here.
void Gma3SyncPanel::build()
{
    const std::pair<juce::Label*, const char*> lines[] = {
        {&consoleLine, "consoleLine"}, {&projectLine, "projectLine"}, {&automaticLine, "automaticLine"}};
    for (auto [line, id] : lines)
    {
        line->setFont(theme::fonts::body());
        line->getProperties().set(fontSetProperty, true);
        line->setColour(juce::Label::textColourId, theme::text);
        line->setJustificationType(juce::Justification::centredLeft);
        line->setComponentID(id);
        addAndMakeVisible(*line);
    }
    consoleHeader.setText(tr(StrId::gma3SyncSectionConsole), juce::dontSendNotification);
    syncHeader.setText(tr(StrId::gma3SyncSectionSync), juce::dontSendNotification);
    for (auto* header : {&consoleHeader, &syncHeader, &conflictHeader})
    {
        styleSectionHeader(*header);
        addAndMakeVisible(*header);
    }
    conflictHeader.setComponentID("conflictHeader");

    const std::tuple<juce::Button*, StrId, const char*> buttons[] = {
        {&connectButton, StrId::gma3SyncConnectConsole, "connect"},
        {&helpButton, StrId::gma3SyncHelpButton, "help"},
        {&pushButton, StrId::gma3SyncReaperToGma3, "push"},
        {&pullButton, StrId::gma3SyncGma3ToReaper, "pull"},
        {&automaticToggle, StrId::gma3SyncStartAutomatic, "automatic"},
        {&moreButton, StrId::gma3SyncMore, "more"},
        {&cancelButton, StrId::gma3SyncCancel, "cancel"},
        {&keepReaperButton, StrId::gma3SyncKeepReaper, "keepReaper"},
        {&keepConsoleButton, StrId::gma3SyncKeepGma3, "keepConsole"}};
    for (auto [button, caption, id] : buttons)
    {
        button->setButtonText(tr(caption));
        button->setComponentID(id);
        addAndMakeVisible(*button);
    }
    helpButton.setTooltip(tr(StrId::gma3SyncHelpMessage));
}

// The status and conflict callbacks run directly and hold a raw this, so the destructor has to
// clear them. The other two are posted to the message thread; a posted call can outlast the
// window, hence the SafePointer.
void Gma3SyncPanel::installAutoSyncCallbacks()
{
    const juce::Component::SafePointer<Gma3SyncPanel> self(this);
    autoSync->onStatusChanged = [this](sync::AutoSyncStatus status) { onAutoSyncStatus(std::move(status)); };
    autoSync->onConflict = [this] { askAboutConflict(); };
    autoSync->onShowCopy = [self]
    {
        juce::MessageManager::callAsync(
            [self]
            {
                if (auto* panel = self.getComponent())
                    panel->offerShowCopy();
            });
    };
    autoSync->onNewTimecodes = [self](std::vector<sync::ImportableTimecode> timecodes)
    {
        juce::MessageManager::callAsync(
            [self, list = std::move(timecodes)]() mutable
            {
                if (auto* panel = self.getComponent())
                    panel->offerNewTimecodes(std::move(list));
            });
    };
}

Gma3SyncPanel::~Gma3SyncPanel()
{
    // The look and feel is shared and outlives this window, so the window and its tooltips let go
    // of it before they are destroyed.
    tooltips.setLookAndFeel(nullptr);
    setLookAndFeel(nullptr);
    stopTimer();
    // Shutdown destroys automatic sync before this window: the kept pointer may be stale by now.
    if (auto* driver = currentAutoSync ? currentAutoSync() : nullptr)
    {
        driver->onStatusChanged = {};
        driver->onConflict = {};
        driver->onNewTimecodes = {};
        driver->onShowCopy = {};
    }
    continuation = {};
    approvedKeys.clear();
    importable.clear();
    probe.reset();
}

// Finds the open panel, either as the window content itself or as a direct child of it; deeper
// levels are not searched. Returns null when no such window is open, so callers have to check.
Gma3SyncPanel* Gma3SyncPanel::active()
{
    juce::Component* shown = host::gma3SyncWindowContent();
    if (shown == nullptr)
        return nullptr;
    if (auto* panel = dynamic_cast<Gma3SyncPanel*>(shown))
        return panel;
    // Inside the window's chrome.
    for (auto* child : shown->getChildren())
        if (auto* panel = dynamic_cast<Gma3SyncPanel*>(child))
            return panel;
    return nullptr;
}

void Gma3SyncPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
    // Draws the rule along the top edge of the status strip. The 20 is the strip height used in
    // resized; change both together.
    drawHorizontalRule(g, {0, getHeight() - std::min(getHeight(), 20), getWidth(), 1});
}

// Hands out rows from top to bottom out of a fixed height. At 620 by 300 the strip takes 20 and
// the margins 20, which leaves 260. The usual rows use 194 and the conflict block adds 56, so 250
// still fits. A new row has only 10 pixels to spare when a conflict is shown.
void Gma3SyncPanel::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    const int w = std::max(0, width - 20);
    const int strip = std::min(height, 20);
    statusLine.setBounds(10, height - strip, w, strip);

    int y = 10;
    int left = std::max(0, height - strip - 20);
    const auto take = [&](int wanted)
    {
        // Once the height is used up, rows shrink to zero instead of running into the status
        // strip.
        const int got = std::min(wanted, left);
        const juce::Rectangle<int> row(10, y, w, got);
        y += got;
        left -= got;
        return row;
    };
    const auto gap = [&] { take(5); };
    const auto pair = [&](juce::Rectangle<int> row, juce::Component& first, juce::Component& second)
    {
        // With w at 600 each half is 297 wide: the first starts at 10, the second at 312.
        const int half = (w - 5) / 2;
        first.setBounds(row.withWidth(half));
        second.setBounds(row.withX(10 + half + 5).withWidth(half));
    };

    consoleHeader.setBounds(take(20));
    gap();
    consoleLine.setBounds(take(20));
    projectLine.setBounds(take(20));
    gap();
    {
        const auto row = take(21);
        connectButton.setBounds(row.withWidth(w / 3));
        // Keeps the help button inside the row when the window is very narrow; otherwise it is 21
        // wide, as wide as the row is high.
        const int remaining = std::max(0, w - w / 3 - 5);
        helpButton.setBounds(row.withX(10 + w / 3 + 5).withWidth(std::min(remaining, 21)));
    }
    gap();
    syncHeader.setBounds(take(20));
    gap();
    pair(take(21), pushButton, pullButton);
    gap();
    {
        const auto row = take(21);
        automaticToggle.setBounds(row.withWidth(w / 2));
        automaticLine.setBounds(row.withX(10 + w / 2).withWidth(w - w / 2));
    }
    gap();
    // Relies on the visibility set by updateEnablement, which is why that method calls resized at
    // its end. After a pull keepConsoleButton is hidden, and the remaining button takes a third of
    // the width.
    if (keepReaperButton.isVisible())
    {
        // The order matters: afterPull decides the heading even if differsOnStart is set as well.
        const auto heading = autoStatus.afterPull        ? StrId::gma3SyncSectionLeftAfterPull
                             : autoStatus.differsOnStart ? StrId::gma3SyncSectionDiffersOnStart
                                                         : StrId::gma3SyncSectionConflict;
        conflictHeader.setText(tr(heading), juce::dontSendNotification);
        conflictHeader.setVisible(true);
        conflictHeader.setBounds(take(20));
        gap();
        const auto row = take(21);
        if (keepConsoleButton.isVisible())
            pair(row, keepReaperButton, keepConsoleButton);
        else
            keepReaperButton.setBounds(row.withWidth(w / 3));
        gap();
        gap();
    }
    else
        conflictHeader.setVisible(false);
    const auto row = take(21);
    const int moreWidth = std::min(w, 140);
    moreButton.setBounds(row.withWidth(moreWidth));
    // Cancel gets what the More button leaves. With w at 200, More takes 140 and Cancel the last
    // 60, aligned to the right edge.
    const int cancelWidth = std::min(w - moreWidth, 140);
    cancelButton.setBounds(row.withX(10 + w - cancelWidth).withWidth(cancelWidth));
}

std::string Gma3SyncPanel::controlHost() const
{
    return endpoints.readWithoutKey(api).controlHost;
}

Gma3SyncPanel::ConsoleState Gma3SyncPanel::consoleState() const
{
    return probe->published();
}

// Restarts the idle count even when no request is sent, so each request, whoever asks for it,
// delays the timer's next one by a full interval. While the user is disconnected the console is
// not contacted.
void Gma3SyncPanel::requestProbe()
{
    idleTicks = 0;
    if (consoleDisconnected(api))
        return;
    const auto where = endpoints.readWithoutKey(api);
    probe->request(where.controlHost, where.controlPort);
}

// Rebuilds the three lines from the stored settings and the last probe answer. It runs on each
// tick, so it only reads state and touches the connect button just when the answer changes.
void Gma3SyncPanel::updateStatusLines()
{
    const std::string host = controlHost();
    const bool local = host == "127.0.0.1";
    const bool disconnected = consoleDisconnected(api);
    const auto state = consoleState();
    // An answer counts only for the host now set. After a change of address the published answer
    // still names the old host, so the line says "checking" until the new one replies.
    const bool current = state.completed && state.host == host;
    const bool answering = current && state.ok && !disconnected;
    const std::string linkedGuid = linkedShowGuid(api);
    const bool linked = !linkedGuid.empty();
    // Without a chosen console or a linked project, silence is not an error: the line then says
    // "not connected" instead of reporting a console that does not answer.
    const bool remembered = globalFlag(api, "consoleChosen") || linked;
    const juce::String hostText =
        local ? tr(answering ? StrId::gma3SyncConsoleLocal : StrId::gma3SyncConsoleNone) : utf8(host);

    juce::String rest;
    juce::Colour colour = theme::text;
    // The order decides the text: the user's own disconnect wins over anything the probe found,
    // and only a remembered console that has finished a probe without answering is shown as an
    // error.
    if (disconnected)
        rest = (local ? tr(StrId::gma3SyncConsoleLocal) : utf8(host)) + separator +
               tr(StrId::gma3SyncConsoleDisconnected);
    else if (!remembered && !answering)
        rest = tr(StrId::gma3SyncConsoleNotConnected);
    else if (!remembered)
        rest = hostText + separator + tr(StrId::gma3SyncConsoleFoundUnlinked);
    else if (!current)
        rest = hostText + separator + tr(StrId::gma3SyncConsoleChecking);
    else if (!answering)
    {
        rest = hostText + separator + tr(StrId::gma3SyncConsoleNotAnswering);
        colour = theme::error;
    }
    else
    {
        sync::DiscoveredConsole console;
        console.address = host;
        console.showGUID = state.showGUID;
        console.showName = state.showName;
        console.userName = state.userName;
        rest = dialogs::describeConsole(console);
    }
    setLine(consoleLine, tr(StrId::gma3SyncConsole) + " " + rest, colour);

    if (answering != connectedShown)
    {
        connectedShown = answering;
        connectButton.setButtonText(
            tr(answering ? StrId::gma3SyncDisconnectConsole : StrId::gma3SyncConnectConsole));
        // Replaces only the "disconnected" message that has now become untrue; any other result in
        // the status line stays readable.
        if (answering && statusLine.getText() == tr(StrId::gma3SyncDisconnectedResult))
            showResult(tr(StrId::gma3SyncConnectedResult), true, false);
        updateEnablement();
    }

    // A console that answers without a show GUID cannot be compared. It therefore gives no
    // mismatch, and the line falls back to the GUID stored in the project.
    const bool showKnown = answering && !state.showGUID.empty();
    // Both sides are normalized first, so that two spellings of the same GUID do not look like
    // different shows.
    const bool mismatch =
        linked && showKnown && sync::normalizedGuid(linkedGuid) != sync::normalizedGuid(state.showGUID);
    juce::String project;
    colour = theme::text;
    if (linked && mismatch)
    {
        project = tr(StrId::gma3SyncProjectOtherShow);
        colour = theme::error;
    }
    else if (linked && !showKnown)
        project = tr(StrId::gma3SyncProjectLinkedTo) + shortShowGuid(linkedGuid);
    else if (linked)
        project = tr(StrId::gma3SyncProjectLinked);
    else if (showKnown && !state.showName.empty())
        project = tr(StrId::gma3SyncProjectUnlinkedNamed) + "\"" + utf8(state.showName) + "\"";
    else
        project = tr(StrId::gma3SyncProjectUnlinked);
    setLine(projectLine, tr(StrId::gma3SyncProject) + " " + project, colour);

    juce::String automatic;
    if (autoStatus.state.empty())
        automatic = tr(StrId::gma3SyncStatusOff);
    else if (autoStatus.state == "needs-answer")
        automatic = tr(StrId::gma3SyncShortWaitingForAnswer);
    else if (autoStatus.state == "blocked")
        automatic = tr(StrId::gma3SyncStatusBlockedByEditor);
    else
        automatic = utf8(autoStatus.state);
    setLine(automaticLine, tr(StrId::gma3SyncAutomaticSync) + " " + automatic, theme::text);
}

// Sets every button from the busy flag, the disconnected choice and autoStatus. Call it after any
// of these changes.
void Gma3SyncPanel::updateEnablement()
{
    const bool busy = sequencer != nullptr && sequencer->isBusy();
    const bool disconnected = consoleDisconnected(api);
    connectButton.setEnabled(!busy);
    moreButton.setEnabled(!busy);
    pushButton.setEnabled(!busy && !disconnected);
    pullButton.setEnabled(!busy && !disconnected);
    automaticToggle.setEnabled(autoSync != nullptr && !busy && !disconnected);
    automaticToggle.setToggleState(autoStatus.enabled, juce::dontSendNotification);
    cancelButton.setEnabled(busy);
    cancelButton.setVisible(busy);
    // After a pull the question is only whether to send what is left over, so this button changes
    // its caption and the other one is hidden.
    keepReaperButton.setButtonText(
        tr(autoStatus.afterPull ? StrId::gma3SyncSendLeftovers : StrId::gma3SyncKeepReaper));
    keepReaperButton.setEnabled(autoStatus.conflict && !busy);
    keepReaperButton.setVisible(autoStatus.conflict);
    keepConsoleButton.setEnabled(autoStatus.conflict && !busy);
    keepConsoleButton.setVisible(autoStatus.conflict && !autoStatus.afterPull);
    resized();
}

void Gma3SyncPanel::timerCallback()
{
    // Nothing may escape into the JUCE timer dispatch, so a failed tick is logged and the next one
    // tries again.
    try
    {
        const bool busy = sequencer != nullptr && sequencer->isBusy();
        // The buttons are refreshed only when a job starts or ends, which avoids a new layout on
        // each tick.
        if (busy != busyShown)
        {
            busyShown = busy;
            updateEnablement();
        }
        if (autoSync != nullptr)
            autoStatus = autoSync->status();
        // About every 5 s while idle; ticks during a job do not count.
        if (!busy)
        {
            // Nine idle ticks are counted and the tenth sends the request, which sets the count
            // back to zero.
            if (idleTicks >= 9)
                requestProbe();
            else
                ++idleTicks;
        }
        updateStatusLines();
    }
    catch (const std::exception& e)
    {
        host::logError(std::string("sync panel tick") + " failed: " + e.what());
    }
    catch (...)
    {
        host::logError(std::string("sync panel tick") + " failed with an unknown exception");
    }
}

void Gma3SyncPanel::showHelp()
{
    dialogs::askChoice(tr(StrId::gma3SyncHelpTitle), tr(StrId::gma3SyncHelpMessage), {tr(StrId::commonOk)});
}

void Gma3SyncPanel::showResult(const juce::String& text, bool ok, bool popupIfCut)
{
    // A success never opens a popup, even if the caller passes true for popupIfCut; only failed
    // results do.
    statusLine.show(text, ok ? theme::mutedText : theme::error, popupIfCut && !ok);
}

void Gma3SyncPanel::onAutoSyncStatus(sync::AutoSyncStatus status)
{
    autoStatus = std::move(status);
    // Automatic sync that is running counts as a first sync, so the mark is cleared.
    if (autoStatus.enabled)
        setFirstSyncPending(false);
    if (!autoStatus.message.empty())
    {
        // The status line has room for one line. "Held\nCue 3" gives "Held"; without a line break
        // find returns npos and the whole message is kept.
        const auto firstLine = autoStatus.message.substr(0, autoStatus.message.find('\n'));
        showResult(utf8(firstLine), !isErrorState(autoStatus.state), false);
    }
    updateEnablement();
    updateStatusLines();
}

void Gma3SyncPanel::onProgress(sync::SyncProgress progress)
{
    if (progress != sync::SyncProgress::waitingForConsole || sequencer == nullptr)
        return;
    showResult(tr(StrId::gma3SyncRunning) + utf8(sequencer->runningOperation()) + " - " +
                   tr(StrId::gma3SyncWaitingForConsole),
               true, false);
}

void Gma3SyncPanel::cancelClicked()
{
    if (sequencer == nullptr)
        return;
    // This is only a request. The job ends through its own completion, and the buttons stay in
    // their busy state until the sequencer is no longer busy.
    sequencer->cancelCurrent();
    showResult(tr(StrId::gma3SyncCancelRequested), true, false);
}

void Gma3SyncPanel::automaticClicked()
{
    // JUCE has already flipped the toggle when onClick runs. The wish is read first, then the
    // toggle goes back to the real state, so the tick appears only once automatic sync reports
    // itself enabled.
    const bool ticked = automaticToggle.getToggleState();
    automaticToggle.setToggleState(autoStatus.enabled, juce::dontSendNotification);
    if (autoSync == nullptr)
        return;
    if (!ticked)
    {
        autoSync->disable();
        return;
    }
    if (!needsFirstSync())
    {
        autoSync->enable(false, false);
        return;
    }
    // Posted so that the question opens after the button's click handler has returned.
    juce::MessageManager::callAsync(
        [self = juce::Component::SafePointer<Gma3SyncPanel>(this)]
        {
            if (auto* panel = self.getComponent())
                panel->askHowToStart(true);
        });
}

void Gma3SyncPanel::setFirstSyncPending(bool pending)
{
    // onAutoSyncStatus calls this with every report while automatic sync is enabled, so an
    // unchanged value is not written to the project again.
    if (firstSyncPending(api) == pending)
        return;
    // The juce::var below takes over the object by reference count, so it is not deleted here.
    auto* object = new juce::DynamicObject();
    object->setProperty("firstSyncPending", pending);
    PreferencesStore(api).setProjectPreferenceValues("GMA3SyncOnboarding", juce::var(object));
}

// True for an unlinked project and also for a linked one whose first sync has not ended cleanly.
// Linking from the menu leaves it true; the next clean sync makes it false.
bool Gma3SyncPanel::needsFirstSync() const
{
    return linkedShowGuid(api).empty() || firstSyncPending(api);
}
} // namespace tvrn::ui
