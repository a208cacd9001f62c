// The grandMA3 Sync window's questions after a sync, its first sync and its console connection.

#include "ui/sync/Gma3SyncPanel.h"

#include "model/PreferencesStore.h"
#include "sync/ConsoleDiscovery.h"
#include "sync/Gma3Apply.h"
#include "sync/Gma3ControlClient.h"
#include "sync/Gma3Operations.h"
#include "ui/Dialogs.h"
#include "ui/Theme.h"
#include "ui/sync/SyncDialogs.h"

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

namespace
{
// Merges the keys into the global "GMA3Sync" object.
void storeGlobal(const ReaperApi& api, const std::function<void(juce::DynamicObject&)>& fill)
{
    auto* object = new juce::DynamicObject();
    fill(*object);
    PreferencesStore(api).setPersistentPreferenceValues("GMA3Sync", juce::var(object));
}
} // namespace

void Gma3SyncPanel::askToConfirm(const juce::String&, std::vector<sync::PendingConfirmation>)
{
    // Until the questions are asked one group after another, a held push is declined as a whole.
    dropContinuation();
    showResult(tr(StrId::gma3SyncConfirmCueChangesDeclined), true, false);
}

void Gma3SyncPanel::askAboutConflict()
{
    // The conflict buttons of the window stand for the question until it is asked here.
}

void Gma3SyncPanel::resolveConflict(bool keepReaper)
{
    if (autoSync == nullptr)
        return;
    if (!autoSync->resolveConflict(keepReaper))
        dialogs::askChoice(tr(StrId::gma3SyncResolveWhilePlayingTitle),
                           tr(StrId::gma3SyncResolveWhilePlayingMessage), {tr(StrId::commonOk)});
}

void Gma3SyncPanel::askHowToStart(bool automaticRequested)
{
    const auto answer = dialogs::showStartSyncDialog(automaticRequested,
                                                     juce::String::fromUTF8(consoleState().showName.c_str()));
    if (!answer)
    {
        if (automaticRequested)
            showResult(tr(StrId::gma3SyncStartDeclined), true, false);
        return;
    }
    if (!answer->fromConsole)
    {
        if (answer->automatic && autoSync != nullptr)
            afterCleanSync([this] { autoSync->enable(true, false); });
        else
            afterCleanSync({});
        approvedKeys.clear();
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

void Gma3SyncPanel::offerNewTimecodes(std::vector<sync::ImportableTimecode>)
{
    // New console timecodes stay for Console -> REAPER until they are offered here.
}

void Gma3SyncPanel::askToTakeOverShow()
{
    // The take-over list is not asked yet: nothing changes.
}

void Gma3SyncPanel::findConsoles()
{
    // The search dialog is not built yet: nothing changes, as after a cancelled search.
}

void Gma3SyncPanel::selectConsole(const sync::DiscoveredConsole& console)
{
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

void Gma3SyncPanel::linkConsole(const sync::DiscoveredConsole& console)
{
    selectConsole(console);
    const auto linked = linkedShowGuid(api);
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
    if (!entered)
        return;
    const auto change = endpoints.keys.setKey(*entered);
    if (!change.message.empty())
        showResult(juce::String::fromUTF8(change.message.c_str()), false, true);
    else
        showResult(tr(entered->empty() ? StrId::gma3SyncPairingKeyRemoved : StrId::gma3SyncPairingKeySaved),
                   true, false);
    requestProbe();
}

void Gma3SyncPanel::setPairingKeyAtConsole()
{
    const auto entered = dialogs::askPairingKey({}, true);
    if (!entered || entered->empty())
        return;
    const auto where = endpoints.read(api);
    const sync::Gma3ControlClient client(where.controlHost, where.controlPort, {}, where.controlKey);
    const auto response = client.setKey(*entered);
    if (!response.ok)
    {
        showResult(juce::String::fromUTF8(response.error.c_str()), false, true);
        return;
    }
    endpoints.keys.setKey(*entered);
    showResult(tr(StrId::gma3SyncPairingKeySetAtConsole), true, false);
    requestProbe();
}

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
