/*
 * Looks up records in the project's central store first and falls back to the copy on the track or
 * item, so an object whose central record is missing can still be read. The lookups hand back
 * references or pointers rather than copies of the record. Writing a cue goes the other way and
 * puts the same text in both places, so either source gives the same answer afterwards.
 */
#include "writers/ReconcilerSupport.h"

#include "model/LegacySchema.h"

#include <algorithm>

namespace tvrn::reconcile
{
bool sameGuid(const std::string& a, const std::string& b)
{
    // As foldedKey folds, without making the folded texts: a track's cues are compared pairwise.
    const auto folded = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    // The four-iterator form also compares lengths, so a text that is just the start of the other
    // does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&folded](char x, char y) { return folded(x) == folded(y); });
}

const std::optional<juce::var>& trackRecord(ProjectScan& scan, ProjectScan::Track& track)
{
    const auto& central = scan.record(legacy::tracksSection, track.guid());
    return central ? central : track.copy();
}

const std::optional<juce::var>& cueRecord(ProjectScan& scan, ProjectScan::Item& item)
{
    const auto& central = scan.cueRecord(item);
    return central ? central : item.copy();
}

const legacy::CueRecordValues* cueValues(ProjectScan& scan, ProjectScan::Item& item)
{
    const auto* central = scan.cueValues(item);
    return central != nullptr ? central : item.copyValues();
}

std::optional<double> timecodeNumber(ProjectScan& scan, const std::string& timecodeGuid)
{
    if (timecodeGuid.empty())
        return std::nullopt;
    const auto& record = scan.record(legacy::timecodesSection, timecodeGuid);
    return record ? legacy::numericProperty(*record, legacy::keys::number) : std::nullopt;
}

CueEvent numberedCue(const std::string& guid, const legacy::CueRecordValues& record, double position)
{
    CueEvent cue;
    cue.guid = guid;
    cue.position = position;
    cue.cueNumber = record.cue.cueNumber;
    cue.name = record.cue.name;
    cue.tags = record.cue.tags;
    return cue;
}

void writeCue(ProjectScan& scan, ProjectScan::Item& item, const std::string& text, const std::string& notes)
{
    item.setCopy(text);
    scan.setRecord(legacy::cuesSection, item.guid(), text);
    item.setNotes(notes);
    // Comes last, so REAPER refreshes the item with its new copy and label in place.
    scan.reaper().updateItem(item.handle());
}
} // namespace tvrn::reconcile
