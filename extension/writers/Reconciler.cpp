/*
 * Runs the repair steps over one shared scan, turns their counts into a report and a status text,
 * and brings the reference tags of cue lists up to date. The public steps without a scan build one
 * and forward to the private overload, so a step run alone reads the project afresh, while the
 * steps of a batch work on the scan the earlier ones have used. The order in runBatch also carries
 * data: the folder migration fills the count that the schema step takes.
 */
#include "writers/Reconciler.h"

#include "model/LegacySchema.h"
#include "shared/Strings.h"
#include "writers/BatchScope.h"
#include "writers/ItemNotes.h"
#include "writers/ParsedRecords.h"
#include "writers/ProjectScan.h"
#include "writers/ReconcilerSupport.h"
#include "writers/WriteSupport.h"

namespace tvrn
{
Reconciler::BatchReport Reconciler::runBatch(const MainWindowStep& mainWindowStep, ParsedRecords* parsed,
                                             BatchScope* scope) const
{
    BatchReport report;
    ProjectScan scan(api, parsed, scope);
    // A batch that wrote while REAPER can redo would cut off the redo the user may still want.
    if (scan.project() == nullptr || api.canRedo(scan.project()))
        return report;
    report.ran = true;
    report.stateCopies = reconcileObjectStateCopies(scan);
    report.copiedTracks = markCopiedCues(scan);
    // After the copy step, which can give cues new numbers and drop tags that the references are
    // worked out from.
    report.references = markCueReferences(scan);
    report.deletedRecords = reconcileDeletedObjects(scan, &report.removedTimecodes);
    report.migrationChanges = migrateTimecodeFolders(scan, &report.migratedFolders);
    report.schema = reconcileSchemaVersion(scan, report.migratedFolders);
    report.purgedItems = purgeTimecodeFolderItems(scan);
    // Tracks moved into folders, and items of folders gone: the batch's first snapshot no longer holds.
    if (scope != nullptr &&
        (report.removedTimecodes > 0 || report.migrationChanges > 0 || report.purgedItems > 0))
        scope->structureChanged();
    if (mainWindowStep)
    {
        // The step gets no scan, so when it reports changes the scan has to be told before the
        // ghost step reads it.
        report.mainWindowStep = mainWindowStep();
        if (report.mainWindowStep > 0)
            scan.itemsMoved();
    }
    report.ghostChanges = syncTimecodeGhosts(scan);
    // Taken after the ghost step, so the count covers the whole batch.
    report.recordsParsed = scan.parses();
    // Reached only by a batch that ran; the early return above leaves the kept records as they are
    // for the next one.
    if (parsed != nullptr)
        parsed->forgetUnused();
    return report;
}

juce::String Reconciler::BatchReport::statusText() const
{
    using i18n::StrId;
    // Each test that holds replaces the text before it. A conversion from version 1 to 2 that also
    // migrated folders shows the conversion text, and purged items replace even that.
    juce::String text;
    if (copiedTracks > 0)
        text = i18n::tr(StrId::cueCopiesMarked);
    if (removedTimecodes > 0)
        text = i18n::tr(StrId::timecodeRemovedExternally);
    if (schema.versioned && schema.fromVersion < schema.toVersion)
        text = i18n::tr(StrId::projectConverted)
                   .replace("%1", juce::String(schema.fromVersion))
                   .replace("%2", juce::String(schema.toVersion));
    else if (migratedFolders > 0)
        text = i18n::tr(StrId::timecodeFolderMigrated);
    if (purgedItems > 0)
        text = i18n::tr(StrId::timecodeItemsRemoved);
    return text;
}

int Reconciler::reconcileObjectStateCopies() const
{
    ProjectScan scan(api);
    return reconcileObjectStateCopies(scan);
}

int Reconciler::markCopiedCues() const
{
    ProjectScan scan(api);
    return markCopiedCues(scan);
}

int Reconciler::markCueReferences() const
{
    ProjectScan scan(api);
    return markCueReferences(scan);
}

int Reconciler::catchUpBeforeSync() const
{
    // One scan serves both steps, so the deletion step sees the records the copy step has set in
    // it.
    ProjectScan scan(api);
    markCopiedCues(scan);
    return reconcileDeletedObjects(scan, nullptr);
}

int Reconciler::reconcileDeletedObjects(int* removedTimecodes) const
{
    ProjectScan scan(api);
    return reconcileDeletedObjects(scan, removedTimecodes);
}

Reconciler::SchemaVersion Reconciler::reconcileSchemaVersion(int migratedFolders) const
{
    ProjectScan scan(api);
    return reconcileSchemaVersion(scan, migratedFolders);
}

int Reconciler::migrateTimecodeFolders(int* migrated) const
{
    ProjectScan scan(api);
    return migrateTimecodeFolders(scan, migrated);
}

int Reconciler::purgeTimecodeFolderItems() const
{
    ProjectScan scan(api);
    return purgeTimecodeFolderItems(scan);
}

int Reconciler::syncTimecodeGhosts() const
{
    ProjectScan scan(api);
    return syncTimecodeGhosts(scan);
}

// Works track by track in two rounds: collect light cue values and find the cues whose tags must
// change, then parse and write just those. Tracks without a central record, of another type or
// settled are passed over.
int Reconciler::markCueReferences(ProjectScan& scan) const
{
    int written = 0;
    for (auto* track : scan.tracks())
    {
        const auto& trackRecord = scan.record(legacy::tracksSection, track->guid());
        if (!trackRecord || legacy::trackType(*trackRecord) != TrackType::CueList || scan.settled(*track))
            continue;
        // Filled in step: items without cue values are left out of both, so one index fits both
        // vectors.
        std::vector<ProjectScan::Item*> items;
        std::vector<CueEvent> cues;
        for (auto* item : track->items())
        {
            const auto* record = reconcile::cueValues(scan, *item);
            if (record == nullptr)
                continue;
            items.push_back(item);
            cues.push_back(reconcile::numberedCue(item->guid(), *record, item->position()));
        }
        const auto retagged = detail::retagReferences(cues);
        // Only a cue whose tags change is parsed whole, as the track's cues read before any is written.
        std::vector<juce::var> records;
        // A record that cannot be read still adds an empty var, which keeps records in line with
        // retagged.
        for (const auto index : retagged)
            records.push_back(reconcile::cueRecord(scan, *items[index]).value_or(juce::var()));
        for (std::size_t at = 0; at < retagged.size(); ++at)
        {
            const auto index = retagged[at];
            auto& item = *items[index];
            const auto& record = records[at];
            // The light cue is not enough to write from, so the whole record is decoded with the
            // item's present place and length, and only the tags come from the light one.
            auto cue = legacy::decodeCue(item.guid(), record, item.position(), item.length(), false);
            cue.tags = cues[index].tags;
            const auto text = legacy::encodeCueUpdate(record, cue, track->guid(), item.colour());
            if (!text)
                continue;
            reconcile::writeCue(scan, item, *text,
                                detail::cueLabel(cue.name, TrackType::CueList, cue.cueNumber, cue.tags));
            ++written;
        }
    }
    return written;
}
} // namespace tvrn
