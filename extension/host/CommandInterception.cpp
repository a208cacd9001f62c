/*
 * Steps in before REAPER's own track-removal and item-notes commands, and before its key handling,
 * where the extension's tracks and items are concerned. The command interceptors share one
 * contract: true means the command is used up, false lets REAPER run it. A removal is first
 * offered to the timecode deletion question, then run inside a single undo block. File-level
 * variables carry the state between calls: two re-entry flags and the target of the last context
 * menu. Dialogs are posted to the message loop and look up the host state again when they run.
 */
#include "host/CommandInterception.h"

#include "host/Guarded.h"
#include "host/HostState.h"
#include "host/Log.h"
#include "host/Swell.h"
#include "model/PreferencesStore.h"
#include "ui/CueDialogs.h"
#include "ui/ShortcutRecording.h"
#include "ui/tools/DeleteTimecodesDialog.h"
#include "writers/Reconciler.h"
#include "writers/TrackStyle.h"

#include <juce_events/juce_events.h>

#include <algorithm>

namespace tvrn::host
{
namespace
{
constexpr int removeTracks = 40005;
constexpr int removeFocused = 40697;
constexpr int itemNotes = 40109;
constexpr int paste = 42398;
// GetCursorContext2: REAPER's last focus was the track list.
constexpr int trackListContext = 0;
constexpr const char* recordKey = "P_EXT:TVRN";
constexpr int letterV = 0x56;
constexpr int letterLowerV = 0x76;
// REAPER's arrange view (the track view) is its main window's child of this dialog id.
constexpr int arrangeViewId = 1000;

// True while the extension itself runs REAPER's removal command; cleared by the Close guard.
bool runningTrackRemoval = false;
// Set when the deletion question is posted and cleared at the end of the posted work.
bool timecodeDeletePromptOpen = false;
// Taken when a context menu is decorated; used once by the next Insert Cue.
PointerTarget menuTarget;

// Order matters: the question has to be tried first, because the second step removes the tracks
// right away.
bool interceptRemoval(int command)
{
    // The removal is carried out by running the same command again. If that nested call comes back
    // here, false lets it through to REAPER instead of starting another round.
    if (runningTrackRemoval)
        return false;
    return interceptTimecodeTrackRemoval() || removeTracksInOneUndoPoint(command);
}

std::vector<std::string> selectedTrackGuids(const ReaperApi& api, ReaProject* project)
{
    std::vector<std::string> guids;
    const int count = api.selectedTrackCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaTrack* track = api.selectedTrack(project, i))
            guids.push_back(api.trackGuid(track));
    return guids;
}

// Flattens the plan to the GUIDs it would delete: a timecode folder with two member tracks gives
// three entries.
std::vector<std::string> coveredTracks(const std::vector<TimecodeDeletion>& plan)
{
    std::vector<std::string> covered;
    for (const auto& deletion : plan)
    {
        covered.push_back(deletion.folderTrackGUID);
        for (const auto& member : deletion.members)
            covered.push_back(member.trackGUID);
    }
    return covered;
}

void askToDeleteTimecodes(std::vector<std::string> timecodes)
{
    // Raised before posting, so a second removal arriving before the dialog's turn is already
    // caught.
    timecodeDeletePromptOpen = true;
    juce::MessageManager::callAsync(
        [timecodes = std::move(timecodes)]
        {
            if (const auto& writer = state().projectWriter)
                ui::dialogs::showDeleteTimecodesDialog(*writer, timecodes, {});
            timecodeDeletePromptOpen = false;
        });
}

// Goes through the selection in REAPER's order and skips items without the extension's own data
// string. Null when none has one.
MediaItem* firstSelectedRecordItem(const ReaperApi& api)
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    const int count = api.selectedItemCount(project);
    for (int i = 0; i < count; ++i)
        if (MediaItem* item = api.selectedItem(project, i); item && !api.itemString(item, recordKey).empty())
            return item;
    return nullptr;
}

bool isFolderOfATimecode(const std::string& trackGuid)
{
    const auto& reader = state().projectReader;
    if (!reader)
        return false;
    // Reads the whole project anew on each call. The check for an empty folder GUID keeps a
    // timecode without a folder from matching an empty track GUID.
    const auto project = reader->readCurrentProject();
    return std::any_of(project.timecodes.begin(), project.timecodes.end(),
                       [&](const Timecode& timecode) {
                           return !timecode.folderTrackGUID.empty() && timecode.folderTrackGUID == trackGuid;
                       });
}

capture::KeyBinding keyOf(const MSG& message)
{
    const auto flags = static_cast<int>(message.lParam);
    capture::KeyBinding key;
    key.key = static_cast<int>(message.wParam);
    // Modifiers are combined as bits, so Command+Shift differs from Command alone when the whole
    // value is compared.
    key.mods = ((flags & FCONTROL) != 0 ? capture::KeyBinding::command : 0) |
               ((flags & FSHIFT) != 0 ? capture::KeyBinding::shift : 0) |
               ((flags & FALT) != 0 ? capture::KeyBinding::option : 0);
    key.virtualKey = (flags & FVIRTKEY) != 0;
    return key;
}

bool isKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

// Option+V pastes with the numbering turned round, through REAPER's own paste; Command+V only notes
// the paste and leaves it to REAPER. True when the key was used up.
bool notePasteKey(const capture::KeyBinding& key, bool down)
{
    // Only the press counts; both letter codes are accepted because the message may carry either.
    if (!down || (key.key != letterV && key.key != letterLowerV))
        return false;
    // The comparison is exact: Command+Shift+V is not noted as a paste.
    if (key.mods == capture::KeyBinding::command)
    {
        notePaste(false);
        return false;
    }
    if (key.mods != capture::KeyBinding::option)
        return false;
    // The reversed numbering is noted before the paste command starts, so the note is already in
    // place while REAPER pastes.
    notePaste(true);
    if (const auto& api = state().reaperApi)
        api->runCommand(paste, nullptr);
    return true;
}

bool isKeyUp(const MSG* message)
{
    return message != nullptr && (message->message == WM_KEYUP || message->message == WM_SYSKEYUP);
}

// REAPER asks the key hook whichever of its windows has the focus, its text fields and the MIDI
// editor included: keys are the extension's only in the arrange view and in its own windows.
bool focusIsOurs(HWND focused)
{
    const auto& s = state();
    // True for the window itself or a descendant. A null handle matches nothing, so a missing
    // window needs no check of its own.
    const auto within = [focused](void* window)
    {
        auto* handle = static_cast<HWND>(window);
        return handle != nullptr && (focused == handle || swell::isChild(handle, focused));
    };
    if (focused == nullptr)
        return false;
    // Of REAPER's main window only the arrange view counts; focus elsewhere in it leaves keys to
    // REAPER unless one of the tests below matches.
    if (within(swell::dialogItem(s.mainWindow, arrangeViewId)))
        return true;
    for (const auto* window : {&s.dockedWindow, &s.gma3Window, &s.captureWindow, &s.visibilityWindow})
        if (*window && within((*window)->nativeHandle()))
            return true;
    // The extension's dialogs and any other window of its own.
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i)
        if (within(juce::ComponentPeer::getPeer(i)->getNativeHandle()))
            return true;
    return false;
}

// Settles a key in stages: text entry and shortcut recording come first, then keys outside the
// extension's focus, then the paste keys, and last the capture bindings. Releases are passed to
// the capture object in the early stages too, so that no hold is left open.
int answerKey(MSG* message)
{
    const auto& s = state();
    // This runs before the null check on the message, which is why isKeyUp accepts null.
    if (ui::isRecordingShortcut() || (s.dockedWindow && s.dockedWindow->hasTextInputFocus()))
    {
        // A key released into a text field or a recorder still ends its hold; otherwise it stays
        // held and its next press reads as an auto-repeat (Add Cue's own name field would make the
        // add-cue key work only every other time).
        if (isKeyUp(message) && s.capture)
            s.capture->handleKey(keyOf(*message), false);
        return -10;
    }
    if (message == nullptr || !isKeyMessage(message->message) || !s.capture)
        return 0;
    if (!focusIsOurs(message->hwnd))
    {
        // The same for a key released where REAPER has the focus: the hold ends, REAPER gets the key.
        if (isKeyUp(message))
            s.capture->handleKey(keyOf(*message), false);
        return 0;
    }
    const auto key = keyOf(*message);
    const bool down = message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN;
    // Pasting is looked at before the bindings, so a press of Option+V never reaches the capture
    // object, while Command+V goes on to it.
    if (notePasteKey(key, down))
        return 1;
    return s.capture->handleKey(key, down) ? 1 : 0;
}
} // namespace

bool isInterceptedCommand(int command)
{
    return command == removeTracks || command == removeFocused || command == itemNotes;
}

// The caller checks for the main section first. False leaves the command to REAPER, also when the
// host objects it needs are absent.
bool interceptNativeCommand(int command)
{
    const auto& s = state();
    switch (command)
    {
    case removeTracks:
        return interceptRemoval(command);
    case removeFocused:
        // This command removes whatever has the focus, so it is only treated as a track removal
        // when the track list had it last. Otherwise, with items focused for example, REAPER runs
        // it unchanged.
        return s.reaperApi && s.reaperApi->cursorContext(true) == trackListContext &&
               interceptRemoval(command);
    case itemNotes:
        return interceptItemNotesEditor();
    default:
        return false;
    }
}

// Replaces a removal with the deletion question when the selection holds at least one timecode
// folder and nothing the deletion would leave behind. Nothing is deleted here; true only means the
// question is pending or has been posted.
bool interceptTimecodeTrackRemoval()
{
    // A removal while a deletion question is pending is swallowed.
    if (timecodeDeletePromptOpen)
        return true;
    const auto& s = state();
    if (!s.reaperApi || !s.projectReader || !s.projectWriter)
        return false;
    std::string path;
    ReaProject* project = s.reaperApi->currentProject(path);
    if (project == nullptr)
        return false;
    const auto snapshot = s.projectReader->readCurrentProject();
    if (snapshot.timecodes.empty())
        return false;

    // Collects the timecodes whose folder track is selected. Selecting only a member track finds
    // none, and the removal goes on as an ordinary one.
    const auto selected = selectedTrackGuids(*s.reaperApi, project);
    std::vector<std::string> timecodes;
    for (const auto& guid : selected)
        for (const auto& timecode : snapshot.timecodes)
            if (!timecode.folderTrackGUID.empty() && timecode.folderTrackGUID == guid)
                timecodes.push_back(timecode.guid);
    if (timecodes.empty())
        return false;

    // With folder F and members A and B, selecting F and A asks the question, since the plan
    // covers both. Selecting F and an unrelated track X returns false, because answering the
    // question would not remove X.
    const auto covered = coveredTracks(s.projectWriter->timecodeWriter.planDeletion(timecodes));
    for (const auto& guid : selected)
        if (std::find(covered.begin(), covered.end(), guid) == covered.end())
            return false;
    askToDeleteTimecodes(std::move(timecodes));
    return true;
}

// Runs REAPER's removal and the update that follows as one undo step. False, with nothing done,
// when a removal is already running or there is no API or project.
bool removeTracksInOneUndoPoint(int command)
{
    const auto& s = state();
    if (runningTrackRemoval || !s.reaperApi)
        return false;
    std::string path;
    ReaProject* project = s.reaperApi->currentProject(path);
    if (project == nullptr)
        return false;
    const auto& api = *s.reaperApi;
    // Set before the command runs, so that a nested interception sees it.
    runningTrackRemoval = true;
    api.beginUndo(project);
    // The undo block is closed whatever REAPER's removal or the renumbering does.
    struct Close
    {
        // The destructor ends the undo block first and clears the flag after it, on a normal
        // return and on an exception alike.
        const ReaperApi& api;
        ReaProject* project;
        ~Close()
        {
            api.endUndo(project, "Remove tracks", UNDO_STATE_ALL);
            runningTrackRemoval = false;
        }
    } close{api, project};
    // The header parameters are synced after the tracks are gone but before the guard closes the
    // block, so one undo brings back both.
    api.runCommand(command, project);
    detail::syncHeaderSlotParameters(api, project);
    return true;
}

// Opens the extension's cue dialog in place of REAPER's notes editor. The item under the mouse is
// preferred, then the first selected item with the extension's data; without either, REAPER's
// editor opens.
bool interceptItemNotesEditor()
{
    const auto& s = state();
    if (!s.reaperApi)
        return false;
    const auto& api = *s.reaperApi;
    MediaItem* pointed = nullptr;
    // Without a cursor position the pointed item stays null and the selection decides alone.
    if (const auto mouse = swell::cursorPosition())
        pointed = api.itemAtScreenPoint(mouse->x, mouse->y);
    // A timecode ghost has no editor: the command is used up and nothing opens.
    if (pointed != nullptr && Reconciler::isTimecodeGhost(api, pointed))
        return true;
    MediaItem* item = pointed != nullptr && !api.itemString(pointed, recordKey).empty()
                          ? pointed
                          : firstSelectedRecordItem(api);
    if (item == nullptr)
        return false;
    MediaTrack* track = api.itemTrack(item);
    // Still used up, so REAPER's editor does not open on an item of the extension.
    if (track == nullptr)
        return true;
    // GUIDs are captured instead of pointers, because the track or item can be deleted before the
    // posted work runs.
    juce::MessageManager::callAsync(
        [trackGuid = api.trackGuid(track), itemGuid = api.itemGuid(item)]
        {
            const auto& now = state();
            if (now.reaperApi && now.projectReader && now.projectWriter)
                ui::dialogs::showEditCueDialog(*now.projectReader, *now.projectWriter, trackGuid, itemGuid,
                                               {});
        });
    return true;
}

// Turns a screen point into a track GUID and project time. The default result, with valid false,
// stands for no API, no track or a point outside the arrange view.
PointerTarget targetAt(int x, int y)
{
    const auto& s = state();
    if (!s.reaperApi)
        return {};
    std::string area;
    MediaTrack* track = s.reaperApi->trackAtScreenPoint(x, y, area);
    // Only the track lane of the arrange view, not the track panel or the mixer.
    if (track == nullptr || !area.starts_with("arrange"))
        return {};
    std::string path;
    return {true, s.reaperApi->trackGuid(track),
            s.reaperApi->timeAtScreenX(s.reaperApi->currentProject(path), x)};
}

bool pointerIsOverOurTrack()
{
    const auto& s = state();
    const auto mouse = swell::cursorPosition();
    if (!s.reaperApi || !mouse)
        return false;
    const auto& api = *s.reaperApi;
    // Items are tested before the track: an item with the extension's data counts on whatever
    // track it lies.
    if (MediaItem* item = api.itemAtScreenPoint(mouse->x, mouse->y))
        if (!api.itemString(item, recordKey).empty())
            return true;
    std::string area;
    MediaTrack* track = api.trackAtScreenPoint(mouse->x, mouse->y, area);
    if (track == nullptr || !area.starts_with("arrange"))
        return false;
    return !api.trackString(track, recordKey).empty() || isFolderOfATimecode(api.trackGuid(track));
}

void rememberMenuTarget(const PointerTarget& target)
{
    menuTarget = target;
}

void insertCueAtPointer()
{
    const auto& s = state();
    if (!s.reaperApi || !s.projectReader || !s.projectWriter)
        return;
    // The exchange empties the stored target, so a later Insert Cue from a key falls back to the
    // mouse and not to an old menu position.
    PointerTarget target = std::exchange(menuTarget, PointerTarget{});
    if (!target.valid)
        if (const auto mouse = swell::cursorPosition())
            target = targetAt(mouse->x, mouse->y);
    if (!target.valid)
    {
        logError("Insert Cue needs the mouse over a sequence track in the arrange view");
        return;
    }
    // Track and time are fixed here; moving the mouse before the dialog opens does not change
    // where the cue goes.
    juce::MessageManager::callAsync(
        [guid = target.trackGuid, time = target.time]
        {
            const auto& now = state();
            if (now.reaperApi && now.projectReader && now.projectWriter)
                ui::dialogs::showInsertCueDialog(*now.reaperApi, *now.projectReader, *now.projectWriter, guid,
                                                 time, {});
        });
}

int translateAccel(MSG* message, accelerator_register_t*)
{
    return guarded("key handling", 0, [message] { return answerKey(message); });
}
} // namespace tvrn::host
