/*
 * Each tick passes through up to three stages: clock and ghost upkeep, then, once the schedule
 * reports a pass as due, an optional batch, then an unforced refresh. The refresh compares
 * identity, change count and selection key with the values kept from the last showing and stops
 * early when they match. The regions it stores on the way are what the clock and the view filter
 * use. Commands sent to REAPER drop those kept values so that a changed project is shown again.
 * The batch has a separate memory of what it last saw, so it can be skipped independently of the
 * editors.
 */
#include "ui/MainWindowRefresh.h"

#include "host/Log.h"
#include "model/PreferencesStore.h"
#include "model/TrackTree.h"
#include "shared/Strings.h"
#include "ui/ClockTime.h"
#include "ui/ViewFilter.h"
#include "writers/ProjectScan.h"

#include <exception>

namespace tvrn::ui
{
namespace
{
constexpr int undoCommand = 40029;
constexpr int redoCommand = 40030;
constexpr int quantizeCommand = 40316;

// Brings the hidden GUIDs to one letter case for filteredVisibility; entries that differ only in
// case become one.
std::set<std::string> upperCased(const std::set<std::string>& guids)
{
    std::set<std::string> upper;
    for (const auto& guid : guids)
        upper.insert(juce::String(guid).toUpperCase().toStdString());
    return upper;
}
} // namespace

MainWindowRefresh::MainWindowRefresh(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                     ProjectCache& projectCache, ProjectWriter& projectWriter,
                                     TrackVisibility& trackVisibility, ViewPanel& viewPanel,
                                     MainWindowClock& mainClock, Hooks refreshHooks)
    : api(reaperApi), cache(projectCache), writer(projectWriter), visibility(trackVisibility),
      view(viewPanel), clock(mainClock), hooks(std::move(refreshHooks)), viewState(reaperApi),
      chaining(reaperApi, projectReader, projectWriter)
{
    // fail calls this hook without testing it, so an empty one would throw std::bad_function_call
    // out of tick's catch block.
    if (!hooks.logError)
        hooks.logError = [](const std::string& text) { host::logError(text); };
    // The refresh passes decoded the cue records already.
    parsedRecords.takeCuesFrom([this](const std::string& key, const std::string& text)
                               { return cache.keptCue(key, text); });
}

void MainWindowRefresh::connectView()
{
    // The callbacks capture this, so the view must not call them once this object is gone.
    view.onFilterChanged = [this](ViewPanel::Filter filter) { filterChosen(filter); };
    // The argument is ignored because applyViewFilter asks the view for the GUID. The refresh is
    // forced since a new choice in the view need not move the project's change count.
    view.onTimecodeFilterChanged = [this](const std::string&) { refresh(true); };
    view.onClockSourceChanged = [this](ViewPanel::ClockSource source)
    { viewState.store(ViewStateStore::clockKey, source); };
    view.onFrameRateChanged = [this](double fps)
    {
        // The project keeps the index, which restoreViewState hands back to the view, while the
        // clock needs the rate itself.
        viewState.store(ViewStateStore::frameRateKey, view.frameRateIndex());
        clock.applyFrameRate(fps);
    };
}

void MainWindowRefresh::tick()
{
    // A throwing stage skips the later stages of this tick and is logged, so the exception does
    // not reach the caller.
    try
    {
        if (hooks.refreshSyncStatus)
            hooks.refreshSyncStatus();
        // These are the regions of an earlier tick's refresh, since this tick's refresh comes
        // last; before the first one the list is empty.
        clock.refresh(regions);
        writer.reconciler.deselectTimecodeGhosts();
        // The schedule decides when to ask about redo. A true answer stays in redoSeen until a
        // batch uses it, even if the redo is gone by then.
        const auto due = schedule.tick(clock.interval(),
                                       [this]
                                       {
                                           std::string path;
                                           const bool canRedo = api.canRedo(api.currentProject(path));
                                           redoSeen = redoSeen || canRedo;
                                           return canRedo;
                                       });
        if (!due.pass)
            return;
        // The batch goes first so that the refresh below already reads what it wrote.
        if (due.batch)
            runBatch();
        refresh(false);
    }
    catch (const std::exception& error)
    {
        fail(std::string(" failed: ") + error.what());
    }
    catch (...)
    {
        fail(" failed with an unknown exception");
    }
}

// The text must bring its own leading space: " failed: x" is logged as "main window tick failed:
// x".
void MainWindowRefresh::fail(const std::string& what) const
{
    hooks.logError("main window tick" + what);
}

double MainWindowRefresh::frameRate() const
{
    std::string path;
    return api.projectFrameRate(api.currentProject(path));
}

// Compares snapshot pointers, not contents, so a new snapshot object counts as a change. An
// expired weak pointer also means not settled. The exact comparison of the rates works because
// both come from the same API call.
bool MainWindowRefresh::settled() const
{
    const auto seen = settledSnapshot.lock();
    return seen != nullptr && cache.current() == seen && frameRate() == settledFrameRate;
}

void MainWindowRefresh::runBatch()
{
    if (settled())
        return;
    // Reset before any work, so that a batch that throws or writes leaves nothing behind that
    // would let the next one be skipped.
    settledSnapshot.reset();
    const auto writesBefore = api.projectWrites();
    // The refresh passes have mostly read the project since the last batch already.
    const auto start = cache.snapshot();
    // An undo or redo can bring back object copies that disagree with the records where no snapshot
    // shows it: that batch looks at everything.
    if (redoSeen || api.undoRestores() != restoresAtBatchEnd)
        settledTracks.forget();
    // Used up here; if the batch then does not run, the flag is set again below and the next batch
    // forgets the settled tracks too.
    redoSeen = false;
    auto scope =
        settledTracks.scopeFor(*start, cache.cueRecords(), cache.unclaimedCueKeys(), cache.cueRecordCount());
    // Assigned, not summed, in the callback: the note goes by the callback's last call.
    int moved = 0;
    const auto report = writer.reconciler.runBatch(
        [this, &moved, &scope, &start]
        {
            // Where the batch so far wrote only cue records and items, the batch's first snapshot still
            // shows the rest, and its settled tracks are as the last batch left them.
            const bool firstHolds = cache.current() == start || !scope.changedStructure();
            const auto now = firstHolds ? start : cache.snapshot();
            // Both lambdas answer from the scope, which was built on the first snapshot, so once
            // that no longer holds they say false for each track.
            const auto settled = [&](const SequenceTrack& track)
            { return firstHolds && scope.settled(ProjectScan::foldedKey(track.guid)); };
            const auto stale = [&](const SequenceTrack& track)
            { return firstHolds && scope.changedItems(ProjectScan::foldedKey(track.guid)); };
            const auto changes = chaining.run(*now, settled, stale);
            moved = changes.moved;
            for (const auto& guid : changes.tracks)
                scope.itemsChanged(guid);
            // Changed lengths move the ends the timecode ghosts span.
            return changes.moved + changes.lengths;
        },
        &parsedRecords, &scope);
    if (report.ran)
        settledTracks.batchDone(*start, scope);
    else
        redoSeen = true; // REAPER could redo
    // Read after the batch, so that a restore between two batches shows as a difference at the
    // next one.
    restoresAtBatchEnd = api.undoRestores();
    // With 12 writes counted before and after, the batch is remembered as settled; with 13 after,
    // settledSnapshot stays empty and the next batch runs.
    if (report.ran && api.projectWrites() == writesBefore)
    {
        settledSnapshot = cache.snapshot();
        settledFrameRate = frameRate();
    }
    // The notes of one batch replace one another; the spacing's comes last.
    const juce::String note = moved > 0 ? i18n::tr(i18n::StrId::cueShifted) : report.statusText();
    if (note.isNotEmpty() && hooks.showNote)
        hooks.showNote(note);
}

void MainWindowRefresh::refresh(bool force)
{
    const RefreshReading pass = cache.readRefresh();
    const SelectionContext& selection = pass.selection;
    // Stored before the early return below, so the clock gets fresh regions even when the editors
    // are not shown again.
    regions = pass.regions;
    const std::string key = selectionKey(selection);
    const ProjectSnapshot& snapshot = *pass.snapshot;
    // Must come before showEditorFor, which reads the filter these stored choices may set.
    restoreViewState(snapshot.projectIdentity);
    // A read again may come from the extension's own write without an undo point, which moves no count.
    if (!force && !pass.reread && snapshot.projectIdentity == cachedIdentity &&
        snapshot.stateChangeCount == cachedChangeCount && key == cachedSelectionKey)
        return;
    cachedIdentity = snapshot.projectIdentity;
    cachedChangeCount = snapshot.stateChangeCount;
    cachedSelectionKey = key;
    showEditorFor(snapshot, selection);
}

// Puts the values refresh compares back to their starting state. quantizeSelectedCues relies on
// this, as it forces no refresh itself.
void MainWindowRefresh::invalidateCache()
{
    cache.invalidate();
    cachedIdentity.clear();
    cachedSelectionKey.clear();
    cachedChangeCount = -1;
}

void MainWindowRefresh::restoreViewState(const std::string& identity)
{
    std::string path;
    ReaProject* project = api.currentProject(path);
    // Without a value the view keeps its present choices and the hook is not called.
    const auto values = viewState.restore(project, identity);
    if (!values)
        return;
    view.setFilter(static_cast<ViewPanel::Filter>(values->filter));
    view.setClockSource(static_cast<ViewPanel::ClockSource>(values->clock));
    view.setFrameRateIndex(values->frameRateIndex);
    if (hooks.restoreArtNetSettings)
        hooks.restoreArtNetSettings(project);
}

void MainWindowRefresh::showEditorFor(const ProjectSnapshot& snapshot, const SelectionContext& selection)
{
    const EditorChoice choice = chooseEditor(snapshot, selection);
    // The view gets the timecodes before applyViewFilter asks it for the chosen one's GUID.
    view.setTimecodes(snapshot.timecodes);
    if (hooks.ltcTrackChoices)
    {
        const auto [choices, selected] = hooks.ltcTrackChoices(snapshot);
        view.setLtcReaderTracks(choices, selected);
    }
    applyViewFilter(snapshot, selection);
    // Read at each showing, so a changed preference takes effect with the next one.
    const PreferencesStore preferences(api);
    const EditorPreferences editorPreferences{defaultCueLength(preferences), autoApplyEdits(preferences)};
    if (hooks.showEditors)
        hooks.showEditors(snapshot, selection, choice, editorPreferences);
}

void MainWindowRefresh::applyViewFilter(const ProjectSnapshot& snapshot, const SelectionContext& selection)
{
    ViewFilterChoice choice;
    choice.filter = view.filter();
    choice.region = clock::regionAt(regions, selection.position);
    choice.timecodeGuid = view.filterTimecodeGuid();
    visibility.apply(filteredVisibility(snapshot, choice, upperCased(readHiddenTracks(api))));
}

void MainWindowRefresh::filterChosen(ViewPanel::Filter filter)
{
    viewState.store(ViewStateStore::filterKey, filter);
    if (filter != ViewPanel::All)
    {
        // The Track Visibility window's own hiding gives way to the filter.
        const std::set<std::string> hidden = readHiddenTracks(api);
        // The old set is read before the stored one is emptied, because applyHiddenTracks needs
        // both the new and the former set.
        if (!hidden.empty())
        {
            writeHiddenTracks(api, {});
            applyHiddenTracks(api, {}, hidden);
        }
    }
    refresh(true);
}

void MainWindowRefresh::releaseViewFilter()
{
    if (view.filter() == ViewPanel::All)
        return;
    view.setFilter(ViewPanel::All);
    viewState.store(ViewStateStore::filterKey, ViewPanel::All);
    refresh(true);
}

void MainWindowRefresh::runOnCurrentProject(int command) const
{
    std::string path;
    api.runCommand(command, api.currentProject(path));
}

void MainWindowRefresh::undoLastWrite()
{
    runOnCurrentProject(undoCommand);
    // Forcing a refresh only skips its comparison; this also makes the cache let go of what it
    // read before the undo.
    invalidateCache();
    refresh(true);
}

void MainWindowRefresh::undoOrRedo(bool redo)
{
    runOnCurrentProject(redo ? redoCommand : undoCommand);
    invalidateCache();
    refresh(true);
}

void MainWindowRefresh::quantizeSelectedCues()
{
    runOnCurrentProject(quantizeCommand);
    invalidateCache();
    if (hooks.showNote)
        hooks.showNote(i18n::tr(i18n::StrId::menuCuesQuantize));
}
} // namespace tvrn::ui
