/*
 * Assembles the main window and routes what happens in it. The timer drives refreshLoop, which
 * calls back through hooks to fill the editors, the sync indicator and the track choices. Writes
 * report through showResult to reporter, whose hooks drop the cached read and refresh again. Calls
 * that leave the window go through the callables in outside, where given ones win over the host's
 * defaults. Dialogs raised by the cue editor's insert or by a sync failure are posted to the
 * message loop. The constructor sets global handlers that hold this window, so the destructor must
 * clear them.
 */
#include "ui/MainContent.h"

#include "host/HostWindow.h"
#include "host/PluginHost.h"
#include "shared/Strings.h"
#include "ui/AutoSyncFooterLine.h"
#include "ui/CueDialogs.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/MainLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ReaperUndoEditor.h"
#include "ui/Theme.h"
#include "ui/about/AboutWindow.h"
#include "ui/diagnostics/MainPanel.h"
#include "ui/preferences/PreferencesPanel.h"
#include "ui/sync/Gma3SyncPanel.h"
#include "ui/tools/TrackVisibilityPanel.h"

namespace tvrn::ui
{
namespace
{
// The View section and the margins beside the cue-list form.
constexpr int besideCueListForm = 344;
constexpr int tooltipDelayMs = 600;
} // namespace

void MainContent::FooterBar::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
    drawHorizontalRule(g, {0, 0, getWidth(), 1});
}

void MainContent::FooterBar::resized()
{
    if (onResized)
        onResized();
}

MainContent::MainContent(const ReaperApi& reaperApi, ProjectReader& projectReader,
                         ProjectWriter& projectWriter)
    : MainContent(reaperApi, projectReader, projectWriter, LtcReaderBridge::Options{}, Outside{})
{
}

// The hooks passed to members reach other members through this, some of them listed later, such as
// refreshLoop in reporter's hooks; so they are to be called once those members exist, not while
// they are being built. dataFiles dereferences outside.fileChoosers, so outside has to come first,
// with withHostDefaults having made sure that it is set.
MainContent::MainContent(const ReaperApi& reaperApi, ProjectReader& projectReader,
                         ProjectWriter& projectWriter, LtcReaderBridge::Options ltcOptions,
                         Outside outsideTargets)
    : api(reaperApi), reader(projectReader), cache(reaperApi, projectReader), writer(projectWriter),
      outside(withHostDefaults(std::move(outsideTargets))), visibility(reaperApi),
      ltcReader(reaperApi, std::move(ltcOptions)), ltcPlacement(reaperApi, projectReader),
      dataFiles(projectReader, projectWriter, *outside.fileChoosers), menuBar(this),
      cueListEditor(projectWriter), cueEditor(projectWriter, reaperApi),
      footerControls([this] { outside.openGma3Sync(); }, [this] { outside.showAbout(); }),
      tooltips(this, tooltipDelayMs),
      reporter(footerControls.status, ResultReporter::Hooks{[this]
                                                            {
                                                                refreshLoop.invalidateCache();
                                                                refreshLoop.refresh(true);
                                                            },
                                                            [this] { refreshLoop.undoLastWrite(); }}),
      clock(reaperApi, projectReader, view, ltcReader, artNet,
            MainWindowClock::Hooks{[this](int intervalMs) { intervalChanged(intervalMs); },
                                   [this] { refreshLoop.refresh(true); }}),
      refreshLoop(reaperApi, projectReader, cache, projectWriter, visibility, view, clock, refreshHooks()),
      commands(outside.toolWindows, commandTargets()), menuModel(commands.menu()),
      artNetWindow(reaperApi, artNet, artNetHooks())
{
    tooltips.setLookAndFeel(&sharedLookAndFeel());
    reaperUndoHandler() = [this](bool redo) { refreshLoop.undoOrRedo(redo); };
    setLookAndFeel(&sharedLookAndFeel());
    addAndMakeVisible(menuBar);
    addAndMakeVisible(cueListEditor);
    addAndMakeVisible(view);
    // Starts hidden: it shares its bounds with cueListEditor, and showEditors shows one of the
    // two.
    addChildComponent(cueEditor);
    footerControls.addTo(footer);
    // The footer lays out its children whenever its own size changes, whoever sets it.
    footer.onResized = [this] { layoutFooter(); };
    addAndMakeVisible(footer);
    connectEditors();
    refreshLoop.connectView();
    view.onLtcTrackChanged = [this](const std::string& trackGuid) { assignLtcReaderTrack(trackGuid); };
    TrackVisibilityPanel::showAllCueListsHandler() = [this] { refreshLoop.releaseViewFilter(); };
    // The true includes nested children, so mouseDown hears clicks on the fields too.
    addMouseListener(this, true);
    // Hooks and editors are connected by now. The refresh comes before refreshClock, which hands
    // the clock the regions that refreshLoop has read.
    refresh(true);
    refreshClock();
}

MainContent::~MainContent()
{
    reaperUndoHandler() = nullptr;
    TrackVisibilityPanel::showAllCueListsHandler() = nullptr;
    tooltips.setLookAndFeel(nullptr);
    removeMouseListener(this);
    stopTimer();
    // This object is the bar's model, so the bar lets go of it before destruction goes on.
    menuBar.setModel(nullptr);
    setLookAndFeel(nullptr);
}

// Runs while members are still being initialised: it uses reader and writer directly, which must
// be bound by then, and reaches the rest through lambdas called later. A callable that is already
// set is kept, so a caller can replace one target and leave the others to the host.
MainContent::Outside MainContent::withHostDefaults(Outside given)
{
    const auto onResult = [this](const WriteResult& result) { showResult(result); };
    const Outside fromHost = hostTargets(onResult);
    for (auto target : {&Outside::toggleGma3Sync, &Outside::toggleLiveCapture,
                        &Outside::toggleTrackVisibility, &Outside::openGma3Sync, &Outside::showAbout,
                        &Outside::addCue, &Outside::openManual, &Outside::preferences})
        if (!(given.*target))
            given.*target = fromHost.*target;
    // A separate loop, as a braced list takes member pointers of one type and these return bool.
    for (auto target : {&Outside::gma3SyncOpen, &Outside::liveCaptureOpen, &Outside::trackVisibilityOpen})
        if (!(given.*target))
            given.*target = fromHost.*target;
    if (!given.insertCue)
        given.insertCue = fromHost.insertCue;
    // The timecode factory stands for the set: without it, all six are replaced by the standard
    // windows, including any that were given.
    if (!given.toolWindows.timecode)
        given.toolWindows = MainCommands::toolWindows(reader, writer, onResult);
    if (!given.fileChoosers)
        given.fileChoosers = std::make_shared<NativeFileChoosers>();
    if (!given.diagnostics)
        given.diagnostics = [this](std::function<void()> onClose)
        { return MainPanel::createWindow(reader, writer, std::move(onClose)); };
    if (!given.copyToClipboard)
        given.copyToClipboard = [](const juce::String& text)
        { juce::SystemClipboard::copyTextToClipboard(text); };
    if (!given.autoSyncStatus)
        given.autoSyncStatus = fromHost.autoSyncStatus;
    if (!given.answerHeldQuestions)
        given.answerHeldQuestions = fromHost.answerHeldQuestions;
    if (!given.seconds)
        given.seconds = sync::monotonicSeconds;
    return given;
}

// Makes the defaults that lead to the host's windows and the dialogs. The lambdas look up host
// objects when called, since autoSync and syncSequencer can be null at one call and set at
// another. onResult is copied into the lambdas that need it, so the reference need not outlive
// this call.
MainContent::Outside MainContent::hostTargets(const std::function<void(const WriteResult&)>& onResult)
{
    Outside made;
    made.toggleGma3Sync = [] { host::toggleGma3SyncWindow(); };
    made.toggleLiveCapture = [] { host::toggleLiveCaptureWindow(); };
    made.toggleTrackVisibility = [] { host::toggleTrackVisibilityWindow(); };
    made.gma3SyncOpen = [] { return host::isGma3SyncWindowOpen(); };
    made.liveCaptureOpen = [] { return host::isLiveCaptureWindowOpen(); };
    made.trackVisibilityOpen = [] { return host::isTrackVisibilityWindowOpen(); };
    made.openGma3Sync = [] { host::openGma3SyncWindow(); };
    made.showAbout = [] { dialogs::showAbout(); };
    made.addCue = [this, onResult] { dialogs::showAddCueDialog(api, reader, writer, onResult); };
    made.insertCue = [this, onResult](const std::string& trackGuid, double time)
    { dialogs::showInsertCueDialog(api, reader, writer, trackGuid, time, onResult); };
    made.openManual = [] { MainMenu::manualAddress().launchInDefaultBrowser(); };
    made.preferences = [this] { dialogs::showPreferences(PreferencesStore(api), host::captureController()); };
    made.autoSyncStatus = []() -> std::optional<sync::AutoSyncStatus>
    {
        auto* driver = host::autoSync();
        // Both are needed for a status; without one the answer is empty and refreshSyncStatus
        // leaves the indicator as it was.
        if (driver == nullptr || host::syncSequencer() == nullptr)
            return std::nullopt;
        return driver->status();
    };
    // The grandMA3 Sync window does not hold questions yet.
    made.answerHeldQuestions = []
    {
        if (auto* panel = Gma3SyncPanel::active())
            panel->answerHeldQuestions();
    };
    return made;
}

// Actions inside this window go to its members, the rest through outside, which is read when the
// command runs.
MainCommands::Targets MainContent::commandTargets()
{
    MainCommands::Targets targets;
    targets.importData = [this] { importCueListData(); };
    targets.exportData = [this] { exportCueListData(); };
    // Closes an open window, else opens it.
    targets.toggleArtNet = [this] { artNetWindow.toggle(); };
    targets.artNetOpen = [this] { return artNetWindow.isOpen(); };
    targets.preferences = [this]
    {
        outside.preferences();
        // showEditors passes preferences on to the editors, so a refresh is forced to bring in
        // changed ones.
        refresh(true);
    };
    targets.addCue = [this] { outside.addCue(); };
    targets.quantizeCues = [this] { refreshLoop.quantizeSelectedCues(); };
    targets.toggleGma3Sync = [this] { outside.toggleGma3Sync(); };
    targets.toggleLiveCapture = [this] { outside.toggleLiveCapture(); };
    targets.toggleTrackVisibility = [this] { outside.toggleTrackVisibility(); };
    targets.openManual = [this] { outside.openManual(); };
    targets.showAbout = [this] { outside.showAbout(); };
    targets.gma3SyncOpen = [this] { return outside.gma3SyncOpen(); };
    targets.liveCaptureOpen = [this] { return outside.liveCaptureOpen(); };
    targets.trackVisibilityOpen = [this] { return outside.trackVisibilityOpen(); };
    return targets;
}

MainWindowRefresh::Hooks MainContent::refreshHooks()
{
    MainWindowRefresh::Hooks hooks;
    hooks.refreshSyncStatus = [this] { refreshSyncStatus(); };
    hooks.restoreArtNetSettings = [this](ReaProject*) { artNetWindow.restore(); };
    hooks.ltcTrackChoices = [this](const ProjectSnapshot& snapshot) { return ltcTrackChoices(snapshot); };
    hooks.showEditors = [this](const ProjectSnapshot& snapshot, const SelectionContext& selection,
                               const EditorChoice& choice,
                               const MainWindowRefresh::EditorPreferences& preferences)
    { showEditors(snapshot, selection, choice, preferences); };
    hooks.showNote = [this](const juce::String& text) { reporter.showHint(text); };
    return hooks;
}

ArtNetTimecodeWindow::Hooks MainContent::artNetHooks()
{
    ArtNetTimecodeWindow::Hooks hooks;
    hooks.ltcTracks = [this] { return availableLtcTracks(); };
    hooks.assignLtcTrack = [this](const std::string& trackGuid) { return assignLtcReaderTrack(trackGuid); };
    hooks.applied = [this](const ArtNetTimecodeSender::Config& config, const std::string& failure)
    {
        // A settings change that did not take effect never reads as enabled.
        if (!failure.empty())
            reporter.showError("Art-Net Timecode failed: " + juce::String::fromUTF8(failure.c_str()));
        else
            reporter.showHint(config.enabled ? "Art-Net Timecode enabled" : "Art-Net Timecode disabled");
    };
    return hooks;
}

// The pair's first holds the selectable tracks as GUID and label, its second the track that the
// settings store gives for the project; with no current project, second keeps its default.
MainWindowRefresh::LtcChoices MainContent::ltcTrackChoices(const ProjectSnapshot& snapshot) const
{
    MainWindowRefresh::LtcChoices choices;
    for (auto& candidate : ltcPlacement.candidates(snapshot))
        choices.first.emplace_back(std::move(candidate.trackGuid), std::move(candidate.label));
    std::string path;
    if (auto* project = api.currentProject(path))
        choices.second = ArtNetSettingsStore(api).ltcTrack(project);
    return choices;
}

void MainContent::intervalChanged(int intervalMs)
{
    // Starting a timer that already runs replaces its interval.
    startTimer(intervalMs);
    // Reopened after the constructor, when it was open at the last exit.
    juce::Component::SafePointer<MainContent> self(this);
    // self turns null when the window is destroyed before the message runs.
    juce::MessageManager::callAsync(
        [self]
        {
            if (self != nullptr && host::DockedWindow::wasOpen(self->api, host::artNetIdentity))
                self->openArtNetTimecodeDialog();
        });
}

// Without an outcome nothing is shown. Kind::exported reads as a hint, any other kind as an error.
// The text goes straight to the footer, without showResult.
void MainContent::exportCueListData()
{
    const auto outcome = dataFiles.exportCueListData();
    if (!outcome)
        return;
    const auto message = juce::String::fromUTF8(outcome->result.message.c_str());
    if (outcome->kind == CueListDataFiles::Kind::exported)
        reporter.showHint(message);
    else
        reporter.showError(message);
}

// An import can write to the project, so its result takes the same path as an editor's write.
void MainContent::importCueListData()
{
    if (const auto outcome = dataFiles.importCueListData())
        showResult(outcome->result);
}

void MainContent::openArtNetTimecodeDialog()
{
    artNetWindow.open();
}

void MainContent::openDiagnosticsWindow()
{
    diagnostics.open(outside.diagnostics);
}

void MainContent::printCanonicalSnapshot()
{
    // Read afresh: a read through the refresh cache would hide a change from the next refresh pass.
    outside.copyToClipboard(juce::String::fromUTF8(canonicalJson(reader.readCurrentProject()).c_str()));
    reporter.showHint("Canonical snapshot copied to the clipboard");
}

// Asks for the candidates without a snapshot, as the Art-Net window has none to hand over;
// ltcTrackChoices reuses the one from the refresh pass.
std::vector<LtcTrackChoice> MainContent::availableLtcTracks() const
{
    std::vector<LtcTrackChoice> tracks;
    for (auto& candidate : ltcPlacement.candidates())
        tracks.push_back({std::move(candidate.trackGuid), std::move(candidate.label)});
    return tracks;
}

// Shared by the view and the Art-Net window. Answers an empty string on success and also when no
// project is open, else the failure message, which the footer shows too.
std::string MainContent::assignLtcReaderTrack(const std::string& trackGuid)
{
    std::string path;
    if (api.currentProject(path) == nullptr)
        return {};
    const WriteResult result = ltcPlacement.assign(trackGuid);
    if (!result.ok)
        reporter.showError(juce::String::fromUTF8(result.message.c_str()));
    // Also after a failure, so the view can go back to the assignment that is in force.
    refresh(true);
    return result.ok ? std::string() : result.message;
}

void MainContent::connectEditors()
{
    const auto onResult = [this](const WriteResult& result) { showResult(result); };
    const auto onMessage = [this](const juce::String& text) { reporter.showError(text); };
    cueListEditor.onResult = onResult;
    cueListEditor.onMessage = onMessage;
    cueEditor.onResult = onResult;
    cueEditor.onMessage = onMessage;
    cueEditor.onInsert = [this](const std::string& trackGuid, double time)
    { postInsertCue(trackGuid, time); };
}

// The pointers in choice lead into a snapshot, which must stay alive during the call. showCue
// implies that cueTrack is set, as it is dereferenced here; cue may be null, which gives the add
// form. Preferences go in before the content.
void MainContent::showEditors(const ProjectSnapshot& snapshot, const SelectionContext& selection,
                              const EditorChoice& choice,
                              const MainWindowRefresh::EditorPreferences& preferences)
{
    cueEditor.setDefaultLength(preferences.defaultLength);
    cueEditor.setAutoApply(preferences.autoApply);
    cueListEditor.setAutoApply(preferences.autoApply);
    cueEditor.setVisible(choice.showCue);
    cueListEditor.setVisible(!choice.showCue);
    if (choice.showCue)
        cueEditor.setContent(*choice.cueTrack, choice.cue, selection.position);
    else
        cueListEditor.setContent(choice.listTrack, choice.listTimecode, snapshot.timecodes, snapshot);
}

void MainContent::postInsertCue(const std::string& trackGuid, double time)
{
    // The modal dialog never runs inside the editor's button callback.
    juce::Component::SafePointer<MainContent> self(this);
    // GUID and time are captured by value: the references the editor passed may be gone when the
    // message runs.
    juce::MessageManager::callAsync(
        [self, trackGuid, time]
        {
            if (self != nullptr)
                self->outside.insertCue(trackGuid, time);
        });
}

// If the cue-list form needed 400, for example, the window would need 400 + 344 = 744.
int MainContent::minimumWidth()
{
    return CueListPanel::minimumWidth() + besideCueListForm;
}

void MainContent::refresh(bool force)
{
    refreshLoop.refresh(force);
}

void MainContent::refreshClock()
{
    clock.refresh(refreshLoop.regionsRead());
}

void MainContent::showResult(const WriteResult& result)
{
    reporter.showResult(result);
}

// Runs as a refresh hook. The alert is judged first, then the indicator takes its state, text and
// tooltip. The footer is laid out again because the indicator's preferred width can change with
// its text.
void MainContent::refreshSyncStatus()
{
    const auto status = outside.autoSyncStatus();
    if (!status)
        return;
    alertOnSyncFailure(*status);
    const AutoSyncFooterLine line = autoSyncFooterLine(*status);
    auto& indicator = footerControls.syncIndicator;
    indicator.setState(line.indicator, juce::String::fromUTF8(line.text.c_str()));
    indicator.setTooltip(juce::String::fromUTF8(line.tooltip.c_str()));
    layoutFooter();
}

// syncAlerts is kept between calls and picks the alert from the status, the time and whether the
// sync window is open; kinds other than the two below do nothing.
void MainContent::alertOnSyncFailure(const sync::AutoSyncStatus& status)
{
    const AutoSyncAlert alert = syncAlerts.next(status, outside.seconds(), outside.gma3SyncOpen());
    if (alert.kind == AutoSyncAlert::askHeldQuestions)
    {
        juce::Component::SafePointer<MainContent> self(this);
        juce::MessageManager::callAsync(
            [self]
            {
                // Asked again, as the user may close the sync window before the message runs.
                if (self != nullptr && self->outside.gma3SyncOpen())
                    self->outside.answerHeldQuestions();
            });
    }
    else if (alert.kind == AutoSyncAlert::box)
    {
        // Title and body are copied and this is not captured, so the box needs no guard and can
        // appear even after the main window is gone.
        juce::MessageManager::callAsync(
            [title = alert.title, body = alert.body]
            { dialogs::askChoice(title, body, {i18n::tr(i18n::StrId::commonOk)}); });
    }
}

void MainContent::timerCallback()
{
    refreshLoop.tick();
}

void MainContent::runReconciliation()
{
    refreshLoop.runBatch();
}

// Reached through the listener added in the constructor, for clicks on children as well. The
// native window gets the focus first, then the clicked component if it wants the keyboard and
// lacks it.
void MainContent::mouseDown(const juce::MouseEvent& event)
{
    // A REAPER docker otherwise keeps the keyboard.
    if (auto* peer = getPeer())
        host::focusNativeView(peer->getNativeHandle());
    auto* clicked = event.eventComponent;
    if (clicked != nullptr && clicked->getWantsKeyboardFocus() && !clicked->hasKeyboardFocus(false))
        clicked->grabKeyboardFocus();
}

// Uses the same layout call as resized, so the menu background and the rule line up with the
// components.
void MainContent::paint(juce::Graphics& g)
{
    g.fillAll(theme::windowBackground);
    const MainLayout layout = layoutMainWindow(getLocalBounds(), footerIsChild());
    g.setColour(theme::menuBarBackground);
    g.fillRect(layout.menuBar);
    drawVerticalRule(g, layout.rule);
}

void MainContent::resized()
{
    const MainLayout layout = layoutMainWindow(getLocalBounds(), footerIsChild());
    menuBar.setBounds(layout.menuBar);
    // With another parent, the footer's bounds are left to that parent.
    if (footerIsChild())
        footer.setBounds(layout.footer);
    cueListEditor.setBounds(layout.editor);
    cueEditor.setBounds(layout.editor);
    view.setBounds(layout.view);
    // setBounds with an unchanged size does not call the footer's resized, so its children are
    // placed here as well.
    layoutFooter();
}

void MainContent::layoutFooter()
{
    footerControls.layout(footer.getLocalBounds());
}

// The menu bar's model is this component; this override and the two below pass its questions on to
// MainMenu and menuModel.
juce::StringArray MainContent::getMenuBarNames()
{
    return MainMenu::names();
}

juce::PopupMenu MainContent::getMenuForIndex(int menuIndex, const juce::String&)
{
    return menuModel.menu(menuIndex);
}

void MainContent::menuItemSelected(int itemId, int)
{
    menuModel.select(itemId);
}
} // namespace tvrn::ui
