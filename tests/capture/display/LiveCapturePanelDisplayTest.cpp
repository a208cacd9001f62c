// The Live Capture window's labels button on a display (the label editor's box is a window),
// answered through the dialog seam: a saved list reaches every row's label chooser, keeping the
// chosen labels that are still in it, and the slots are committed again.

#include "capture/LiveCapturePanel.h"

#include "support/ScriptedDialogs.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
class LiveCapturePanelLabelsTest : public SimFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    PreferencesStore store{api};
    ScriptedDialogs dialogs;

    // The next label editor gets this text and is answered with result.
    void answerEditor(int result, const char* typed)
    {
        dialogs.answerWith(
            [result, typed](juce::Component& box)
            {
                auto* alert = dynamic_cast<juce::AlertWindow*>(&box);
                auto* editor = alert == nullptr
                                   ? nullptr
                                   : dynamic_cast<juce::TextEditor*>(alert->getCustomComponent(0));
                EXPECT_NE(editor, nullptr);
                if (editor != nullptr)
                    editor->setText(typed);
                return result;
            });
    }
};

TEST_F(LiveCapturePanelLabelsTest, ASavedLabelListReachesEveryRowAndTheSlotsAreCommittedAgain)
{
    auto* lights = build.cueList(TrackType::CueList, "Lights");
    setCueLabelList(store, {"Verse", "Chorus"});
    auto slots = capture::defaultSlots(MusicalLength::Bar);
    slots[0].trackGuid = sim.trackString(lights, "GUID");
    slots[0].label = "Chorus";
    slots[1].trackGuid = slots[0].trackGuid;
    slots[1].label = "Verse";
    store.setProjectPreferenceValues("LiveCapture", capture::storedSlots(slots));
    capture::CaptureController controller(api, reader, writer);
    ui::LiveCapturePanel panel(api, reader, controller);

    answerEditor(0, "Bridge");
    panel.labelsButton().onClick();
    EXPECT_EQ(panel.slotRow(0).label.getNumItems(), 2) << "a cancelled editor changes nothing";

    answerEditor(1, "Intro\nChorus\nOutro");
    panel.labelsButton().onClick();
    auto& first = panel.slotRow(0).label;
    ASSERT_EQ(first.getNumItems(), 3);
    EXPECT_EQ(first.getItemText(2), "Outro");
    EXPECT_EQ(first.getText(), "Chorus");
    EXPECT_EQ(panel.slotRow(1).label.getSelectedId(), 0) << "Verse is gone";
    EXPECT_EQ(controller.slots()[0].label, "Chorus");
    EXPECT_EQ(controller.slots()[1].label, "") << "committed again without it";
    EXPECT_EQ(dialogs.modalRuns().size(), 2u);
}
} // namespace
} // namespace tvrn::testing
