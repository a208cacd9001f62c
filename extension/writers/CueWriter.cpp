/*
 * Creates cues on sequence tracks and brings a console's values into an existing cue, while edits
 * are handed to CueMetadataEdit. Both forms of createCue end in create, which settles type,
 * number, command and length by reading alone and only then opens the transaction for the item,
 * its record, its label and the chained lengths. In a batch, a CueTrackView answers for the
 * number, the lengths and the references of a cue list; without a usable view the same work is
 * done from the track in REAPER. Reference tags come last, once the transaction is known to have
 * held.
 */
#include "writers/CueWriter.h"

#include "model/LegacySchema.h"
#include "writers/CueFollowUps.h"
#include "writers/CueLocation.h"
#include "writers/CueMetadataEdit.h"
#include "writers/CueNumberNotice.h"
#include "writers/CueTrackReader.h"
#include "writers/ItemNotes.h"
#include "writers/StoredRecords.h"
#include "writers/TrackStyle.h"
#include "writers/WriteSupport.h"
#include "writers/WriteTransaction.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>

namespace tvrn
{
namespace
{
// A console time closer than this to the cue's own is no move.
constexpr double smallestTimeShift = 0.000001;

// Zero passes, since writeNewCue raises the item's own length; NaN and infinity are turned away
// before they can reach REAPER or a record.
bool isLength(double value)
{
    return std::isfinite(value) && value >= 0.0;
}

// Start token, end token and target must all be absent. fillCommand then stores no command at all
// instead of an empty one.
bool hasNoCommand(const CueCommand& command)
{
    return !command.token && !command.endToken && !command.hasTargetCue;
}

// A new cue on a Command track: the given command, else the one in force where it goes; an empty
// name becomes that command's name.
void fillCommand(CueEvent& cue, const std::optional<CueCommand>& command, const CueEvent& scratch)
{
    // A given command replaces the one in force as a whole; nothing of scratch is merged into it.
    cue.command = command ? command : scratch.command;
    if (cue.command && hasNoCommand(*cue.command))
        cue.command.reset();
    if (!cue.name.empty())
        return;
    // create fills scratch only when no command was given, so with a given command the name comes
    // from defaultName below.
    if (!scratch.name.empty())
    {
        cue.name = scratch.name;
        return;
    }
    // Worked out only now, because it reads the command settled above, including its removal when
    // it was empty.
    const auto effective = commands::effective(cue);
    cue.name = commands::defaultName(effective.start, effective.target);
}

// The new item's place, length, record, label and look; the cue takes the item's GUID.
void writeNewCue(const ReaperApi& api, WriteTransaction& write, MediaItem* item, CueEvent& cue,
                 TrackType type, const std::string& trackGuid)
{
    write.setItemValue(item, "D_POSITION", cue.position);
    // Only the item's length is raised: for a duration of 0 the item gets 0.001 s, while
    // cue.duration is still 0 when the record is encoded below.
    write.setItemValue(item, "D_LENGTH", std::max(cue.duration, 0.001));
    // The GUID exists only once REAPER has made the item, and the record is stored under it, so
    // this must come before the record is written.
    cue.guid = api.itemGuid(item);
    write.keep(!cue.guid.empty());
    // A new item has no stored record whose other properties must survive, so the encoding starts
    // from an empty object.
    const auto text = legacy::encodeCueUpdate(*legacy::parseObject("{}"), cue, trackGuid,
                                              api.itemValue(item, "I_CUSTOMCOLOR"));
    write.keep(text.has_value());
    if (text && !cue.guid.empty())
    {
        write.createdRecord(legacy::cuesSection, cue.guid);
        write.setCueRecord(item, cue.guid, *text);
    }
    write.setItemString(item, "P_NOTES", detail::cueLabel(cue.name, type, cue.cueNumber, cue.tags));
    write.applyItemStyle(item);
}

// Searches the tracks in project order and stops at the first that holds the GUID, with item set
// to match. When no track has it the result is null; item is then null too, or as the caller left
// it if the project has no tracks.
MediaTrack* trackHoldingItem(const ReaperApi& api, ReaProject* project, const std::string& itemGuid,
                             MediaItem*& item)
{
    const int count = api.trackCount(project);
    for (int i = 0; i < count; ++i)
    {
        auto* track = api.track(project, i);
        if ((item = detail::findItemOnTrack(api, track, itemGuid)) != nullptr)
            return track;
    }
    return nullptr;
}
} // namespace

double CueWriter::currentCursorPosition() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    std::string path;
    auto* project = api.currentProject(path);
    return project == nullptr ? 0.0 : api.cursorPosition(project);
}

WriteResult CueWriter::createCue(const std::string& trackGuid, const std::string& name,
                                 std::optional<double> number, std::optional<double> fadeTime,
                                 double position, double duration, std::string* itemGuidOut,
                                 const std::vector<std::string>& tags,
                                 const std::optional<CueCommand>& command) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return create(nullptr, {trackGuid, name, number, fadeTime, position, duration, tags, command},
                  itemGuidOut);
}

WriteResult CueWriter::createCue(CueCreationBatch& batch, const NewCue& request,
                                 std::string* itemGuidOut) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return create(&batch, request, itemGuidOut);
}

WriteResult CueWriter::create(CueCreationBatch* batch, NewCue request, std::string* itemGuidOut) const
{
    // The names refer into this call's own copy of the request, so the new duration set below for
    // a TopRelease track never reaches the caller.
    auto& [trackGuid, name, number, fadeTime, position, duration, tags, command] = request;
    if (!isLength(position) || !isLength(duration))
        return WriteResult::failure("Position and duration must not be negative");
    const auto at = CueLocation::ofTrack(api, trackGuid);
    if (!at.found())
        return WriteResult::failure(at.failure);
    const CueTrackReader reader(api);
    const auto type = detail::storedTrackType(api, trackGuid);
    if (!type)
        return WriteResult::failure(detail::messages::noTrackType);

    const bool isCommand = *type == TrackType::Command;
    // Null outside a batch and on every type but CueList. Each later step tests view to choose
    // between the batch's knowledge and a fresh read.
    auto* view =
        batch != nullptr && *type == TrackType::CueList ? batch->viewOf(api, trackGuid, at.track) : nullptr;
    // A Command track takes the number as given, or 0 without one, so the refusal below cannot
    // strike there. On other tracks the answer may differ from the number asked for, or be absent.
    const auto cueNumber = isCommand ? std::optional<double>(number.value_or(0.0))
                           : view != nullptr
                               ? view->availableNumber(position, number)
                               : detail::availableCueNumber(api, at.track, *type, position, number, {});
    if (!cueNumber)
        return WriteResult::failure("No cue number is available at this timeline position");
    CueEvent scratch;
    // Only a missing command has to be derived from the cues already there; a given one saves
    // reading them.
    if (isCommand && !command)
        commands::initialiseNewItem(scratch, reader.storedCuesOnTrack(at.track), position);
    if (*type == TrackType::TopRelease)
        duration = detail::firstCueDurationOnTrack(api, at.track).value_or(duration);

    CueEvent cue;
    cue.name = name;
    cue.cueNumber = cueNumber;
    cue.fadeTime = fadeTime;
    cue.position = position;
    cue.duration = duration;
    cue.tags = tags;
    if (isCommand)
        fillCommand(cue, command, scratch);

    // Opened after the last check of the request, so a refused request has written nothing that
    // needs restoring.
    WriteTransaction write(api, at.project, "TVRN: Create cue", undoFlags);
    auto* item = write.addItem(at.track);
    if (item == nullptr)
        return write.refuse("REAPER could not create the media item");
    writeNewCue(api, write, item, cue, *type, trackGuid);
    // The returned view replaces the old one: null means the lengths were chained from REAPER, and
    // the references below must then be marked that way too.
    if (*type == TrackType::CueList && !write.failed())
        view = chainDurations(batch, view, write, item, trackGuid, at.track);
    if (write.failed())
    {
        // The view may already count the item that the rollback takes away, so the next creation
        // must not build on it.
        if (batch != nullptr)
            batch->forget(trackGuid);
        return write.rollBack("Cue creation failed; partial changes were restored");
    }

    api.updateItem(item);
    // Filled only on success; every failure above leaves the caller's string untouched.
    if (itemGuidOut != nullptr)
        *itemGuidOut = cue.guid;
    // A refused tag does not undo the cue: the creation still commits, and only the stale view is
    // dropped.
    if (view == nullptr)
        detail::markCueReferences(api, at.track);
    else if (!view->markReferences(trackGuid))
        batch->forget(trackGuid);
    // Reported only when a number was asked for: a request for 5 that ended as 5.5 commits with
    // the notice, while a number chosen without a request passes silently.
    if (*type == TrackType::CueList && number && numberDiffers(*number, *cueNumber))
        return write.commit(numberChangedNotice(*number, *cueNumber), WriteResult::cueNumberChanged);
    return write.commit("Cue created");
}

// Chains the lengths after a new cue inside the creation's own transaction, so a refused length
// fails the creation as well. Answers the view while it still fits, else null.
CueTrackView* CueWriter::chainDurations(CueCreationBatch* batch, CueTrackView* view, WriteTransaction& write,
                                        MediaItem* item, const std::string& trackGuid,
                                        MediaTrack* track) const
{
    if (view != nullptr)
        view->add(item);
    // Asked after add, because taking in the new item can itself make the view unfit.
    if (view != nullptr && view->usable())
    {
        view->chainDurations(write);
        return view;
    }
    // A view exists only when create was given a batch, so batch needs no check of its own here.
    if (view != nullptr)
        batch->forget(trackGuid);
    CueFollowUps(api, write).applyChainedDurations(track);
    return nullptr;
}

WriteResult CueWriter::editCue(const std::string& trackGuid, const std::string& itemGuid,
                               const std::string& name, std::optional<double> number,
                               std::optional<double> fadeTime, std::optional<double> duration,
                               const std::optional<std::vector<std::string>>& tags) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return CueMetadataEdit(api).run({trackGuid, itemGuid, name, number, fadeTime, duration, tags, {}});
}

// Finds the cue by item GUID alone, then passes name, fade time and any move to CueMetadataEdit as
// a single request.
WriteResult CueWriter::takeConsoleCue(const std::string& itemGuid, const std::string& name,
                                      std::optional<double> fadeTime, std::optional<double> timeShift) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (timeShift && !std::isfinite(*timeShift))
        return WriteResult::failure("Time shift must be a finite number");
    std::string path;
    auto* project = api.currentProject(path);
    if (project == nullptr)
        return WriteResult::failure(detail::messages::noProject);
    MediaItem* item = nullptr;
    auto* track = trackHoldingItem(api, project, itemGuid, item);
    if (track == nullptr)
        return WriteResult::failure(detail::messages::itemMissing);

    // The console's number is not a parameter: the cue's present number is read from the item's
    // copy and passed along, or none when the copy cannot be parsed or holds no number.
    const auto copy = legacy::parseObject(api.itemString(item, legacy::objectCopyKey));
    CueMetadataEdit::Request request{api.trackGuid(track),
                                     itemGuid,
                                     name,
                                     copy ? legacy::numericProperty(*copy, legacy::keys::cueNumber)
                                          : std::nullopt,
                                     fadeTime,
                                     std::nullopt,
                                     std::nullopt,
                                     std::nullopt};
    // Judged by size in either direction: a shift of 0.0000005 s leaves the position out of the
    // request, while 0.25 s on a cue at 10 s asks for 10.25.
    if (timeShift && std::fabs(*timeShift) > smallestTimeShift)
    {
        const double moved = api.itemValue(item, "D_POSITION") + *timeShift;
        // Two finite numbers can still add up to infinity, so the sum is checked as well as the
        // shift.
        if (!std::isfinite(moved))
            return WriteResult::failure("Time shift must be a finite number");
        // Refuses the whole request: a cue at 1 s shifted by -1.5 s keeps its name and fade time
        // too.
        if (moved < 0.0)
            return WriteResult::failure(
                "The console's time would move the cue before the start of the project");
        request.position = moved;
        request.label = "TVRN: Move cue to the console's time";
    }
    return CueMetadataEdit(api).run(request);
}
} // namespace tvrn
