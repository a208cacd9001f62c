/*
 * Runs one form in three shapes: adding a track or timecode, updating a track, and updating a
 * timecode. setContent picks the shape, refills the controls and records the stored values; the
 * pending checks compare the controls against those. With auto-apply on, Return, focus loss and
 * changed choices write at once. With it off, edits wait for the submit button or, in update mode,
 * for Return. While setContent runs, the updating flag stops the commit methods from writing
 * half-filled controls. Results leave through report, input errors through message.
 */
#include "ui/CueListPanel.h"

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

// One type toggle. An entry's position in typeEntries is also its index in typeToggles, so the two
// arrays must keep the same length and order.
struct TypeEntry
{
    StrId caption;
    TrackType type;
};

// Display order of the type toggles.
constexpr std::array<TypeEntry, 8> typeEntries{{
    {StrId::cueListTypeCueList, TrackType::CueList},
    {StrId::cueListTypeFlash, TrackType::Flash},
    {StrId::cueListTypeTemp, TrackType::Temp},
    {StrId::cueListTypeGo, TrackType::GoPlus},
    {StrId::cueListTypeTop, TrackType::Top},
    {StrId::cueListTypeTopRelease, TrackType::TopRelease},
    {StrId::cueListTypeCommands, TrackType::Command},
    {StrId::cueListTypeVideo, TrackType::Video},
}};

// The combo box item id of a rate is its index plus one, because JUCE reserves id 0 for "nothing
// selected": 24 has id 1 and 60 has id 5.
constexpr std::array<double, 5> framerates{24.0, 25.0, 30.0, 50.0, 60.0};
// The id after the last fixed rate, here 6. It is derived from the array, so adding a rate moves
// it along.
constexpr int extraFramerateId = static_cast<int>(framerates.size()) + 1;
// Shared by the eight type toggles and the timecode toggle, so that ticking one unticks the rest.
constexpr int typeRadioGroup = 705;
// Wide enough for rounding in a stored rate, yet narrow enough to keep 29.97 apart from 30 (0.03)
// and 23.976 apart from 24 (0.024).
constexpr double framerateTolerance = 0.001;

// The width of one line of glyphs in the body font, rounded up.
int bodyTextWidth(const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(theme::fonts::body(), text, 0.0f, 0.0f);
    // A count of -1 takes in all glyphs from the first one on, and the true counts whitespace as
    // part of the width.
    return static_cast<int>(std::ceil(glyphs.getBoundingBox(0, -1, true).getWidth()));
}

juce::String framerateText(double fps)
{
    return displayNumber(fps) + "fps";
}

// The item id of a fixed rate within the tolerance, or none for a rate that needs the extra item:
// 25.0 gives 2, 29.97 gives none.
std::optional<int> framerateId(double fps)
{
    for (size_t i = 0; i < framerates.size(); ++i)
        if (std::abs(framerates[i] - fps) <= framerateTolerance)
            return static_cast<int>(i) + 1;
    return std::nullopt;
}

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}
} // namespace

// Children are configured and wired first; applyMode comes last because it sets texts and
// visibility and then lays out the controls through updateFieldVisibility.
CueListPanel::CueListPanel(ProjectWriter& projectWriter)
    : writer(projectWriter), nameRow(*this, tr(StrId::cueListTrackName), Row::Input::text),
      numberRow(*this, tr(StrId::cueListNumber), Row::Input::integer),
      pageRow(*this, tr(StrId::cueListPage), Row::Input::integer),
      executorRow(*this, tr(StrId::cueListExecutor), Row::Input::integer), captionWidth(poolCaptionWidth())
{
    styleSectionHeader(header);
    addAndMakeVisible(header);
    nameRow.editor.setComponentID("name");
    numberRow.editor.setComponentID("number");
    pageRow.editor.setComponentID("page");
    executorRow.editor.setComponentID("executor");
    addTypeToggles();
    addChoices();
    submitButton.setComponentID("submit");
    addAndMakeVisible(submitButton);
    note.setComponentID("note");
    note.setFont(theme::fonts::smallText());
    note.getProperties().set(fontSetProperty, 1);
    note.setColour(juce::Label::textColourId, theme::brand::orange);
    note.setJustificationType(juce::Justification::topLeft);
    // A scale of 1.0 forbids squeezing the glyphs to make a long note fit.
    note.setMinimumHorizontalScale(1.0f);
    // Added without being shown; showSharedSequenceNote makes it visible when there is something
    // to say.
    addChildComponent(note);
    wire();
    applyMode(Mode::add, false);
}

void CueListPanel::addTypeToggles()
{
    addFormCaption(*this, typeCaption, tr(StrId::cueListTrackType));
    for (size_t i = 0; i < typeEntries.size(); ++i)
    {
        typeToggles[i].setButtonText(tr(typeEntries[i].caption));
        // The id is built from the enum value and not from the index, so reordering typeEntries
        // leaves the component ids unchanged.
        typeToggles[i].setComponentID("type." + juce::String(static_cast<int>(typeEntries[i].type)));
    }
    // One type is ticked from the start, without a click callback, so the add form opens with a
    // valid choice.
    typeToggles.front().setToggleState(true, juce::dontSendNotification);
    timecodeToggle.setButtonText(tr(StrId::cueListTypeTimecode));
    timecodeToggle.setComponentID("type.timecode");
    for (auto* toggle : allToggles())
    {
        toggle->setRadioGroupId(typeRadioGroup);
        addAndMakeVisible(*toggle);
    }
}

void CueListPanel::addChoices()
{
    addFormCaption(*this, timecodeCaption, tr(StrId::cueListTimecode));
    timecodeChoice.setComponentID("timecodeChoice");
    // With no timecodes yet, the list holds just the "no timecode" item.
    fillTimecodeChoice({});
    addAndMakeVisible(timecodeChoice);
    addFormCaption(*this, framerateCaption, tr(StrId::cueListFramerate));
    framerateChoice.setComponentID("framerateChoice");
    setFramerateSelection(framerates.front());
    addAndMakeVisible(framerateChoice);
}

// The type toggles in display order, then the timecode toggle. The pointers refer to members, so
// they are valid as long as the panel is.
std::vector<juce::ToggleButton*> CueListPanel::allToggles()
{
    std::vector<juce::ToggleButton*> toggles;
    for (auto& toggle : typeToggles)
        toggles.push_back(&toggle);
    toggles.push_back(&timecodeToggle);
    return toggles;
}

CueListPanel::~CueListPanel() = default;

// Connects the controls to the commit paths. Text rows write only when edited, the two combo boxes
// force a write, and a type change has a write of its own.
void CueListPanel::wire()
{
    for (auto* row : {&nameRow, &numberRow, &pageRow, &executorRow})
        wireRow(*row);
    for (size_t i = 0; i < typeEntries.size(); ++i)
    {
        const auto type = typeEntries[i].type;
        typeToggles[i].onClick = [this, i, type]
        {
            // JUCE also sends a click to the radio button that loses its tick; only the newly
            // ticked one may go on, or the old type would be written too.
            if (!typeToggles[i].getToggleState())
                return;
            updateFieldVisibility();
            if (!autoApply)
            {
                refreshButtons();
                return;
            }
            // The write is posted so that it runs after the click callback has returned. The
            // SafePointer becomes null if the panel is destroyed before the message is delivered.
            juce::MessageManager::callAsync(
                [form = juce::Component::SafePointer<CueListPanel>(this), type]
                {
                    if (form != nullptr)
                        form->commitTypeChange(type);
                });
        };
    }
    // This toggle is visible only in the add form, so ticking it swaps the fields and writes
    // nothing.
    timecodeToggle.onClick = [this]
    {
        if (timecodeToggle.getToggleState())
            updateFieldVisibility();
    };
    for (auto* choice : {&timecodeChoice, &framerateChoice})
        choice->onChange = [this]
        {
            // Forced, because a combo box change leaves the text rows unedited and an unforced
            // commit would return early. In the add form commitIfEditing returns without writing.
            if (autoApply)
                commitIfEditing(true);
            else
                refreshButtons();
        };
    submitButton.onClick = [this] { submit(); };
}

// The row is a member of the panel and holds its own editor, so capturing it by reference is valid
// for as long as the callbacks exist.
void CueListPanel::wireRow(Row& row)
{
    row.editor.onReturnKey = [this, &row]
    {
        // With auto-apply off, Return applies the pending edits in update mode; in the add form it
        // just gives up the focus and does not add anything.
        if (autoApply)
            commitIfEditing(false);
        else if (mode == Mode::update)
            applyPendingEdits();
        // This triggers onFocusLost. It comes after the commit, when a successful collect has
        // already marked the rows as committed.
        row.editor.giveAwayKeyboardFocus();
    };
    row.editor.onFocusLost = [this]
    {
        if (autoApply)
            commitIfEditing(false);
        else
            refreshButtons();
    };
    row.editor.onTextChange = [this] { refreshButtons(); };
}

// Reapplies the current mode, since the visibility of the submit button in update mode depends on
// this setting. An unchanged value returns early and spares the layout.
void CueListPanel::setAutoApply(bool enabled)
{
    if (enabled == autoApply)
        return;
    autoApply = enabled;
    applyMode(mode, editingTimecode);
}

// Measures each caption that can stand in the right column, including both texts of the number
// row, which updateFieldVisibility swaps. Measuring them all keeps the column from shifting
// between forms. It is static so that minimumWidth can use it without a panel.
int CueListPanel::poolCaptionWidth()
{
    int widest = 0;
    for (const auto id : {StrId::cueListNumber, StrId::cueListTimecodeNumber, StrId::cueListPage,
                          StrId::cueListExecutor, StrId::cueListTimecode, StrId::cueListFramerate})
        widest = std::max(widest, bodyTextWidth(tr(id)));
    return widest + 12;
}

// Measures the longest type caption and adds the tick box, the right column's captions and fixed
// space. Of the 238, resized() accounts for 224: 115 beside the captions, the 12 gap and the 97 in
// front of the toggles. Changing those numbers there means changing this one.
int CueListPanel::minimumWidth()
{
    int widest = bodyTextWidth(tr(StrId::cueListTypeTimecode));
    for (const auto& entry : typeEntries)
        widest = std::max(widest, bodyTextWidth(tr(entry.caption)));
    const auto tickBox = static_cast<int>(std::ceil(1.15 * theme::fonts::body().getHeight()));
    return widest + poolCaptionWidth() + tickBox + 238;
}

// Falls back to CueList when no type toggle is ticked, which is the case while the timecode toggle
// holds the tick.
TrackType CueListPanel::selectedType() const
{
    for (size_t i = 0; i < typeEntries.size(); ++i)
        if (typeToggles[i].getToggleState())
            return typeEntries[i].type;
    return TrackType::CueList;
}

bool CueListPanel::isTimecodeTypeSelected() const
{
    return timecodeToggle.getToggleState();
}

double CueListPanel::selectedFramerate() const
{
    const auto id = framerateChoice.getSelectedId();
    // The extra item has no place in the fixed array; its rate is held in extraFramerate.
    if (id == extraFramerateId && extraFramerate)
        return *extraFramerate;
    // The clamp keeps the index in range when nothing is selected: id 0 becomes 1 and yields the
    // first rate, 24.
    return framerates[static_cast<size_t>(std::clamp(id, 1, static_cast<int>(framerates.size())) - 1)];
}

// Item ids are positions in timecodeGuids plus one. Id 1 leads to the empty guid that stands for
// "no timecode"; id 0 or an id past the end gives an empty guid as well.
std::string CueListPanel::selectedTimecodeGuid() const
{
    const auto id = timecodeChoice.getSelectedId();
    if (id <= 0 || static_cast<size_t>(id) > timecodeGuids.size())
        return {};
    return timecodeGuids[static_cast<size_t>(id) - 1];
}

// Covers typed text only. Changed types, timecodes and frame rates count in anyPendingChange.
bool CueListPanel::anyUnsavedEdit() const
{
    return anyRowEdited();
}

bool CueListPanel::anyRowEdited() const
{
    return nameRow.hasUnsavedEdit() || numberRow.hasUnsavedEdit() || pageRow.hasUnsavedEdit() ||
           executorRow.hasUnsavedEdit();
}

// Compares with a tolerance against the rate recorded by showTimecode, which is 25 for a timecode
// that has none.
bool CueListPanel::framerateDiffers() const
{
    return std::abs(selectedFramerate() - storedFramerate) > framerateTolerance;
}

// Tells whether the controls differ from the shown object. The add form has no stored object, so
// the answer there is false even with text typed.
bool CueListPanel::anyPendingChange() const
{
    if (mode == Mode::add)
        return false;
    if (anyRowEdited())
        return true;
    // A timecode has no type and no timecode reference, so beyond its rows only the rate can
    // differ.
    if (editingTimecode)
        return framerateDiffers();
    return selectedTimecodeGuid() != storedTimecodeGuid || (storedType && selectedType() != *storedType);
}

// With 25 stored and 25 selected the result is none; selecting 30 gives 30.
std::optional<double> CueListPanel::chosenFramerate() const
{
    // A rate the user left as shown is not written: a timecode without one keeps none.
    return framerateDiffers() ? std::optional<double>(selectedFramerate()) : std::nullopt;
}

void CueListPanel::setFramerateSelection(double fps)
{
    const auto id = framerateId(fps);
    // Zero, negative, infinite or NaN rates leave the list and its selection as they are.
    if (!id && (!std::isfinite(fps) || fps <= 0.0))
        return;
    // A rate the five items do not offer (29.97, 23.976) stays as stored, in an item of its own.
    const auto extra = id ? std::nullopt : std::optional<double>(fps);
    // The list is rebuilt only on first use or when the extra rate appears, changes or goes.
    // Showing 29.97 adds a sixth item, and showing 25 afterwards rebuilds the list without it.
    if (extra != extraFramerate || framerateChoice.getNumItems() == 0)
    {
        framerateChoice.clear(juce::dontSendNotification);
        for (size_t i = 0; i < framerates.size(); ++i)
            framerateChoice.addItem(framerateText(framerates[i]), static_cast<int>(i) + 1);
        if (extra)
            framerateChoice.addItem(framerateText(*extra), extraFramerateId);
        extraFramerate = extra;
    }
    // Without a fixed id the selection falls on the extra item just added. Sending no notification
    // keeps onChange from treating this as the user's choice.
    framerateChoice.setSelectedId(id.value_or(extraFramerateId), juce::dontSendNotification);
}

// Sets the mode, then the texts and buttons that depend on it. The add form drops the timecode
// flag whatever the caller passes, so editingTimecode implies update mode.
void CueListPanel::applyMode(Mode newMode, bool timecodeShown)
{
    mode = newMode;
    editingTimecode = newMode == Mode::update && timecodeShown;
    if (mode == Mode::add)
    {
        header.setText(tr(StrId::cueListAddTrackHeader), juce::dontSendNotification);
        submitButton.setButtonText(tr(StrId::cueListAddTrack));
        submitButton.setVisible(true);
        submitButton.setTooltip({});
    }
    else
    {
        header.setText(
            tr(editingTimecode ? StrId::cueListUpdateTimecodeHeader : StrId::cueListUpdateTrackHeader),
            juce::dontSendNotification);
        submitButton.setButtonText(tr(StrId::cueListUpdateCueList));
        // With auto-apply on there is nothing for the button to do in update mode, so it is
        // hidden.
        submitButton.setVisible(!autoApply);
        submitButton.setTooltip(tr(StrId::commonApplyEditsTooltip));
    }
    refreshButtons();
    updateFieldVisibility();
}

// Shows the fields of the active form. In the add form the timecode toggle chooses between track
// and timecode fields; in update mode the shown object does.
void CueListPanel::updateFieldVisibility()
{
    const bool timecodeForm = mode == Mode::update ? editingTimecode : timecodeToggle.getToggleState();
    const bool typesShown = mode == Mode::add || !editingTimecode;
    typeCaption.setVisible(typesShown);
    for (auto& toggle : typeToggles)
        toggle.setVisible(typesShown);
    timecodeToggle.setVisible(mode == Mode::add);
    pageRow.setVisible(!timecodeForm);
    executorRow.setVisible(!timecodeForm);
    timecodeCaption.setVisible(!timecodeForm);
    timecodeChoice.setVisible(!timecodeForm);
    framerateCaption.setVisible(timecodeForm);
    framerateChoice.setVisible(timecodeForm);
    numberRow.caption.setText(tr(timecodeForm ? StrId::cueListTimecodeNumber : StrId::cueListNumber),
                              juce::dontSendNotification);
    // resized() reads the visibility of the toggles to place them and the separator, so it must
    // run after the changes above.
    resized();
    repaint();
}

void CueListPanel::refreshButtons()
{
    submitButton.setEnabled(mode == Mode::add || anyPendingChange());
}

// Rebuilds the items and timecodeGuids in step. The guid is pushed first, so the new size is the
// item's id: the first timecode becomes entry 1 and gets id 2. Clearing also drops the selection,
// so a caller that still needs it must read it beforehand.
void CueListPanel::fillTimecodeChoice(const std::vector<Timecode>& timecodes)
{
    timecodeChoice.clear(juce::dontSendNotification);
    timecodeGuids.assign(1, std::string());
    timecodeChoice.addItem(tr(StrId::commonNoTimecode), 1);
    for (const auto& timecode : timecodes)
    {
        timecodeGuids.push_back(timecode.guid);
        timecodeChoice.addItem(displayNumber(timecode.number) + " - " + utf8(timecode.name),
                               static_cast<int>(timecodeGuids.size()));
    }
}

// A guid that is no longer in the list selects id 1, "no timecode", as the empty guid does.
void CueListPanel::selectTimecode(const std::string& guid)
{
    const auto at = std::find(timecodeGuids.begin(), timecodeGuids.end(), guid);
    const auto id = at == timecodeGuids.end() ? 1 : static_cast<int>(at - timecodeGuids.begin()) + 1;
    timecodeChoice.setSelectedId(id, juce::dontSendNotification);
}

// Called again and again with the current selection, so it must not overwrite what the user is
// changing. It notes which choices are pending, rebuilds the timecode list and then passes the
// notes to the method for the shape to display. A timecode takes precedence over a track when both
// are given.
void CueListPanel::setContent(const SequenceTrack* track, const Timecode* timecode,
                              const std::vector<Timecode>& timecodes, const ProjectSnapshot& snapshot)
{
    const juce::ScopedValueSetter<bool> busy(updating, true);
    // The pending flags must be read before the list is rebuilt and before the stored values are
    // replaced, as either would falsify the comparison. With auto-apply on, choices are written as
    // they are made, so none counts as pending.
    const bool pendingTimecode = !autoApply && selectedTimecodeGuid() != storedTimecodeGuid;
    const bool pendingFramerate = !autoApply && framerateDiffers();
    const bool pendingType = !autoApply && storedType && selectedType() != *storedType;

    const auto chosenTimecode = selectedTimecodeGuid();
    fillTimecodeChoice(timecodes);
    note.setVisible(false);

    if (timecode != nullptr)
        showTimecode(*timecode, pendingFramerate);
    else if (track != nullptr)
        showTrack(*track, chosenTimecode, pendingTimecode, pendingType);
    else
        showAddForm(chosenTimecode, snapshot);
    if (track != nullptr && timecode == nullptr)
        showSharedSequenceNote(*track, snapshot);
    // applyMode has refreshed the button already, but at that point the rows and stored values
    // were still those of the previous showing.
    if (mode == Mode::update)
        refreshButtons();
}

void CueListPanel::showTimecode(const Timecode& timecode, bool pendingFramerate)
{
    trackGuid.clear();
    // Must be compared before the next line replaces the guid. Unsaved text and a pending rate
    // survive only while the same timecode is shown; for another one they are overwritten.
    const bool same = timecode.guid == timecodeGuid;
    timecodeGuid = timecode.guid;
    applyMode(Mode::update, true);
    if (!(same && nameRow.hasUnsavedEdit()))
        nameRow.push(utf8(timecode.name));
    if (!(same && numberRow.hasUnsavedEdit()))
        numberRow.push(editableNumber(timecode.number));
    // A timecode without a rate shows 25. As this is also the value compared against, leaving it
    // alone writes no rate.
    storedFramerate = timecode.fps.value_or(25.0);
    if (!(same && pendingFramerate))
        setFramerateSelection(storedFramerate);
    // With no stored type, the type comparisons in setContent and applyPendingEdits are skipped.
    storedType.reset();
}

void CueListPanel::showTrack(const SequenceTrack& track, const std::string& chosenTimecode,
                             bool pendingTimecode, bool pendingType)
{
    // Of the two guids, only that of the shown object stays filled; commitIfEditing and
    // commitTypeChange rely on a non-empty trackGuid.
    timecodeGuid.clear();
    applyMode(Mode::update, false);
    const bool same = track.guid == trackGuid;
    trackGuid = track.guid;
    const std::pair<Row*, juce::String> shown[] = {
        {&nameRow, utf8(track.name)},
        {&numberRow, editableNumber(track.num)},
        {&pageRow, editableNumber(track.page)},
        {&executorRow, editableNumber(track.exec)},
    };
    // Each row is judged alone: a half-typed name stays while an untouched number follows the
    // project.
    for (const auto& [row, text] : shown)
        if (!(same && row->hasUnsavedEdit()))
            row->push(text);
    // A pending choice stays for the same track; otherwise the track's own timecode is selected.
    // If the chosen timecode has since gone, selectTimecode falls back to "no timecode".
    selectTimecode(same && pendingTimecode ? chosenTimecode : track.tc);
    storedTimecodeGuid = track.tc;
    // A track without a type is displayed and compared as a CueList.
    storedType = track.type.value_or(TrackType::CueList);
    if (!(same && pendingType))
        tickType(*storedType);
}

// Ticks the toggle of a stored type without a callback, so that showing a track does not write its
// type back. The radio group unticks the previous type.
void CueListPanel::tickType(TrackType type)
{
    timecodeToggle.setToggleState(false, juce::dontSendNotification);
    for (size_t i = 0; i < typeEntries.size(); ++i)
        if (typeEntries[i].type == type)
            typeToggles[i].setToggleState(true, juce::dontSendNotification);
    updateFieldVisibility();
}

// Lists the timecodes of other tracks that have the same number as this one. Two further tracks
// numbered 5 on the same timecode give a single entry, because equal labels are added once.
void CueListPanel::showSharedSequenceNote(const SequenceTrack& track, const ProjectSnapshot& snapshot)
{
    // An absent number is not a shared number, so such a track gets no note.
    if (!track.num)
        return;
    juce::StringArray labels;
    for (const auto& other : snapshot.tracks)
    {
        if (other.guid == track.guid || !other.num || !numbering::sameNumber(*other.num, *track.num))
            continue;
        const auto timecode = std::find_if(snapshot.timecodes.begin(), snapshot.timecodes.end(),
                                           [&other](const Timecode& t) { return t.guid == other.tc; });
        labels.addIfNotAlreadyThere(timecode == snapshot.timecodes.end()
                                        ? tr(StrId::commonNoTimecode)
                                        : displayNumber(timecode->number) + " \"" + utf8(timecode->name) +
                                              "\"");
    }
    if (labels.isEmpty())
        return;
    note.setText(tr(StrId::cueListSharedSequence) + " " + labels.joinIntoString(", ") + ". " +
                     tr(StrId::cueListSharedSequenceDetail),
                 juce::dontSendNotification);
    note.setVisible(true);
}

void CueListPanel::showAddForm(const std::string& chosenTimecode, const ProjectSnapshot& snapshot)
{
    // Read before applyMode overwrites it; the check below needs to know whether the form was just
    // entered from update mode.
    const auto previous = mode;
    applyMode(Mode::add, false);
    trackGuid.clear();
    timecodeGuid.clear();
    // The rebuilt choice keeps what the user chose, typed text or not: the track is added with it.
    selectTimecode(chosenTimecode);
    // Fresh suggestions are filled in only on coming from update mode with no unsaved text.
    // Repeated showings of the add form therefore leave its values alone.
    if (anyRowEdited() || previous != Mode::update)
        return;
    const auto free = numbering::nextFreeNumbers(numbering::slotsFrom(snapshot.tracks));
    nameRow.push({});
    numberRow.push(editableNumber(free.num));
    pageRow.push(editableNumber(free.page));
    executorRow.push(editableNumber(free.exec));
    setFramerateSelection(25.0);
}

// Called once the input has been read and before the writer runs, so that a focus loss or a new
// showing caused by the result does not find the same text unsaved and write it twice.
void CueListPanel::markRowsCommitted()
{
    for (auto* row : {&nameRow, &numberRow, &pageRow, &executorRow})
        row->markCommitted();
}

// Reads the track rows. Number, page and executor may each be absent, but text that cannot be
// parsed in one of them reports a message and rejects the whole input.
std::optional<CueListPanel::TrackInput> CueListPanel::collect()
{
    bool numberOk = false;
    bool pageOk = false;
    bool executorOk = false;
    TrackInput input{nameRow.editor.getText().toStdString(),
                     parseOptionalInteger(numberRow.editor.getText(), numberOk),
                     parseOptionalInteger(pageRow.editor.getText(), pageOk),
                     parseOptionalInteger(executorRow.editor.getText(), executorOk), selectedTimecodeGuid()};
    if (!(numberOk && pageOk && executorOk))
    {
        message(tr(StrId::commonInvalidNumber));
        return std::nullopt;
    }
    return input;
}

std::optional<CueListPanel::TimecodeInput> CueListPanel::collectTimecode()
{
    bool ok = false;
    const auto number = parseOptionalInteger(numberRow.editor.getText(), ok);
    // Unlike a track, a timecode must have a number, so a parsed but absent value is refused too.
    if (!ok || !number)
    {
        message(tr(StrId::commonInvalidNumber));
        return std::nullopt;
    }
    return TimecodeInput{nameRow.editor.getText().toStdString(), *number};
}

void CueListPanel::submit()
{
    // Without a receiver for the result nothing is written.
    if (!onResult)
        return;
    if (mode == Mode::update)
    {
        applyPendingEdits();
        return;
    }
    if (timecodeToggle.getToggleState())
    {
        // A new timecode has no stored rate to preserve, so the selected one is passed as it is
        // and not through chosenFramerate.
        if (const auto input = collectTimecode())
            report(writer.createTimecode(input->name, input->number, selectedFramerate()));
    }
    else if (const auto input = collect())
    {
        report(writer.createTrack(selectedType(), input->name, input->number, input->page, input->executor,
                                  input->timecodeGuid));
    }
}

// Writes all rows of the shown object, plus its rate or timecode reference. Without force it
// returns when no row was edited; force is for changes that the rows do not show. The track type
// is not part of this write.
void CueListPanel::commitIfEditing(bool force)
{
    if (mode != Mode::update || updating)
        return;
    if (!force && !anyRowEdited())
        return;
    if (editingTimecode)
    {
        // Invalid input ends here with the rows still unsaved, so the text stays for the user to
        // correct.
        if (const auto input = collectTimecode())
        {
            markRowsCommitted();
            report(writer.editTimecode(timecodeGuid, input->name, input->number, chosenFramerate()));
        }
    }
    else if (!trackGuid.empty())
    {
        if (const auto input = collect())
        {
            markRowsCommitted();
            report(writer.editTrackMetadata(trackGuid, input->name, input->number, input->page,
                                            input->executor, input->timecodeGuid));
        }
    }
}

// Checks the state again because the call may come from a posted message, by which time the form
// may show something else.
void CueListPanel::commitTypeChange(TrackType type)
{
    if (mode != Mode::update || trackGuid.empty() || updating || !onResult)
        return;
    report(writer.setTrackType(trackGuid, type));
}

void CueListPanel::applyPendingEdits()
{
    if (mode != Mode::update || updating)
        return;
    // Worked out before the type is written: that write hands its result to onResult, whose
    // handler may show the form again and change the values compared here.
    const bool due = anyRowEdited() ||
                     (editingTimecode ? framerateDiffers() : selectedTimecodeGuid() != storedTimecodeGuid);
    if (!editingTimecode && storedType && selectedType() != *storedType)
    {
        // Moved forward before the write, so a setContent that follows no longer sees a pending
        // type and lets the toggles follow the project.
        storedType = selectedType();
        commitTypeChange(*storedType);
    }
    // Forced, because a changed rate or timecode alone leaves the rows unedited.
    if (due)
        commitIfEditing(true);
    refreshButtons();
}

void CueListPanel::report(const WriteResult& result)
{
    if (onResult)
        onResult(result);
}

void CueListPanel::message(const juce::String& text)
{
    if (onMessage)
        onMessage(text);
}

void CueListPanel::paint(juce::Graphics& g)
{
    drawHorizontalRule(g, headerBand);
    // The rectangle is empty unless resized() placed both the types and the timecode toggle, which
    // happens in the add form.
    if (!separator.isEmpty())
        drawHorizontalRule(g, separator);
}

void CueListPanel::resized()
{
    auto area = getLocalBounds();
    headerBand = layoutFormHeader(area, header);
    const auto nameLine = nextFormRow(*this, area);
    layoutFormRow(nameLine, nameRow.caption, nameRow.editor);

    // The right column holds the captions, a 110 wide field and 5 to spare. Sizes here are capped
    // by the remaining space, so a small panel yields empty areas and not negative ones.
    auto right = area.removeFromRight(std::min(area.getWidth(), captionWidth + 115));
    area.removeFromRight(std::min(area.getWidth(), 12));
    auto left = area;

    bool first = true;
    // Puts one toggle on the next line of the left column. The type caption shares the line of the
    // first toggle; the others are indented by the same 97 to align with it.
    const auto place = [&](juce::Component& toggle)
    {
        auto line = left.removeFromTop(std::min(left.getHeight(), 17));
        if (first)
            typeCaption.setBounds(line.withWidth(std::min(line.getWidth(), 92)));
        first = false;
        toggle.setBounds(line.withTrimmedLeft(std::min(line.getWidth(), 97)));
    };
    separator = {};
    // The type toggles are shown and hidden together, so the first one speaks for all.
    if (typeToggles.front().isVisible())
    {
        for (auto& toggle : typeToggles)
            place(toggle);
        if (timecodeToggle.isVisible())
            separator = left.removeFromTop(std::min(left.getHeight(), 5));
    }
    if (timecodeToggle.isVisible())
        place(timecodeToggle);

    const auto fixed = [this](juce::Rectangle<int> line, juce::Component& caption, juce::Component& field)
    { layoutFormRowFixed(line, caption, field, 110, captionWidth); };
    fixed(nextFormRow(*this, right), numberRow.caption, numberRow.editor);
    // Page and frame rate share this line, since exactly one of the two is visible at a time.
    const auto pageLine = nextFormRow(*this, right);
    fixed(pageLine, pageRow.caption, pageRow.editor);
    fixed(pageLine, framerateCaption, framerateChoice);
    // Lines are taken for the executor and timecode rows even while they are hidden, so the button
    // keeps its place when the form changes.
    fixed(nextFormRow(*this, right), executorRow.caption, executorRow.editor);
    fixed(nextFormRow(*this, right), timecodeCaption, timecodeChoice);

    right.removeFromTop(std::min(right.getHeight(), 5));
    const auto buttonLine = right.removeFromTop(std::min(right.getHeight(), 21));
    submitButton.setBounds(buttonLine.withTrimmedLeft(std::min(buttonLine.getWidth(), captionWidth + 5)));
    right.removeFromTop(std::min(right.getHeight(), 5));
    // The note gets whatever height is left, which may be none.
    note.setBounds(right);
}
} // namespace tvrn::ui
