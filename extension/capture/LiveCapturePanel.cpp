/*
 * Runs the capture panel: its controls show the capture controller's settings and send user edits
 * back to it. An edit in a pattern row goes through commitSlots, which reads all the rows and
 * hands the controller one complete list. In the other direction refreshFromController copies
 * keys, tap length and switches, while refreshTrackChoices refills the sequence choosers and
 * selects each slot's track, length and label. The updating flag is raised while rows are filled,
 * so that their callbacks don't write half-filled rows back. One layout function both measures and
 * places, so the height it reports agrees with the placement.
 */
#include "capture/LiveCapturePanel.h"

#include "capture/SequenceChoices.h"
#include "host/HostWindow.h"
#include "model/PreferencesStore.h"
#include "shared/Strings.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScrollArea.h"
#include "ui/Theme.h"
#include "ui/ValueFields.h"
#include "ui/about/CueLabelEditor.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ui
{
namespace
{
using capture::KeyBinding;
using capture::PatternSlot;
using i18n::StrId;
using i18n::tr;

constexpr int margin = 10;
// Large enough never to bind: the layout only measures against it.
constexpr int layoutHeight = 99980;
constexpr int rowHeight = 21;
constexpr int comboHeight = 19;
constexpr int sideGap = 12;

// Every length combo and both conversions below index this one list, so item id n means entry n -
// 1. It is built once, and the references handed out stay valid.
const std::vector<MusicalLength>& lengthChoices()
{
    static const auto lengths = selectableLengths(true);
    return lengths;
}

void fillLengths(juce::ComboBox& box)
{
    const auto& lengths = lengthChoices();
    for (std::size_t i = 0; i < lengths.size(); ++i)
        box.addItem(displayName(lengths[i]), static_cast<int>(i) + 1);
    box.setSelectedId(1, juce::dontSendNotification);
}

// A length missing from the list falls back to id 1, the first entry. The fourth entry, at offset
// 3, gives id 4, and chosenLength turns 4 back into offset 3.
int lengthId(MusicalLength length)
{
    const auto& lengths = lengthChoices();
    const auto it = std::find(lengths.begin(), lengths.end(), length);
    return it == lengths.end() ? 1 : static_cast<int>(it - lengths.begin()) + 1;
}

MusicalLength chosenLength(const juce::ComboBox& box)
{
    // A combo with nothing selected reports id 0, which would index before the start of the list,
    // so it reads as KeyHold.
    const auto id = box.getSelectedId();
    const auto& lengths = lengthChoices();
    if (id < 1 || id > static_cast<int>(lengths.size()))
        return MusicalLength::KeyHold;
    return lengths[static_cast<std::size_t>(id - 1)];
}

// The last item with that text, or none.
void selectLabel(juce::ComboBox& box, const juce::String& text)
{
    // Clearing first means that a text no longer offered leaves the chooser empty instead of on
    // its earlier choice. Id 0 is the combo's value for no selection, so it can also stand for not
    // found.
    box.setSelectedId(0, juce::dontSendNotification);
    int found = 0;
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText(i) == text)
            found = box.getItemId(i);
    if (found != 0)
        box.setSelectedId(found, juce::dontSendNotification);
}

void styleHint(juce::Label& label, StrId text)
{
    label.setText(tr(text), juce::dontSendNotification);
    label.setFont(theme::fonts::smallText());
    label.getProperties().set(fontSetProperty, 1);
    label.setColour(juce::Label::textColourId, theme::mutedText);
    label.setMinimumHorizontalScale(1.0f);
    label.setJustificationType(juce::Justification::topLeft);
}

juce::String withKeys(StrId text, const std::vector<KeyBinding>& keys)
{
    const auto described = capture::describe(keys);
    return described.isEmpty() ? tr(text) : tr(text) + "  (" + described + ")";
}

void place(bool apply, juce::Component& component, juce::Rectangle<int> bounds)
{
    if (apply)
        component.setBounds(bounds);
}

// A combo box of a row: 19 high, one pixel below the row's top.
juce::Rectangle<int> comboIn(juce::Rectangle<int> column)
{
    return {column.getX(), column.getY() + 1, column.getWidth(), comboHeight};
}
} // namespace

int wrappedHeight(const juce::Label& label, int width, int minimum)
{
    const auto border = label.getBorderSize();
    const auto inner = std::max(width - border.getLeftAndRight(), 1);
    juce::AttributedString text(label.getText());
    text.setFont(label.getFont());
    text.setWordWrap(juce::AttributedString::byWord);
    juce::TextLayout laidOut;
    laidOut.createLayout(text, static_cast<float>(inner));
    // Rounded up so that the last line isn't cut. With borders of 1 above and below, a text 27.2
    // high needs 2 + 28 + 2 = 32.
    const auto height = border.getTopAndBottom() + static_cast<int>(std::ceil(laidOut.getHeight())) + 2;
    return std::max(height, minimum);
}

LiveCapturePanel::LiveCapturePanel(const ReaperApi& reaperApi, ProjectReader& projectReader,
                                   capture::CaptureController& captureController)
    : api(reaperApi), controller(captureController), cache(reaperApi, projectReader)
{
    setLookAndFeel(&sharedLookAndFeel());
    // The order matters. createControls allocates the rows that connectControls dereferences, and
    // connectControls fills the length combos. The labels must be listed before
    // refreshTrackChoices selects each slot's label among them.
    createControls();
    connectControls();
    // Also listens to the child components, so that mouseDown and mouseUp see presses on the tap
    // button and the other controls.
    addMouseListener(this, true);
    controller.addListener(this, [this] { refreshFromController(); });
    refreshLabelChoices();
    refreshTrackChoices(true);
    refreshFromController();
    startTimer(pollMilliseconds);
}

LiveCapturePanel::~LiveCapturePanel()
{
    // Timer and listeners are detached before the members go, since their callbacks use the
    // controls and the cache.
    stopTimer();
    removeMouseListener(this);
    controller.removeListener(this);
    setLookAndFeel(nullptr);
}

void LiveCapturePanel::createControls()
{
    captureHeader.setText(tr(StrId::captureSectionArm), juce::dontSendNotification);
    styleSectionHeader(captureHeader);
    addAndMakeVisible(captureHeader);
    addAndMakeVisible(arm);
    armedText.setFont(theme::fonts::body());
    armedText.getProperties().set(fontSetProperty, 1);
    armedText.setMinimumHorizontalScale(1.0f);
    armedText.setJustificationType(juce::Justification::centredLeft);
    addAndMakeVisible(armedText);
    autoQuantize.setButtonText(tr(StrId::captureAutoQuantize));
    addAndMakeVisible(autoQuantize);
    addAndMakeVisible(tap);
    addAndMakeVisible(tapLength);
    styleHint(shortcutHint, StrId::captureShortcutsInPreferences);
    addAndMakeVisible(shortcutHint);
    patternHeader.setText(tr(StrId::captureSectionPattern), juce::dontSendNotification);
    styleSectionHeader(patternHeader);
    addAndMakeVisible(patternHeader);
    styleHint(patternHint, StrId::capturePatternHint);
    addAndMakeVisible(patternHint);
    labels.setButtonText(tr(StrId::captureLabelsButton));
    addAndMakeVisible(labels);
    for (auto& row : rows)
    {
        row = std::make_unique<SlotRow>();
        addAndMakeVisible(row->recorder);
        addAndMakeVisible(row->sequence);
        addAndMakeVisible(row->length);
        addChildComponent(row->label);
    }
    // The host's scroll area shows it as its footer row.
    status.setText(tr(StrId::captureReady), juce::dontSendNotification);
    status.setFont(theme::fonts::smallText());
    status.getProperties().set(fontSetProperty, 1);
    status.setColour(juce::Label::textColourId, theme::mutedText);
}

void LiveCapturePanel::connectControls()
{
    arm.onClick = [this] { controller.setArmed(!controller.isArmed()); };
    fillLengths(tapLength);
    tapLength.onChange = [this]
    {
        if (!updating)
            controller.setTapLength(chosenLength(tapLength));
    };
    autoQuantize.onClick = [this]
    {
        if (!updating)
            controller.setAutoQuantize(autoQuantize.getToggleState());
    };
    for (auto& row : rows)
    {
        row->recorder.onChange = [this] { commitSlots(); };
        row->sequence.onChange = [this]
        {
            if (updating)
                return;
            refreshSlotControls();
            commitSlots();
        };
        fillLengths(row->length);
        row->length.onChange = [this]
        {
            if (!updating)
                commitSlots();
        };
        row->label.onChange = [this]
        {
            if (!updating)
                commitSlots();
        };
    }
    labels.onClick = [this]
    {
        // The choosers are refilled from preferences before the commit. A row whose label is gone
        // from the list then has nothing selected, and commitSlots sends that slot with an empty
        // label.
        if (!dialogs::showCueLabelEditor(PreferencesStore(api)))
            return;
        refreshLabelChoices();
        commitSlots();
    };
}

void LiveCapturePanel::refreshFromController()
{
    const auto& keys = controller.shortcuts();
    const auto armed = controller.isArmed();
    arm.setButtonText(withKeys(armed ? StrId::captureDisarm : StrId::captureArm, keys.arm));
    tap.setButtonText(withKeys(StrId::captureTapButton, keys.tap));
    armedText.setText(tr(armed ? StrId::captureArmedWarning : StrId::captureDisarmedHint),
                      juce::dontSendNotification);
    armedText.setColour(juce::Label::textColourId, armed ? theme::accent : theme::mutedText);
    // The new texts can wrap to another height or push the tap length onto its own line, so the
    // layout has to follow them.
    relayout();
    tapLength.setSelectedId(lengthId(controller.tapLength()), juce::dontSendNotification);
    autoQuantize.setToggleState(controller.autoQuantize(), juce::dontSendNotification);
    // Restored rather than cleared at the end, so that a call made while an outer refresh holds
    // the flag doesn't release it early.
    const auto wasUpdating = updating;
    updating = true;
    const auto& slots = controller.slots();
    for (std::size_t i = 0; i < rows.size() && i < slots.size(); ++i)
    {
        const auto& key = slots[i].key;
        rows[i]->recorder.setBindings(key.key != 0 ? std::vector<KeyBinding>{key}
                                                   : std::vector<KeyBinding>{});
    }
    updating = wasUpdating;
    showResult(controller.lastResult());
}

void LiveCapturePanel::showResult(const WriteResult& result)
{
    if (result.message.empty())
    {
        status.setText(tr(StrId::captureReady), juce::dontSendNotification);
        status.setColour(juce::Label::textColourId, theme::mutedText);
        return;
    }
    status.setText(juce::String(result.message), juce::dontSendNotification);
    status.setColour(juce::Label::textColourId, result.ok ? theme::accent : theme::error);
}

void LiveCapturePanel::relayout()
{
    // The scroll area sizes this panel by heightForWidth, so a new text height reaches it there.
    if (auto* scroll = findParentComponentOfClass<ScrollArea>())
        scroll->resized();
    else
        layout(getWidth(), true);
}

void LiveCapturePanel::refreshTrackChoices(bool force)
{
    // The text built here is compared at each poll. A track t1 named Lights on timecode g1 adds
    // "|t1:Lights@g1", so a rename or a move to another timecode changes it. Without the
    // comparison every poll would clear and refill the choosers, even while the user is choosing.
    const auto project = cache.snapshot();
    std::string text = project->projectIdentity;
    for (const auto& timecode : project->timecodes)
        text +=
            "|tc:" + timecode.guid + ":" + timecode.name + ":" + displayNumber(timecode.number).toStdString();
    for (const auto& track : project->tracks)
        text += "|" + track.guid + ":" + track.name + "@" + track.tc;
    if (!force && text == lastSignature)
        return;
    lastSignature = std::move(text);

    const auto choices = capture::buildSequenceChoices(*project);
    // Filled from the same choices as the combos and in the same order, so that entry id - 1
    // belongs to item id. Headings and separators can't be selected and must stay out, or the
    // later entries would shift.
    itemTable.clear();
    for (const auto& choice : choices)
        if (choice.kind == capture::SequenceChoice::item)
            itemTable.push_back({choice.trackGuid, choice.labelled});
    // The project may have changed under the slots too.
    controller.reloadSlots();

    const auto wasUpdating = updating;
    updating = true;
    const auto& slots = controller.slots();
    for (std::size_t i = 0; i < rows.size() && i < slots.size(); ++i)
    {
        auto& row = *rows[i];
        row.sequence.clear(juce::dontSendNotification);
        // Id 1 is the unassigned item, kept when no choice has the slot's GUID. An empty GUID
        // matches that item too, and among equal GUIDs the first wins.
        int chosen = 1;
        bool matched = false;
        for (const auto& choice : choices)
        {
            if (choice.kind == capture::SequenceChoice::heading)
                row.sequence.addSectionHeading(choice.text);
            else if (choice.kind == capture::SequenceChoice::separator)
                row.sequence.addSeparator();
            else
            {
                row.sequence.addItem(choice.text, choice.itemId);
                if (!matched && choice.trackGuid == slots[i].trackGuid)
                {
                    chosen = choice.itemId;
                    matched = true;
                }
            }
        }
        row.sequence.setSelectedId(chosen, juce::dontSendNotification);
        row.length.setSelectedId(lengthId(slots[i].length), juce::dontSendNotification);
        selectLabel(row.label, juce::String(slots[i].label));
    }
    updating = wasUpdating;
    refreshSlotControls();
    refreshFromController();
}

void LiveCapturePanel::refreshSlotControls()
{
    for (auto& row : rows)
    {
        // One of the two choosers shows, never both, as they share a place. With nothing selected
        // the id is 0, which fails the range test and shows the length chooser.
        const auto id = row->sequence.getSelectedId();
        const auto labelled = id >= 1 && id <= static_cast<int>(itemTable.size()) &&
                              itemTable[static_cast<std::size_t>(id - 1)].labelled;
        row->label.setVisible(labelled);
        row->length.setVisible(!labelled);
    }
    layout(getWidth(), true);
}

void LiveCapturePanel::refreshLabelChoices()
{
    captureLabels = cueLabelList(PreferencesStore(api));
    const auto wasUpdating = updating;
    updating = true;
    for (auto& row : rows)
    {
        // Clearing the combo also drops its text, so the text is read before. It is selected again
        // by text because ids shift when the list changes.
        const auto remembered = row->label.getText();
        row->label.clear(juce::dontSendNotification);
        for (std::size_t i = 0; i < captureLabels.size(); ++i)
            row->label.addItem(captureLabels[i], static_cast<int>(i) + 1);
        selectLabel(row->label, remembered);
    }
    updating = wasUpdating;
}

void LiveCapturePanel::commitSlots()
{
    if (updating)
        return;
    // The slots are rebuilt from all the rows in row order, since slot i belongs to row i. A row
    // without a key keeps the default binding, key 0, and one without a sequence keeps an empty
    // GUID.
    std::vector<PatternSlot> slots;
    for (const auto& row : rows)
    {
        PatternSlot slot;
        if (!row->recorder.bindings.empty())
            slot.key = row->recorder.bindings.front();
        const auto id = row->sequence.getSelectedId();
        if (id >= 1 && id <= static_cast<int>(itemTable.size()))
            slot.trackGuid = itemTable[static_cast<std::size_t>(id - 1)].trackGuid;
        // Both are kept, whichever of the two choosers shows.
        slot.length = chosenLength(row->length);
        if (row->label.getSelectedId() != 0)
            slot.label = row->label.getText().toStdString();
        slots.push_back(std::move(slot));
    }
    controller.setSlots(std::move(slots));
}

void LiveCapturePanel::timerCallback()
{
    refreshTrackChoices(false);
}

void LiveCapturePanel::mouseDown(const juce::MouseEvent& event)
{
    // A REAPER docker otherwise keeps the keyboard, and REAPER's keyboard hook would not see keys
    // while this window is in front.
    if (isShowing())
        if (auto* peer = getPeer())
            host::focusNativeView(peer->getNativeHandle());
    auto* clicked = event.eventComponent;
    if (clicked != nullptr && clicked->isShowing() && clicked->getWantsKeyboardFocus() &&
        !clicked->hasKeyboardFocus(false))
        clicked->grabKeyboardFocus();
    // The tap starts on the press instead of on a completed click, so the time until mouseUp is
    // how long the button was held.
    if (clicked == &tap && tap.isEnabled())
        showResult(controller.beginTap());
}

void LiveCapturePanel::mouseUp(const juce::MouseEvent& event)
{
    // JUCE sends the release to the component that took the press, so endTap runs even when the
    // pointer has left the button.
    if (event.eventComponent == &tap)
        controller.endTap();
}

void LiveCapturePanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
}

void LiveCapturePanel::resized()
{
    layout(getWidth(), true);
}

int LiveCapturePanel::heightForWidth(int width) const
{
    // The cast is needed because layout also places. With apply false, place and the slot loop
    // skip their setBounds calls, so measuring doesn't move the controls.
    return const_cast<LiveCapturePanel*>(this)->layout(width, false);
}

int LiveCapturePanel::layout(int width, bool apply)
{
    const auto inner = std::max(width - 2 * margin, 0);
    juce::Rectangle<int> area(margin, margin, inner, layoutHeight);
    const auto gap = [&area](int height) { area.removeFromTop(height); };

    place(apply, captureHeader, area.removeFromTop(24));
    gap(10);

    // 172 is the button's 160 plus the side gap of 12. At an inner width of 300 the text gets 128
    // and sets the row's height, while the button stays at most 21 high.
    auto armRow = area.removeFromTop(wrappedHeight(armedText, inner - 172, rowHeight));
    place(apply, arm,
          armRow.removeFromLeft(std::min(inner, 160)).withHeight(std::min(rowHeight, armRow.getHeight())));
    armRow.removeFromLeft(std::min(armRow.getWidth(), sideGap));
    place(apply, armedText, armRow);

    gap(5);
    place(apply, autoQuantize, area.removeFromTop(17));

    gap(5);
    auto tapRow = area.removeFromTop(rowHeight);
    const auto tapText =
        getLookAndFeel().getTextButtonFont(tap, rowHeight).getStringWidthFloat(tap.getButtonText());
    const auto tapNeeds = static_cast<int>(std::ceil(tapText)) + 24;
    // 112 is the length combo's 100 plus the gap. A button text 150 wide needs 174, so both share
    // a row from an inner width of 286. Below that the combo moves to a row of its own and the
    // content grows by 26.
    if (inner - 112 >= tapNeeds)
    {
        place(apply, tap, tapRow.removeFromLeft(std::min(inner - 112, 320)));
        tapRow.removeFromLeft(std::min(tapRow.getWidth(), sideGap));
        place(apply, tapLength, comboIn(tapRow.removeFromLeft(std::min(tapRow.getWidth(), 100))));
    }
    else
    {
        place(apply, tap, tapRow.withWidth(std::min(inner, 320)));
        gap(5);
        place(apply, tapLength, comboIn(area.removeFromTop(rowHeight).withWidth(std::min(inner, 100))));
    }

    gap(5);
    place(apply, shortcutHint, area.removeFromTop(wrappedHeight(shortcutHint, inner, 15)));
    gap(10);
    place(apply, patternHeader, area.removeFromTop(24));

    gap(5);
    auto hintRow = area.removeFromTop(wrappedHeight(patternHint, inner - 112, rowHeight));
    place(apply, labels,
          hintRow.removeFromRight(std::min(inner, 100)).withHeight(std::min(rowHeight, hintRow.getHeight())));
    hintRow.removeFromRight(std::min(hintRow.getWidth(), sideGap));
    place(apply, patternHint, hintRow);

    gap(5);
    for (auto& row : rows)
    {
        const auto rowArea = nextFormRow(*this, area, rowHeight);
        if (apply)
            layoutSlotRow(*row, rowArea);
    }
    // The area's top has moved past everything laid out and began at the upper margin, so only the
    // lower margin is added.
    return area.getY() + margin;
}

void LiveCapturePanel::layoutSlotRow(SlotRow& row, juce::Rectangle<int> area)
{
    // Widths are taken from both ends and the sequence chooser gets the rest. A row 300 wide gives
    // 130 to the recorder and 12 to the gap; a third of the remaining 158, which is 52, goes to
    // the end combo, and 94 is left for the sequence after another gap.
    row.recorder.setBounds(area.removeFromLeft(std::min(area.getWidth(), 130)));
    area.removeFromLeft(std::min(area.getWidth(), sideGap));
    const auto combo = std::min(std::max(area.getWidth() / 3, 0), 100);
    const auto end = comboIn(area.removeFromRight(combo));
    row.length.setBounds(end);
    row.label.setBounds(end);
    area.removeFromRight(std::min(area.getWidth(), sideGap));
    row.sequence.setBounds(comboIn(area));
}
} // namespace tvrn::ui
