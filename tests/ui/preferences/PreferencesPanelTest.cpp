// The Preferences panel driven headless over the simulated REAPER: what it shows for each stored
// "CueList" object, what apply stores, and the capture section with and without a controller.

#include "ui/preferences/PreferencesPanel.h"

#include "capture/CaptureController.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using capture::KeyBinding;
using ui::PreferencesPanel;

// Every key these tests read or write lies in this section of the global ext state.
constexpr const char* section = "ZOLV_Tavrin_Preferences";

// The store and the tests reach the same simulated ext state, the panel through the store and the
// tests directly, so a test can plant raw JSON and compare exactly what comes back.
class PreferencesPanelTest : public SimFixture
{
protected:
    PreferencesStore store{api};
    ProjectReader reader{api};
    ProjectWriter writer{api};

    void storeObject(const char* name, const char* json)
    {
        sim.globalExtState().set(section, name, json, true);
    }
    // A missing value and a stored empty string both come back as empty text.
    std::string stored(const char* name) { return sim.globalExtState().get(section, name).value_or(""); }
    juce::var storedObject(const char* name) { return juce::JSON::parse(juce::String(stored(name))); }
};

// Each case gives the stored JSON, what the controls then show and what apply() stores without any
// change by the user. Captions and stored words differ: the length shown as 1 bar is stored as
// bar.
TEST_F(PreferencesPanelTest, ShowsTheStoredCueListPreferencesAndOkStoresThem)
{
    struct Case
    {
        const char* what;
        const char* storedJson; // null: nothing stored
        const char* trigger;
        const char* length; // empty: nothing selected
        bool autoApply;
        const char* paste;
        const char* storedTrigger;
        const char* storedLength;
    };
    // An array counts as nothing stored and is replaced by an object. Trigger words are compared
    // with their case, so goto falls back to Go and is overwritten. The length keyHold is not
    // among the choices: the chooser stays empty, and apply() leaves the stored word as it is and
    // does not put the default over it.
    const std::vector<Case> cases{
        {"nothing stored", nullptr, "Go", "1 bar", false, "New Cue, Next Free Number", "Go", "bar"},
        {"not an object", "[1,2]", "Go", "1 bar", false, "New Cue, Next Free Number", "Go", "bar"},
        {"goto",
         R"({"DefaultTrigger":"Goto","DefaultCueLength":"1/8","AutoApplyEdits":true,"PlainPasteMakesNewCue":false})",
         "Goto", "1/8", true, "Fires the Original Again (#ref)", "Goto", "1/8"},
        {"goto in another case", R"({"DefaultTrigger":"goto"})", "Go", "1 bar", false,
         "New Cue, Next Free Number", "Go", "bar"},
        {"key hold is kept", R"({"DefaultCueLength":"keyHold"})", "Go", "", false,
         "New Cue, Next Free Number", "Go", "keyHold"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The previous case ended with an apply(), so its object has to go or the case with
        // nothing stored would read it.
        sim.globalExtState().remove(section, "CueList", true);
        if (c.storedJson != nullptr)
            storeObject("CueList", c.storedJson);
        PreferencesPanel panel(store, nullptr);
        EXPECT_EQ(panel.triggerChooser().getText(), c.trigger);
        EXPECT_EQ(panel.lengthChooser().getText(), c.length);
        EXPECT_EQ(panel.autoApplySwitch().getToggleState(), c.autoApply);
        EXPECT_EQ(panel.pasteChooser().getText(), c.paste);
        // Opening the panel must not write its defaults back, not even over JSON it could not use.
        EXPECT_EQ(stored("CueList"), c.storedJson == nullptr ? "" : c.storedJson)
            << "nothing written before OK";

        panel.apply();
        const auto object = storedObject("CueList");
        EXPECT_EQ(object["DefaultTrigger"].toString(), c.storedTrigger);
        EXPECT_EQ(object["DefaultCueLength"].toString(), c.storedLength);
        EXPECT_EQ(static_cast<bool>(object["AutoApplyEdits"]), c.autoApply);
        // One side is a juce::String so that the texts are compared, not two pointers.
        EXPECT_EQ(static_cast<bool>(object["PlainPasteMakesNewCue"]),
                  c.paste == juce::String("New Cue, Next Free Number"));
    }
}

// The message loop does not run between the choices and apply(), so apply() has to read the
// controls themselves and cannot wait for their change messages. The key Other, unknown to the
// panel, must come through the merge.
TEST_F(PreferencesPanelTest, ChangedChoicesAreStoredMergedIntoTheStoredObject)
{
    storeObject("CueList", R"({"Other":"kept"})");
    PreferencesPanel panel(store, nullptr);
    // The ids count the entries as the checks below show: trigger 2 is Goto, length 5 is 1/16, and
    // paste 2 turns PlainPasteMakesNewCue off.
    panel.triggerChooser().setSelectedId(2);
    panel.lengthChooser().setSelectedId(5);
    panel.autoApplySwitch().setToggleState(true, juce::dontSendNotification);
    panel.pasteChooser().setSelectedId(2);
    panel.apply();
    const auto object = storedObject("CueList");
    EXPECT_EQ(object["Other"].toString(), "kept");
    EXPECT_EQ(object["DefaultTrigger"].toString(), "Goto");
    EXPECT_EQ(object["DefaultCueLength"].toString(), "1/16");
    EXPECT_TRUE(static_cast<bool>(object["AutoApplyEdits"]));
    EXPECT_FALSE(static_cast<bool>(object["PlainPasteMakesNewCue"]));
}

// A null controller is a valid state: the capture controls exist but stay hidden, and apply()
// leaves their shortcuts unstored.
TEST_F(PreferencesPanelTest, WithoutAControllerOnlyTheCuesSectionShows)
{
    PreferencesPanel panel(store, nullptr);
    EXPECT_EQ(panel.getWidth(), 424);
    EXPECT_EQ(panel.getHeight(), 204);
    EXPECT_FALSE(panel.captureHeader().isVisible());
    EXPECT_FALSE(panel.undoChooser().isVisible());
    EXPECT_FALSE(panel.addCueRecorder().isVisible());
    EXPECT_FALSE(panel.tapRecorder().isVisible());
    EXPECT_EQ(panel.pasteLabel().getText(), "Cmd+V on the Same List");
    EXPECT_TRUE(
        panel.pasteLabel().getTooltip().contains("pasted with Cmd+V on the same cue list becomes; Option+V"));
    for (auto* child : panel.getChildren())
    {
        if (child->isVisible())
        {
            // Visible controls keep a margin of 12 pixels on the right, so at a width of 424 none
            // may reach past 412.
            EXPECT_LE(child->getRight(), panel.getWidth() - 12) << child->getName();
        }
    }
    panel.apply();
    EXPECT_EQ(stored("LiveCaptureShortcuts"), "");
}

// The edits stay in the panel until apply(), which hands them to the controller; the listener
// count shows when that happens.
TEST_F(PreferencesPanelTest, WithAControllerTheCaptureSettingsGoThroughIt)
{
    capture::CaptureController controller(api, reader, writer);
    controller.setSharedUndo(true);
    int notified = 0;
    // The fixture's address serves as the key under which the listener is removed again.
    controller.addListener(this, [&notified] { ++notified; });
    PreferencesPanel panel(store, &controller);
    EXPECT_EQ(panel.getWidth(), 860);
    EXPECT_TRUE(panel.captureHeader().isVisible());
    EXPECT_EQ(panel.undoChooser().getText(), "One step for the whole take");
    EXPECT_EQ(panel.addCueRecorder().bindings, controller.shortcuts().addCue);
    EXPECT_EQ(panel.armRecorder().bindings, controller.shortcuts().arm);
    // The add-cue row sits in the left column under the paste row; the others on the right.
    EXPECT_GT(panel.addCueRecorder().getY(), panel.pasteChooser().getBottom());
    EXPECT_LT(panel.addCueRecorder().getRight(), panel.captureHeader().getX());
    // The right column shares the rows of the left one: undo lines up with the trigger and arm
    // with the length, and tap follows 6 pixels below arm.
    EXPECT_EQ(panel.undoChooser().getY(), panel.triggerChooser().getY());
    EXPECT_EQ(panel.armRecorder().getY(), panel.lengthChooser().getY());
    EXPECT_EQ(panel.tapRecorder().getY(), panel.armRecorder().getBottom() + 6);

    const std::vector<KeyBinding> tap{{'T', KeyBinding::shift, true}};
    panel.tapRecorder().setBindings(tap);
    panel.addCueRecorder().clearButton().triggerClick();
    // The click on the clear button is only posted, so the loop runs briefly to deliver it;
    // otherwise apply() would still find the old add-cue keys.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
    panel.undoChooser().setSelectedId(1);
    EXPECT_EQ(notified, 0);
    panel.apply();
    EXPECT_TRUE(controller.shortcuts().addCue.empty());
    EXPECT_EQ(controller.shortcuts().tap, tap);
    EXPECT_FALSE(controller.sharedUndo());
    // At least one, because the test does not fix how many notifications a single apply() may
    // cause.
    EXPECT_GE(notified, 1);
    const auto object = storedObject("LiveCaptureShortcuts");
    // An action without keys is stored as empty text, so a cleared shortcut is recorded as
    // cleared.
    EXPECT_EQ(object["addCue"].toString(), "");
    EXPECT_EQ(object["sharedUndo"].toString(), "0");
    // The controller is declared before the counter and so outlives it; without the removal a late
    // notification could reach a counter that is gone.
    controller.removeListener(this);
}
} // namespace
} // namespace tvrn::testing
