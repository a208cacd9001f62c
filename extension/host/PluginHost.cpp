/*
 * Starts and stops the extension inside REAPER: it binds REAPER's functions, builds the long-lived
 * objects, registers the actions and hooks, and opens the windows. Control enters through
 * pluginEntry, which runs registerExtension for a record and unregisterExtension for a null record
 * or a failed start. The callbacks and window factories are plain functions without a context
 * argument, so they share the one HostState that state() returns. Objects refer to those built
 * before them, so start-up order matters, and teardown removes the users before what they use.
 */
#include "host/PluginHost.h"

#include "capture/LiveCapturePanel.h"
#include "host/CommandHooks.h"
#include "host/CommandInterception.h"
#include "host/ExtensionsMenu.h"
#include "host/Guarded.h"
#include "host/HostState.h"
#include "host/HostWindow.h"
#include "host/JsonLog.h"
#include "host/Log.h"
#include "host/MessagePump.h"
#include "host/Swell.h"
#include "host/UndoConfig.h"
#include "ui/MainContent.h"
#include "ui/ScreenPlacement.h"
#include "ui/ScrollArea.h"
#include "ui/sync/Gma3SyncPanel.h"
#include "ui/tools/TrackVisibilityPanel.h"

#include <utility>

namespace tvrn::host
{
// The row order matters: row 0 must stay the main window's action. A refused id ends start-up for
// that row only, registerHooks registers its accelerator, and the loop in withdrawRegistrations
// starts at row 1. The member pointers let one loop fill the id and accelerator that belong to a
// row.
const std::array<Action, 9> actions = {{
    {"TVRN_JUCE_DOCK_SPIKE", "Toggle Tavrin Window", &HostState::commandId, &HostState::accelerator},
    {"TVRN_OPEN_GMA3_SYNC", "Tavrin: Show/hide grandMA3 Sync", &HostState::syncCommandId,
     &HostState::syncAccelerator},
    {"TVRN_OPEN_LIVE_CAPTURE", "Tavrin: Show/hide Live Capture", &HostState::captureCommandId,
     &HostState::captureAccelerator},
    {"TVRN_OPEN_TRACK_VISIBILITY", "Tavrin: Show/hide Track Visibility", &HostState::visibilityCommandId,
     &HostState::visibilityAccelerator},
    {"TVRN_OPEN_ONLINE_MANUAL", "Tavrin: Online Manual", &HostState::manualCommandId,
     &HostState::manualAccelerator},
    {"TVRN_SHOW_ABOUT", "Tavrin: About", &HostState::aboutCommandId, &HostState::aboutAccelerator},
    {"TVRN_ADD_CUE", "Tavrin: Add Cue...", &HostState::addCueCommandId, &HostState::addCueAccelerator},
    {"TVRN_INSERT_CUE", "Tavrin: Insert Cue at mouse position...", &HostState::insertCueCommandId,
     &HostState::insertCueAccelerator},
    {"TVRN_TOGGLE_CAPTURE_ARM", "Tavrin: Arm/Disarm Live Capture", &HostState::armCommandId,
     &HostState::armAccelerator},
}};

HostState& state()
{
    static HostState host;
    return host;
}

namespace
{
// The accessors answer null while an object is being destroyed.
template <typename T> void destroy(std::unique_ptr<T>& owner)
{
    // An empty owner is allowed and nothing happens, so teardown can call this for objects that a
    // failed start-up never made.
    auto gone = std::move(owner);
    gone.reset();
}

// A new object is stored before the old one goes.
template <typename T, typename... Args> void replace(std::unique_ptr<T>& owner, Args&&... args)
{
    // make_unique finishes before the exchange, so a constructor that throws leaves the old object
    // in place.
    auto old = std::exchange(owner, std::make_unique<T>(std::forward<Args>(args)...));
    old.reset();
}

void refreshToolbar(int commandId)
{
    // Does nothing for an action without a command id, or when REAPER's function is not bound, as
    // after teardown. Section 0 is REAPER's main action section.
    const auto& s = state();
    if (s.refreshToolbar2 != nullptr && commandId != 0)
        s.refreshToolbar2(0, commandId);
}

bool isOpen(const std::unique_ptr<DockedWindow>& window)
{
    // Windows other than the main one are made on first opening, so a null owner simply counts as
    // closed.
    return window != nullptr && window->isOpen();
}

void open(std::unique_ptr<DockedWindow>& window, const DockedWindow::Identity& identity,
          DockedWindow::Factory factory, void (*onStateChanged)())
{
    // The identity, factory and callback are used on the first opening only; later calls show the
    // same DockedWindow again.
    if (window == nullptr)
        window =
            std::make_unique<DockedWindow>(*state().reaperApi, identity, std::move(factory), onStateChanged);
    window->show();
}

juce::Component* mainContent()
{
    auto& s = state();
    auto* content = new ui::MainContent(*s.reaperApi, *s.projectReader, *s.projectWriter);
    return new ui::ScrollArea(content, 275, &content->footer, ui::MainContent::minimumWidth(), false);
}

// Dereferences the API and the pairing keys, which is why openGma3SyncWindow checks both first.
// The sequencer and automatic sync go in as plain pointers and stay owned by the host state.
juce::Component* gma3Content()
{
    auto& s = state();
    // The window's operations and probe find the peers where automatic sync does.
    return new ui::Gma3SyncPanel(*s.reaperApi, s.sequencer.get(), s.automaticSync.get(),
                                 sync::EndpointSource{*s.pairingKeys, {}});
}

// Needs the API, the project reader and the capture controller; openLiveCaptureWindow checks these
// three before it opens the window.
juce::Component* liveCaptureContent()
{
    auto& s = state();
    auto* panel = new ui::LiveCapturePanel(*s.reaperApi, *s.projectReader, *s.capture);
    return new ui::ScrollArea(panel, ui::LiveCapturePanel::preferredHeight(), &panel->footer(), 0, true);
}

juce::Component* trackVisibilityContent()
{
    auto& s = state();
    return new ui::TrackVisibilityPanel(*s.reaperApi, *s.projectReader);
}

// Keeps the arm action's toolbar button and the overlay in step with the controller. Teardown
// destroys the overlay before the controller, so a notice in between must find the null check.
void onCaptureStateChanged()
{
    auto& s = state();
    refreshToolbar(s.armCommandId);
    if (s.captureOverlay && s.capture)
        s.captureOverlay->setArmed(s.capture->isArmed(), s.capture->shortcuts().arm);
}

// Gives no value when the geometry cannot be read, which a caller can tell apart from a real
// rectangle.
std::optional<juce::Rectangle<int>> mainWindowBounds(HWND mainWindow)
{
    HostWindowGeometry geometry;
    if (!hostWindowGeometry(mainWindow, geometry))
        return std::nullopt;
    return juce::Rectangle<int>(geometry.x, geometry.y, geometry.width, geometry.height);
}

void deferredOpening(int startedSession)
{
    // Teardown raises the session number, so a call posted before it does nothing: posted with 5,
    // it finds 6 or more and returns. Without this test it could open windows for a run that has
    // ended.
    auto& s = state();
    if (startedSession != s.session)
        return;
    // The main window is shown without a wasOpen test; the three others depend on what wasOpen
    // reads through the API.
    if (s.dockedWindow)
        s.dockedWindow->show();
    if (!s.reaperApi)
        return;
    if (DockedWindow::wasOpen(*s.reaperApi, gma3Identity))
        openGma3SyncWindow();
    if (DockedWindow::wasOpen(*s.reaperApi, captureIdentity))
        openLiveCaptureWindow();
    if (DockedWindow::wasOpen(*s.reaperApi, visibilityIdentity))
        openTrackVisibilityWindow();
}

// The console, REAPER's handles, SWELL and the docking functions; false without docking.
bool bindReaper(reaper_plugin_info_t& record)
{
    // The record is stored first so that unregisterExtension can withdraw from it even if binding
    // fails. The console comes before the docking check, so logApi has somewhere to report a
    // failure.
    auto& s = state();
    s.reaper = &record;
    if (auto console = reinterpret_cast<reaper::ShowConsoleMsg_t>(record.GetFunc("ShowConsoleMsg")))
        setLogSink(console);
    s.refreshToolbar2 = reinterpret_cast<reaper::RefreshToolbar2_t>(record.GetFunc("RefreshToolbar2"));
    s.mainWindow = record.hwnd_main;
    swell::bind(record);
    if (DockedWindow::loadApi(record))
        return true;
    DockedWindow::logApi();
    return false;
}

// The debug switches and the JSON-lines folder, the session's first record, then the docking
// functions' line, which only shows once the logs are on.
void startLogs(reaper_plugin_info_t& record)
{
    // Needs a complete API. Only the exact value "1" turns verbose lines on, and an empty path
    // leaves the debug file off.
    const auto& api = *state().reaperApi;
    setVerboseLogging(api.globalExtState("TVRN", "debugLog") == "1");
    setLogFile(api.globalExtState("TVRN", "debugLogPath"));
    // If REAPER gives no resource path, the folder stays unset and no JSON records are kept.
    if (auto resourcePath = reinterpret_cast<reaper::GetResourcePath_t>(record.GetFunc("GetResourcePath")))
        if (const char* path = resourcePath())
            setJsonLogDirectory(std::string(path) + "/TVRN/logs");
    // Must follow setJsonLogDirectory, because a record appended while no folder is set is not
    // stored.
    appendSessionStarted();
    DockedWindow::logApi();
}

// A cue's label already is its item notes, so REAPER's notes button only repeats it.
void switchOffItemNotesButton()
{
    const auto& api = *state().reaperApi;
    // The mask is 0xC0. A preference of 0xC3 becomes 0x03, with the other bits untouched; a
    // preference of 0x03 has neither bit set, so the function returns without a redraw or a log
    // line.
    constexpr int notesButtons = 0x40 | 0x80;
    int* icons = api.intPreference("itemicons");
    if (icons == nullptr)
    {
        log("REAPER did not offer the itemicons preference; leaving the item notes button as it is");
        return;
    }
    if ((*icons & notesButtons) == 0)
        return;
    *icons &= ~notesButtons;
    api.refreshArrange();
    log("turned off REAPER's item notes button (Preferences > Appearance > Media Item Buttons > Notes) - "
        "a cue's label already says what it says");
}

// The long-lived objects, the window locator and the capture listener.
void createObjects()
{
    // The order follows the references: the capture controller takes the reader and writer, the
    // pairing keys take the preferences and credentials, and automatic sync takes the sequencer
    // and pairing keys. Moving one of them above what it takes would dereference a null pointer.
    auto& s = state();
    const auto& api = *s.reaperApi;
    replace(s.projectReader, api);
    replace(s.projectWriter, api);
    // The call to show this window comes later, from deferredOpening.
    s.dockedWindow = std::make_unique<DockedWindow>(api, mainIdentity, mainContent, refreshToggleState);
    s.remoteControl = std::make_unique<link::RemoteControl>(api);
    s.remoteControl->start();
    s.sequencer = std::make_unique<sync::SyncSequencer>();
    s.preferences = std::make_unique<PreferencesStore>(api);
    s.credentials = sync::makeSystemCredentialStore();
    s.pairingKeys = std::make_unique<sync::PairingKeyStore>(*s.preferences, *s.credentials);
    s.automaticSync =
        std::make_unique<sync::AutoSync>(api, *s.sequencer, sync::EndpointSource{*s.pairingKeys, {}});
    s.capture = std::make_unique<capture::CaptureController>(api, *s.projectReader, *s.projectWriter);
    s.capture->onAddCue = requestAddCueDialog;
    s.captureOverlay = std::make_unique<ui::CaptureOverlay>(s.mainWindow);
    // The lambda holds its own copy of the window handle, so clearing s.mainWindow does not reach
    // it; teardown replaces the locator with an empty one.
    ui::setReaperWindowLocator([window = s.mainWindow] { return mainWindowBounds(window); });
    s.capture->addListener(&s.capture, onCaptureStateChanged);
}

// The nine actions' command ids; the main action's accelerator record goes with the hooks.
bool registerActions(reaper_plugin_info_t& record)
{
    auto& s = state();
    for (std::size_t i = 0; i < actions.size(); ++i)
    {
        // The member pointers pick the fields in the host state: for i = 6, "TVRN_ADD_CUE", the id
        // goes to addCueCommandId and the record used is addCueAccelerator.
        const Action& action = actions[i];
        const int id = record.Register("command_id", const_cast<char*>(action.name));
        s.*action.commandId = id;
        // An id of 0 means REAPER refused the action. Without the main action start-up fails;
        // another action is skipped and its stored 0 tells refreshToolbar and
        // withdrawRegistrations to leave it out.
        if (id == 0 && i == 0)
            return false;
        if (id == 0)
            continue;
        // REAPER keeps the address of this record, so it has to live in the host state and not on
        // the stack. The same address withdraws it later.
        auto& accelerator = s.*action.accelerator;
        accelerator.accel.cmd = static_cast<WORD>(id);
        accelerator.desc = action.description;
        // A refused record of the other actions is ignored: the action keeps its id.
        if (i > 0)
            record.Register("gaccel", &accelerator);
    }
    return true;
}

// The hooks, the keyboard hook at the front of REAPER's queue (else at its end) and the menu hook.
bool registerHooks(reaper_plugin_info_t& record)
{
    auto& s = state();
    // The chain stops at the first refusal and start-up then fails. Hooks accepted before that
    // point are removed by unregisterExtension, which pluginEntry calls.
    const bool hooked = record.Register("gaccel", &s.accelerator) != 0 &&
                        record.Register("hookcommand2", reinterpret_cast<void*>(&onAction)) != 0 &&
                        record.Register("hookcommand", reinterpret_cast<void*>(&onCommand)) != 0 &&
                        record.Register("toggleaction", reinterpret_cast<void*>(&toggleActionState)) != 0 &&
                        record.Register("atexit", reinterpret_cast<void*>(&onReaperExit)) != 0;
    if (!hooked)
        return false;
    // Filled in before it is registered, since REAPER keeps a pointer to it and may call through
    // it from then on.
    s.keyboardHook = {&translateAccel, true, nullptr};
    if (record.Register("<accelerator", &s.keyboardHook) == 0)
    {
        log("keyboard hook could not be registered at the front of the queue; falling back to the end");
        if (record.Register("accelerator", &s.keyboardHook) == 0)
            return false;
    }
    // The menu hook goes first: REAPER builds the Extensions menu from the hooks it has then.
    if (record.Register("hookcustommenu", reinterpret_cast<void*>(&menuHook)) == 0)
        log("Extensions menu hook was refused; the action is in the action list only");
    if (auto addMenu =
            reinterpret_cast<reaper::AddExtensionsMainMenu_t>(record.GetFunc("AddExtensionsMainMenu")))
        addMenu();
    return true;
}

// A leading "-" withdraws a registration, and the pointer must be the one that was registered.
// This also runs after a partial start-up, so it asks for the removal of hooks that may not have
// been added.
void withdrawRegistrations(reaper_plugin_info_t& record)
{
    auto& s = state();
    unregisterUndoConfig(record);
    record.Register("-hookcustommenu", reinterpret_cast<void*>(&menuHook));
    forgetMenuDecorations();
    record.Register("-accelerator", &s.keyboardHook);
    record.Register("-atexit", reinterpret_cast<void*>(&onReaperExit));
    record.Register("-toggleaction", reinterpret_cast<void*>(&toggleActionState));
    record.Register("-hookcommand", reinterpret_cast<void*>(&onCommand));
    record.Register("-hookcommand2", reinterpret_cast<void*>(&onAction));
    record.Register("-gaccel", &s.accelerator);
    // Starts at 1 because the main action's accelerator has just been withdrawn above.
    for (std::size_t i = 1; i < actions.size(); ++i)
        if (s.*actions[i].commandId != 0)
            record.Register("-gaccel", &(s.*actions[i].accelerator));
}
} // namespace

int pluginEntry(HINSTANCE, reaper_plugin_info_t* record)
{
    if (record == nullptr)
    {
        unregisterExtension();
        return 0;
    }
    // This call has bound nothing yet, so a wrong interface version is answered without a
    // teardown.
    if (record->caller_version != REAPER_PLUGIN_VERSION || record->GetFunc == nullptr)
        return 0;
    if (registerExtension(*record))
        return 1;
    // REAPER unloads a module that answers 0 and never calls it again: what start-up registered,
    // started or opened must go now, or REAPER would call into unloaded code.
    unregisterExtension();
    return 0;
}

// A false result can leave objects, hooks and the message pump behind; the caller must then run
// unregisterExtension, as pluginEntry does.
bool registerExtension(reaper_plugin_info_t& record)
{
    auto& s = state();
    // A second start-up would replace objects the windows still use and register every hook twice.
    if (s.started)
    {
        logError("start-up called again while the extension runs; nothing was done");
        return true;
    }
    if (!bindReaper(record))
        return false;
    // The toolkit has to exist before the pump dispatches its messages and before a component or
    // an asynchronous call is made.
    replace(s.juceInitialiser);
    startMessagePump(record);
    replace(s.reaperApi, record);
    // Checked before startLogs, which already calls through the API. The error can reach the
    // console because bindReaper has set the sink.
    if (!s.reaperApi->isComplete())
    {
        logError("required read-only REAPER API is incomplete");
        return false;
    }
    startLogs(record);
    switchOffItemNotesButton();
    createObjects();
    if (!registerUndoConfig(record, *s.reaperApi))
    {
        logError("project-config undo extension registration failed");
        return false;
    }
    if (!registerActions(record) || !registerHooks(record))
        return false;
    log(std::string("loaded; opening the panel; run action '") + actions[0].description + "' to toggle it");
    // The session number is raised here, while the lambda is built, not when it runs. The windows
    // open from the message queue, after start-up has returned to REAPER.
    juce::MessageManager::callAsync([startedSession = ++s.session] { deferredOpening(startedSession); });
    s.started = true;
    return true;
}

// Can follow a start-up that stopped at some middle step: destroy accepts empty owners and the
// calls on objects are behind null checks. The order below is deliberate, because many of these
// objects hold references to others.
void unregisterExtension()
{
    auto& s = state();
    s.started = false;
    ++s.session;
    DockedWindow::setShuttingDown(true);
    if (s.remoteControl)
        s.remoteControl->stop();
    // Automatic sync holds references to the sequencer and the pairing keys, so it goes before
    // both.
    destroy(s.automaticSync);
    // The panels in these windows refer to the capture controller, the sequencer and the pairing
    // keys, which are still alive here.
    destroy(s.gma3Window);
    destroy(s.captureWindow);
    destroy(s.visibilityWindow);
    if (s.sequencer)
        s.sequencer->shutdown();
    // Only closed here; the object is destroyed after the hooks that can toggle it are withdrawn.
    if (s.dockedWindow)
        s.dockedWindow->close();
    // REAPER must stop calling the hooks before the objects they reach are destroyed. After an
    // earlier teardown the record is null and there is nothing to withdraw.
    if (s.reaper != nullptr)
        withdrawRegistrations(*s.reaper);
    ui::setReaperWindowLocator({});
    destroy(s.captureOverlay);
    destroy(s.capture);
    destroy(s.sequencer);
    destroy(s.pairingKeys);
    destroy(s.credentials);
    destroy(s.preferences);
    destroy(s.remoteControl);
    destroy(s.dockedWindow);
    // The pump goes after the windows and before the toolkit whose queue it dispatches.
    if (s.reaper != nullptr)
        stopMessagePump(*s.reaper);
    destroy(s.juceInitialiser);
    // The writer and reader were built on the API, so the API goes last.
    destroy(s.projectWriter);
    destroy(s.projectReader);
    destroy(s.reaperApi);
    s.reaper = nullptr;
    // The closing record needs the log folder, so it is written before the folder is cleared.
    appendSessionEnded();
    setJsonLogDirectory("");
    setLogSink(nullptr);
    swell::unbind();
    s.refreshToolbar2 = nullptr;
    s.mainWindow = nullptr;
    // The flag is shared by the DockedWindow class, so it is reset for a later start-up in the
    // same process.
    DockedWindow::setShuttingDown(false);
}

// This accessor and the two after it return a pointer that the host state owns. It is null before
// the object is made and once teardown has begun destroying it, so callers must check it and not
// keep it.
sync::SyncSequencer* syncSequencer()
{
    return state().sequencer.get();
}

sync::AutoSync* autoSync()
{
    return state().automaticSync.get();
}

capture::CaptureController* captureController()
{
    return state().capture.get();
}

void openGma3SyncWindow()
{
    auto& s = state();
    // Before start-up or after teardown the test fails and the request is ignored; the same holds
    // for the two openers below.
    if (s.reaperApi && s.pairingKeys)
        open(s.gma3Window, gma3Identity, gma3Content, refreshSyncToggleState);
}

void openLiveCaptureWindow()
{
    auto& s = state();
    if (s.reaperApi && s.capture && s.projectReader)
        open(s.captureWindow, captureIdentity, liveCaptureContent, refreshCaptureToggleState);
}

void openTrackVisibilityWindow()
{
    auto& s = state();
    if (s.reaperApi && s.projectReader)
        open(s.visibilityWindow, visibilityIdentity, trackVisibilityContent, refreshVisibilityToggleState);
}

void toggleGma3SyncWindow()
{
    // An open window implies a non-null owner, so close needs no check of its own. A window that
    // is closed or not yet made goes through the opener, which makes it if needed.
    if (isGma3SyncWindowOpen())
        state().gma3Window->close();
    else
        openGma3SyncWindow();
}

void toggleLiveCaptureWindow()
{
    if (isLiveCaptureWindowOpen())
        state().captureWindow->close();
    else
        openLiveCaptureWindow();
}

void toggleTrackVisibilityWindow()
{
    if (isTrackVisibilityWindowOpen())
        state().visibilityWindow->close();
    else
        openTrackVisibilityWindow();
}

void toggleMainWindow()
{
    // The main window is made at start-up, so unlike the other toggles this one never creates it.
    if (auto& window = state().dockedWindow)
        window->toggle();
}

bool isMainWindowOpen()
{
    return isOpen(state().dockedWindow);
}

bool isGma3SyncWindowOpen()
{
    return isOpen(state().gma3Window);
}

juce::Component* gma3SyncWindowContent()
{
    return state().gma3Window != nullptr ? state().gma3Window->shownContent() : nullptr;
}

bool isLiveCaptureWindowOpen()
{
    return isOpen(state().captureWindow);
}

bool isTrackVisibilityWindowOpen()
{
    return isOpen(state().visibilityWindow);
}

// The windows take a callback without arguments, so each has its own function that names the
// command id to refresh.
void refreshToggleState()
{
    refreshToolbar(state().commandId);
}

void refreshSyncToggleState()
{
    refreshToolbar(state().syncCommandId);
}

void refreshCaptureToggleState()
{
    refreshToolbar(state().captureCommandId);
}

void refreshVisibilityToggleState()
{
    refreshToolbar(state().visibilityCommandId);
}

void onReaperExit()
{
    // Only logs the exit. The teardown belongs to the pluginEntry call with a null record.
    guarded("exit hook", 0,
            []
            {
                log("REAPER exit");
                return 0;
            });
}
} // namespace tvrn::host
