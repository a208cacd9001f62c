/*
 * Adds a cue to the selected track or edits the selected one, with the track type deciding which
 * fields apply. setContent stores track, type and insertion time, fills the fields for a command
 * track if needed, then shows either the cue or the add form. Typed text survives repeated
 * showings of the same cue. Text rows are written by commitIfEditing, while action choices on an
 * existing cue are written as soon as they change. Inserting a new cue is handed to the onInsert
 * callback.
 */
#include "ui/CuePanel.h"

#include "model/CueCommands.h"
#include "model/CueLength.h"
#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"
#include "writers/CueNumbering.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr double defaultDuration = 5.0;
// Smaller differences in the insertion time count as no movement, so rounding does not reset the
// add form: 10.00005 after 10.0 is the same place.
constexpr double insertionTolerance = 0.0001;

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}

bool taggedCopy(const CueEvent& cue)
{
    return std::find(cue.tags.begin(), cue.tags.end(), "copy") != cue.tags.end();
}

// Leaves the cue itself out, so that its own number is not taken for one already in use by another
// cue.
std::vector<CueEvent> othersThan(const std::vector<CueEvent>& cues, const std::string& guid)
{
    std::vector<CueEvent> others;
    std::copy_if(cues.begin(), cues.end(), std::back_inserter(others),
                 [&guid](const CueEvent& c) { return c.guid != guid; });
    return others;
}

// Where the cue a reference fires first runs: "12.500 s", or "?" when no other cue has its number.
juce::String firstRunOf(const std::vector<CueEvent>& others, double number)
{
    std::optional<double> earliest;
    for (const auto& other : others)
        if (other.cueNumber && numbering::sameNumber(*other.cueNumber, number) &&
            (!earliest || other.position < *earliest))
            earliest = other.position;
    return earliest ? juce::String(*earliest, 3) + " s" : juce::String("?");
}
} // namespace

// Controls get their ids and items before wire() connects them. The two layout calls come last;
// with no track type known yet, applyCommandLayout hides the command controls.
CuePanel::CuePanel(ProjectWriter& projectWriter, const ReaperApi& reaperApi)
    : writer(projectWriter), api(reaperApi), nameRow(*this, tr(StrId::cueName), Row::Input::text),
      numberRow(*this, tr(StrId::cueNumber), Row::Input::decimal),
      fadeRow(*this, tr(StrId::cueFadeTime), Row::Input::decimal),
      targetRow(*this, tr(StrId::cueTargetCue), Row::Input::decimal)
{
    styleSectionHeader(header);
    addAndMakeVisible(header);
    nameRow.editor.setComponentID("name");
    numberRow.editor.setComponentID("number");
    fadeRow.editor.setComponentID("fade");
    makeOwnButton.setComponentID("makeOwn");
    addChildComponent(makeOwnButton);
    addCommandControls();
    addFormCaption(*this, lengthCaption, tr(StrId::cueLength));
    lengthChoice.setComponentID("length");
    // The item id is the enum value plus one, as JUCE keeps id 0 for "nothing selected".
    // selectedLength does the reverse.
    for (const auto length : selectableLengths(false))
        lengthChoice.addItem(displayName(length), static_cast<int>(length) + 1);
    addAndMakeVisible(lengthChoice);
    insertButton.setComponentID("insert");
    insertButton.setButtonText(tr(StrId::cueInsertNew));
    addAndMakeVisible(insertButton);
    submitButton.setComponentID("submit");
    addAndMakeVisible(submitButton);
    wire();
    applyMode(Mode::add);
    applyCommandLayout();
}

void CuePanel::addCommandControls()
{
    addFormCaption(*this, actionCaption, tr(StrId::cueAction));
    actionChoice.setComponentID("action");
    addAndMakeVisible(actionChoice);
    addFormCaption(*this, endActionCaption, tr(StrId::cueEndAction));
    endActionChoice.setComponentID("endAction");
    addAndMakeVisible(endActionChoice);
    targetRow.editor.setComponentID("target");
    targetRow.editor.setTooltip(tr(StrId::cueTargetTooltip));
    pendingNote.setComponentID("pendingNote");
    pendingNote.setText(tr(StrId::cuePendingOnConsole), juce::dontSendNotification);
    pendingNote.setColour(juce::Label::textColourId, theme::mutedText);
    addChildComponent(pendingNote);
}

CuePanel::~CuePanel() = default;

void CuePanel::wire()
{
    for (auto* row : {&nameRow, &numberRow, &fadeRow, &targetRow})
    {
        row->editor.onReturnKey = [this, row]
        {
            // Return commits whether or not auto-apply is on. It does so before giving up the
            // focus, so after a successful write the focus-loss handler finds no unsaved text.
            commitIfEditing();
            row->editor.giveAwayKeyboardFocus();
        };
        row->editor.onFocusLost = [this]
        {
            // With auto-apply off, leaving a field keeps its text unsaved until Return or the
            // submit button.
            if (autoApply)
                commitIfEditing();
        };
        row->editor.onTextChange = [this] { refreshSubmit(); };
    }
    // Both action boxes write on selection, independent of auto-apply; the flag tells which of the
    // two changed.
    actionChoice.onChange = [this] { commitAction(false); };
    endActionChoice.onChange = [this] { commitAction(true); };
    makeOwnButton.onClick = [this] { makeOwn(); };
    insertButton.onClick = [this] { insertNew(); };
    submitButton.onClick = [this] { submit(); };
}

// Reapplies the mode because the visibility of the submit button while updating depends on this
// setting.
void CuePanel::setAutoApply(bool enabled)
{
    if (enabled == autoApply)
        return;
    autoApply = enabled;
    applyMode(mode);
}

// Does not touch a length already selected. The new default is used when setContent meets a
// different track type, or while nothing is selected.
void CuePanel::setDefaultLength(MusicalLength length)
{
    defaultLength = length;
}

// Cue numbers are for CueList and Video tracks; a track without a type has none.
bool CuePanel::numberApplies() const
{
    return trackType && (*trackType == TrackType::CueList || *trackType == TrackType::Video);
}

// A selectable length is for typed tracks other than CueList.
bool CuePanel::lengthApplies() const
{
    return trackType && *trackType != TrackType::CueList;
}

bool CuePanel::isCommandTrack() const
{
    return trackType && *trackType == TrackType::Command;
}

MusicalLength CuePanel::selectedLength() const
{
    const auto id = lengthChoice.getSelectedId();
    // Id 1 is the enum value 0. With nothing selected the default length is used.
    return id > 0 ? static_cast<MusicalLength>(id - 1) : defaultLength;
}

double CuePanel::lengthForWrite() const
{
    if (!trackType || *trackType == TrackType::CueList)
        return storedDuration;
    // Converted anew on each call for the current insertion time, so the length belongs to the
    // place where the cue will be created.
    return cueLengthSeconds(api, insertionTime, selectedLength());
}

// fillTokens uses the token itself as the item text, so the displayed text can go straight to the
// writer. Translating the items would break this.
std::string CuePanel::selectedToken(const juce::ComboBox& choice)
{
    return choice.getText().toStdString();
}

// Switches headings, buttons and length field between adding and updating. The length is offered
// only when adding, and only on tracks where it applies.
void CuePanel::applyMode(Mode newMode)
{
    mode = newMode;
    const bool adding = mode == Mode::add;
    header.setText(tr(adding ? StrId::cueAddHeader : StrId::cueUpdateHeader), juce::dontSendNotification);
    submitButton.setButtonText(tr(adding ? StrId::cueAdd : StrId::cueUpdate));
    submitButton.setVisible(adding || !autoApply);
    submitButton.setTooltip(adding ? juce::String() : tr(StrId::commonApplyEditsTooltip));
    insertButton.setVisible(!adding);
    lengthCaption.setVisible(adding && lengthApplies());
    lengthChoice.setVisible(adding && lengthApplies());
    refreshSubmit();
    resized();
}

// Swaps the number and fade fields for the command fields. It reads the mode, hasEndAction and the
// make-own button's visibility, so those must be set before it is called.
void CuePanel::applyCommandLayout()
{
    const bool command = isCommandTrack();
    numberRow.caption.setVisible(!command);
    // The make-own button lies over the number field, so one of them at most is visible.
    numberRow.editor.setVisible(!command && !makeOwnButton.isVisible());
    fadeRow.setVisible(!command);
    if (command)
        makeOwnButton.setVisible(false);
    actionCaption.setVisible(command);
    actionChoice.setVisible(command);
    targetRow.setVisible(command);
    // The end action needs an existing cue whose command also sends something at its end.
    const bool endShown = command && mode == Mode::update && hasEndAction;
    endActionCaption.setVisible(endShown);
    endActionChoice.setVisible(endShown);
    if (!command)
        pendingNote.setVisible(false);
    resized();
}

// Matches the target field to the selected action. For an action without a target the field is
// disabled, shows a dash and loses a target entered for the previous action.
void CuePanel::refreshTargetField()
{
    const bool takes = commands::takesTarget(selectedToken(actionChoice));
    targetRow.setEnabled(takes);
    targetRow.editor.setTextToShowWhenEmpty(takes ? tr(StrId::cueTargetNone) : juce::String("-"),
                                            theme::mutedText);
    targetRow.editor.setTooltip(tr(takes ? StrId::cueTargetTooltip : StrId::cueTargetIgnoredTooltip));
    if (!takes)
        targetRow.push({});
}

void CuePanel::refreshSubmit()
{
    submitButton.setEnabled(mode == Mode::add || anyRowEdited());
}

// Offers the known tokens and selects the given one. A token that is not among them gets an item
// of its own at the end, so it is shown unchanged: after 10 known tokens it would have id 11. An
// empty token selects nothing.
void CuePanel::fillTokens(juce::ComboBox& choice, const std::string& token)
{
    choice.clear(juce::dontSendNotification);
    const auto& tokens = commands::tokens();
    int selected = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        choice.addItem(utf8(tokens[i]), static_cast<int>(i) + 1);
        if (tokens[i] == token)
            selected = static_cast<int>(i) + 1;
    }
    if (selected == 0 && !token.empty())
    {
        selected = static_cast<int>(tokens.size()) + 1;
        choice.addItem(utf8(token), selected);
    }
    choice.setSelectedId(selected, juce::dontSendNotification);
}

// Shows a cue, or the add form when cue is null. The comparisons with the previous showing come
// first, because trackGuid, trackType and the mode are overwritten along the way.
void CuePanel::setContent(const SequenceTrack& track, const CueEvent* cue, double time)
{
    const juce::ScopedValueSetter<bool> busy(updating, true);
    insertionTime = time;
    const bool trackChanged = track.guid != trackGuid;
    // Relies on the mode of the previous showing, so it has to be read before showCue or
    // showAddForm calls applyMode.
    const bool sameAddForm = cue == nullptr && mode == Mode::add && !trackChanged;
    trackGuid = track.guid;
    const bool typeChanged = track.type != trackType;
    trackType = track.type;

    numberRow.setEnabled(numberApplies());
    // A field that does not apply is emptied too, so a number from the previous track does not
    // linger in it.
    if (!numberApplies())
        numberRow.push({});
    if (typeChanged)
    {
        // A new track type starts from the default length; within the same type the user's
        // selection stays.
        lengthChoice.setSelectedId(static_cast<int>(defaultLength) + 1, juce::dontSendNotification);
        resized();
    }
    showMakeOwn(track, cue);
    // Must run before showCue, which replaces cueGuid: showCommand needs the old guid to tell
    // whether the same cue is still shown.
    if (isCommandTrack())
        showCommand(track, cue, sameAddForm);
    if (cue != nullptr)
        showCue(*cue);
    else
        showAddForm(track, trackChanged);
    // After the mode: the end action shows only while a cue is edited, from its first showing on.
    applyCommandLayout();
}

// Offers a number of its own to a numbered cue on a CueList track that is either tagged as a copy
// or refers to another cue's number. The tag is checked first, so a tagged cue gets the copy
// wording even if it is a reference as well.
void CuePanel::showMakeOwn(const SequenceTrack& track, const CueEvent* cue)
{
    juce::String text;
    juce::String tooltip;
    const bool candidate = cue != nullptr && cue->cueNumber && track.type == TrackType::CueList;
    const auto others = candidate ? othersThan(track.items, cue->guid) : std::vector<CueEvent>{};
    if (candidate)
    {
        const auto number = editableNumber(cue->cueNumber);
        if (taggedCopy(*cue))
        {
            text = tr(StrId::cueCopyMakeOwn).replace("%1", number);
            tooltip = tr(StrId::cueCopyMakeOwnTooltip).replace("%1", number);
        }
        else if (numbering::cueReferences(track.items).count(cue->guid) != 0)
        {
            text = tr(StrId::cueLinkedMakeOwn).replace("%1", number);
            tooltip = tr(StrId::cueLinkedMakeOwnTooltip)
                          .replace("%1", number)
                          .replace("%2", firstRunOf(others, *cue->cueNumber));
        }
    }
    ownNumber.reset();
    // The number is searched for at the cue's position among the other cues. If none is found,
    // ownNumber stays empty and the button hidden.
    if (text.isNotEmpty())
        ownNumber = numbering::availableCueNumberAmong(others, cue->position, std::nullopt, {});
    makeOwnButton.setButtonText(text);
    makeOwnButton.setTooltip(tooltip);
    makeOwnButton.setVisible(ownNumber.has_value());
    // The button replaces the number editor. On a command track the editor is left to
    // applyCommandLayout.
    if (!isCommandTrack())
        numberRow.editor.setVisible(!makeOwnButton.isVisible());
}

// Fills the action, end action and target from the cue's effective command. In the add form a
// prepared, unsaved item supplies the initial values.
void CuePanel::showCommand(const SequenceTrack& track, const CueEvent* cue, bool sameAddForm)
{
    CueEvent prepared;
    if (cue == nullptr)
        commands::initialiseNewItem(prepared, track.items, insertionTime);
    const auto& subject = cue != nullptr ? *cue : prepared;
    const auto fired = commands::effective(subject);
    const bool sameCue = cue != nullptr && cue->guid == cueGuid;

    // The add form keeps the user's action until it is shown for another track: nothing is
    // written before the cue is added.
    const bool keepChoice = sameAddForm && actionChoice.getSelectedId() > 0;
    // For the same cue the list is rebuilt only when the stored action differs from the one shown,
    // so repeated showings do not disturb the box.
    if (!keepChoice && (!sameCue || selectedToken(actionChoice) != fired.start))
        fillTokens(actionChoice, fired.start);
    hasEndAction = fired.sendsEnd;
    // A command that sends an end without naming one is shown as "Off".
    if (hasEndAction)
        fillTokens(endActionChoice, fired.end.value_or("Off"));
    const bool sameForm = sameCue || sameAddForm;
    // A typed target survives while the same cue, or the add form of the same track, stays on
    // show.
    if (!(sameForm && targetRow.hasUnsavedEdit()))
        targetRow.push(editableNumber(fired.target));
    // After both the action and the target are filled, since it depends on the first and may clear
    // the second.
    refreshTargetField();
    const bool bound = !track.gma3SequenceGUID.empty() || !track.gma3TrackGUID.empty() ||
                       (cue != nullptr && !cue->gma3Events.empty());
    // The note needs a cue with a command stored on it, and a console link on either the track or
    // the cue.
    pendingNote.setVisible(cue != nullptr && cue->command.has_value() && bound);
}

void CuePanel::showCue(const CueEvent& cue)
{
    applyMode(Mode::update);
    // Compared before cueGuid is replaced; unsaved text is kept only for the cue it was typed for.
    const bool same = cue.guid == cueGuid;
    cueGuid = cue.guid;
    storedDuration = cue.duration > 0.0 ? cue.duration : defaultDuration;
    if (!(same && nameRow.hasUnsavedEdit()))
        nameRow.push(utf8(cue.name));
    if (numberApplies() && !(same && numberRow.hasUnsavedEdit()))
        numberRow.push(editableNumber(cue.cueNumber));
    if (!(same && fadeRow.hasUnsavedEdit()))
        fadeRow.push(editableNumber(cue.fadeTime));
    refreshSubmit();
}

// Switches to adding and, when the place is a new one, clears the rows and suggests a number.
// Repeated showings at the same place change nothing.
void CuePanel::showAddForm(const SequenceTrack& track, bool trackChanged)
{
    const auto previous = mode;
    applyMode(Mode::add);
    cueGuid.clear();
    storedDuration = defaultDuration;
    // Unsaved text blocks the reset altogether, even when the time or the track has changed.
    if (anyRowEdited())
        return;
    // The suggestion belongs to the track: another track at the same time gets its own.
    const bool moved = std::abs(insertionTime - lastResetTime) > insertionTolerance;
    if (!(previous == Mode::update || moved || trackChanged))
        return;
    // Recorded only on a reset, so small steps add up: after a reset at 10.0, a time of 10.00005
    // is ignored and 10.0002 resets again.
    lastResetTime = insertionTime;
    nameRow.push({});
    fadeRow.push({});
    numberRow.push(isCommandTrack() || !numberApplies()
                       ? juce::String()
                       : editableNumber(numbering::suggestedCueNumber(track.items, insertionTime)));
}

bool CuePanel::anyRowEdited() const
{
    return nameRow.hasUnsavedEdit() || numberRow.hasUnsavedEdit() || fadeRow.hasUnsavedEdit() ||
           targetRow.hasUnsavedEdit();
}

void CuePanel::markRowsCommitted()
{
    for (auto* row : {&nameRow, &numberRow, &fadeRow, &targetRow})
        row->markCommitted();
}

// Reads name, number and fade. Text that cannot be parsed in either number field reports a message
// and rejects everything. The target is left to parseTarget, as only command tracks need it.
std::optional<CuePanel::Input> CuePanel::collect()
{
    bool numberOk = false;
    bool fadeOk = false;
    Input input{nameRow.editor.getText().toStdString(),
                parseOptionalNumber(numberRow.editor.getText(), numberOk),
                parseOptionalNumber(fadeRow.editor.getText(), fadeOk)};
    if (!(numberOk && fadeOk))
    {
        message(tr(StrId::commonInvalidNumber));
        return std::nullopt;
    }
    // A number is passed on only for track types that have one.
    if (!numberApplies())
        input.number.reset();
    return input;
}

// Returns false only for text that cannot be parsed; an absent target is a valid result, which the
// caller deals with.
bool CuePanel::parseTarget(std::optional<double>& target)
{
    bool ok = false;
    target = parseOptionalNumber(targetRow.editor.getText(), ok);
    if (!ok)
        message(tr(StrId::commonInvalidNumber));
    return ok;
}

void CuePanel::submit()
{
    if (mode == Mode::update)
        commitIfEditing();
    else
        addCue();
}

// Creates the cue at the insertion time of the last showing. Command cues go without number and
// fade but carry a command; for other cues it is the reverse.
void CuePanel::addCue()
{
    if (trackGuid.empty())
    {
        message(tr(StrId::commonSelectTrackFirst));
        return;
    }
    const auto input = collect();
    // Without a receiver for the result nothing is written.
    if (!input || !onResult)
        return;
    if (isCommandTrack())
    {
        std::optional<double> target;
        if (!parseTarget(target))
            return;
        const auto token = selectedToken(actionChoice);
        CueCommand command;
        if (!token.empty())
            command.token = token;
        if (commands::takesTarget(token))
        {
            // An action that cannot do without a target gets cue 1 when the field is empty; for
            // one where it is optional the target stays absent.
            if (!target && commands::requiresTarget(token))
                target = 1.0;
            command.hasTargetCue = target.has_value();
            command.targetCue = target;
        }
        report(writer.createCue(trackGuid, input->name, std::nullopt, std::nullopt, insertionTime,
                                lengthForWrite(), nullptr, {}, command));
        return;
    }
    // CueList cues have no selectable length and are created with the fixed 5.0.
    const auto duration = lengthApplies() ? lengthForWrite() : defaultDuration;
    report(writer.createCue(trackGuid, input->name, input->number, input->fade, insertionTime, duration,
                            nullptr, {}, std::nullopt));
}

// Writes the edited rows of the shown cue. It does nothing in the add form, while setContent is
// filling the rows, or when no row was edited.
void CuePanel::commitIfEditing()
{
    if (mode != Mode::update || trackGuid.empty() || cueGuid.empty() || updating || !anyRowEdited())
        return;
    const auto input = collect();
    if (!input)
        return;
    if (isCommandTrack())
    {
        // The edit flags must be read before markRowsCommitted resets them.
        const bool nameEdited = nameRow.hasUnsavedEdit();
        const bool targetEdited = targetRow.hasUnsavedEdit();
        std::optional<double> target;
        // An invalid target stops here, before a row is marked or written, so an edited name is
        // held back with it.
        if (targetEdited && !parseTarget(target))
            return;
        markRowsCommitted();
        // Name and target go through different writer calls, so each is sent only if it was edited
        // and a single change gives a single write.
        if (nameEdited)
            report(writer.editCue(trackGuid, cueGuid, input->name, std::nullopt, input->fade, std::nullopt,
                                  std::nullopt));
        if (targetEdited)
        {
            commands::Patch patch;
            // Set even when the field was emptied, so the patch carries the absent target as a
            // change.
            patch.hasTargetCue = true;
            patch.targetCue = target;
            report(writer.setCueCommand(trackGuid, {cueGuid}, patch));
        }
    }
    else
    {
        markRowsCommitted();
        report(writer.editCue(trackGuid, cueGuid, input->name, input->number, input->fade, std::nullopt,
                              std::nullopt));
    }
    refreshSubmit();
}

// Writes a newly selected action or end action to the shown cue. The patch holds just the one
// token that changed.
void CuePanel::commitAction(bool isEndAction)
{
    if (updating || !isCommandTrack())
        return;
    // Comes before the mode check, because the target field must follow the action in the add form
    // too, where nothing is written.
    if (!isEndAction)
        refreshTargetField();
    if (mode != Mode::update || trackGuid.empty() || cueGuid.empty() || !onResult)
        return;
    commands::Patch patch;
    if (isEndAction)
        patch.endToken = selectedToken(endActionChoice);
    else
        patch.token = selectedToken(actionChoice);
    report(writer.setCueCommand(trackGuid, {cueGuid}, patch));
}

// Gives the cue the number found by showMakeOwn. Name and fade are taken from the rows, so text
// typed there is saved in the same write; the hidden number field is ignored.
void CuePanel::makeOwn()
{
    if (trackGuid.empty() || cueGuid.empty() || !ownNumber)
        return;
    const auto input = collect();
    if (!input)
        return;
    markRowsCommitted();
    report(
        writer.editCue(trackGuid, cueGuid, input->name, ownNumber, input->fade, std::nullopt, std::nullopt));
}

// Writes nothing itself: the track and the insertion time are passed to the callback.
void CuePanel::insertNew()
{
    if (trackGuid.empty())
    {
        message(tr(StrId::commonSelectTrackFirst));
        return;
    }
    if (onInsert)
        onInsert(trackGuid, insertionTime);
}

void CuePanel::report(const WriteResult& result)
{
    if (onResult)
        onResult(result);
}

void CuePanel::message(const juce::String& text)
{
    if (onMessage)
        onMessage(text);
}

void CuePanel::paint(juce::Graphics& g)
{
    drawHorizontalRule(g, headerBand);
}

void CuePanel::resized()
{
    auto area = getLocalBounds();
    headerBand = layoutFormHeader(area, header);
    layoutFormRow(nextFormRow(*this, area), nameRow.caption, nameRow.editor);

    auto line = nextFormRow(*this, area);
    // The right part takes 195 at most and leaves at least 12 for the left: a line of 400 splits
    // into 205 and 195, one of 100 into 12 and 88.
    const auto right = line.removeFromRight(std::min(std::max(0, line.getWidth() - 12), 195));
    const auto left = line;
    if (isCommandTrack())
    {
        // The 97 is the space kept beside the box, whose width ends at 150; on a narrow line it
        // shrinks down to zero.
        layoutFormRowFixed(left, actionCaption, actionChoice,
                           std::min(std::max(0, left.getWidth() - 97), 150));
        layoutFormRow(right, targetRow.caption, targetRow.editor, 80);
        // Lines are taken only for visible controls, so the note moves up when there is no end
        // action.
        if (endActionChoice.isVisible())
        {
            const auto endLine = nextFormRow(*this, area);
            layoutFormRowFixed(endLine, endActionCaption, endActionChoice,
                               std::min(std::max(0, endLine.getWidth() - 97), 150));
        }
        if (pendingNote.isVisible())
            pendingNote.setBounds(nextFormRow(*this, area));
    }
    else
    {
        layoutFormRowFixed(left, numberRow.caption, numberRow.editor, 110);
        const auto field = numberRow.editor.getBounds();
        // Needs the number editor's new bounds, so it follows that row's layout. The button starts
        // where the field does and reaches to 12 before the end of the left part, but is never
        // narrower than the field.
        makeOwnButton.setBounds(field.withRight(std::max(field.getRight(), left.getRight() - 12)));
        layoutFormRow(right, fadeRow.caption, fadeRow.editor, 80);
    }
    if (lengthChoice.isVisible())
        layoutFormRowFixed(nextFormRow(*this, area), lengthCaption, lengthChoice, 110);

    // Room for two buttons of 21 with a gap of 5, at the bottom right. In the add form the insert
    // button is hidden and the submit button moves to the top of this block.
    auto block = area.removeFromBottom(std::min(area.getHeight(), 47));
    block = block.removeFromRight(std::min(block.getWidth(), 240));
    if (insertButton.isVisible())
    {
        insertButton.setBounds(block.removeFromTop(std::min(block.getHeight(), 21)));
        block.removeFromTop(std::min(block.getHeight(), 5));
    }
    submitButton.setBounds(block.removeFromTop(std::min(block.getHeight(), 21)));
}
} // namespace tvrn::ui
