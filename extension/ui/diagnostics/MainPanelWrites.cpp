// The Diagnostics window's write buttons. The panel's timer keeps ticking inside the dialogs' modal
// loops and may rebuild the tree, destroying its rows: every handler copies what it needs from the
// selected row before its first dialog and reads only the copies afterwards.

#include "ui/DialogFields.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"
#include "ui/diagnostics/DiagnosticsDialogs.h"
#include "ui/diagnostics/MainPanel.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
// The select... texts are hints for a missing or unsuitable selection, given to showHint before
// any dialog opens. The others explain a dialog's fields or refuse what was entered in one.
constexpr const char* selectSequence = "Select a sequence row first";
constexpr const char* selectCue = "Select a cue/event row first";
constexpr const char* selectSequenceOrCue = "Select a sequence or cue row first";
constexpr const char* selectTimecode = "Select a timecode row first";
constexpr const char* selectTombstone = "Select a GMA3 tombstone row first";
constexpr const char* selectSequences = "Multi-select one or more sequence rows first (Cmd/Ctrl-click)";
constexpr const char* optionalValuesMessage = "Empty numeric fields remove their optional values.";
constexpr const char* sequenceIntegers = "Sequence, page and executor must be integers";
constexpr const char* timecodeMessage = "Timecode numbers must be unique and between 1 and 65535.";
constexpr const char* timecodeNumberRefusal = "Timecode number must be a finite number";
constexpr const char* noRegion = "No region selected; create one first";

// The bytes are decoded explicitly as UTF-8, so names with accents or other non-ASCII letters
// reach the dialogs intact. The length is passed along, so the text need not end at a zero byte.
juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}

// Outer spaces are dropped before a name goes to the writer: "  Intro " becomes "Intro", and a
// field holding only spaces becomes an empty name.
std::string trimmed(const juce::String& text)
{
    return text.trim().toStdString();
}

// Each field's number, or nothing when one of them is no integer.
struct SequenceNumbers
{
    // An empty member stands for a blank field, which is a valid entry and differs from a failed
    // parse.
    std::optional<double> number;
    std::optional<double> page;
    std::optional<double> executor;
};

// Must run after the dialog has closed with OK. An empty result means at least one field was
// refused, while a result with empty members means those fields were blank. With "12", "" and "x"
// the blank page is accepted, but the executor makes the whole set fail.
std::optional<SequenceNumbers> readSequenceNumbers(ValueDialog& dialog)
{
    bool numberOk = false;
    bool pageOk = false;
    bool executorOk = false;
    SequenceNumbers numbers{parseOptionalInteger(dialog.text("sequence"), numberOk),
                            parseOptionalInteger(dialog.text("page"), pageOk),
                            parseOptionalInteger(dialog.text("executor"), executorOk)};
    // The flags have to be tested, since an empty optional alone does not tell a blank field from
    // a bad one.
    if (!numberOk || !pageOk || !executorOk)
        return std::nullopt;
    return numbers;
}

// The field keys "sequence", "page" and "executor" are the ones readSequenceNumbers looks up, so
// both functions must change together.
void addSequenceFields(ValueDialog& dialog, const SequenceNumbers& initial)
{
    dialog.addTextEditor("sequence", editableNumber(initial.number), "Sequence number");
    dialog.addTextEditor("page", editableNumber(initial.page), "Page");
    dialog.addTextEditor("executor", editableNumber(initial.executor), "Executor");
}

// A present number, or nothing for an empty or invalid field.
std::optional<double> requiredNumber(const juce::String& text)
{
    bool ok = false;
    const auto value = parseOptionalNumber(text, ok);
    // A blank field parses with ok set but holds no value, so it comes back empty just like a bad
    // one. "2.5" gives 2.5, while "" and "abc" both give nothing.
    return ok ? value : std::nullopt;
}

// The integer counterpart of requiredNumber: "4" is accepted, while "2.5" and a blank field both
// give nothing.
std::optional<double> requiredInteger(const juce::String& text)
{
    bool ok = false;
    const auto value = parseOptionalInteger(text, ok);
    return ok ? value : std::nullopt;
}

// The result points into the given snapshot, so callers keep that snapshot in a local variable for
// as long as they use the track. Null means no track has this guid, for instance because it was
// deleted after the tree was last built.
const SequenceTrack* findTrack(const ProjectSnapshot& snapshot, const std::string& guid)
{
    const auto found = std::find_if(snapshot.tracks.begin(), snapshot.tracks.end(),
                                    [&](const SequenceTrack& track) { return track.guid == guid; });
    return found == snapshot.tracks.end() ? nullptr : &*found;
}

void addTimecodeFields(ValueDialog& dialog, const juce::String& name, const juce::String& number, bool thirty)
{
    dialog.addTextEditor("name", name, "Name");
    dialog.addTextEditor("number", number, "Number");
    // Choice ids count from 1, so id 1 is 25fps and id 2 is 30fps. chosenFps depends on this
    // order.
    addChoice(dialog, "fps", "Framerate", {"25fps", "30fps"}, thirty ? 2 : 1);
}

double chosenFps(ValueDialog& dialog)
{
    // Any id but 2 counts as 25.
    return selectedChoiceId(dialog, "fps") == 2 ? 30.0 : 25.0;
}

// The region's bounds for a range choice that asks for one.
struct Bounds
{
    // Both stay empty for a choice that covers the whole project, and both are set together once a
    // region is resolved.
    std::optional<double> start;
    std::optional<double> end;
    // -1 stands for no region. Only moveMarkers hands this number on to the writer.
    int regionNumber = -1;
};
} // namespace

// Edits the name, numbers and timecode of one sequence. The old values fill the dialog, and on
// Apply the full set is written, including fields the user left alone.
void MainPanel::editSelectedTrack()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || !row->isSequenceRow())
        return showHint(selectSequence);
    // Plain auto drops the reference the getter returns, so this is a real copy of the string.
    // With const auto& it would dangle once the tree is rebuilt.
    const auto trackGuid = row->trackGuid();
    const auto name = row->sequenceName();
    const SequenceNumbers initial{row->sequenceNumber(), row->page(), row->executor()};
    const auto timecodeGuid = row->sequenceTimecodeGuid();

    ValueDialog dialog("Edit TVRN sequence metadata", optionalValuesMessage);
    dialog.addTextEditor("name", utf8(name), "Name");
    addSequenceFields(dialog, initial);
    // The returned guids belong to the entries of this choice. They are kept so that the selection
    // is resolved against the list the user saw, even if the project's timecodes change while the
    // dialog is open.
    const auto guids = addTimecodeChoice(dialog, reader.readCurrentProject().timecodes, timecodeGuid);
    dialog.addOkCancel("Apply");
    if (!dialog.run())
        return;
    const auto numbers = readSequenceNumbers(dialog);
    // A single bad number stops the whole edit, so the name is not written on its own.
    if (!numbers)
        return showError(sequenceIntegers);
    // Blank number fields travel as empty optionals, which is how the removal promised in the
    // dialog's message reaches the writer.
    showResult(writer.editTrackMetadata(trackGuid, trimmed(dialog.text("name")), numbers->number,
                                        numbers->page, numbers->executor,
                                        selectedTimecodeGuid(dialog, guids)));
}

// Edits one cue with fields that depend on the type of its track. Name, number and fade come from
// the row; type and duration are not stored there and are read from a new snapshot.
void MainPanel::editSelectedCue()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || !row->isCueRow())
        return showHint(selectCue);
    const auto trackGuid = row->trackGuid();
    const auto itemGuid = row->itemGuid();
    const auto name = row->cueName();
    const auto number = row->cueNumber();
    const auto fade = row->fadeTime();

    const auto snapshot = reader.readCurrentProject();
    const auto* track = findTrack(snapshot, trackGuid);
    // A track that has vanished or has no type leaves this empty. Both flags below are then false,
    // and the dialog offers only name and fade.
    const auto type = track != nullptr ? track->type : std::nullopt;
    // A cue list shows the number but no duration, a video track shows both, and the other known
    // types show only the duration.
    const bool numberShown = type && (*type == TrackType::CueList || *type == TrackType::Video);
    const bool durationShown = type && *type != TrackType::CueList;
    // Stays 0 if the cue is no longer found. The field then starts at "0.000", which the check
    // after the dialog refuses until a positive length is typed.
    double duration = 0.0;
    if (track != nullptr)
        for (const auto& cue : track->items)
            if (cue.guid == itemGuid)
                duration = cue.duration;

    ValueDialog dialog("Edit TVRN cue metadata", optionalValuesMessage);
    dialog.addTextEditor("name", utf8(name), "Name");
    if (numberShown)
        dialog.addTextEditor("number", editableNumber(number), "Cue number");
    dialog.addTextEditor("fade", editableNumber(fade), "Fade time");
    if (durationShown)
        dialog.addTextEditor("duration", juce::String(duration, 3), "Duration (seconds)");
    dialog.addOkCancel("Apply");
    if (!dialog.run())
        return;

    // Starts true because a hidden number field is not parsed and must not fail the check. The
    // fade field is shown for each type, so its flag is left to the parser.
    bool numberOk = true;
    bool fadeOk = false;
    std::optional<double> newNumber;
    if (numberShown)
        newNumber = parseOptionalNumber(dialog.text("number"), numberOk);
    const auto newFade = parseOptionalNumber(dialog.text("fade"), fadeOk);
    std::optional<double> newDuration;
    bool durationOk = true;
    if (durationShown)
    {
        // A shown duration is mandatory: blank, "0" and "-1" are all refused, while "0.5" passes.
        // The presence test comes first because an empty optional must not be dereferenced.
        newDuration = requiredNumber(dialog.text("duration"));
        durationOk = newDuration && *newDuration > 0.0;
    }
    if (!numberOk || !fadeOk || !durationOk)
        return showError(durationShown ? "Fade must be a finite number and duration must be positive"
                                       : "Cue number and fade must be finite numbers");
    // The cue name is passed as typed, without the trimming that sequence and timecode names get.
    // A field that was not shown travels as an empty optional.
    showResult(writer.editCue(trackGuid, itemGuid, dialog.text("name").toStdString(), newNumber, newFade,
                              newDuration, std::nullopt));
}

// Works from a sequence row or from one of its cue rows, because a cue row carries the guid of its
// track too.
void MainPanel::createCueOnSelectedTrack()
{
    const auto* row = tree.selectedRow();
    // Group headings, timecodes, tombstones and the page/executor line under a sequence have no
    // track guid and are refused here.
    if (row == nullptr || row->trackGuid().empty())
        return showHint(selectSequenceOrCue);
    const auto trackGuid = row->trackGuid();

    ValueDialog dialog("Create TVRN cue", "The new REAPER item uses the current edit cursor by default.");
    dialog.addTextEditor("name", "Cue", "Name");
    dialog.addTextEditor("number", {}, "Cue number");
    dialog.addTextEditor("fade", {}, "Fade time");
    // The cursor is read once, before the dialog opens. Moving it afterwards does not change the
    // proposed position.
    dialog.addTextEditor("position", juce::String(writer.cueWriter.currentCursorPosition(), 6),
                         "Position (seconds)");
    dialog.addTextEditor("duration", "5", "Duration (seconds)");
    dialog.addOkCancel("Create");
    if (!dialog.run())
        return;
    bool numberOk = false;
    bool fadeOk = false;
    const auto number = parseOptionalNumber(dialog.text("number"), numberOk);
    const auto fade = parseOptionalNumber(dialog.text("fade"), fadeOk);
    // Position and duration must be present, whereas number and fade may be blank. Hence the two
    // different parsers, and hence the dereferences below are valid once the check has passed.
    const auto position = requiredNumber(dialog.text("position"));
    const auto duration = requiredNumber(dialog.text("duration"));
    if (!numberOk || !fadeOk || !position || !duration)
        return showError("Cue values contain an invalid number");
    showResult(writer.createCue(trackGuid, dialog.text("name").toStdString(), number, fade, *position,
                                *duration, nullptr, {}, std::nullopt));
}

// The writer addresses a cue by track guid and item guid together, so both are copied before the
// question is asked.
void MainPanel::deleteSelectedCue()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || !row->isCueRow())
        return showHint(selectCue);
    const auto trackGuid = row->trackGuid();
    const auto itemGuid = row->itemGuid();
    if (confirm("Delete TVRN cue", "Delete the selected REAPER item?", "Delete"))
        showResult(writer.deleteCue(trackGuid, itemGuid));
}

// A selected cue only serves to name its sequence: the whole sequence is renumbered, not just the
// cues from the selected one on.
void MainPanel::renumberCuesOnSelectedTrack()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || row->trackGuid().empty())
        return showHint(selectSequenceOrCue);
    const auto trackGuid = row->trackGuid();

    ValueDialog dialog("Renumber cues",
                       "Renumbers every cue on this cue-list sequence in its current timeline "
                       "order, starting at the given number.");
    dialog.addTextEditor("start", "1", "First cue number");
    dialog.addOkCancel("Renumber");
    if (!dialog.run())
        return;
    // Fractions are allowed here, unlike for cue list numbers: a start of "1.5" is accepted.
    const auto start = requiredNumber(dialog.text("start"));
    if (!start)
        return showError("First cue number must be a finite number");
    showResult(writer.renumberCuesOnTrack(trackGuid, *start));
}

// Needs no selection. The dialog starts with blank numbers, and fields left blank are passed on as
// empty optionals.
void MainPanel::createTrack()
{
    ValueDialog dialog("Create TVRN sequence", "Create a new TVRN track at the end of the project.");
    // Ids 1 to 7 are the type numbers; Command tracks are not made here.
    addChoice(dialog, "type", "Type", {"Cue list", "Flash", "Temp", "Go+", "Top", "Top + Release", "Video"},
              1);
    dialog.addTextEditor("name", "Sequence", "Name");
    addSequenceFields(dialog, {});
    const auto guids = addTimecodeChoice(dialog, reader.readCurrentProject().timecodes, {});
    dialog.addOkCancel("Create");
    if (!dialog.run())
        return;
    const auto numbers = readSequenceNumbers(dialog);
    if (!numbers)
        return showError(sequenceIntegers);
    // The choice id is cast straight to the enum, so the labels above must stay in the order of
    // the type values. "Flash" is the second label and therefore yields type 2; a label inserted
    // before it would shift each one that follows.
    showResult(writer.createTrack(static_cast<TrackType>(selectedChoiceId(dialog, "type")),
                                  trimmed(dialog.text("name")), numbers->number, numbers->page,
                                  numbers->executor, selectedTimecodeGuid(dialog, guids)));
}

// Insists on a sequence row. A selected cue is refused although it knows its track, so choosing a
// cue cannot lead to the deletion of its whole sequence.
void MainPanel::deleteSelectedTrack()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || !row->isSequenceRow())
        return showHint(selectSequence);
    const auto trackGuid = row->trackGuid();
    if (confirm("Delete TVRN sequence", "Delete the selected track and all of its cue items?", "Delete"))
        showResult(writer.deleteTrack(trackGuid));
}

void MainPanel::createTimecode()
{
    // Ends up one above the highest number in use, whatever order the timecodes come in. With 3
    // and 7 it goes from 1 to 4 to 8; with none it stays 1. Gaps are not filled, and timecodes
    // without a number are passed over.
    double proposed = 1.0;
    for (const auto& timecode : reader.readCurrentProject().timecodes)
        if (timecode.number && *timecode.number >= proposed)
            proposed = *timecode.number + 1.0;

    ValueDialog dialog("Create TVRN timecode", timecodeMessage);
    addTimecodeFields(dialog, "New Timecode", juce::String(proposed, 0), false);
    dialog.addOkCancel("Create");
    if (!dialog.run())
        return;
    // A timecode must have a number, so a blank field is refused here. The range and uniqueness
    // named in the dialog's message are not tested in this handler; the writer's result is shown
    // instead.
    const auto number = requiredNumber(dialog.text("number"));
    if (!number)
        return showError(timecodeNumberRefusal);
    showResult(writer.createTimecode(trimmed(dialog.text("name")), *number, chosenFps(dialog)));
}

// Depends on the row's own timecode, which only rows of the timecode group carry. A sequence row
// that merely refers to a timecode is refused.
void MainPanel::editSelectedTimecode()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || row->ownTimecodeGuid().empty())
        return showHint(selectTimecode);
    const auto guid = row->ownTimecodeGuid();
    const auto name = row->ownTimecodeName();
    const auto number = row->ownTimecodeNumber();
    const auto fps = row->ownTimecodeFps();

    // Only 25 and 30 are offered: 29.97 and 24 are shown as 25.
    ValueDialog dialog("Edit TVRN timecode", timecodeMessage);
    // A missing rate selects 25 as well. The presence test must come before the comparison, which
    // reads the value.
    addTimecodeFields(dialog, utf8(name), editableNumber(number), fps && *fps >= 30.0);
    dialog.addOkCancel("Apply");
    if (!dialog.run())
        return;
    const auto newNumber = requiredNumber(dialog.text("number"));
    if (!newNumber)
        return showError(timecodeNumberRefusal);
    showResult(writer.editTimecode(guid, trimmed(dialog.text("name")), *newNumber, chosenFps(dialog)));
}

// Like editing, this needs a row from the timecode group, so a selected sequence never leads to
// the deletion of the timecode it refers to.
void MainPanel::deleteSelectedTimecode()
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || row->ownTimecodeGuid().empty())
        return showHint(selectTimecode);
    const auto guid = row->ownTimecodeGuid();
    if (confirm("Delete TVRN timecode",
                "Delete the selected timecode, its folder track and every sequence track inside it?",
                "Delete"))
        showResult(writer.deleteTimecode(guid));
}

// Handles both kinds of tombstone. A row holds at most one of the two keys, and the key that is
// set decides which deletion runs.
void MainPanel::clearSelectedTombstone()
{
    const auto* row = tree.selectedRow();
    // No question is asked first, so the key can be read straight from the row: no dialog of this
    // handler opens before the deletion.
    if (row != nullptr && !row->ownTombstone().empty())
        return showResult(writer.reconciler.deleteTombstone(row->ownTombstone()));
    if (row != nullptr && !row->ownTimecodeTombstone().empty())
        return showResult(writer.reconciler.deleteTimecodeTombstone(row->ownTimecodeTombstone()));
    showHint(selectTombstone);
}

// Ignores the selection and covers the entire project, which is why it asks first while clearing a
// single tombstone does not.
void MainPanel::clearAllTombstones()
{
    if (!confirm(
            "Clear all grandMA3 tombstones",
            "Clear every deletion tombstone in this project? The main app/grandMA3 plugin will no longer be "
            "able to reconcile past track and timecode deletions.",
            "Clear all"))
        return;
    const int cleared = writer.reconciler.clearTombstones();
    // The call returns a bare count, so it is wrapped as a success to be shown like other results.
    // Zero is reported the same way, as "Cleared 0 tombstone(s)".
    showResult(WriteResult::success("Cleared " + std::to_string(cleared) + " tombstone(s)"));
}

// Shared path of the bulk edits that take one integer: check the selection, ask, parse, then call
// write. The callback runs before this function returns, and only with at least one guid and a
// valid number.
void MainPanel::editSelectedSequences(
    const juce::String& dialogTitle, const juce::String& message, const juce::String& field,
    const juce::String& label, const juce::String& refusal,
    const std::function<WriteResult(const std::vector<std::string>&, double)>& write)
{
    // These are copied strings in tree order, whatever order the rows were clicked in, and they
    // stay usable if the rows are destroyed while the dialog is open.
    const auto guids = tree.selectedSequenceGuids();
    if (guids.empty())
        return showHint(selectSequences);
    // The count is put in front of the message, so callers begin their text with a space: 3
    // selected rows give "3 sequence(s) selected...".
    ValueDialog dialog(dialogTitle, juce::String(static_cast<juce::int64>(guids.size())) + message);
    dialog.addTextEditor(field, "1", label);
    dialog.addOkCancel("Apply");
    if (!dialog.run())
        return;
    // The same key that named the editor must be used to read it back. The value is carried as a
    // double but has to be a whole number.
    const auto value = requiredInteger(dialog.text(field));
    if (!value)
        return showError(refusal);
    showResult(write(guids, *value));
}

void MainPanel::renumberSelectedCueListNumbers()
{
    editSelectedSequences(
        "Renumber cue list numbers",
        " sequence(s) selected. Numbers are assigned in ascending order starting at the given value.",
        "start", "First cue list number", "Cue list number must be an integer",
        [this](const auto& guids, double start) { return writer.renumberCueListNumbers(guids, start); });
}

// Unlike the two renumbering commands, this hands the writer one value that applies to each
// selected sequence, not a starting value.
void MainPanel::setPageForSelectedSequences()
{
    editSelectedSequences("Set sequence page", " sequence(s) selected. All get the same page.", "page",
                          "Page", "Page must be an integer",
                          [this](const auto& guids, double page)
                          { return writer.setSequencePage(guids, page); });
}

void MainPanel::renumberSelectedExecutors()
{
    editSelectedSequences(
        "Renumber executors",
        " sequence(s) selected. Executors are assigned in ascending order starting at the given value.",
        "start", "First executor", "Executor must be an integer",
        [this](const auto& guids, double start) { return writer.renumberExecutors(guids, start); });
}

// Follows the same steps as editSelectedSequences but cannot use it, because the value is picked
// from a list and is a guid instead of a number.
void MainPanel::setTimecodeForSelectedSequences()
{
    const auto guids = tree.selectedSequenceGuids();
    if (guids.empty())
        return showHint(selectSequences);
    ValueDialog dialog("Set sequence timecode", juce::String(static_cast<juce::int64>(guids.size())) +
                                                    " sequence(s) selected. All get the same timecode.");
    // Two lists of guids are in play: this one belongs to the choice entries, the one above to the
    // selected sequences.
    const auto timecodes = addTimecodeChoice(dialog, reader.readCurrentProject().timecodes, {});
    dialog.addOkCancel("Apply");
    if (!dialog.run())
        return;
    showResult(writer.setSequenceTimecode(guids, selectedTimecodeGuid(dialog, timecodes)));
}

void MainPanel::convertSelectedMarkersToCues()
{
    convertOnSelectedTrack(true);
}

void MainPanel::convertSelectedCuesToMarkers()
{
    convertOnSelectedTrack(false);
}

// Both directions share the range dialog and then part ways. Converting to cues may ask a second
// question, so the track guid has to outlive two dialogs.
void MainPanel::convertOnSelectedTrack(bool markersToCues)
{
    const auto* row = tree.selectedRow();
    if (row == nullptr || row->trackGuid().empty())
        return showHint(selectSequenceOrCue);
    const auto trackGuid = row->trackGuid();
    // Read once and used both to fill the region choice and to resolve it, so the picked entry
    // still means the same region after the dialog closes.
    const auto regions = reader.listRegions();

    ValueDialog dialog(markersToCues ? "Convert markers to cues" : "Convert cues to markers",
                       markersToCues
                           ? "Converts REAPER project markers into cues on the selected sequence."
                           : "Creates a REAPER project marker for every cue on the selected sequence.");
    addChoice(dialog, "range", "Convert",
              markersToCues ? juce::StringArray{"All Markers", "All Markers in Region"}
                            : juce::StringArray{"All Cues", "All Cues in Region"},
              1);
    addRegionChoice(dialog, regions);
    dialog.addOkCancel("Convert");
    if (!dialog.run())
        return;
    Bounds bounds;
    // The region is resolved only for the second choice, so a project without regions can still
    // convert everything.
    if (selectedChoiceId(dialog, "range") == 2)
    {
        const auto region = resolveRegionChoice(dialog, regions);
        if (!region)
            return showError(noRegion);
        bounds = {region->start, region->end, region->number};
    }
    // Leaves before the question about existing cues, which matters only when cues are being
    // added.
    if (!markersToCues)
        return showResult(writer.convertCuesToMarkers(trackGuid, bounds.start, bounds.end));

    bool removeExisting = false;
    // Read after the first dialog, so the question reflects the cues present now. The snapshot
    // needs its own variable because track points into it.
    const auto snapshot = reader.readCurrentProject();
    if (const auto* track = findTrack(snapshot, trackGuid); track != nullptr && !track->items.empty())
    {
        dialogs::ThemedAlert question(
            "Sequence already has cues",
            "This sequence already has cues. Remove them before converting, or keep "
            "them and add the new cues alongside?",
            juce::MessageBoxIconType::WarningIcon);
        question.addButton("Remove && Convert", 2);
        question.addButton("Keep && Add", 1);
        question.addButton("Cancel", 0);
        const int answer = runOnReaperScreen(question);
        // Anything but the two converting buttons counts as cancel, and nothing has been written
        // at this point.
        if (answer != 1 && answer != 2)
            return;
        removeExisting = answer == 2;
    }
    showResult(writer.convertMarkersToCues(trackGuid, bounds.start, bounds.end, removeExisting));
}

// Shifts markers by a distance in seconds, with the direction taken from the button pressed. It
// needs no selected row.
void MainPanel::moveMarkers()
{
    const auto regions = reader.listRegions();
    ValueDialog dialog("Move markers", "Shifts project markers (and optionally regions) by a fixed offset.");
    addChoice(
        dialog, "range", "Move",
        {"All Markers", "All Markers and Regions", "All Markers in Region", "Markers and Region in Region"},
        1);
    addRegionChoice(dialog, regions);
    dialog.addTextEditor("offset", "1", "Offset in seconds");
    // The two move buttons return different values, so the dialog is run through runOnReaperScreen
    // to get the answer itself. The return key moves forward.
    dialog.addButton("Move Forward (+)", 1, juce::KeyPress(juce::KeyPress::returnKey));
    dialog.addButton("Move Backward (-)", 2);
    dialog.addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    const int answer = runOnReaperScreen(dialog);
    if (answer != 1 && answer != 2)
        return;
    const auto offset = requiredNumber(dialog.text("offset"));
    // Zero would move nothing and is refused along with blank or bad input.
    if (!offset || *offset == 0.0)
        return showError("Offset must be a non-zero number of seconds");
    // Choice ids start at 1 and scopes at 0, so ids 1 to 4 become scopes 0 to 3. The labels must
    // keep the order of MarkerMoveScope.
    const int scope = selectedChoiceId(dialog, "range") - 1;
    Bounds bounds;
    // Relies on the enum order: MarkersInRange and whatever follows it need a region, the scopes
    // before it do not.
    if (scope >= static_cast<int>(MarkerMoveScope::MarkersInRange))
    {
        const auto region = resolveRegionChoice(dialog, regions);
        if (!region)
            return showError(noRegion);
        bounds = {region->start, region->end, region->number};
    }
    // The button flips the sign of what was typed: "1.5" with Move Backward becomes -1.5, and "-2"
    // with Move Backward becomes 2, a move forward.
    showResult(writer.moveMarkers(static_cast<MarkerMoveScope>(scope), answer == 2 ? -*offset : *offset,
                                  bounds.start, bounds.end, bounds.regionNumber));
}
} // namespace tvrn::ui
