/*
 * Runs the dialogs that create or edit one cue and passes the outcome to the caller's callback.
 * Both ways of adding meet in addCueOnTrackAt, which finds the track in a fresh snapshot and then
 * either asks through a form or writes at once; editing fills the same form from the existing cue.
 * Track and cue pointers point into that local snapshot, so it has to stay in scope while they are
 * used. Cancelling a form, or having no screen for it, ends without a callback, whereas a missing
 * track or cue is reported as a failure.
 */
#include "ui/CueDialogs.h"

#include "model/CueLength.h"
#include "model/PreferencesStore.h"
#include "ui/DialogRunner.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/ThemedAlert.h"
#include "ui/ValueFields.h"
#include "writers/CueNumbering.h"

#include <algorithm>

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr double dialogCueSeconds = 5.0;

struct CueFields
{
    juce::String name;
    std::optional<double> number;
    std::optional<double> fade;
};

void report(const ResultCallback& onResult, const WriteResult& result)
{
    // Callers may pass no callback, and calling an empty std::function throws.
    if (onResult)
        onResult(result);
}

WriteResult failure(StrId message)
{
    WriteResult result;
    result.ok = false;
    result.message = tr(message).toStdString();
    return result;
}

// Without a screen no window can be made: a dialog counts as closed, a notice as seen.
bool hasScreen()
{
    return !juce::Desktop::getInstance().getDisplays().displays.isEmpty();
}

// A plain notice in the shared look-and-feel; the failure is reported only once it has closed.
void showNotice(StrId title, StrId message, const ResultCallback& onResult)
{
    const ChoiceQuestion question{tr(title), tr(message), {tr(StrId::commonOk)}};
    auto* runner = currentDialogRunner();
    // A dialog runner that answers the question replaces the window. The window is built only when
    // there is no runner or it gives no answer, and then only with a screen to put it on.
    if ((runner == nullptr || !runner->answerChoice(question)) && hasScreen())
    {
        juce::AlertWindow notice(tr(title), tr(message), juce::MessageBoxIconType::NoIcon, nullptr);
        notice.setLookAndFeel(&sharedLookAndFeel());
        notice.addButton(tr(StrId::commonOk), 1, juce::KeyPress(juce::KeyPress::returnKey));
        runOnReaperScreen(notice);
        notice.setLookAndFeel(nullptr);
    }
    // Reached with or without a window, so the callback hears of the failure even when nothing
    // could be shown.
    report(onResult, failure(message));
}

// The result points into the given snapshot and is valid only as long as that lives with its track
// list unchanged.
const SequenceTrack* findTrack(const ProjectSnapshot& project, const std::string& guid)
{
    const auto found = std::find_if(project.tracks.begin(), project.tracks.end(),
                                    [&](const SequenceTrack& track) { return track.guid == guid; });
    return found == project.tracks.end() ? nullptr : &*found;
}

bool hasValidType(const SequenceTrack& track)
{
    // The enum may hold a number that none of its names has, hence the range test. It relies on
    // CueList being the lowest and Command the highest value; a type added outside them would be
    // refused here.
    return track.type && static_cast<int>(*track.type) >= static_cast<int>(TrackType::CueList) &&
           static_cast<int>(*track.type) <= static_cast<int>(TrackType::Command);
}

// The name editor takes the keys once the window manager has made the dialog the active window;
// the toolkit gives no component the keys before that.
class CueForm : public ThemedAlert
{
public:
    using ThemedAlert::ThemedAlert;

    void activeWindowStatusChanged() override
    {
        ThemedAlert::activeWindowStatusChanged();
        // Focus is given once. Without the flag, switching to another window and back would pull
        // the keys from the number or fade field to the name.
        if (isActiveWindow() && !focusGiven)
            if (auto* name = getTextEditor("name"))
            {
                focusGiven = true;
                name->grabKeyboardFocus();
            }
    }

private:
    bool focusGiven = false;
};

void addFields(ThemedAlert& dialog, const juce::String& name, const juce::String& number,
               const juce::String& fade)
{
    // CueForm and readFields look the editors up by these three names, and getTextEditor returns
    // null for an unknown one, so the names have to change together.
    dialog.addTextEditor("name", name, tr(StrId::cueName));
    dialog.addTextEditor("number", number, tr(StrId::cueNumber));
    dialog.addTextEditor("fade", fade, tr(StrId::cueFadeTime));
    restrictToDecimal(*dialog.getTextEditor("number"), false);
    restrictToDecimal(*dialog.getTextEditor("fade"), false);
    addConfirmCancel(dialog, StrId::commonOk);
    auto* nameEditor = dialog.getTextEditor("name");
    nameEditor->setExplicitFocusOrder(1);
    nameEditor->grabKeyboardFocus();
}

// The fields of a dialog answered with OK, or nothing when a number is invalid.
std::optional<CueFields> readFields(ThemedAlert& dialog)
{
    bool numberOk = false;
    bool fadeOk = false;
    CueFields fields;
    fields.number = parseOptionalNumber(dialog.getTextEditorContents("number"), numberOk);
    fields.fade = parseOptionalNumber(dialog.getTextEditorContents("fade"), fadeOk);
    // One invalid number discards the whole form, the name included.
    if (!numberOk || !fadeOk)
        return std::nullopt;
    fields.name = dialog.getTextEditorContents("name").trim();
    return fields;
}

void askForCue(ProjectWriter& writer, const SequenceTrack& track, double time, StrId title,
               const ResultCallback& onResult)
{
    // Treated like a cancelled form: nothing is written and the callback is not called.
    if (!hasScreen())
        return;
    CueForm dialog(title);
    // The number starts as a suggestion based on the track's cues and the time, which the user can
    // overwrite; name and fade start empty.
    addFields(dialog, {}, editableNumber(numbering::suggestedCueNumber(track.items, time)), {});
    // Only 1 counts as OK; every other result is a cancel.
    if (runOnReaperScreen(dialog) != 1)
        return;
    const auto fields = readFields(dialog);
    // The form has closed by now, so an invalid number ends the attempt with a failure instead of
    // asking again.
    if (!fields)
        return report(onResult, failure(StrId::commonInvalidNumber));
    // A cue made through the form gets the fixed dialogCueSeconds, unlike addCueAtOnce, which
    // takes the length from the preferences.
    report(onResult, writer.createCue(track.guid, fields->name.toStdString(), fields->number, fields->fade,
                                      time, dialogCueSeconds, nullptr, {}, std::nullopt));
}

void addCueAtOnce(const ReaperApi& api, ProjectWriter& writer, const SequenceTrack& track, double time,
                  const ResultCallback& onResult)
{
    const PreferencesStore preferences(api);
    const double seconds = cueLengthSeconds(api, time, defaultCueLength(preferences));
    // Command cues start without a name, the others as "Cue"; neither gets a number or a fade
    // time.
    const std::string name = track.type == TrackType::Command ? "" : "Cue";
    report(onResult, writer.createCue(track.guid, name, std::nullopt, std::nullopt, time, seconds, nullptr,
                                      {}, std::nullopt));
}
} // namespace

void showAddCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                      ResultCallback onResult)
{
    const auto selection = reader.readSelection();
    // The selection may name no track; the empty GUID is passed on and ends in the notice there.
    addCueOnTrackAt(api, reader, writer, selection.trackGUID, selection.position, StrId::addCueTitle,
                    std::move(onResult));
}

void showInsertCueDialog(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                         const std::string& trackGuid, double time, ResultCallback onResult)
{
    addCueOnTrackAt(api, reader, writer, trackGuid, time, StrId::cueDialogInsert, std::move(onResult));
}

void addCueOnTrackAt(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer,
                     const std::string& trackGuid, double time, StrId title, ResultCallback onResult)
{
    // Without a GUID nothing can be found, so reading the project is spared.
    const auto project = trackGuid.empty() ? ProjectSnapshot{} : reader.readCurrentProject();
    const auto* track = trackGuid.empty() ? nullptr : findTrack(project, trackGuid);
    // One notice covers three cases: no track given, a track that is gone, and a track without a
    // usable type.
    if (track == nullptr || !hasValidType(*track))
        return showNotice(StrId::cueDialogCannotAdd, StrId::cueDialogSelectTrack, onResult);
    if (track->type == TrackType::CueList || track->type == TrackType::Video)
        return askForCue(writer, *track, time, title, onResult);
    addCueAtOnce(api, writer, *track, time, onResult);
}

void showEditCueDialog(ProjectReader& reader, ProjectWriter& writer, const std::string& trackGuid,
                       const std::string& cueGuid, ResultCallback onResult)
{
    const auto project = reader.readCurrentProject();
    const auto* track = findTrack(project, trackGuid);
    const CueEvent* cue = nullptr;
    // The loop has no early exit, so the last item with the GUID is used. A missing track leaves
    // cue null and ends in the same notice as a missing cue.
    if (track != nullptr)
        for (const auto& item : track->items)
            if (item.guid == cueGuid)
                cue = &item;
    if (cue == nullptr)
        return showNotice(StrId::cueDialogCannotEdit, StrId::cueDialogCueGone, onResult);

    // Comes after the lookup, so a vanished cue is reported even without a screen.
    if (!hasScreen())
        return;
    CueForm dialog(StrId::cueDialogEdit);
    addFields(dialog, juce::String(cue->name), editableNumber(cue->cueNumber), editableNumber(cue->fadeTime));
    // With the old name selected, typing replaces it at once.
    dialog.getTextEditor("name")->selectAll();
    if (runOnReaperScreen(dialog) != 1)
        return;
    const auto fields = readFields(dialog);
    if (!fields)
        return report(onResult, failure(StrId::commonInvalidNumber));
    // Names the cue by its GUIDs, not by the snapshot's pointer, as the project may have changed
    // while the form was open. All three fields are passed, including those the user left alone.
    report(onResult, writer.editCue(trackGuid, cueGuid, fields->name.toStdString(), fields->number,
                                    fields->fade, std::nullopt, std::nullopt));
}
} // namespace tvrn::ui::dialogs
