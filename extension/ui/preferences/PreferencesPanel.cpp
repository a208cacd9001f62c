/*
 * Builds the body of the modal preferences dialog and copies its choices back when the dialog ends
 * with 1. The constructor reads the store, and the capture controller if there is one, into the
 * widgets; from then on the widgets alone hold the edits until apply() reads them back. A null
 * controller narrows the panel, hides the capture parts and makes apply() stop after the store
 * writes. Visibility is the shared signal: paint() and resized() look at it, not at the
 * controller, so it has to be settled before the first layout.
 */
#include "ui/preferences/PreferencesPanel.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"
#include "ui/ThemedAlert.h"

#include <algorithm>

namespace tvrn::ui
{
namespace
{
using i18n::StrId;
using i18n::tr;

constexpr const char* cueListObject = "CueList";
constexpr const char* triggerKey = "DefaultTrigger";
// The modifier words stay English: they name the keys printed on the keyboard.
constexpr const char* commandWord = "Cmd";
constexpr const char* optionWord = "Option";

// Ids start at 1 because a JUCE combo box uses 0 for no selection.
enum TriggerId
{
    triggerGo = 1,
    triggerGoto = 2,
};

enum PasteId
{
    pasteOwnNumber = 1,
    pasteReference = 2,
};

enum UndoId
{
    undoPerEvent = 1,
    undoPerTake = 2,
};

// A missing object, a value that is not an object and a missing key all give Go. Any other stored
// text comes back unchanged, and the chooser then treats everything except Goto as Go.
juce::String storedTrigger(const PreferencesStore& store)
{
    const auto object = store.getPersistentPreferenceValues(cueListObject);
    if (object && object->getDynamicObject() != nullptr &&
        object->getDynamicObject()->hasProperty(triggerKey))
        return (*object)[triggerKey].toString();
    return "Go";
}

void addCaption(juce::Component& panel, juce::Label& caption, StrId text)
{
    caption.setText(tr(text), juce::dontSendNotification);
    styleFormLabel(caption);
    panel.addAndMakeVisible(caption);
}

// A row: the caption takes up to 168 pixels, a gap of 6, the control the rest.
void layoutRow(juce::Rectangle<int> row, juce::Component& caption, juce::Component& control)
{
    caption.setBounds(row.removeFromLeft(std::min(row.getWidth(), 168)));
    row.removeFromLeft(std::min(row.getWidth(), 6));
    control.setBounds(row);
}

// Cuts a strip off the top of area, which shrinks in place. With 10 pixels left a request for 22
// returns 10, and later ones return height 0. Calls that ignore the result just leave a gap.
juce::Rectangle<int> take(juce::Rectangle<int>& area, int height)
{
    return area.removeFromTop(std::min(area.getHeight(), height));
}
} // namespace

PreferencesPanel::PreferencesPanel(const PreferencesStore& preferences, capture::CaptureController* capture)
    : store(preferences), controller(capture)
{
    setLookAndFeel(&sharedLookAndFeel());
    markAsDialogContent(*this);
    addSection(cuesSection, tr(StrId::preferencesSectionCues));
    addSection(captureSection, tr(StrId::preferencesSectionCapture));
    fillCueControls();
    fillCaptureControls();
    // Comes last because setting the size runs resized(), which asks which parts are visible. 860
    // is two columns of 400, 36 between them and 12 at either edge; 424 is one column with its
    // edges.
    setSize(controller != nullptr ? 860 : 424, 204);
}

PreferencesPanel::~PreferencesPanel()
{
    setLookAndFeel(nullptr);
}

void PreferencesPanel::fillCueControls()
{
    addCaption(*this, triggerCaption, StrId::preferencesTriggerForCueLists);
    trigger.addItem("Go", triggerGo);
    trigger.addItem("Goto", triggerGoto);
    trigger.setSelectedId(storedTrigger(store) == "Goto" ? triggerGoto : triggerGo,
                          juce::dontSendNotification);
    addAndMakeVisible(trigger);

    addCaption(*this, lengthCaption, StrId::preferencesDefaultCueLength);
    lengths = selectableLengths(false);
    // The item id is the index in lengths plus 1, so the vector must stay as filled here: apply()
    // turns id 3 back into lengths[2].
    for (std::size_t i = 0; i < lengths.size(); ++i)
        length.addItem(displayName(lengths[i]), static_cast<int>(i) + 1);
    const auto current = std::find(lengths.begin(), lengths.end(), defaultCueLength(store));
    // A stored length this window does not offer (key hold) selects nothing and is kept on OK.
    length.setSelectedId(current == lengths.end() ? 0 : static_cast<int>(current - lengths.begin()) + 1,
                         juce::dontSendNotification);
    addAndMakeVisible(length);

    autoApply.setButtonText(tr(StrId::preferencesAutoApplyEdits));
    autoApply.setToggleState(autoApplyEdits(store), juce::dontSendNotification);
    autoApply.setTooltip(tr(StrId::preferencesAutoApplyEditsTooltip));
    addAndMakeVisible(autoApply);

    const auto pasteTooltip =
        tr(StrId::preferencesPastedOwnNumberTooltip).replace("%1", commandWord).replace("%2", optionWord);
    pasteCaption.setText(tr(StrId::preferencesPastedCue).replace("%1", commandWord),
                         juce::dontSendNotification);
    styleFormLabel(pasteCaption);
    pasteCaption.setTooltip(pasteTooltip);
    addAndMakeVisible(pasteCaption);
    paste.addItem(tr(StrId::preferencesPastedCueOwnNumber), pasteOwnNumber);
    paste.addItem(tr(StrId::preferencesPastedCueReference), pasteReference);
    paste.setSelectedId(plainPasteMakesNewCue(store) ? pasteOwnNumber : pasteReference,
                        juce::dontSendNotification);
    paste.setTooltip(pasteTooltip);
    addAndMakeVisible(paste);
}

void PreferencesPanel::fillCaptureControls()
{
    addCaption(*this, undoCaption, StrId::preferencesCaptureUndo);
    undo.addItem(tr(StrId::preferencesCaptureUndoPerEvent), undoPerEvent);
    undo.addItem(tr(StrId::preferencesCaptureUndoPerTake), undoPerTake);
    // Without a controller this selects the per-event choice, which stays hidden and is not
    // written by apply().
    undo.setSelectedId(controller != nullptr && controller->sharedUndo() ? undoPerTake : undoPerEvent,
                       juce::dontSendNotification);
    addAndMakeVisible(undo);
    addCaption(*this, addCueCaption, StrId::preferencesShortcutAddCue);
    addAndMakeVisible(addCueKeys);
    addCaption(*this, armCaption, StrId::preferencesShortcutArm);
    addAndMakeVisible(armKeys);
    addCaption(*this, tapCaption, StrId::preferencesShortcutTap);
    addAndMakeVisible(tapKeys);

    if (controller != nullptr)
    {
        const auto& keys = controller->shortcuts();
        addCueKeys.setBindings(keys.addCue);
        armKeys.setBindings(keys.arm);
        tapKeys.setBindings(keys.tap);
        return;
    }
    // Reached with a null controller alone. The parts were made visible above, so hiding them has
    // to come after that.
    for (juce::Component* part :
         std::initializer_list<juce::Component*>{&captureSection, &undoCaption, &undo, &addCueCaption,
                                                 &addCueKeys, &armCaption, &armKeys, &tapCaption, &tapKeys})
        part->setVisible(false);
}

void PreferencesPanel::addSection(juce::Label& label, const juce::String& text)
{
    label.setFont(theme::fonts::dialogBody().boldened());
    label.getProperties().set(fontSetProperty, 1);
    label.setJustificationType(juce::Justification::bottomLeft);
    label.setColour(juce::Label::textColourId, theme::text);
    // The 4 pixels at the bottom keep the text off the line paint() draws under the header.
    label.setBorderSize({0, 0, 4, 0});
    label.setInterceptsMouseClicks(false, false);
    label.setText(text, juce::dontSendNotification);
    addAndMakeVisible(label);
}

void PreferencesPanel::apply() const
{
    // The var takes shared ownership of the reference-counted object, so it needs no delete.
    auto* values = new juce::DynamicObject();
    values->setProperty(triggerKey, trigger.getSelectedId() == triggerGoto ? "Goto" : "Go");
    store.setPersistentPreferenceValues(cueListObject, juce::var(values));
    const auto chosen = length.getSelectedId();
    if (chosen >= 1 && chosen <= static_cast<int>(lengths.size()))
        setDefaultCueLength(store, lengths[static_cast<std::size_t>(chosen - 1)]);
    setAutoApplyEdits(store, autoApply.getToggleState());
    setPlainPasteMakesNewCue(store, paste.getSelectedId() == pasteOwnNumber);
    if (controller == nullptr)
        return;
    controller->setShortcuts({addCueKeys.bindings, armKeys.bindings, tapKeys.bindings});
    controller->setSharedUndo(undo.getSelectedId() == undoPerTake);
}

void PreferencesPanel::paint(juce::Graphics& g)
{
    g.setColour(theme::controlOutline);
    // The line lies just below the header, inside the 12-pixel gap that resized() leaves there.
    for (const auto* header : {&cuesSection, &captureSection})
        if (header->isVisible())
            g.fillRect(header->getX(), header->getBottom(), header->getWidth(), 1);
}

void PreferencesPanel::resized()
{
    auto work = getLocalBounds().reduced(12);
    auto left = work.removeFromLeft(std::min(work.getWidth(), 400));
    // Kept because take() moves the top of left down, and the right column starts at the same
    // height.
    const auto columnTop = left.getY();
    cuesSection.setBounds(take(left, 26));
    take(left, 12);
    const auto triggerRow = take(left, 22);
    layoutRow(triggerRow, triggerCaption, trigger);
    take(left, 6);
    const auto lengthRow = take(left, 22);
    layoutRow(lengthRow, lengthCaption, length);
    take(left, 6);
    layoutRow(take(left, 22), pasteCaption, paste);
    take(left, 6);
    // This capture row stands in the left column. Without it the switch below moves up by 30
    // pixels, from 164 to 134 at the standard size.
    if (addCueKeys.isVisible())
    {
        layoutRow(take(left, 24), addCueCaption, addCueKeys);
        take(left, 6);
    }
    autoApply.setBounds(left.getX() + 48, left.getY(), std::max(0, left.getWidth() - 48),
                        std::min(left.getHeight(), 22));

    if (!captureSection.isVisible())
        return;
    work.removeFromLeft(std::min(work.getWidth(), 36));
    auto right = work;
    captureSection.setBounds(right.withY(columnTop).withHeight(std::min(right.getHeight(), 26)));
    layoutRow(right.withY(triggerRow.getY()).withHeight(triggerRow.getHeight()), undoCaption, undo);
    // Starts level with the length row but is 24 high; the tap row follows 30 pixels lower, 24 for
    // the row and 6 for the gap.
    const auto armRow = right.withY(lengthRow.getY()).withHeight(24);
    layoutRow(armRow, armCaption, armKeys);
    layoutRow(armRow.translated(0, 24 + 6), tapCaption, tapKeys);
}
} // namespace tvrn::ui

namespace tvrn::ui::dialogs
{
namespace
{
// JUCE's alert window is at most 70% of its screen wide and puts a custom component a tenth of its
// width in, which cuts the right column of the 860-pixel panel on any screen under about 1,540
// pixels. The box is widened to hold the panel (within its screen) and its parts moved along.
void fitToPanel(juce::AlertWindow& box, juce::Component& panel)
{
    constexpr int margin = 24;
    const auto screen = box.getParentMonitorArea().getWidth();
    const auto wanted = std::min(panel.getWidth() + 2 * margin, screen);
    // Half the growth, so the parts stay centred. A box of 800 with the 860 panel wants 908 on a
    // wide screen and shifts them by 54; a box already wider gives 0 and keeps its size.
    const auto shift = (std::max(wanted, box.getWidth()) - box.getWidth()) / 2;
    if (shift > 0)
    {
        box.setBounds(box.getBounds().withSizeKeepingCentre(wanted, box.getHeight()));
        for (auto* child : box.getChildren())
            child->setTopLeftPosition(child->getX() + shift, child->getY());
    }
    // Sets the panel's place outright, shifted or not. When the box is narrower than the panel the
    // x turns negative and both sides are cut equally.
    panel.setTopLeftPosition((box.getWidth() - panel.getWidth()) / 2, panel.getY());
}
} // namespace

void showPreferences(const PreferencesStore& preferences, capture::CaptureController* capture)
{
    // Declared before the window so that it outlives it; the window does not own custom
    // components.
    PreferencesPanel panel(preferences, capture);
    ThemedAlert window(i18n::StrId::preferencesTitle);
    window.addCustomComponent(&panel);
    addConfirmCancel(window, i18n::StrId::commonOk);
    // Must follow the component and the buttons: JUCE lays an alert window out afresh when one is
    // added, which would undo the shift.
    fitToPanel(window, panel);
    if (runConnectionDialog(window) == 1)
        panel.apply();
    window.removeCustomComponent(0);
}
} // namespace tvrn::ui::dialogs
