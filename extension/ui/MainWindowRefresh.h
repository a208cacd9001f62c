#pragma once
// The main window's tick and refresh. REAPER tells the window nothing of changes, so it polls: every
// tick (one clock frame) refreshes the automatic-sync footer and the clock; about every 250 ms a
// refresh pass re-reads the project and shows the editors again when the project, its state change
// count or the selection changed; every eighth pass while REAPER has nothing to redo runs the
// reconciliation batch, ending with the main window's own step (cue spacing and chaining). The View
// filter shows and hides tracks with each new showing; the View section's choices are kept with the
// project. The forms and the footer are reached through the hooks. Message thread only.

#include "host/ReaperApi.h"
#include "model/MusicalLength.h"
#include "model/ProjectCache.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"
#include "model/TrackVisibility.h"
#include "ui/CueChaining.h"
#include "ui/EditorChoice.h"
#include "ui/MainWindowClock.h"
#include "ui/ViewPanel.h"
#include "ui/ViewStateStore.h"
#include "writers/ParsedRecords.h"
#include "writers/ReconcileSchedule.h"
#include "writers/SettledTracks.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::ui
{
class MainWindowRefresh
{
public:
    struct EditorPreferences
    {
        MusicalLength defaultLength;
        bool autoApply = false;
    };
    using LtcChoices = std::pair<std::vector<std::pair<std::string, std::string>>, std::string>;

    struct Hooks
    {
        std::function<void()> refreshSyncStatus;
        // After the stored View choices of a new project were applied.
        std::function<void(ReaProject*)> restoreArtNetSettings;
        // The tracks offered as LTC reader tracks as (GUID, label), and the stored one; the pass's
        // snapshot names the sequence tracks.
        std::function<LtcChoices(const ProjectSnapshot&)> ltcTrackChoices;
        // Show choice.showCue's form with what the choice names; the other form hidden.
        std::function<void(const ProjectSnapshot&, const SelectionContext&, const EditorChoice&,
                           const EditorPreferences&)>
            showEditors;
        // A note in the status line (muted, no pop-up).
        std::function<void(const juce::String&)> showNote;
        // Defaults to the extension's error log.
        std::function<void(const std::string&)> logError;
    };

    // The refresh pass reads through cache, which must be over reader.
    MainWindowRefresh(const ReaperApi& api, ProjectReader& reader, ProjectCache& cache, ProjectWriter& writer,
                      TrackVisibility& visibility, ViewPanel& view, MainWindowClock& clock, Hooks hooks);

    // The View section's callbacks, except the LTC track's.
    void connectView();

    void tick();
    void refresh(bool force);
    void invalidateCache();
    // REAPER's Undo takes the last write back; the editors show the project as it was.
    void undoLastWrite();
    // The editor forms' Cmd+Z and Cmd+Y.
    void undoOrRedo(bool redo);
    // REAPER's own quantize of the selected items; the next pass reads what it did.
    void quantizeSelectedCues();
    // The Track Visibility window showed or hid tracks: the View filter lets go.
    void releaseViewFilter();
    void storeViewState(const char* key, int value) const { viewState.store(key, value); }

    const std::vector<RegionInfo>& regionsRead() const { return regions; }

    // The reconciliation batch with the window's own step, unless the project is as the last batch
    // that wrote nothing left it: then a batch again would write nothing either.
    void runBatch();

private:
    bool settled() const;
    double frameRate() const;
    void restoreViewState(const std::string& identity);
    void showEditorFor(const ProjectSnapshot& snapshot, const SelectionContext& selection);
    void applyViewFilter(const ProjectSnapshot& snapshot, const SelectionContext& selection);
    void filterChosen(ViewPanel::Filter filter);
    void runOnCurrentProject(int command) const;
    void fail(const std::string& what) const;

    const ReaperApi& api;
    ProjectCache& cache;
    ProjectWriter& writer;
    TrackVisibility& visibility;
    ViewPanel& view;
    MainWindowClock& clock;
    Hooks hooks;
    ViewStateStore viewState;
    CueChaining chaining;
    ReconcileSchedule schedule;
    // The settled tracks' records are asked for again when their turn comes round.
    ParsedRecords parsedRecords{SettledTracks::turnsPerRound};
    SettledTracks settledTracks;
    std::uint64_t restoresAtBatchEnd = 0;
    // A pass since the last batch found something to redo: the user undid.
    bool redoSeen = false;
    std::string cachedIdentity;
    int cachedChangeCount = -1;
    std::string cachedSelectionKey;
    std::vector<RegionInfo> regions;
    // What the last batch that wrote nothing saw: while the project, its state change count, the
    // extension's writes and the frame rate are the same, a batch again would write nothing either.
    std::weak_ptr<const ProjectSnapshot> settledSnapshot;
    double settledFrameRate = 0.0;
};
} // namespace tvrn::ui
