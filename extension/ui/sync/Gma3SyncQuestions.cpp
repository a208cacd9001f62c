// The grandMA3 Sync window's first sync, new console timecodes, show take-over and console
// connection with its pairing key.

#include "ui/sync/Gma3SyncPanel.h"

#include "model/PreferencesStore.h"
#include "sync/ConsoleDiscovery.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3Operations.h"
#include "ui/Dialogs.h"
#include "ui/Theme.h"
#include "ui/sync/ConnectConsoleDialog.h"
#include "ui/sync/SyncDialogs.h"

#include <sstream>

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

namespace
{
// Merges the keys into the global "GMA3Sync" object.
void storeGlobal(const ReaperApi& api, const std::function<void(juce::DynamicObject&)>& fill)
{
    // The juce::var built below takes a reference to this counted object and frees it, so there is
    // no delete here. Only the keys set by fill are handed on.
    auto* object = new juce::DynamicObject();
    fill(*object);
    PreferencesStore(api).setPersistentPreferenceValues("GMA3Sync", juce::var(object));
}
} // namespace

// Turns one dialog answer into the first sync, in either direction. Whatever should follow goes to
// afterCleanSync before the job starts, so it is already in place when the job ends.
void Gma3SyncPanel::askHowToStart(bool automaticRequested)
{
    const auto answer = dialogs::showStartSyncDialog(automaticRequested,
                                                     juce::String::fromUTF8(consoleState().showName.c_str()));
    // No answer means nothing is started or stored. The line saying so appears only if the user
    // had asked for automatic sync, since otherwise nothing they requested was turned down.
    if (!answer)
    {
        if (automaticRequested)
            showResult(tr(StrId::gma3SyncStartDeclined), true, false);
        return;
    }
    if (!answer->fromConsole)
    {
        // An empty function is passed when automatic sync was not wanted or does not exist. The
        // two directions give enable opposite flags: true, false here and false, true when
        // starting from the console.
        if (answer->automatic && autoSync != nullptr)
            afterCleanSync([this] { autoSync->enable(true, false); });
        else
            afterCleanSync({});
        // Keys approved earlier must not carry over into a fresh push.
        approvedKeys.clear();
        // The job captures the API pointer and its own copy of the endpoints instead of this, so
        // the worker never touches the panel. The ReaperApi object has to outlive the job.
        const ReaperApi* reaper = &api;
        runSync(tr(StrId::gma3SyncReaperToGma3), [reaper, source = endpoints](const std::atomic<bool>& cancel)
                { return sync::Gma3Operations(*reaper, source).push(cancel, nullptr, {}, false, nullptr); });
        return;
    }
    if (answer->automatic && autoSync != nullptr)
        afterCleanSync([this] { autoSync->enable(false, true); });
    else
        afterCleanSync({});
    pullFromConsole();
}

// Builds a single question covering every offered timecode and starts one import for all their
// keys. Any answer but the first leaves without importing.
void Gma3SyncPanel::offerNewTimecodes(std::vector<sync::ImportableTimecode> timecodes)
{
    if (timecodes.empty())
        return;
    auto message =
        tr(timecodes.size() == 1 ? StrId::gma3NewTimecodeMessage : StrId::gma3NewTimecodeMessagePlural);
    std::vector<std::string> keys;
    bool shared = false;
    for (const auto& timecode : timecodes)
    {
        juce::String label;
        // With number 3 and name Intro the label is 3 "Intro"; without a number it is just the
        // quoted name.
        if (timecode.number)
        {
            std::ostringstream number;
            number << *timecode.number;
            label << juce::String(number.str()) << " ";
        }
        label << "\"" << juce::String::fromUTF8(timecode.name.c_str()) << "\"";
        message << "\n- "
                << tr(StrId::gma3NewTimecodeLine)
                       .replace("%name%", label.trim())
                       .replace("%count%", juce::String(timecode.importableCount));
        if (timecode.sharedCount > 0)
        {
            shared = true;
            juce::StringArray names;
            for (const auto& name : timecode.sharedWith)
                names.add("\"" + juce::String::fromUTF8(name.c_str()) + "\"");
            message << tr(StrId::gma3NewTimecodeShared)
                           .replace("%shared%", juce::String(timecode.sharedCount))
                           .replace("%timecodes%", names.joinIntoString(", "));
        }
        keys.push_back(timecode.key);
    }
    // The explanation is added once after the list, however many timecodes share something.
    if (shared)
        message << "\n\n" << tr(StrId::gma3NewTimecodeSharedNote);
    message << "\n\n" << tr(StrId::gma3NewTimecodeQuestion);
    if (dialogs::askChoice(tr(StrId::gma3NewTimecodeTitle), message,
                           {tr(StrId::gma3NewTimecodeImport), tr(StrId::gma3NewTimecodeLater)}) == 0)
        importNewTimecodes(std::move(keys), 0);
}

// Calls itself again through the scheduler while the worker is busy. Attempts 0 to 39 may each
// wait 250 ms, about 10 seconds in all; attempt 40 skips the busy check and hands the job to
// runSync regardless. Without a sequencer there is no wait.
void Gma3SyncPanel::importNewTimecodes(std::vector<std::string> keys, int attempt)
{
    if (sequencer != nullptr && attempt < importAttempts && sequencer->isBusy())
    {
        // The window may close during the wait. The SafePointer is then null and the import
        // lapses. The lambda is mutable so that the keys can be moved on to the next attempt.
        scheduler(importRetryMs,
                  [self = juce::Component::SafePointer<Gma3SyncPanel>(this), keys = std::move(keys),
                   attempt]() mutable
                  {
                      if (auto* panel = self.getComponent())
                          panel->importNewTimecodes(std::move(keys), attempt + 1);
                  });
        return;
    }
    // Dropped only after the wait, so a job still running keeps its follow-up, while this import
    // does not trigger one meant for another sync.
    dropContinuation();
    const ReaperApi* reaper = &api;
    runSync(tr(StrId::gma3NewTimecodeImporting),
            [reaper, source = endpoints, keys = std::move(keys)](const std::atomic<bool>& cancel)
            { return sync::Gma3Operations(*reaper, source).importTimecodes(keys, cancel, true); });
}

// First of two jobs: this one passes an empty mode and collects the rows, then askTakeOver shows
// them and starts the second with the chosen mode.
void Gma3SyncPanel::askToTakeOverShow()
{
    // Cuts the dots from a text ending in "...", which would look odd as a job label.
    const auto label = tr(StrId::gma3SyncTakeOverShow).trimCharactersAtEnd(".");
    const ReaperApi* reaper = &api;
    // Written by the job, read by its completion after the job has ended.
    auto rows = std::make_shared<std::vector<sync::OwnershipRow>>();
    run(
        label,
        [reaper, source = endpoints, rows](const std::atomic<bool>& cancel)
        { return sync::Gma3Operations(*reaper, source).takeOverShow(cancel, {}, *rows); },
        [this, rows](const sync::SyncOutcome& outcome)
        {
            if (!outcome.ok)
                return;
            // Posted as a separate message so the completion returns before a dialog opens. If the
            // panel is gone by then, the question is dropped.
            juce::MessageManager::callAsync(
                [self = juce::Component::SafePointer<Gma3SyncPanel>(this), rows]
                {
                    if (auto* panel = self.getComponent())
                        panel->askTakeOver(*rows);
                });
        });
}

void Gma3SyncPanel::askTakeOver(const std::vector<sync::OwnershipRow>& rows)
{
    const auto title = tr(StrId::gma3SyncTakeOverTitle);
    if (rows.empty())
    {
        dialogs::askChoice(title, tr(StrId::gma3SyncTakeOverNothing), {tr(StrId::commonOk)});
        return;
    }
    std::vector<std::vector<juce::String>> cells;
    bool someUnlinked = false;
    for (const auto& row : rows)
    {
        someUnlinked = someUnlinked || !row.linked;
        cells.push_back({juce::String::fromUTF8(row.kind.c_str()), juce::String::fromUTF8(row.number.c_str()),
                         juce::String::fromUTF8(row.name.c_str()),
                         juce::String::fromUTF8(row.ownerName.c_str()),
                         tr(row.linked ? StrId::commonYes : StrId::commonNo)});
    }
    // The button order decides what the answer index means. With an unlinked row it is 0 used, 1
    // all, 2 cancel; with every row linked it is 0 used, 1 cancel.
    std::vector<juce::String> buttons{tr(StrId::gma3SyncTakeOverUsed)};
    if (someUnlinked)
        buttons.push_back(tr(StrId::gma3SyncTakeOverAll));
    buttons.push_back(tr(StrId::commonCancel));
    const int answer = dialogs::askChoiceWithTable(
        title, tr(StrId::gma3SyncTakeOverMessage),
        {tr(StrId::gma3SyncTakeOverColumnKind), tr(StrId::gma3SyncTakeOverColumnNumber),
         tr(StrId::gma3SyncTakeOverColumnName), tr(StrId::gma3SyncTakeOverColumnOwner),
         tr(StrId::gma3SyncTakeOverColumnUsed)},
        cells, buttons, nullptr, {}, {});
    // Answer 1 is "all" only if that button was shown; otherwise it is Cancel and gives an empty
    // mode. That must not reach the job, because an empty mode is what the listing call uses.
    const std::string mode = answer == 0 ? "linked" : (someUnlinked && answer == 1) ? "all" : "";
    if (mode.empty())
        return;
    const ReaperApi* reaper = &api;
    run(
        title,
        [reaper, source = endpoints, mode](const std::atomic<bool>& cancel)
        {
            // The call needs somewhere to put its rows, but nobody reads them this time.
            std::vector<sync::OwnershipRow> own;
            return sync::Gma3Operations(*reaper, source).takeOverShow(cancel, mode, own);
        },
        [this](const sync::SyncOutcome& outcome)
        {
            if (outcome.ok)
                showResult(tr(StrId::gma3SyncTakeOverDone), true, false);
        });
}

void Gma3SyncPanel::findConsoles()
{
    std::vector<NetworkInterface> scannable;
    for (const auto& interface : interfaceSource())
        if (sync::isScannable(interface, 1022))
            scannable.push_back(interface);
    // Only the host and port are needed here, so the pairing key is not read.
    const auto where = endpoints.readWithoutKey(api);
    const auto& host = where.controlHost;
    // An index into the filtered list, not the full one. If the first interface was filtered out
    // and the host is on the third, this becomes 1. The last match wins, and 0 stays when none
    // matches.
    int preselected = 0;
    for (std::size_t i = 0; i < scannable.size(); ++i)
        if (dialogs::isOnInterface(host, scannable[i]))
            preselected = static_cast<int>(i);
    if (const auto chosen = dialogs::showConnectConsoleDialog(scannable, preselected, where.controlPort))
        linkConsole(*chosen);
}

void Gma3SyncPanel::selectConsole(const sync::DiscoveredConsole& console)
{
    // Stored before the probe is requested: requestProbe asks nothing while the user counts as
    // disconnected, so that flag has to be cleared first.
    storeGlobal(api,
                [&](juce::DynamicObject& object)
                {
                    object.setProperty("controlHost", juce::String::fromUTF8(console.address.c_str()));
                    object.setProperty("consoleChosen", true);
                    object.setProperty("disconnected", false);
                });
    showResult(tr(StrId::gma3SyncConsoleSelected) + juce::String::fromUTF8(console.address.c_str()), true,
               false);
    requestProbe();
    updateStatusLines();
    updateEnablement();
}

// The console is selected before any question, so it stays selected even if the user declines the
// link or the job fails.
void Gma3SyncPanel::linkConsole(const sync::DiscoveredConsole& console)
{
    selectConsole(console);
    const auto linked = linkedShowGuid(api);
    // Both GUIDs must be present and equal after normalising. A linked project facing a console
    // that reports no GUID therefore gets the mismatch question, while an unlinked project goes
    // straight to the job.
    if (!linked.empty() && !console.showGUID.empty() &&
        sync::normalizedGuid(linked) == sync::normalizedGuid(console.showGUID))
    {
        showResult(tr(StrId::gma3SyncAlreadyLinked), true, false);
        return;
    }
    if (!linked.empty() && !confirm(StrId::gma3SyncShowMismatchMessage, StrId::gma3SyncShowMismatchTitle))
        return;
    const ReaperApi* reaper = &api;
    run(
        tr(StrId::gma3SyncLink),
        [reaper, source = endpoints](const std::atomic<bool>& cancel)
        { return sync::Gma3Operations(*reaper, source).bindShow(cancel); },
        [this](const sync::SyncOutcome& outcome)
        {
            if (!outcome.ok)
                return;
            // Set before the question is asked, so the first sync remains pending if the user
            // closes the dialog without choosing.
            setFirstSyncPending(true);
            showResult(tr(StrId::gma3SyncLinked), true, false);
            updateStatusLines();
            juce::MessageManager::callAsync(
                [self = juce::Component::SafePointer<Gma3SyncPanel>(this)]
                {
                    if (auto* panel = self.getComponent())
                        panel->askHowToStart(false);
                });
        });
}

void Gma3SyncPanel::askPairingKey()
{
    const auto entered = dialogs::askPairingKey(endpoints.keys.key(), false);
    // No value means cancelled, whereas an empty text is a real answer that removes the key.
    if (!entered)
        return;
    const auto change = endpoints.keys.setKey(*entered);
    if (!change.saved)
    {
        // Refused, or kept only in memory: never reported as saved.
        showResult(juce::String::fromUTF8(change.message.c_str()), false, true);
        return;
    }
    showResult(tr(entered->empty() ? StrId::gma3SyncPairingKeyRemoved : StrId::gma3SyncPairingKeySaved), true,
               false);
    requestProbe();
}

// Changes the key at the console first and in the local store second. If the console refuses, the
// local key is untouched and the two sides still agree.
void Gma3SyncPanel::setPairingKeyAtConsole()
{
    const auto entered = dialogs::askPairingKey({}, true);
    // Unlike in askPairingKey, an empty entry counts as cancelling, so this path cannot remove a
    // key.
    if (!entered || entered->empty())
        return;
    // The line carries the key the store answers, so the console can check it is us.
    const auto where = endpoints.read(api);
    const sync::Gma3ControlClient client(where.controlHost, where.controlPort, {}, where.controlKey,
                                         transport);
    const auto response = client.setKey(*entered);
    if (!response.ok)
    {
        showResult(juce::String::fromUTF8(response.error.c_str()), false, true);
        return;
    }
    const auto change = endpoints.keys.setKey(*entered);
    // Requested even when saving failed, because the console has already taken the new key and the
    // status may have changed.
    requestProbe();
    if (!change.saved)
    {
        showResult(juce::String::fromUTF8(change.message.c_str()), false, true);
        return;
    }
    showResult(tr(StrId::gma3SyncPairingKeySetAtConsole), true, false);
}

// Automatic sync is stopped before the flag is stored. The console's address is not cleared, and
// choosing a console again through selectConsole resets the flag.
void Gma3SyncPanel::disconnectConsole()
{
    if (autoSync != nullptr && autoStatus.enabled)
        autoSync->disable();
    storeGlobal(api, [](juce::DynamicObject& object) { object.setProperty("disconnected", true); });
    showResult(tr(StrId::gma3SyncDisconnectedResult), true, false);
    updateStatusLines();
    updateEnablement();
}
} // namespace tvrn::ui
