// The capture engine's own rules, called directly over the simulated REAPER: listeners, the Live
// Capture window's tap button, writer failures and the shared undo block switched while armed.

#include "capture/CaptureController.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::capture
{
namespace
{
using testing::lastUndoState;
using testing::undoLabels;

// Each test builds its own CaptureController over the fixture's api, reader and writer, calls it
// directly and reads the effects back from the simulated project: items on the bumps track, undo
// labels and the depth of open undo blocks. The fixture adds one selected Flash track, because
// taps without a track of their own land on the selected one. Time is the edit cursor, so at() has
// to run before the key or tap whose moment it sets.
class CaptureControllerTest : public testing::SimFixture
{
protected:
    ProjectReader reader{api};
    ProjectWriter writer{api};
    sim::SimTrack* bumps = nullptr;

    void SetUp() override
    {
        bumps = build.sequence({.type = TrackType::Flash, .name = "Bumps"});
        bumps->setSelected(true);
    }
    void at(double seconds) { sim.activeProject().settings().editCursor = seconds; }
    int blockDepth() { return sim.undo().history(sim.activeProject()).blockDepth(); }
};

TEST_F(CaptureControllerTest, ListenersAreKeptByOwnerAndCalledInOrderOnACopy)
{
    CaptureController controller(api, reader, writer);
    std::vector<std::string> calls;
    int first = 0;
    int second = 0;
    controller.addListener(&first, [&] { calls.push_back("replaced"); });
    // Adding under an owner that is already there replaces its callback, so "replaced" must not
    // show up in the calls.
    controller.addListener(&first, [&] { calls.push_back("first"); });
    controller.addListener(&second,
                           [&]
                           {
                               calls.push_back("second");
                               // Changes the list during a notification. The round in progress
                               // runs on its copy, so "late" waits for the next change; by then
                               // "first" is gone and the calls gain "second", "late".
                               controller.removeListener(&first);
                               controller.addListener(&calls, [&] { calls.push_back("late"); });
                           });
    controller.setArmed(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    controller.setArmed(true);
    EXPECT_EQ(calls.size(), 2u) << "no change, no call";
    controller.setArmed(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second", "late"}));
}

TEST_F(CaptureControllerTest, TheTapButtonHoldsItsOwnKeyAndAPressFinishesTheHoldBefore)
{
    CaptureController controller(api, reader, writer);
    EXPECT_FALSE(controller.handleKey({0, 0, true}, true)) << "key 0 is nobody's";
    controller.setArmed(true);

    at(1.0);
    EXPECT_TRUE(controller.beginTap().ok);
    // Pressed again with no endTap between: the first tap runs from 1.0 to 3.0 and gets length
    // 2.0, the second runs from 3.0 to 3.5 and gets 0.5.
    at(3.0);
    const auto second = controller.beginTap();
    EXPECT_TRUE(second.ok) << second.message;
    EXPECT_EQ(controller.lastResult().message, second.message);
    at(3.5);
    EXPECT_TRUE(controller.endTap());
    EXPECT_FALSE(controller.endTap());
    // The checks below go by index, so the items are put in order first.
    sim.activeProject().sortItems();
    ASSERT_EQ(bumps->itemCount(), 2);
    EXPECT_DOUBLE_EQ(bumps->item(0)->length(), 2.0) << "the second press finished the first";
    EXPECT_DOUBLE_EQ(bumps->item(1)->length(), 0.5);

    bumps->setSelected(false);
    EXPECT_EQ(controller.beginTap().message, "Select a sequence track to capture onto");
    EXPECT_FALSE(controller.endTap()) << "a failed tap holds nothing";
}

TEST_F(CaptureControllerTest, AWriterFailureIsReportedAndItsKeyUpFinishesNothing)
{
    CaptureController controller(api, reader, writer);
    auto slots = controller.slots();
    // Slot 0 answers to key 1 by default. Its GUID matches no track of the fixture, so the slot is
    // found but the write fails.
    slots[0].trackGuid = "{00000000-0000-0000-0000-00000000FFFF}";
    slots[0].length = MusicalLength::KeyHold;
    controller.setSlots(slots);
    controller.setArmed(true);
    const int before = static_cast<int>(undoLabels(sim).size());

    // The key counts as handled although the capture failed, and so does its release.
    EXPECT_TRUE(controller.handleKey({'1', 0, true}, true));
    EXPECT_FALSE(controller.lastResult().ok);
    const auto failure = controller.lastResult().message;
    EXPECT_FALSE(failure.empty());
    EXPECT_TRUE(controller.handleKey({'1', 0, true}, false)) << "the key was held";
    EXPECT_EQ(controller.lastResult().message, failure) << "nothing was finished";
    EXPECT_EQ(static_cast<int>(undoLabels(sim).size()), before);
}

TEST_F(CaptureControllerTest, SharedUndoSwitchedWhileArmedOpensAndClosesTheBlock)
{
    {
        // The inner scope destroys the controller while it is armed and T is still down, so the
        // checks after it see what its destructor leaves behind.
        CaptureController controller(api, reader, writer);
        controller.setSharedUndo(true);
        EXPECT_EQ(blockDepth(), 0) << "not while disarmed";
        controller.setArmed(true);
        EXPECT_EQ(blockDepth(), 1);
        controller.setSharedUndo(true);
        EXPECT_EQ(blockDepth(), 1) << "one block only";
        controller.setSharedUndo(false);
        EXPECT_EQ(blockDepth(), 0);
        EXPECT_EQ(lastUndoState(sim), "TVRN: Live capture 12");
        controller.setSharedUndo(true);
        EXPECT_EQ(blockDepth(), 1);
        at(2.0);
        EXPECT_TRUE(controller.handleKey({'T', 0, true}, true));
        EXPECT_EQ(blockDepth(), 1);
    }
    EXPECT_EQ(blockDepth(), 0) << "the controller's end closes it";
    EXPECT_EQ(lastUndoState(sim), "TVRN: Live capture 12");
    EXPECT_EQ(bumps->itemCount(), 1);
}
} // namespace
} // namespace tvrn::capture
