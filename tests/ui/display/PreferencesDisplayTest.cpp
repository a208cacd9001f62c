// On a display, with the extension running in the simulated REAPER: the Preferences window with a
// shortcut recorder listening, keys typed as the X server delivers them (the dialog's button
// shortcuts read the key state those set), and keys REAPER's keyboard hook gets meanwhile.

#include "XKeys.h"
#include "capture/CaptureController.h"
#include "host/PluginHost.h"
#include "sim/SimReaper.h"
#include "support/GalleryImage.h"
#include "support/MessageLoop.h"
#include "support/ProjectBuilder.h"
#include "ui/DialogRunner.h"
#include "ui/ShortcutRecording.h"
#include "ui/preferences/PreferencesPanel.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using Step = std::function<void(juce::AlertWindow& box, ui::PreferencesPanel& panel)>;

// Runs the box for real and plays the steps inside its modal loop, a pause between each, so that
// what a step typed has reached the window before the next one looks.
class SteppedDialog : public ui::dialogs::DialogRunner
{
public:
    // installed comes after steps in the class, so the steps are in place before this object is
    // handed over as the runner.
    explicit SteppedDialog(std::vector<Step> script) : steps(std::move(script)), installed(*this) {}

    // No answer here means the question goes on to a real box, through runModal.
    std::optional<int> answerChoice(const ui::dialogs::ChoiceQuestion&) override { return std::nullopt; }
    int runModal(juce::Component& component) override
    {
        // The first step is scheduled before the modal loop blocks; the loop then delivers the
        // timer callbacks.
        play(&component, 0);
        return component.runModalLoop();
    }

    // Counts the steps that were run. A failed ASSERT inside a step leaves that step alone, so it
    // still counts.
    std::size_t played = 0;
    juce::Image picture;

private:
    // Each call schedules one step, and its callback schedules the next, so step n runs no earlier
    // than (n + 1) * 200 ms after the start. The chain ends when the box is gone or the steps are
    // used up.
    void play(juce::Component::SafePointer<juce::Component> box, std::size_t index)
    {
        juce::Timer::callAfterDelay(200,
                                    [this, box, index]
                                    {
                                        auto* alert = dynamic_cast<juce::AlertWindow*>(box.getComponent());
                                        // The box is tested first: the callback after the last
                                        // step may come when the box no longer exists, and then
                                        // steps must not be read.
                                        if (alert == nullptr || index >= steps.size())
                                            return;
                                        auto* panel =
                                            dynamic_cast<ui::PreferencesPanel*>(alert->getCustomComponent(0));
                                        ASSERT_NE(panel, nullptr);
                                        // Taken before the first step acts, so the picture shows
                                        // the window with no recorder listening.
                                        if (index == 0)
                                            picture = alert->createComponentSnapshot(alert->getLocalBounds());
                                        steps[index](*alert, *panel);
                                        ++played;
                                        play(box, index + 1);
                                    });
    }

    std::vector<Step> steps;
    ui::dialogs::ScopedDialogRunner installed;
};

class PreferencesDisplayTest : public ::testing::Test
{
protected:
    sim::SimReaper sim;
    ProjectBuilder build{sim};
    ReaperApi api{sim.pluginInfo()};

    void SetUp() override
    {
        // Passing the plugin info starts the extension, and passing null in TearDown stops it.
        ASSERT_EQ(host::pluginEntry(nullptr, &sim.pluginInfo()), 1);
        // Lets messages posted during start-up run before the test body begins.
        drainMessageLoop();
    }
    void TearDown() override
    {
        host::pluginEntry(nullptr, nullptr);
        // The simulated REAPER is a member and still exists here, so messages left over from
        // stopping run while it can be reached.
        drainMessageLoop();
    }

    // The key goes to the box's native window, so the box must already be on the desktop.
    static void type(juce::Component& box, XKey key) { typeXKey(box.getPeer()->getNativeHandle(), key); }
};

TEST_F(PreferencesDisplayTest, WhileARecorderListensEscapeAndReturnGoToItAndREAPERsHookLetsKeysPass)
{
    auto* controller = host::captureController();
    ASSERT_NE(controller, nullptr);
    // A copy, so later changes in the controller cannot alter what the test compares with.
    const auto tapBefore = controller->shortcuts().tap;
    // With no bindings to start from, a recording that wrongly cleared them would look the same as
    // one that left them alone.
    ASSERT_FALSE(tapBefore.empty());
    const PreferencesStore store(api);
    int hookAnswer = 0;

    // triggerClick takes effect through the message loop, so a click made in one step is checked
    // in the next. The steps start a recording and cancel it with Escape, start one and bind
    // Return, then start a third and close the box while it is listening.
    SteppedDialog dialog({
        [](juce::AlertWindow&, ui::PreferencesPanel& panel)
        { panel.tapRecorder().bindingButton().triggerClick(); },
        [&](juce::AlertWindow& box, ui::PreferencesPanel& panel)
        {
            ASSERT_TRUE(panel.tapRecorder().isListening());
            EXPECT_TRUE(ui::isRecordingShortcut());
            // The tap key through REAPER's keyboard hook: handed to the focused window, not captured.
            hookAnswer = sim.drivers().sendKey(WM_KEYDOWN, 'T', FVIRTKEY);
            type(box, XKey::escape);
        },
        [&](juce::AlertWindow& box, ui::PreferencesPanel& panel)
        {
            EXPECT_FALSE(panel.tapRecorder().isListening());
            EXPECT_TRUE(box.isCurrentlyModal()) << "Escape ended the recording only";
            // Escape leaves the bindings as they were, where Return in the later step replaces
            // them.
            EXPECT_EQ(panel.tapRecorder().bindings, tapBefore);
            panel.tapRecorder().bindingButton().triggerClick();
        },
        [&](juce::AlertWindow& box, ui::PreferencesPanel&) { type(box, XKey::enter); },
        [&](juce::AlertWindow& box, ui::PreferencesPanel& panel)
        {
            EXPECT_TRUE(box.isCurrentlyModal()) << "Return became the binding, it did not press OK";
            ASSERT_EQ(panel.tapRecorder().bindings.size(), 1u);
            EXPECT_EQ(capture::describe(panel.tapRecorder().bindings), "Return");
            panel.tapRecorder().bindingButton().triggerClick();
        },
        [&](juce::AlertWindow& box, ui::PreferencesPanel& panel)
        {
            EXPECT_TRUE(panel.tapRecorder().isListening());
            // Result 0 closes the box without OK, so the Return binding recorded above must not
            // reach the controller.
            box.exitModalState(0);
        },
    });
    // Returns when the box has closed, so the checks below see the state after all steps.
    ui::dialogs::showPreferences(store, controller);
    // The chain stops silently if the box closes early, so the count shows that each of the six
    // steps took place.
    EXPECT_EQ(dialog.played, 6u);
    EXPECT_EQ(hookAnswer, -10);
    // The tap key sent during the recording must not have armed the capture either.
    EXPECT_FALSE(controller->isArmed());
    EXPECT_FALSE(ui::isRecordingShortcut()) << "the dialog closed while a recorder listened";
    EXPECT_EQ(controller->shortcuts().tap, tapBefore) << "closed without OK: nothing stored";
    writeGalleryImage(dialog.picture, "preferences");
}
} // namespace
} // namespace tvrn::testing
