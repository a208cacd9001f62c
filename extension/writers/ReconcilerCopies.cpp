// Object copies, duplicated tracks and pasted or moved cues.

#include "writers/Reconciler.h"

#include "host/Log.h"
#include "model/CueCommands.h"
#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "writers/CueNumbering.h"
#include "writers/ItemNotes.h"
#include "writers/ProjectScan.h"
#include "writers/ReconcilerSupport.h"
#include "writers/TrackStyle.h"
#include "writers/WriteSupport.h"

#include <cmath>
#include <cstdint>

namespace tvrn
{
namespace
{
using Item = ProjectScan::Item;
using Track = ProjectScan::Track;

constexpr const char* copyTag = "copy";
constexpr const char* reaperItemGuidKey = "reaperItemGUID";

// Tells whether a track still has the look of its type: colour, layout, header effect and no icon.
// The caller applies the style only when this is false, so a track in order costs no writes.
bool lookInOrder(const ReaperApi& api, MediaTrack* track, TrackType type)
{
    // The style colour is 0xRRGGBB: 0x336699 splits into 0x33, 0x66 and 0x99, which REAPER then
    // puts into the platform's own byte order.
    const int rgb = detail::trackStyle(type).colour;
    const int native = api.nativeColorFromComponents((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const auto colour = static_cast<std::int32_t>(api.trackValue(track, "I_CUSTOMCOLOR"));
    // Only the low 24 bits hold the colour; REAPER keeps an "in use" flag above them, which would
    // make equal colours look different.
    return (colour & 0xFFFFFF) == (native & 0xFFFFFF) &&
           api.trackString(track, "P_TCP_LAYOUT") == detail::trackLayout &&
           api.trackFxByName(track, detail::headerEffectName, 0) >= 0 &&
           api.trackString(track, "P_ICON").empty();
}

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test has to come first: for a text shorter than the ending, the subtraction would
    // wrap and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool hasTag(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

std::optional<juce::var> withoutBinding(const juce::var& record)
{
    // Works on a clone, because callers go on reading the original record, binding included, when
    // they carry a command over.
    auto copy = legacy::clonedObject(record);
    if (copy)
        copy->getDynamicObject()->removeProperty(legacy::keys::gma3Sync);
    return copy;
}

// The working record of one item of a typed track while its track is looked at.
struct Candidate
{
    Item* item = nullptr;
    std::string guid;
    // Parsed only where the cue step may write the cue.
    juce::var record;
    // False when the values came from the item's own copy because the central record gave none.
    bool stored = false;
    // Updated as cues are written, so later candidates are compared with the numbers given in this
    // run.
    std::optional<double> cueNumber;
    // Its tags hold "copy".
    bool hasCopy = false;
};

// One track and all its cues while they are settled one after another. The candidates share it, so
// each sees what was done to those before it.
struct TrackPass
{
    Track& track;
    TrackType type;
    bool duplicated = false;
    // A cue list that was not duplicated in this run; cues of a fresh duplicate keep the numbers
    // they came with.
    bool renumberable = false;
    std::vector<Candidate> candidates;
};

// The pass's other cues, cut down to what the numbering needs. Built anew for each call, so
// numbers just given to earlier candidates count as taken.
numbering::Cues otherCues(const TrackPass& pass, const Candidate& candidate)
{
    numbering::Cues others;
    for (const auto& other : pass.candidates)
        if (!reconcile::sameGuid(other.guid, candidate.guid))
        {
            CueEvent cue;
            cue.guid = other.guid;
            cue.cueNumber = other.cueNumber;
            cue.position = other.item->position();
            others.push_back(std::move(cue));
        }
    return others;
}

// Only cue lists are compared: cues taken over on other track types are given the number 0.0 and
// would all count as repeats. Numbers are doubles, so they match within a tolerance and not by
// equality.
bool sameNumberAsAnother(const TrackPass& pass, const Candidate& candidate)
{
    if (pass.type != TrackType::CueList || !candidate.cueNumber)
        return false;
    for (const auto& other : pass.candidates)
        if (!reconcile::sameGuid(other.guid, candidate.guid) && other.cueNumber &&
            std::fabs(*other.cueNumber - *candidate.cueNumber) < numbering::sameNumberTolerance)
            return true;
    return false;
}

// Encodes and writes the cue; the candidate takes the number written and becomes stored.
bool writeCandidate(ProjectScan& scan, TrackPass& pass, Candidate& candidate, const juce::var& record,
                    const CueEvent& cue)
{
    const auto text = legacy::encodeCueUpdate(record, cue, pass.track.guid(), candidate.item->colour());
    if (!text)
        return false;
    reconcile::writeCue(scan, *candidate.item, *text,
                        detail::cueLabel(cue.name, pass.type, cue.cueNumber, cue.tags));
    // Changed only once there is a text to write; after a failed encoding the candidate goes on
    // counting with its old number.
    candidate.cueNumber = cue.cueNumber;
    candidate.stored = true;
    return true;
}

// A cue pasted or moved here from another track: a cue of this track, numbered by its place here.
void takeOverMovedCue(ProjectScan& scan, TrackPass& pass, Candidate& candidate,
                      const std::string& sourceTrack)
{
    const auto record = withoutBinding(candidate.record);
    if (!record)
        return;
    auto* item = candidate.item;
    auto cue = legacy::decodeCue(candidate.guid, *record, item->position(), item->length(), false);
    detail::dropCopyTag(cue.tags);
    carryCommand(cue, candidate.record, pass.type);
    // Numbers belong to cue lists, so on other types the number is set to 0.0.
    if (pass.type != TrackType::CueList)
        cue.cueNumber = 0.0;
    else
    {
        const auto others = otherCues(pass, candidate);
        // The old number is asked for only when it is above 0 and free here. Cue 5 moved to a list
        // holding 1 and 2 asks for 5; in a list that already has a 5, requested stays empty and
        // the cue's place decides.
        std::optional<double> requested;
        if (cue.cueNumber && *cue.cueNumber > 0.0 &&
            std::none_of(others.begin(), others.end(),
                         [&](const CueEvent& other) {
                             return other.cueNumber && std::fabs(*other.cueNumber - *cue.cueNumber) <
                                                           numbering::sameNumberTolerance;
                         }))
            requested = cue.cueNumber;
        cue.cueNumber = numbering::availableCueNumberAmong(others, item->position(), requested, "");
        // Without a number nothing is written, and the cue stays without a central record.
        if (!cue.cueNumber)
            return;
    }
    if (!writeCandidate(scan, pass, candidate, *record, cue))
        return;
    host::log("cue " + candidate.guid + " pasted from track " + sourceTrack + " is a cue of its own here");
}

// A copied cue (tagged, on a duplicated track, or repeating a number): made a cue of its own; answers
// whether it repeated another cue's number.
bool settleCopiedCue(ProjectScan& scan, const ReaperApi& api, TrackPass& pass, Candidate& candidate,
                     bool hasCopy)
{
    // The binding names the item it was made for. A pasted record brings it along, so a guid other
    // than this item's shows that it belongs to another cue.
    const auto boundItem = legacy::stringProperty(
        legacy::objectProperty(candidate.record, legacy::keys::gma3Sync), reaperItemGuidKey);
    const bool boundElsewhere = !boundItem.empty() && !reconcile::sameGuid(boundItem, candidate.guid);
    const bool sameNumber = sameNumberAsAnother(pass, candidate);
    // With none of the four signs there is nothing to settle, and the cue is left as it is.
    if (!sameNumber && !hasCopy && !pass.duplicated && !boundElsewhere)
        return false;

    auto record = legacy::clonedObject(candidate.record);
    if (!record)
        return false;
    // The binding survives in one case: a tagged cue on a track that is no duplicate, with a
    // binding that names this item or no item. An untagged cue that repeats a number loses it even
    // when it names this item.
    const bool dropBinding = pass.duplicated || boundElsewhere || !hasCopy;
    if (dropBinding)
        record->getDynamicObject()->removeProperty(legacy::keys::gma3Sync);
    auto* item = candidate.item;
    // Decoded from the record already stripped of its binding, so on a Command track the command
    // is taken from the candidate's untouched record instead.
    auto cue = legacy::decodeCue(candidate.guid, *record, item->position(), item->length(), false);
    if (pass.type == TrackType::Command && dropBinding)
        carryCommand(cue, candidate.record, TrackType::Command);

    bool ownNumber = false;
    // The preference is read only when there is a repeated number to settle. If it is off, or the
    // track is a duplicate, the cue keeps the number and is written as a repeat.
    if (sameNumber && pass.renumberable && pastedCuesGetOwnNumber(PreferencesStore(api)))
    {
        if (const auto number = numbering::availableCueNumberAmong(otherCues(pass, candidate),
                                                                   item->position(), std::nullopt, ""))
            cue.cueNumber = number;
        ownNumber = true;
    }
    // The tag is what brings a stored cue into this step; if it stayed, each batch would write the
    // same cue again.
    detail::dropCopyTag(cue.tags);
    if (!writeCandidate(scan, pass, candidate, *record, cue))
        return false;

    std::string line = "pasted cue " + candidate.guid;
    line += pass.duplicated ? " is a cue of the duplicated track"
            : ownNumber     ? " got a number of its own"
            : sameNumber    ? " fires its cue again"
                            : " is no copy any more";
    if (boundElsewhere)
        line += " (binding of " + boundItem + " removed)";
    host::log(line);
    // The repeat as found before the write, even if the cue has since got another number;
    // markCopiedCues clears the paste note on it.
    return sameNumber;
}

// Answers whether a cue with a same-number neighbour was written.
bool runCueStep(ProjectScan& scan, const ReaperApi& api, TrackPass& pass, Candidate& candidate)
{
    const bool hasCopy = candidate.hasCopy;
    // A cue with a central record and no tag has been dealt with and needs no parsed record.
    if (!hasCopy && candidate.stored)
        return false;
    const auto sourceTrack = legacy::stringProperty(candidate.record, legacy::keys::trackGUID);
    // A record naming another track means a move, except on a duplicated track: there the cues'
    // copies still name the source track and have to be settled as copies. Tagged cues go the same
    // way. A takeover answers false, so it never clears the paste note.
    if (!hasCopy && !pass.duplicated && !sourceTrack.empty() &&
        !reconcile::sameGuid(sourceTrack, pass.track.guid()))
    {
        takeOverMovedCue(scan, pass, candidate, sourceTrack);
        return false;
    }
    return settleCopiedCue(scan, api, pass, candidate, hasCopy);
}

// A duplicated track's record of its own: the source's, without its binding, named a copy, with the
// next free sequence number and executor. None when the track is no duplicate.
std::optional<std::string> duplicateRecord(ProjectScan& scan, Track& track)
{
    const auto& copy = track.copy();
    if (!copy)
        return std::nullopt;
    // A duplicate carries the source track's stored copy along, so the guid in it differs from the
    // track's own. If they are equal, the track has only lost its central record and is no
    // duplicate.
    const auto source = legacy::stringProperty(*copy, legacy::keys::guid);
    if (source.empty() || reconcile::sameGuid(source, track.guid()))
        return std::nullopt;
    const auto record = withoutBinding(*copy);
    if (!record)
        return std::nullopt;
    auto decoded = legacy::decodeTrack(track.guid(), *record, false);
    decoded.guid = track.guid();
    // "Main" becomes "Main (copy)", a duplicate of "Main (copy)" keeps that name, and an empty
    // name becomes "(copy)".
    if (!endsWith(decoded.name, "(copy)"))
        decoded.name += decoded.name.empty() ? "(copy)" : " (copy)";

    std::vector<SequenceTrack> others;
    // Only tracks with a central record count. A duplicate handled earlier in this run already has
    // one, so two duplicates made together do not get the same numbers.
    for (auto* other : scan.tracks())
        if (other != &track)
            if (const auto& central = scan.record(legacy::tracksSection, other->guid()))
                others.push_back(legacy::decodeTrack(other->guid(), *central, false));
    const auto free = numbering::nextFreeNumbers(numbering::slotsFrom(others));
    // Only numbers the source had are replaced: a track without a sequence number or executor gets
    // none here.
    if (decoded.num)
        decoded.num = free.num;
    if (decoded.exec)
        decoded.exec = free.exec;
    const auto text = legacy::encodeTrackUpdate(*record, decoded);
    if (text)
        host::log("marked track " + track.guid() + " as a copy of " + source);
    return text;
}
} // namespace

void carryCommand(CueEvent& cue, const juce::var& sourceRecord, TrackType type)
{
    if (type != TrackType::Command)
    {
        cue.command.reset();
        return;
    }
    // Position and length are passed as 0.0 because only the command and the cue number are used
    // from this decode.
    const auto source = legacy::decodeCue(cue.guid, sourceRecord, 0.0, 0.0, false);
    const auto fired = commands::effective(source);
    CueCommand command;
    command.token = fired.start.empty() ? std::string("Goto") : fired.start;
    // Stored as null when the token takes no target.
    command.hasTargetCue = true;
    if (commands::takesTarget(*command.token))
    {
        // A command that was fired keeps its target. If it had none, a token that requires one
        // gets 1 and others stay without.
        if (!fired.start.empty())
            command.targetCue =
                fired.target
                    ? fired.target
                    : (commands::requiresTarget(*command.token) ? std::optional<double>(1.0) : std::nullopt);
        else
            command.targetCue = source.cueNumber && *source.cueNumber > 0.0 ? *source.cueNumber : 1.0;
    }
    cue.command = command;
    cue.cueNumber = 0.0;
}

// Makes copies, names, looks and notes follow the central records, comparing before each write so
// that a project in order gives 0. A track without a central record keeps its own name and look,
// and its items get no labels, but their copies are still brought into line.
int Reconciler::reconcileObjectStateCopies(ProjectScan& scan) const
{
    int written = 0;
    const auto count = [&written](bool accepted) { written += accepted ? 1 : 0; };
    for (auto* track : scan.tracks())
    {
        const auto& centralText = scan.text(legacy::tracksSection, track->guid());
        const auto& record = scan.record(legacy::tracksSection, track->guid());
        std::optional<TrackType> type;
        if (record)
        {
            if (track->copyText() != centralText)
                count(track->setCopy(centralText));
            const auto decoded = legacy::decodeTrack(track->guid(), *record, false);
            const auto name =
                detail::trackDisplayName(decoded, reconcile::timecodeNumber(scan, decoded.tc), *record);
            if (track->name() != name)
                count(track->setName(name));
            type = decoded.type;
            if (type && !lookInOrder(api, track->handle(), *type))
                count(detail::applyLegacyTrackStyle(api, track->handle(), *type));
        }
        // Settling spares only the items; the track's own copy, name and look are checked each
        // time.
        if (scan.settled(*track))
            continue;
        for (auto* item : track->items())
        {
            const auto& itemText = scan.cueText(*item);
            const auto* itemRecord = scan.cueValues(*item);
            // Central text that yields no values is not spread, so it cannot replace a copy that
            // may still be readable.
            if (itemRecord != nullptr && item->copyText() != itemText)
                count(item->setCopy(itemText));
            if (!type)
                continue;
            // The item's copy stands in only where there is no central text. Central text that
            // cannot be read leaves source null, and the notes stay as they are.
            const auto* source = itemText.empty() ? item->copyValues() : itemRecord;
            if (source == nullptr)
                continue;
            const auto& cue = source->cue;
            const auto label = detail::cueLabel(cue.name, *type, cue.cueNumber, cue.tags);
            // An empty label never clears notes that are there.
            if (!label.empty() && item->notes() != label)
                count(item->setNotes(label));
        }
    }
    return written;
}

// Gives each duplicated track a record first, then settles the cues of each typed track. A track
// without a central record that is no duplicate is left alone, items included.
int Reconciler::markCopiedCues(ProjectScan& scan) const
{
    int marked = 0;
    bool pasteNoteUsed = false;
    for (auto* track : scan.tracks())
    {
        bool duplicated = false;
        if (!scan.record(legacy::tracksSection, track->guid()))
        {
            const auto text = duplicateRecord(scan, *track);
            if (!text)
                continue;
            // Copy and central record get the same text, so the copy no longer names the source
            // track.
            track->setCopy(*text);
            scan.setRecord(legacy::tracksSection, track->guid(), *text);
            // Named at once, so the next batch finds nothing left to do.
            if (const auto& record = scan.record(legacy::tracksSection, track->guid()))
                track->setName(legacy::stringProperty(*record, legacy::keys::name));
            duplicated = true;
            ++marked;
        }
        // Looked up again, because a duplicate got its record only just above.
        const auto& record = scan.record(legacy::tracksSection, track->guid());
        const auto type = record ? legacy::trackType(*record) : std::nullopt;
        if (!type || scan.settled(*track))
            continue;

        TrackPass pass{*track, *type, duplicated, *type == TrackType::CueList && !duplicated, {}};
        for (auto* item : track->items())
        {
            const auto* central = scan.cueValues(*item);
            // The central record wins over the item's copy; an item with neither is no cue and
            // does not take part in the number comparison.
            const auto* source = central != nullptr ? central : item->copyValues();
            if (source == nullptr)
                continue;
            Candidate candidate{item,
                                item->guid(),
                                {},
                                central != nullptr,
                                source->cue.cueNumber,
                                hasTag(source->cue.tags, copyTag)};
            // Only a cue the cue step changes is parsed whole.
            if (candidate.hasCopy || !candidate.stored)
                candidate.record =
                    (central != nullptr ? scan.cueRecord(*item) : item->copy()).value_or(juce::var());
            pass.candidates.push_back(std::move(candidate));
        }
        // A second loop, because comparing numbers needs all the track's cues, later ones
        // included. The call stands before the || on purpose: the other way round, the first
        // repeat would keep the remaining cues from being settled.
        for (auto& candidate : pass.candidates)
            pasteNoteUsed = runCueStep(scan, api, pass, candidate) || pasteNoteUsed;
    }
    // Done once after the last track, however many repeats were written.
    if (pasteNoteUsed)
        clearPasteNote();
    return marked;
}
} // namespace tvrn
