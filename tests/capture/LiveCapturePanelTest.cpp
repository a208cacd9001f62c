// The Live Capture window's content driven headless over the simulated REAPER: its texts and colours
// as the controller changes, the slot rows' choosers and what they store in the project, the poll's
// rebuilds, the tap button held by the mouse, and the layout's tap-row break.

#include "capture/LiveCapturePanel.h"

#include "model/LegacySchema.h"
#include "model/PreferencesStore.h"
#include "support/SimFixture.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tvrn::testing
{
namespace
{
using capture::CaptureController;
using capture::KeyBinding;
using ui::LiveCapturePanel;

constexpr KeyBinding commandA{65, KeyBinding::command, true};

// Drives the panel without a window on screen: tests call its handlers directly, then read its
// texts, the controller's state and the values stored in the project. The project is built in
// SetUp, but the panel only in open(), so a test can first store labels or slots for the panel to
// load.
class LiveCapturePanelTest : public SimFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    PreferencesStore store{api};
    std::string act;
    sim::SimTrack* lights = nullptr;
    sim::SimTrack* bumps = nullptr;
    // Declared before the panel, which is built on a reference to it, so that it also outlives the
    // panel if both are destroyed as members.
    std::unique_ptr<CaptureController> controller;
    std::unique_ptr<LiveCapturePanel> panel;

    void SetUp() override
    {
        act = build.timecode("Act 1", 1);
        lights = build.cueListIn(act, "Lights", 1);
        bumps = build.sequence({.type = TrackType::Flash, .name = "Bumps", .tc = act});
    }

    // Call it after any preferences the panel should find at its start, and before anything that
    // uses the controller or panel. The size is set because the children get their bounds from the
    // layout.
    void open()
    {
        controller = std::make_unique<CaptureController>(api, reader, writer);
        panel = std::make_unique<LiveCapturePanel>(api, reader, *controller);
        panel->setSize(560, LiveCapturePanel::preferredHeight());
    }

    void TearDown() override
    {
        // The panel goes first, while the controller it refers to still exists.
        panel.reset();
        controller.reset();
    }

    std::string guidOf(sim::SimTrack* track) { return sim.trackString(track, "GUID"); }
    juce::Colour colourOf(juce::Label& label) { return label.findColour(juce::Label::textColourId); }

    // The sequence chooser's item for the track, chosen as the user chooses it.
    void choose(int row, const juce::String& text)
    {
        auto& box = panel->slotRow(row).sequence;
        // Entries are trimmed because those under a timecode heading are indented with spaces. The
        // notification is synchronous, so the panel's handler has run and stored the slot by the
        // time this returns.
        for (int i = 0; i < box.getNumItems(); ++i)
            if (box.getItemText(i).trim() == text)
            {
                box.setSelectedId(box.getItemId(i), juce::sendNotificationSync);
                return;
            }
        // Marks the test as failed but lets it go on, so later checks may fail as a consequence of
        // the missing item.
        ADD_FAILURE() << "no item " << text;
    }

    // Reads the slot back from the project's stored preferences, not from the controller, so it
    // proves that a change was really saved. It gives a void value while nothing is stored.
    juce::var storedSlot(int row)
    {
        const auto stored = store.getProjectPreferenceValues("LiveCapture");
        if (!stored)
            return {};
        return (*stored)["slots"][row];
    }

    // Builds an event whose component is the given one. The tests hand it straight to the panel's
    // mouse methods, and the component is how the panel can tell its tap button from other
    // children.
    juce::MouseEvent mouseOn(juce::Component& component)
    {
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {5.0f, 5.0f}, {}, 0.0f,
                                0.0f, 0.0f, 0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(),
                                {5.0f, 5.0f}, juce::Time::getCurrentTime(), 1, false);
    }

    // With the transport stopped, a capture takes its time from the edit cursor, so calling this
    // between press and release stands for the time the button is held.
    void stoppedAt(double seconds)
    {
        sim.activeProject().settings().playState = 0;
        sim.activeProject().settings().editCursor = seconds;
    }
};

TEST_F(LiveCapturePanelTest, ButtonAndHintTextsFollowTheKeysAndTheArmedState)
{
    open();
    EXPECT_EQ(panel->armButton().getButtonText(), "Arm Keyboard");
    EXPECT_EQ(panel->tapButton().getButtonText(), "Tap Cue on Selected Track  (T)");
    EXPECT_EQ(panel->armedHint().getText(),
              "Disarmed - REAPER keeps every shortcut. Arm to capture in time.");
    EXPECT_EQ(colourOf(panel->armedHint()), ui::theme::mutedText);
    EXPECT_EQ(panel->footer().getText(), "Ready.");
    EXPECT_EQ(colourOf(panel->footer()), ui::theme::mutedText);

    auto keys = controller->shortcuts();
    // Two keys for one action are joined in the button text; 116 is F5, as F1 is 112.
    keys.arm = {commandA, {116, 0, true}};
    // Without a key, the button text has to lose its parentheses too, not just what stands in
    // them.
    keys.tap = {};
    controller->setShortcuts(keys);
    EXPECT_EQ(panel->armButton().getButtonText(), "Arm Keyboard  (Cmd+A / F5)");
    EXPECT_EQ(panel->tapButton().getButtonText(), "Tap Cue on Selected Track");

    // Calls the click handler directly, which needs neither a real mouse click nor a turn of the
    // message loop.
    panel->armButton().onClick();
    ASSERT_TRUE(controller->isArmed());
    EXPECT_EQ(panel->armButton().getButtonText(), "Disarm Keyboard  (Cmd+A / F5)");
    EXPECT_EQ(panel->armedHint().getText(), "Armed - the keys below are taken from REAPER until you disarm.");
    EXPECT_EQ(colourOf(panel->armedHint()), ui::theme::accent);
    panel->armButton().onClick();
    EXPECT_FALSE(controller->isArmed());
}

TEST_F(LiveCapturePanelTest, TheStatusLineShowsEachResultInItsColour)
{
    open();
    controller->setArmed(true);
    // No track selected: the press fails at once.
    panel->mouseDown(mouseOn(panel->tapButton()));
    panel->mouseUp(mouseOn(panel->tapButton()));
    EXPECT_EQ(panel->footer().getText(), "Select a sequence track to capture onto");
    EXPECT_EQ(colourOf(panel->footer()), ui::theme::error);

    // A pattern key without a sequence, through the controller's listener.
    EXPECT_TRUE(controller->handleKey(capture::bindingFor('3', 0), true));
    EXPECT_EQ(panel->footer().getText(), "Pattern key 3 is not mapped to a sequence yet");
    EXPECT_EQ(colourOf(panel->footer()), ui::theme::error);
    // Lets the key go again, because a failed pattern key still counts as held until its key-up.
    controller->handleKey(capture::bindingFor('3', 0), false);

    bumps->setSelected(true);
    panel->mouseDown(mouseOn(panel->tapButton()));
    ASSERT_TRUE(controller->lastResult().ok) << controller->lastResult().message;
    // Read while the button is still down, because the release is a step of its own whose result
    // can replace this one.
    EXPECT_EQ(panel->footer().getText(), "Cue created");
    EXPECT_EQ(colourOf(panel->footer()), ui::theme::accent);
    panel->mouseUp(mouseOn(panel->tapButton()));

    // Disarming alone would keep the last result; it is the arming after it that brings back
    // "Ready."
    controller->setArmed(false);
    controller->setArmed(true);
    EXPECT_EQ(panel->footer().getText(), "Ready.") << "arming clears the last result";
    EXPECT_EQ(colourOf(panel->footer()), ui::theme::mutedText);
}

TEST_F(LiveCapturePanelTest, ACueListOrVideoTrackTakesALabelInPlaceOfALengthAndBothAreStored)
{
    // Stored before the panel opens, so that its label choosers are filled with these two.
    setCueLabelList(store, {"Verse", "Chorus"});
    open();
    auto& row = panel->slotRow(0);
    EXPECT_TRUE(row.length.isVisible());
    EXPECT_FALSE(row.label.isVisible());
    EXPECT_EQ(row.sequence.getText(), "(no sequence)");

    choose(0, "Lights");
    EXPECT_TRUE(row.label.isVisible());
    EXPECT_FALSE(row.length.isVisible());
    // The two choosers share one place, so swapping which is visible leaves the rest of the row
    // where it was.
    EXPECT_EQ(row.label.getBounds(), row.length.getBounds());
    // Label ids count from 1 in list order, so 2 is Chorus.
    row.label.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(storedSlot(0)["trackGuid"].toString().toStdString(), guidOf(lights));
    EXPECT_EQ(storedSlot(0)["label"].toString(), "Chorus");

    choose(0, "Bumps");
    EXPECT_FALSE(row.label.isVisible());
    EXPECT_TRUE(row.length.isVisible());
    // In the length choosers ids 3, 4 and 5 are 1/2, 1/4 and 1/8.
    row.length.setSelectedId(4, juce::sendNotificationSync);
    EXPECT_EQ(storedSlot(0)["trackGuid"].toString().toStdString(), guidOf(bumps));
    EXPECT_EQ(storedSlot(0)["length"].toString(), "1/4");
    EXPECT_EQ(storedSlot(0)["label"].toString(), "Chorus") << "the hidden label is kept";
    // The key was not touched and is still the row's own digit: 49 is the code of 1, for the first
    // row.
    EXPECT_EQ(storedSlot(0)["key"].toString(), "0:49:v");

    choose(1, "Selected sequence");
    EXPECT_TRUE(panel->slotRow(1).label.isVisible()) << "the selected sequence may be a cue list";
    // The marker is stored in place of a track's GUID, so the slot follows whichever track is
    // selected when its key is pressed.
    EXPECT_EQ(storedSlot(1)["trackGuid"].toString(), "@selected");
    EXPECT_EQ(controller->slots()[1].trackGuid, "@selected");
}

TEST_F(LiveCapturePanelTest, TheTapLengthAndTheGridSwitchReachTheController)
{
    open();
    panel->tapLengthChooser().setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(controller->tapLength(), MusicalLength::Half);
    // A real click changes the state and then calls the handler. The state is set silently here so
    // that the handler runs once, from the next line, and finds the new value.
    panel->autoQuantizeSwitch().setToggleState(true, juce::dontSendNotification);
    panel->autoQuantizeSwitch().onClick();
    EXPECT_TRUE(controller->autoQuantize());
    // From here on the change comes from the controller, and the panel has to follow it without
    // any input of its own.
    controller->setTapLength(MusicalLength::Eighth);
    EXPECT_EQ(panel->tapLengthChooser().getText(), "1/8");
    controller->setAutoQuantize(false);
    EXPECT_FALSE(panel->autoQuantizeSwitch().getToggleState());
}

TEST_F(LiveCapturePanelTest, AKeyRecordedOrClearedInARowIsStoredAndAClearedKeyLoadsBackAsItsDigit)
{
    open();
    auto& recorder = panel->slotRow(4).recorder;
    recorder.startListening();
    EXPECT_TRUE(recorder.keyPressed(juce::KeyPress('q', juce::ModifierKeys::commandModifier, 'q')));
    // The lower-case q is stored by its capital's code, 81, with 1 for Command and v for a virtual
    // key.
    EXPECT_EQ(storedSlot(4)["key"].toString(), "1:81:v");
    EXPECT_EQ(controller->slots()[4].key, (KeyBinding{81, KeyBinding::command, true}));

    recorder.clearButton().onClick();
    // A cleared key is saved as an empty text, which decodes to no binding; on reloading, the slot
    // then falls back to the digit of its place, 5 for row 4.
    EXPECT_EQ(storedSlot(4)["key"].toString(), "");
    EXPECT_TRUE(recorder.bindings.empty());
    controller->reloadSlots();
    EXPECT_EQ(controller->slots()[4].key, capture::bindingFor('5', 0));
}

TEST_F(LiveCapturePanelTest, ATrackOrLabelGoneShowsNothingChosenAndTheNextCommitStoresItEmpty)
{
    setCueLabelList(store, {"Verse"});
    auto slots = capture::defaultSlots(MusicalLength::Bar);
    // No track in the project has this GUID, so the row has nothing to select.
    slots[0].trackGuid = "{00000000-0000-0000-0000-0000000000AA}";
    slots[1].trackGuid = guidOf(lights);
    // Bridge is not in the label list stored above, though the track itself exists: the row can
    // show its sequence but not its label.
    slots[1].label = "Bridge";
    store.setProjectPreferenceValues("LiveCapture", capture::storedSlots(slots));
    open();
    EXPECT_EQ(panel->slotRow(0).sequence.getText(), "(no sequence)");
    EXPECT_EQ(controller->slots()[0].trackGuid, "{00000000-0000-0000-0000-0000000000AA}")
        << "kept until the next commit";
    EXPECT_EQ(panel->slotRow(1).sequence.getText().trim(), "Lights");
    // Id 0 is a combo box without a selection.
    EXPECT_EQ(panel->slotRow(1).label.getSelectedId(), 0);

    // Changing one row commits the others as well, as their choosers show them. That is why this
    // harmless edit in row 2 empties the lost track of row 0 and the lost label of row 1.
    panel->slotRow(2).length.setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ(storedSlot(0)["trackGuid"].toString(), "");
    EXPECT_EQ(storedSlot(1)["label"].toString(), "");
    EXPECT_EQ(storedSlot(2)["length"].toString(), "1/8");
}

TEST_F(LiveCapturePanelTest, ATypeChangeKeepsTheChoosersAndARenameRebuildsThemOnTheNextPoll)
{
    open();
    choose(0, "Bumps");
    // The signature stands for what the choosers list; comparing it before and after a poll tells
    // whether they had to be rebuilt.
    const auto before = panel->signature();

    SequenceTrack changed{.guid = guidOf(bumps), .type = TrackType::Temp, .name = "Bumps", .tc = act};
    // The track's record is kept twice, in the project's extension state and on the track itself,
    // so both copies are written alike. The timer callback is then called by hand in place of
    // waiting for the poll.
    const auto rewrite = [&]
    {
        const auto record = ProjectBuilder::trackRecordText(changed);
        api.setProjectExtState(nullptr, legacy::tracksSection, changed.guid, record);
        api.setTrackString(bumps->handle(), legacy::objectCopyKey, record);
        panel->timerCallback();
    };
    rewrite();
    // Going from Flash to Temp changes neither the name nor the signature, so the user's open
    // choosers are left alone.
    EXPECT_EQ(panel->signature(), before);
    EXPECT_EQ(panel->slotRow(0).sequence.getText().trim(), "Bumps");

    changed.name = "Hits";
    rewrite();
    EXPECT_NE(panel->signature(), before);
    // The slot holds the GUID, not the name, so the rebuilt chooser can select the same track
    // under its new name.
    EXPECT_EQ(panel->slotRow(0).sequence.getText().trim(), "Hits") << "the slot still names the track";
}

TEST_F(LiveCapturePanelTest, TheTapButtonHeldWithKeyHoldMakesAShortCueAndItsReleaseLengthensIt)
{
    open();
    controller->setArmed(true);
    bumps->setSelected(true);
    stoppedAt(4.0);
    panel->mouseDown(mouseOn(panel->tapButton()));
    ASSERT_EQ(bumps->itemCount(), 1);
    EXPECT_DOUBLE_EQ(bumps->item(0)->position(), 4.0);
    // The cue exists from the moment of the press, at the shortest length, because its real length
    // is known only on release.
    EXPECT_NEAR(bumps->item(0)->length(), 0.05, 1e-9);
    EXPECT_TRUE(controller->lastResult().ok) << controller->lastResult().message;

    stoppedAt(6.0);
    panel->mouseUp(mouseOn(panel->tapButton()));
    // Pressed at 4 and released at 6 gives a length of 2 seconds.
    EXPECT_NEAR(bumps->item(0)->length(), 2.0, 1e-9);

    // Nothing is held any more, so a second release has no cue to change; the press that follows
    // comes from another button and must not tap either.
    panel->mouseUp(mouseOn(panel->tapButton()));
    panel->mouseDown(mouseOn(panel->armButton()));
    EXPECT_EQ(bumps->itemCount(), 1) << "only the tap button taps";
}

TEST_F(LiveCapturePanelTest, ANarrowWidthPutsTheTapLengthOnARowOfItsOwn)
{
    open();
    auto& font = panel->getLookAndFeel();
    // Measured with the same font the button draws with, so the limit computed below holds for
    // whatever font the machine has.
    const auto text = font.getTextButtonFont(panel->tapButton(), 21)
                          .getStringWidthFloat(panel->tapButton().getButtonText());
    // The width at which W - 112 is exactly the tap button's text width plus 24.
    const int fits = static_cast<int>(std::ceil(text)) + 24 + 112 + 20;
    // The 112 are the chooser's 100 and a gap of 12, and the 20 are the margins of 10 on both
    // sides. A text 150.3 wide gives 151 + 24 + 112 + 20 = 307, so 307 still fits one row and 306
    // breaks it.
    const int wide = panel->heightForWidth(fits);
    const int narrow = panel->heightForWidth(fits - 1);
    // One more row, its gap included.
    EXPECT_EQ(narrow - wide, 26);

    panel->setSize(fits, wide);
    const auto tapRow = panel->tapButton().getBounds();
    EXPECT_EQ(panel->tapLengthChooser().getY(), tapRow.getY() + 1);
    EXPECT_EQ(panel->tapLengthChooser().getX(), tapRow.getRight() + 12);
    panel->setSize(fits - 1, narrow);
    EXPECT_EQ(panel->tapLengthChooser().getY(), panel->tapButton().getBottom() + 5 + 1);
    EXPECT_EQ(panel->tapLengthChooser().getX(), 10);
    EXPECT_EQ(panel->tapLengthChooser().getWidth(), 100);

    const auto& last = panel->slotRow(8);
    // The last row's bottom plus its gap of 5 and the margin of 10 must meet the height asked for.
    // If heightForWidth and the layout disagreed about the break, the last slot would be cut off
    // or leave a hole.
    EXPECT_EQ(last.recorder.getBottom() + 5 + 10, narrow);
    EXPECT_EQ(last.recorder.getWidth(), 130);
    EXPECT_EQ(last.length.getRight(), fits - 1 - 10);
}
} // namespace
} // namespace tvrn::testing
