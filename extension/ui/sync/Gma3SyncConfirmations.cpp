// The grandMA3 Sync window's answers to a held push (group by group, then the push again with the
// approved keys) and to automatic sync's conflicts (the whole side, or row by row).

#include "ui/sync/Gma3SyncPanel.h"

#include "model/ProjectWriter.h"
#include "sync/Gma3Operations.h"
#include "ui/Dialogs.h"
#include "ui/sync/ChoiceTable.h"
#include "ui/sync/DifferenceRow.h"

namespace tvrn::ui
{
using i18n::StrId;
using i18n::tr;

namespace
{
using Confirmations = std::vector<sync::PendingConfirmation>;
using Rows = std::vector<std::vector<juce::String>>;

constexpr int listedItems = 15;
// Matched against the last cell of an "other-project" row to tell the timeline editor's rows from
// those of another project, so it has to stay identical to the start of the text the rows carry.
const char* const editorRowStart = "belongs to the timeline editor project";

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

std::vector<juce::String> differenceColumns()
{
    return {tr(StrId::gma3SyncDiffColumnTimecode), tr(StrId::gma3SyncDiffColumnSequence),
            tr(StrId::gma3SyncDiffColumnCue), tr(StrId::gma3SyncDiffColumnReaper),
            tr(StrId::gma3SyncDiffColumnConsole)};
}

juce::String itemList(const Confirmations& items)
{
    juce::String text;
    // With 17 items the list shows 15 and ends with "... and 2 more".
    for (std::size_t i = 0; i < items.size() && i < listedItems; ++i)
        text << "\n- " << utf8(items[i].text);
    if (items.size() > listedItems)
        text << "\n... and " << static_cast<int>(items.size() - listedItems) << " more";
    return text;
}

// The 0-based answer, -1 when closed: a table when every item has its five cells, else the list.
int askGroup(StrId title, StrId message, const Confirmations& items, const std::vector<juce::String>& buttons)
{
    // One item without exactly five cells sends the whole group to the plain list, so a table has
    // no short rows.
    const bool table =
        std::all_of(items.begin(), items.end(),
                    [](const sync::PendingConfirmation& item) { return item.cells.size() == 5; });
    if (!table)
        return dialogs::askChoice(tr(title), tr(message) + "\n" + itemList(items), buttons);
    Rows rows;
    for (const auto& item : items)
    {
        std::vector<juce::String> cells;
        for (const auto& cell : item.cells)
            cells.push_back(utf8(cell));
        rows.push_back(std::move(cells));
    }
    return dialogs::askChoiceWithTable(tr(title), tr(message), differenceColumns(), rows, buttons, nullptr,
                                       {}, {});
}

void addKeys(std::vector<std::string>& keys, const Confirmations& items, bool alternative)
{
    for (const auto& item : items)
    {
        // An item without the wanted key is skipped and so stays unapproved, even when the user
        // gave the answer that key stands for.
        const auto& key = alternative ? item.alternativeKey : item.key;
        if (!key.empty())
            keys.push_back(key);
    }
}

// The held items sorted by the question they need. Each group that is not empty gets its own
// dialog in askToConfirm.
struct Groups
{
    Confirmations push, deleteSequence, keepSequence, deleteCue, adoptSequence, existingCues;
};

Groups sortIntoGroups(Confirmations confirmations)
{
    Groups groups;
    for (auto& item : confirmations)
    {
        const auto& kind = item.kind;
        // The group is picked while the kind is still readable; the item is moved only afterwards.
        // An unknown kind lands in existingCues, so it is still asked about rather than dropped.
        auto& group =
            kind == "console-newer" || kind == "other-project" || kind == "mass-move" || kind == "new-objects"
                ? groups.push
            : kind == "delete-sequence" ? groups.deleteSequence
            : kind == "keep-sequence"   ? groups.keepSequence
            : kind == "delete-cue"      ? groups.deleteCue
            : kind == "adopt-sequence"  ? groups.adoptSequence
                                        : groups.existingCues;
        group.push_back(std::move(item));
    }
    return groups;
}

// The push group's table rows, and who owns the "other-project" rows.
struct PushRows
{
    Rows rows;
    bool editor = false;
    bool otherProject = false;
};

// Collects the rows of all items into one table. A row of one text is split into cells by
// differenceCells, while a row that already has several cells is copied as it stands. Both flags
// can be set at once, which selects the mixed wording in askPushGroup.
PushRows pushRows(const Confirmations& items)
{
    PushRows found;
    for (const auto& item : items)
        for (const auto& row : item.rows)
        {
            std::vector<juce::String> cells;
            if (row.size() == 1)
                cells = dialogs::differenceCells(utf8(row[0]));
            else
                for (const auto& cell : row)
                    cells.push_back(utf8(cell));
            // The owner is read from the last cell, and the check for an empty row keeps back()
            // valid.
            if (item.kind == "other-project" && !cells.empty())
            {
                if (cells.back().startsWith(editorRowStart))
                    found.editor = true;
                else
                    found.otherProject = true;
            }
            found.rows.push_back(std::move(cells));
        }
    return found;
}

// Nothing when the push group was cancelled; else whether "Take Over All" was chosen.
std::optional<bool> askPushGroup(const Confirmations& items)
{
    const auto cancel = tr(StrId::commonCancel);
    // A single item without rows would be invisible in a table, so the whole group falls back to
    // the text list. That path returns false on approval, which means the plain keys and never the
    // alternative ones.
    const bool someWithoutRows = std::any_of(
        items.begin(), items.end(), [](const sync::PendingConfirmation& item) { return item.rows.empty(); });
    if (someWithoutRows)
    {
        const int answer = dialogs::askChoice(tr(StrId::gma3SyncConfirmPushTitle),
                                              tr(StrId::gma3SyncConfirmPushMessage) + "\n" + itemList(items),
                                              {tr(StrId::gma3SyncAnswerPush), cancel});
        return answer == 0 ? std::optional<bool>(false) : std::nullopt;
    }

    const auto table = pushRows(items);
    // Chooses the wording by who owns the rows: mixed when both flags are set, editor when only
    // that one is, plain otherwise.
    const auto pick = [&](StrId plain, StrId editor, StrId mixed) {
        return tr(table.editor && table.otherProject ? mixed : table.editor ? editor : plain);
    };
    const auto takeOverText = pick(StrId::gma3SyncPushOtherProject, StrId::gma3SyncPushOtherProjectEditor,
                                   StrId::gma3SyncPushOtherProjectMixed);
    const bool allOtherProject =
        std::all_of(items.begin(), items.end(),
                    [](const sync::PendingConfirmation& item) { return item.kind == "other-project"; });
    if (allOtherProject)
    {
        // The third button appears when at least one item has an alternative key. Answer 0 (all)
        // returns true and answer 1 (changed) returns false; Cancel is 2 and closing gives -1, and
        // both of these end as nothing.
        const bool alternatives =
            std::any_of(items.begin(), items.end(),
                        [](const sync::PendingConfirmation& item) { return !item.alternativeKey.empty(); });
        if (alternatives)
        {
            const int answer = dialogs::askChoiceWithTable(
                tr(StrId::gma3SyncTakeOverQuestionTitle),
                pick(StrId::gma3SyncPushOtherProjectAll, StrId::gma3SyncPushOtherProjectAllEditor,
                     StrId::gma3SyncPushOtherProjectAllMixed),
                differenceColumns(), table.rows,
                {tr(StrId::gma3SyncAnswerTakeOverAll), tr(StrId::gma3SyncAnswerTakeOverChanged), cancel},
                nullptr, {}, {});
            if (answer != 0 && answer != 1)
                return std::nullopt;
            return answer == 0;
        }
        const int answer = dialogs::askChoiceWithTable(
            tr(StrId::gma3SyncTakeOverQuestionTitle), takeOverText, differenceColumns(), table.rows,
            {tr(StrId::gma3SyncAnswerTakeOver), cancel}, nullptr, {}, {});
        return answer == 0 ? std::optional<bool>(false) : std::nullopt;
    }

    // Other kinds are mixed in here, so the message gets one paragraph for each item in the order
    // they arrived. The last branch covers "mass-move", the one kind of this group not tested by
    // name.
    auto message = tr(StrId::gma3SyncConfirmPushMessage);
    for (const auto& item : items)
    {
        message << "\n\n";
        if (item.kind == "other-project")
            message << takeOverText;
        else if (item.kind == "console-newer")
            message << tr(StrId::gma3SyncPushConsoleNewer);
        else if (item.kind == "new-objects")
            message << tr(StrId::gma3SyncPushNewObjects);
        else
            message << tr(StrId::gma3SyncPushMassMove);
    }
    const int answer =
        dialogs::askChoiceWithTable(tr(StrId::gma3SyncConfirmPushTitle), message, differenceColumns(),
                                    table.rows, {tr(StrId::gma3SyncAnswerPush), cancel}, nullptr, {}, {});
    return answer == 0 ? std::optional<bool>(false) : std::nullopt;
}

// The two answers one difference row offers: the first follows REAPER, the second the console. The
// final flag is the answer selected at the start, so "console-only" rows begin with taking the cue
// into REAPER instead of deleting it on the console. An unknown kind returns the default choice,
// which askAboutConflict tests for through choosable.
dialogs::TableRowChoice rowChoice(const std::string& kind)
{
    dialogs::TableRowChoice choice;
    if (kind == "time" || kind == "name")
        choice = {true, tr(StrId::gma3SyncRowUseReaper), tr(StrId::gma3SyncRowUseConsole), false};
    else if (kind == "reaper-only")
        choice = {true, tr(StrId::gma3SyncRowSendToConsole), tr(StrId::gma3SyncRowRemoveInReaper), false};
    else if (kind == "console-only")
        choice = {true, tr(StrId::gma3SyncRowDeleteOnConsole), tr(StrId::gma3SyncRowTakeIntoReaper), true};
    return choice;
}

// Rows may lack an item or event id; an empty one must not enter a filter list, because the lists
// being empty decides later whether a pull or push runs.
void addText(std::vector<std::string>& list, const std::string& text)
{
    if (!text.empty())
        list.push_back(text);
}
} // namespace

// Asks about each group in turn and repeats the push with the keys gathered. Only a cancelled push
// group ends everything at once; in the later groups Cancel just adds no keys, so those changes
// stay unapproved while the rest goes on. When no group added a key and no REAPER cue was updated,
// the push is not repeated and the result says the changes were declined.
void Gma3SyncPanel::askToConfirm(const juce::String& label,
                                 std::vector<sync::PendingConfirmation> confirmations)
{
    const auto groups = sortIntoGroups(std::move(confirmations));
    // Starts from the keys approved in earlier rounds, so a push that is held again does not lose
    // them. The count taken next shows whether this round added anything.
    auto keys = approvedKeys;
    const auto approvedBefore = keys.size();
    const auto cancel = tr(StrId::commonCancel);

    if (!groups.push.empty())
    {
        const auto takeOverAll = askPushGroup(groups.push);
        if (!takeOverAll)
        {
            dropContinuation();
            showResult(tr(StrId::gma3SyncConfirmCueChangesDeclined), true, false);
            return;
        }
        // "Take Over All" uses the alternative key where an item has one and the normal key
        // elsewhere. An item of another kind in the same group therefore keeps its normal key.
        for (const auto& item : groups.push)
            keys.push_back(*takeOverAll && !item.alternativeKey.empty() ? item.alternativeKey : item.key);
    }

    if (!groups.deleteSequence.empty())
    {
        const int answer = askGroup(
            StrId::gma3SyncConfirmSequenceDeleteTitle, StrId::gma3SyncConfirmSequenceDeleteMessage,
            groups.deleteSequence,
            {tr(StrId::gma3SyncAnswerDeleteSequences), tr(StrId::gma3SyncAnswerKeepSequences), cancel});
        // Answer 0 approves the deletion with the normal key, and answer 1 approves keeping the
        // sequences with the alternative key. Both let the push go on; Cancel (2) and closing (-1)
        // add nothing.
        if (answer == 0 || answer == 1)
            addKeys(keys, groups.deleteSequence, answer == 1);
    }
    if (!groups.keepSequence.empty() &&
        askGroup(StrId::gma3SyncConfirmSequenceDeleteTitle, StrId::gma3SyncConfirmSequenceKeepMessage,
                 groups.keepSequence, {tr(StrId::gma3SyncAnswerGoAhead), cancel}) == 0)
        addKeys(keys, groups.keepSequence, false);
    if (!groups.deleteCue.empty())
    {
        const int answer = askGroup(
            StrId::gma3SyncConfirmCueDeleteTitle, StrId::gma3SyncConfirmCueDeleteMessage, groups.deleteCue,
            {tr(StrId::gma3SyncAnswerDeleteCues), tr(StrId::gma3SyncAnswerKeepCues), cancel});
        // Same scheme as for sequences: 0 deletes the cues, 1 keeps them through the alternative
        // key.
        if (answer == 0 || answer == 1)
            addKeys(keys, groups.deleteCue, answer == 1);
    }
    if (!groups.adoptSequence.empty() &&
        askGroup(StrId::gma3SyncAdoptSequenceTitle, StrId::gma3SyncAdoptSequenceMessage, groups.adoptSequence,
                 {tr(StrId::gma3SyncAnswerLinkTracks), tr(StrId::gma3SyncAnswerLeaveUnlinked)}) == 0)
        addKeys(keys, groups.adoptSequence, false);

    int updated = 0;
    if (!groups.existingCues.empty())
    {
        const auto& items = groups.existingCues;
        // Updating REAPER is offered only when every item names its REAPER item and has a console
        // name. This also guarantees that consoleName holds a value where it is dereferenced
        // below.
        const bool canUpdate = std::all_of(items.begin(), items.end(),
                                           [](const sync::PendingConfirmation& item)
                                           { return !item.reaperItemGUID.empty() && item.consoleName; });
        std::vector<juce::String> buttons{tr(StrId::gma3SyncAnswerChangeCues)};
        if (canUpdate)
            buttons.push_back(tr(StrId::gma3SyncAnswerUpdateReaper));
        buttons.push_back(tr(StrId::gma3SyncAnswerLeaveCues));
        const int answer = askGroup(StrId::gma3SyncConfirmCueChangesTitle,
                                    StrId::gma3SyncConfirmCueChangesMessage, items, buttons);
        // The meaning of answer 1 depends on the buttons: with canUpdate it is the update, without
        // it "leave", hence the second test. Leaving or closing adds no keys.
        if (answer == 0)
            addKeys(keys, items, false);
        else if (canUpdate && answer == 1)
        {
            // This answer changes the REAPER project directly and approves no key. Only successful
            // writes are counted.
            const ProjectWriter writer(api);
            for (const auto& item : items)
                if (writer
                        .takeConsoleCue(item.reaperItemGUID, *item.consoleName, item.consoleFade,
                                        item.timeShift)
                        .ok)
                    ++updated;
        }
    }

    // A REAPER update alone is reason enough to push again, although it added no key, since the
    // project now differs from the one the held push was built from.
    if (keys.size() == approvedBefore && updated == 0)
    {
        dropContinuation();
        showResult(tr(StrId::gma3SyncConfirmCueChangesDeclined), true, false);
        return;
    }
    // Stored before the run, so that if this push is held too, the next round of questions builds
    // on these approvals.
    approvedKeys = keys;
    const ReaperApi* reaper = &api;
    // The job owns copies of the endpoints and keys and captures no panel pointer, so later
    // changes to those members do not reach it. The REAPER interface is held by address and must
    // outlive the job.
    runSync(label, [reaper, source = endpoints, keys](const std::atomic<bool>& cancelled)
            { return sync::Gma3Operations(*reaper, source).push(cancelled, nullptr, keys, false, nullptr); });
}

void Gma3SyncPanel::switchOnAutomaticAfterCleanSync()
{
    afterCleanSync(
        [this]
        {
            // Tested when the callback runs, not when it is registered, because automatic sync may
            // have been switched on or removed in between.
            if (autoSync != nullptr && !autoSync->status().enabled)
                autoSync->enable(false, false);
        });
}

// Offers the conflict row by row when every difference line has a known kind, otherwise as a
// choice between whole sides. The parsed rows, their cells and their choices share one index
// throughout. Cancelling or closing any of the dialogs starts nothing and leaves the conflict as
// it is.
void Gma3SyncPanel::askAboutConflict()
{
    const auto& status = autoStatus;
    // Several flags may be set together, so the order decides: leftovers of a pull come first,
    // then a difference at the start, then a restarted console.
    auto message = tr(status.afterPull          ? StrId::gma3SyncLeftAfterPullMessage
                      : status.differsOnStart   ? StrId::gma3SyncDiffersOnStartMessage
                      : status.consoleRestarted ? StrId::gma3SyncConflictConsoleRestarted
                                                : StrId::gma3SyncConflictMessage);

    std::vector<dialogs::DifferenceRow> rows;
    const auto lines = juce::StringArray::fromLines(utf8(status.message));
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].isNotEmpty())
            rows.push_back(dialogs::parseDifferenceRow(lines[i]));
    Rows cells;
    std::vector<dialogs::TableRowChoice> choices;
    for (const auto& row : rows)
    {
        cells.push_back(row.cells);
        choices.push_back(rowChoice(row.kind));
    }
    // all_of is true for an empty list, so the test for rows is needed as well. One row of unknown
    // kind makes the whole table unchoosable, because its answer could not be applied.
    const bool choosable = !rows.empty() && std::all_of(choices.begin(), choices.end(),
                                                        [](const auto& choice) { return choice.choosable; });
    const auto cancel = tr(StrId::commonCancel);
    const auto startTitle = tr(StrId::gma3SyncDiffersOnStartTitle);

    if (choosable)
    {
        auto rowsMessage = tr(status.afterPull        ? StrId::gma3SyncRowsLeftAfterPull
                              : status.differsOnStart ? StrId::gma3SyncRowsDiffer
                                                      : StrId::gma3SyncRowsConflict);
        rowsMessage << "\n\n" << tr(StrId::gma3SyncRowsHint);
        // The dialog gets the address of choices and records each row's answer there; they are
        // used only when Apply was pressed.
        const int answer = dialogs::askChoiceWithTable(
            status.afterPull || status.differsOnStart ? startTitle : tr(StrId::gma3SyncConflictTitle),
            rowsMessage, differenceColumns(), cells, {tr(StrId::gma3SyncApply), cancel}, &choices,
            tr(StrId::gma3SyncAllReaper), tr(StrId::gma3SyncAllConsole));
        if (answer == 0)
            applyRowChoices(rows, choices);
        return;
    }

    if (!rows.empty())
        message << "\n\n" << tr(StrId::gma3SyncConflictDifferences);
    // After a pull, keeping the console's side means replacing all of REAPER's, so this case runs
    // a full overwrite itself instead of calling resolveConflict(false).
    if (status.afterPull)
    {
        const int answer = dialogs::askChoiceWithTable(
            startTitle, message, differenceColumns(), cells,
            {tr(StrId::gma3SyncSendLeftovers), tr(StrId::gma3SyncReplaceReaperAnswer), cancel}, nullptr, {},
            {});
        if (answer == 0)
            resolveConflict(true);
        else if (answer == 1)
        {
            // Approvals given for an earlier push must not carry over into this new run.
            approvedKeys.clear();
            switchOnAutomaticAfterCleanSync();
            const ReaperApi* reaper = &api;
            runSync(tr(StrId::gma3SyncFullReplaceReaper),
                    [reaper, source = endpoints](const std::atomic<bool>& stop)
                    { return sync::Gma3Operations(*reaper, source).overwriteReaperFromGma3(stop); });
        }
        return;
    }
    const int answer = dialogs::askChoiceWithTable(
        status.differsOnStart ? startTitle : tr(StrId::gma3SyncConflictTitle), message, differenceColumns(),
        cells, {tr(StrId::gma3SyncKeepReaper), tr(StrId::gma3SyncKeepGma3), cancel}, nullptr, {}, {});
    // Answer 0 keeps REAPER and 1 keeps the console; 2 and -1 fall through without a decision.
    if (answer == 0 || answer == 1)
        resolveConflict(answer == 0);
}

// Turns the answers into id lists and runs them as one job. A "time" row with item A and event B,
// left on REAPER, puts A in pushItems and B in pushEvents; set to the console it puts only A in
// pullItems.
void Gma3SyncPanel::applyRowChoices(const std::vector<dialogs::DifferenceRow>& rows,
                                    const std::vector<dialogs::TableRowChoice>& choices)
{
    sync::RowFilter filter;
    // Both vectors are parallel; the shorter one bounds the loop.
    for (std::size_t i = 0; i < rows.size() && i < choices.size(); ++i)
    {
        const auto& row = rows[i];
        const bool second = choices[i].chosen;
        if (row.kind == "time" || row.kind == "name")
        {
            if (second)
                addText(filter.pullItems, row.item);
            else
            {
                addText(filter.pushItems, row.item);
                addText(filter.pushEvents, row.event);
            }
        }
        else if (row.kind == "reaper-only")
            addText(second ? filter.removeItems : filter.pushItems, row.item);
        else if (row.kind == "console-only")
            addText(second ? filter.pullEvents : filter.deleteEvents, row.event);
    }

    approvedKeys.clear();
    switchOnAutomaticAfterCleanSync();
    const ReaperApi* reaper = &api;
    // The filter is copied into the job, because the local one is gone by the time the job may
    // run.
    runSync(tr(StrId::gma3SyncApplyChoices),
            [reaper, source = endpoints, filter](const std::atomic<bool>& cancel)
            {
                const sync::Gma3Operations operations(*reaper, source);
                sync::SyncOutcome result;
                // When all the ids were empty, neither step runs and the job still ends as a
                // success with this message.
                result.ok = true;
                result.message = "nothing to apply";
                // The pull goes first, and a failed or cancelled one returns at once, so nothing
                // is sent to the console after a broken first half. When both steps run, the
                // caller sees the outcome of the push.
                if (!filter.pullItems.empty() || !filter.pullEvents.empty() || !filter.removeItems.empty())
                {
                    result = operations.pull(cancel, &filter);
                    if (!result.ok || cancel.load())
                        return result;
                }
                if (filter.pushItems.empty() && filter.pushEvents.empty() && filter.pushTracks.empty() &&
                    filter.deleteEvents.empty())
                    return result;
                return operations.push(cancel, nullptr, {}, false, &filter);
            });
}

// Passes the decision to automatic sync and does nothing when there is none. The mask 5 joins
// REAPER's play-state bits 1 (playing) and 4 (recording): a recording state of 5 shows the box
// after a refusal, while a merely paused state of 2 gives 0 and stays silent. The play state is
// read only after a refusal.
void Gma3SyncPanel::resolveConflict(bool keepReaper)
{
    if (autoSync == nullptr)
        return;
    // A refusal while a baseline or resolve job runs needs no box: that job reports for itself.
    if (!autoSync->resolveConflict(keepReaper) && (api.playState(nullptr) & 5) != 0)
        dialogs::askChoice(tr(StrId::gma3SyncResolveWhilePlayingTitle),
                           tr(StrId::gma3SyncResolveWhilePlayingMessage), {tr(StrId::commonOk)});
}
} // namespace tvrn::ui
