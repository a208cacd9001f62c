// The grandMA3 Sync window's jobs: the two runners, the yes/no question, push, pull with the choice
// of console timecodes, the More menu, the held questions and the show copy. Work functions run on
// the sync worker and capture only values: the window may be gone before they run.

#include "ui/sync/Gma3SyncPanel.h"

#include "sync/Gma3Operations.h"
#include "ui/Dialogs.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/sync/SyncDialogs.h"

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

namespace
{
using Safe = juce::Component::SafePointer<Gma3SyncPanel>;

// Posts the call; it does nothing once the window is gone.
void later(Gma3SyncPanel* panel, std::function<void(Gma3SyncPanel&)> call)
{
    // The call runs in a later message even when this is called on the message thread, so the
    // completion that posts it has returned before a question opens or another job starts.
    juce::MessageManager::callAsync(
        [self = Safe(panel), call = std::move(call)]
        {
            if (auto* alive = self.getComponent())
                call(*alive);
        });
}

// Ids start at 1 because a JUCE popup menu reports 0 when it is dismissed. showMoreMenu accepts
// the range from linkItem to setKeyItem, so a new item belongs between these two.
enum MoreItem
{
    linkItem = 1,
    unlinkItem,
    takeOverItem,
    replaceConsoleItem,
    replaceReaperItem,
    checkItem,
    pairingKeyItem,
    setKeyItem
};
} // namespace

sync::Gma3Operations Gma3SyncPanel::operations() const
{
    return sync::Gma3Operations(api, endpoints);
}

// Called where a chain of steps ends without a clean sync; otherwise the stored work would run
// after some later, unrelated sync.
void Gma3SyncPanel::dropContinuation()
{
    continuation = {};
}

// Holds one piece of work: a second call replaces the first. syncCompleted takes it out and runs
// it only if the sync was clean.
void Gma3SyncPanel::afterCleanSync(std::function<void()> work)
{
    continuation = std::move(work);
}

// Starts one job on the sequencer and reports its result in the status line. The completion runs
// only if the job was started and the window still exists when it ends; with no sequencer, or with
// a busy one, a message is shown and the completion is not called.
void Gma3SyncPanel::run(const juce::String& label, Work work, Completion completion)
{
    if (sequencer == nullptr)
    {
        showResult(tr(StrId::gma3SyncNotAvailable), false, true);
        return;
    }
    auto jobCompletion = [self = Safe(this), label, completion](const std::string&, sync::SyncOutcome outcome)
    {
        auto* panel = self.getComponent();
        if (panel == nullptr)
            return;
        panel->showResult(label + ": " + juce::String::fromUTF8(outcome.message.c_str()), outcome.ok, true);
        panel->updateEnablement();
        panel->requestProbe();
        // Last, because the completion may start the next job, whose running text has to replace
        // the result shown above.
        if (completion)
            completion(outcome);
    };
    if (!sequencer->start(label.toStdString(), std::move(work), std::move(jobCompletion)))
    {
        showResult(tr(StrId::gma3SyncBusy), false, true);
        return;
    }
    showResult(tr(StrId::gma3SyncRunning) + label, true, false);
    updateEnablement();
}

// Runs a job whose outcome may need a follow-up: questions, a show link, or the stored
// continuation. Jobs that are no sync, such as listing timecodes or linking, go through run
// directly and so leave the continuation alone.
void Gma3SyncPanel::runSync(const juce::String& label, Work work)
{
    // run moves the work away, so a copy is kept for syncCompleted, which may have to run the same
    // work again after linking the show.
    auto kept = work;
    // The raw this is reached only through the check in run that the window still exists.
    run(label, std::move(work),
        [this, label, kept = std::move(kept)](const sync::SyncOutcome& outcome)
        { syncCompleted(label, kept, outcome); });
}

void Gma3SyncPanel::syncCompleted(const juce::String& label, const Work& work,
                                  const sync::SyncOutcome& outcome)
{
    // Questions come first and leave the continuation in place, so it can still run once the
    // answered sync has ended cleanly.
    if (!outcome.confirmations.empty())
    {
        later(this, [label, confirmations = outcome.confirmations](Gma3SyncPanel& panel)
              { panel.askToConfirm(label, confirmations); });
        return;
    }
    if (outcome.needsShowLink)
    {
        const bool linkAndGoOn =
            outcome.showCopy ? confirm(StrId::gma3SyncShowCopyMessage, StrId::gma3SyncShowCopyTitle)
                             : confirm(StrId::gma3SyncShowMismatchMessage, StrId::gma3SyncShowMismatchTitle);
        if (!linkAndGoOn)
        {
            dropContinuation();
            return;
        }
        const ReaperApi* reaper = &api;
        // Links and repeats the work as one job. If linking fails, its outcome becomes the outcome
        // of the job and the work does not run. The new outcome passes through syncCompleted
        // again, so questions raised by the repeated work are still asked.
        runSync(label,
                [reaper, source = endpoints, work](const std::atomic<bool>& cancel)
                {
                    const auto bound = sync::Gma3Operations(*reaper, source).bindShow(cancel);
                    return bound.ok ? work(cancel) : bound;
                });
        return;
    }
    // Taken out before the outcome is judged: it runs at most once, and a failed or held sync
    // discards it.
    auto taken = std::exchange(continuation, {});
    if (!outcome.ok || outcome.held)
        return;
    setFirstSyncPending(false);
    if (taken)
        later(this, [taken = std::move(taken)](Gma3SyncPanel&) { taken(); });
}

bool Gma3SyncPanel::confirm(StrId messageId, StrId titleId)
{
    // Only index 0, the Yes button, counts as consent; every other return value is a no.
    return dialogs::askChoice(tr(titleId), tr(messageId), {tr(StrId::commonYes), tr(StrId::commonNo)}) == 0;
}

void Gma3SyncPanel::pushClicked()
{
    dropContinuation();
    approvedKeys.clear();
    // The job gets a pointer to the api object and a copy of the endpoints, never this. The api
    // object therefore has to outlive the job, while the window need not.
    const ReaperApi* reaper = &api;
    runSync(tr(StrId::gma3SyncReaperToGma3), [reaper, source = endpoints](const std::atomic<bool>& cancel)
            { return sync::Gma3Operations(*reaper, source).push(cancel, nullptr, {}, false, nullptr); });
}

void Gma3SyncPanel::pullClicked()
{
    dropContinuation();
    pullFromConsole();
}

// First half of a pull: a job lists the console's timecodes, then chooseAndPull asks and starts
// the real pull as a second job. The continuation is dropped only on failure, so a caller that has
// set one keeps it; pullClicked drops it beforehand.
void Gma3SyncPanel::pullFromConsole()
{
    importable.clear();
    const ReaperApi* reaper = &api;
    // Written by the job, read by its completion after the job has ended.
    auto listed = std::make_shared<std::vector<sync::ImportableTimecode>>();
    run(
        tr(StrId::gma3SyncGma3ToReaper),
        [reaper, source = endpoints, listed](const std::atomic<bool>& cancel)
        { return sync::Gma3Operations(*reaper, source).listTimecodes(cancel, *listed); },
        [this, listed](const sync::SyncOutcome& outcome)
        {
            if (!outcome.ok)
            {
                dropContinuation();
                return;
            }
            importable = *listed;
            later(this, [](Gma3SyncPanel& panel) { panel.chooseAndPull(); });
        });
}

// Decides from the list whether to ask. With one linked timecode and one unlinked that has
// something to import, the dialog opens; choosing none there still pulls the linked one. With
// linked ones only, the pull starts without a dialog.
void Gma3SyncPanel::chooseAndPull()
{
    if (importable.empty())
    {
        dropContinuation();
        showResult(tr(StrId::gma3SyncNothingToPull), true, false);
        return;
    }
    bool anyLinked = false;
    bool offer = false;
    for (const auto& timecode : importable)
    {
        anyLinked = anyLinked || timecode.linked;
        offer = offer || (!timecode.linked && timecode.importableCount >= 1);
    }
    std::vector<std::string> keys;
    if (offer)
    {
        auto chosen = dialogs::showImportTimecodesDialog(importable);
        // No value ends the whole pull, linked timecodes included. An empty list is different: it
        // means that nothing new is imported.
        if (!chosen)
        {
            dropContinuation();
            showResult(tr(StrId::gma3ImportNothingChosen), true, false);
            return;
        }
        keys = std::move(*chosen);
    }
    if (anyLinked || !keys.empty())
    {
        const ReaperApi* reaper = &api;
        runSync(tr(StrId::gma3SyncGma3ToReaper),
                [reaper, source = endpoints, keys](const std::atomic<bool>& cancel)
                {
                    const sync::Gma3Operations operations(*reaper, source);
                    const auto pulled = operations.pull(cancel, nullptr);
                    // A failed pull stops before the import, and with no keys the pull's own
                    // outcome is the result.
                    if (!pulled.ok || keys.empty())
                        return pulled;
                    // The pull has just refreshed the console.
                    auto imported = operations.importTimecodes(keys, cancel, false);
                    imported.message = pulled.message + "; " + imported.message;
                    return imported;
                });
        return;
    }
    dropContinuation();
    showResult(tr(offer ? StrId::gma3ImportNothingChosen : StrId::gma3SyncNothingToPull), true, false);
}

// Pushes again with the same arguments as pushClicked. If the outcome carries confirmations,
// syncCompleted puts them to the user.
void Gma3SyncPanel::answerHeldQuestions()
{
    approvedKeys.clear();
    switchOnAutomaticAfterCleanSync();
    const ReaperApi* reaper = &api;
    runSync(tr(StrId::gma3SyncReaperToGma3), [reaper, source = endpoints](const std::atomic<bool>& cancel)
            { return sync::Gma3Operations(*reaper, source).push(cancel, nullptr, {}, false, nullptr); });
}

// Only links the show and does not sync, hence run with an empty completion.
void Gma3SyncPanel::offerShowCopy()
{
    if (!confirm(StrId::gma3SyncShowCopyMessage, StrId::gma3SyncShowCopyTitle))
        return;
    const ReaperApi* reaper = &api;
    run(tr(StrId::gma3SyncLinkShow),
        [reaper, source = endpoints](const std::atomic<bool>& cancel)
        { return sync::Gma3Operations(*reaper, source).bindShow(cancel); },
        {});
}

// Linking and setting the key need a console that answered; unlinking and taking over need only
// the link stored in the project, so they also work with the console off.
juce::PopupMenu Gma3SyncPanel::moreMenu() const
{
    // Whatever host the last answer is for, and whether or not the user disconnected.
    const bool probeOk = consoleState().ok;
    const bool linked = !linkedShowGuid(api).empty();
    juce::PopupMenu menu;
    menu.addItem(linkItem, tr(StrId::gma3SyncLinkShow), probeOk);
    menu.addItem(unlinkItem, tr(StrId::gma3SyncUnlinkShow), linked);
    menu.addItem(takeOverItem, tr(StrId::gma3SyncTakeOverShow), linked);
    menu.addSeparator();
    menu.addItem(replaceConsoleItem, tr(StrId::gma3SyncFullReplaceGma3));
    menu.addItem(replaceReaperItem, tr(StrId::gma3SyncFullReplaceReaper));
    menu.addSeparator();
    menu.addItem(checkItem, tr(StrId::gma3SyncCheckConsole));
    menu.addItem(pairingKeyItem, tr(StrId::gma3SyncPairingKey));
    menu.addItem(setKeyItem, tr(StrId::gma3SyncSetPairingKey), probeOk);
    return menu;
}

void Gma3SyncPanel::showMoreMenu()
{
    auto menu = moreMenu();
    menu.setLookAndFeel(&sharedLookAndFeel());
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&moreButton),
                       [self = Safe(this)](int id)
                       {
                           auto* panel = self.getComponent();
                           // The menu outlives this function, so the window is looked up again
                           // here. A dismissed menu gives 0 and fails the range test.
                           if (panel != nullptr && id >= linkItem && id <= setKeyItem)
                               panel->moreMenuChosen(id);
                       });
}

void Gma3SyncPanel::moreMenuChosen(int id)
{
    const ReaperApi* reaper = &api;
    const auto source = endpoints;
    switch (id)
    {
    case linkItem:
        run(
            tr(StrId::gma3SyncLinkShow),
            [reaper, source](const std::atomic<bool>& cancel)
            { return sync::Gma3Operations(*reaper, source).bindShow(cancel); },
            [this](const sync::SyncOutcome& outcome)
            {
                // A link alone is not yet a sync. The mark keeps needsFirstSync true although the
                // project now has a show GUID, so switching on automatic sync still asks how to
                // start.
                if (outcome.ok)
                    setFirstSyncPending(true);
            });
        break;
    case unlinkItem:
        // Automatic sync is switched off before the link goes, so it is not left enabled for a
        // project without a show.
        if (autoSync != nullptr && autoStatus.enabled)
            autoSync->disable();
        operations().unbindShow();
        showResult(tr(StrId::gma3SyncUnlinkShow), true, false);
        updateStatusLines();
        break;
    case takeOverItem:
        askToTakeOverShow();
        break;
    case replaceConsoleItem:
        // Goes through runSync, so a clean replace also clears the first-sync mark.
        if (confirm(StrId::gma3SyncConfirmReplaceGma3, StrId::gma3SyncConfirmReplaceGma3Title))
            runSync(tr(StrId::gma3SyncFullReplaceGma3), [reaper, source](const std::atomic<bool>& cancel)
                    { return sync::Gma3Operations(*reaper, source).overwriteGma3FromReaper(cancel); });
        break;
    case replaceReaperItem:
        if (confirm(StrId::gma3SyncConfirmReplaceReaper, StrId::gma3SyncConfirmReplaceReaperTitle))
            runSync(tr(StrId::gma3SyncFullReplaceReaper), [reaper, source](const std::atomic<bool>& cancel)
                    { return sync::Gma3Operations(*reaper, source).overwriteReaperFromGma3(cancel); });
        break;
    case checkItem:
        requestProbe();
        showResult(tr(StrId::gma3SyncConsoleChecking), true, false);
        break;
    case pairingKeyItem:
        askPairingKey();
        break;
    case setKeyItem:
        setPairingKeyAtConsole();
        break;
    default:
        break;
    }
}
} // namespace tvrn::ui
