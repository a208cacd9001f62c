/*
 * Checks how a docked window opens, closes and answers REAPER, by comparing the docking calls, the
 * stored state and the log lines it produces in the simulator. Showing a window builds its
 * content, docks it, registers it for screensets and stores it as open; closing undoes this in
 * turn. Closes asked for by REAPER's messages, a screenset or the frame's button are queued, so
 * those tests look both before and after the loop runs. The docking functions and the shutdown
 * flag are shared by all windows, so the fixture loads the first and resets the second around each
 * test.
 */
#include "host/DockedWindow.h"

#include "host/HostWindowLinux.h"
#include "host/Swell.h"
#include "support/LogCapture.h"
#include "support/MessageLoop.h"
#include "support/SimFixture.h"
#include "ui/DockChrome.h"
#include "ui/PluginLookAndFeel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace tvrn::host
{
namespace
{
using testing::drainMessageLoop;

// Counts content builds and state changes for the windows it creates. Their callbacks refer to the
// fixture, so a window must not outlive it; the tests keep them as locals.
class DockedWindowTest : public testing::SimFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(DockedWindow::loadApi(sim.pluginInfo()));
        swell::bind(sim.pluginInfo());
        sim.calls().clear();
    }

    void TearDown() override
    {
        // Queued closes run first, while the SWELL functions are still bound.
        drainMessageLoop();
        swell::unbind();
        // The flag is static and would carry over into the next test, where a close would then no
        // longer store "0".
        DockedWindow::setShuttingDown(false);
    }

    std::unique_ptr<DockedWindow> window(const DockedWindow::Identity& identity = mainIdentity)
    {
        return std::make_unique<DockedWindow>(
            api, identity,
            [this]
            {
                ++built;
                return new juce::Component();
            },
            [this] { ++stateChanges; });
    }

    // An unset key and an empty value both read as "", so comparing with "" shows only that
    // nothing useful was stored.
    std::string stored(const DockedWindow::Identity& identity, const char* key)
    {
        return sim.globalExtState().get(identity.section, key).value_or("");
    }

    // Keeps only the docking and screenset calls, in order, so that other calls to REAPER do not
    // disturb the exact comparisons.
    std::vector<std::string> dockCalls()
    {
        std::vector<std::string> calls;
        for (const auto& text : sim.calls().texts())
            if (text.starts_with("Dock") || text.starts_with("screenset"))
                calls.push_back(text);
        return calls;
    }

    testing::LogCapture log;
    int built = 0;
    int stateChanges = 0;
};

TEST_F(DockedWindowTest, ShowDocksTheWindowInTheDefaultDockerOnItsFirstRunAndStoresThatItIsOpen)
{
    auto main = window();
    main->show();

    EXPECT_TRUE(main->isOpen());
    EXPECT_NE(main->nativeHandle(), nullptr);
    // The order matters: the docker is requested before the window is added, or the request would
    // come too late to place it. The last call only reads the position back, which gives
    // dockIndex=2 in the log.
    EXPECT_EQ(dockCalls(), (std::vector<std::string>{
                               R"(Dock_UpdateDockID("TVRN_TAVRIN_WINDOW", 2))",
                               "screenset_registerNew(<buf>, <fn>, <ptr>)",
                               R"(DockWindowAddEx(<HWND>, "Tavrin", "TVRN_TAVRIN_WINDOW", true))",
                               "DockWindowRefreshForHWND(<HWND>)",
                               "DockWindowActivate(<HWND>)",
                               "DockIsChildOfDock(<HWND>, <out>)",
                           }));
    ASSERT_EQ(sim.host().docked.size(), 1u);
    EXPECT_EQ(sim.host().docked[0].window, static_cast<HWND>(main->nativeHandle()));
    ASSERT_EQ(sim.host().screensets.size(), 1u);
    EXPECT_EQ(sim.host().screensets[0].id, "TVRN_TAVRIN_WINDOW");
    // The window registers itself as the parameter, which is how REAPER's later callbacks find the
    // right object.
    EXPECT_EQ(sim.host().screensets[0].param, main.get());
    EXPECT_EQ(stored(mainIdentity, "open"), "1");
    EXPECT_EQ(stored(mainIdentity, "dock_initialised"), "1");
    // Checks the persisted value as well as the current one, because the next start has to find
    // it.
    EXPECT_EQ(sim.globalExtState().persisted(mainIdentity.section, "open"), "1");
    EXPECT_EQ(built, 1);
    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(main->timesOpened(), 1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "Tavrin: first run; requested docker index 2",
                               "window created; openCount=1 dockIndex=2 floatingDocker=false",
                           }));
}

TEST_F(DockedWindowTest, TheDefaultDockerIsAskedForOnlyOnTheVeryFirstRunAndNeverForAToolWindow)
{
    // With this mark stored it is no longer the first run, so no docker is requested and the
    // simulator's index 0 appears in the log in place of 2. The capture window has no such mark
    // and still does not ask.
    sim.globalExtState().set(mainIdentity.section, "dock_initialised", "1", true);
    auto main = window();
    auto capture = window(captureIdentity);
    main->show();
    capture->show();

    EXPECT_EQ(sim.calls().count("Dock_UpdateDockID"), 0);
    EXPECT_EQ(stored(captureIdentity, "dock_initialised"), "");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "window created; openCount=1 dockIndex=0 floatingDocker=false",
                               "window created; openCount=1 dockIndex=0 floatingDocker=false",
                           }));
}

TEST_F(DockedWindowTest, ShowingAnOpenWindowOnlyBringsItForward)
{
    auto main = window();
    main->show();
    void* view = main->nativeHandle();
    sim.calls().clear();
    // Changed behind the window's back: if the second show stored the state again, this would read
    // "1" afterwards.
    sim.globalExtState().set(mainIdentity.section, "open", "0", true);

    main->show();

    // Compares the whole call list, not just the docking calls, so any extra work on an open
    // window would show up.
    EXPECT_EQ(sim.calls().texts(), std::vector<std::string>{"DockWindowActivate(<HWND>)"});
    EXPECT_EQ(main->nativeHandle(), view);
    EXPECT_EQ(stored(mainIdentity, "open"), "0");
    EXPECT_EQ(main->timesOpened(), 1);
    EXPECT_EQ(built, 1);
}

TEST_F(DockedWindowTest, CloseTakesTheWindowOutOfTheDockerAndItsScreensetsAndStoresThatItIsClosed)
{
    auto main = window();
    main->show();
    sim.calls().clear();
    log.clear();

    main->close();

    EXPECT_FALSE(main->isOpen());
    EXPECT_EQ(main->nativeHandle(), nullptr);
    // The screenset registration goes first, so REAPER holds no callback to the window by the time
    // it leaves the docker.
    EXPECT_EQ(dockCalls(),
              (std::vector<std::string>{"screenset_unregisterByParam(<ptr>)", "DockWindowRemove(<HWND>)"}));
    EXPECT_TRUE(sim.host().docked.empty());
    EXPECT_TRUE(sim.host().screensets.empty());
    EXPECT_EQ(dockHostViewCount(), 0);
    EXPECT_EQ(stored(mainIdentity, "open"), "0");
    // One change for the show and one for the close.
    EXPECT_EQ(stateChanges, 2);
    EXPECT_EQ(log.lines(), std::vector<std::string>{"window closed; closeCount=1"});

    // Reopening builds new content on the same object, so the open count goes on to 2. The docker
    // is not requested again; index 2 is where REAPER already keeps this window.
    main->show();
    EXPECT_EQ(built, 2);
    EXPECT_EQ(log.lines().back(), "window created; openCount=2 dockIndex=2 floatingDocker=false");
}

TEST_F(DockedWindowTest, WhileShuttingDownACloseLeavesTheWindowToReopenAtTheNextStart)
{
    auto gma3 = window(gma3Identity);
    gma3->show();
    // Set before the close: from then on closing leaves the stored "1" alone, which is what the
    // next start reads to reopen the window.
    DockedWindow::setShuttingDown(true);
    gma3->close();

    EXPECT_EQ(stored(gma3Identity, "open"), "1");
    EXPECT_TRUE(DockedWindow::wasOpen(api, gma3Identity));
}

// The comparison is exact, with no trimming or conversion: "1 " and "true" both count as closed.
TEST_F(DockedWindowTest, WasOpenOnlyForExactlyTheTextOne)
{
    const std::pair<const char*, bool> cases[] = {{"1", true},     {"1 ", false}, {" 1", false},
                                                  {"true", false}, {"", false},   {"0", false}};
    for (const auto& [value, open] : cases)
    {
        sim.globalExtState().set(visibilityIdentity.section, "open", value, true);
        EXPECT_EQ(DockedWindow::wasOpen(api, visibilityIdentity), open) << '"' << value << '"';
    }
}

TEST_F(DockedWindowTest, REAPERsCloseMessagesCloseTheWindowOnTheNextTurnOfTheLoop)
{
    for (const UINT message : {WM_CLOSE, WM_DESTROY})
    {
        auto main = window();
        main->show();
        const auto view = static_cast<HWND>(main->nativeHandle());

        EXPECT_EQ(sim.drivers().sendMessage(view, message), 0);
        // Closing here would take away the view while its own window procedure is still running,
        // so the message only queues the close.
        EXPECT_TRUE(main->isOpen()) << "closed inside the message";
        drainMessageLoop();

        EXPECT_FALSE(main->isOpen()) << message;
        EXPECT_EQ(stored(mainIdentity, "open"), "0");
        EXPECT_EQ(sim.host().windows.procedure(view), nullptr) << "the view took its procedure back";
    }
}

TEST_F(DockedWindowTest, AFramedWindowsCloseButtonClosesItOnceThroughTheDeferredPath)
{
    juce::Component* content = nullptr;
    // Built directly rather than through the helper, because the test needs the content pointer to
    // reach the frame around it. The pointer is not used once the window closes.
    DockedWindow capture(
        api, captureIdentity, [&] { return content = new juce::Component(); }, [this] { ++stateChanges; });
    capture.show();
    ASSERT_NE(content, nullptr);
    auto* frame = dynamic_cast<ui::DockChrome*>(content->getParentComponent());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(&frame->getLookAndFeel(), &ui::sharedLookAndFeel());
    EXPECT_TRUE(frame->isOpaque());
    EXPECT_EQ(frame->getBounds(), juce::Rectangle<int>(0, 0, 900, 340));
    // Clears the change made by show, so the 1 expected at the end belongs to the close alone.
    stateChanges = 0;

    // JUCE delivers a triggered click through the message loop, so the window is still open on the
    // next line. The drain after the wait gives a second, unwanted close the chance to show
    // itself.
    frame->closeButton().triggerClick();
    EXPECT_TRUE(capture.isOpen());
    EXPECT_TRUE(testing::runMessageLoopUntil([&] { return !capture.isOpen(); }));
    drainMessageLoop();

    EXPECT_EQ(stateChanges, 1);
    EXPECT_EQ(capture.timesClosed(), 1);
}

TEST_F(DockedWindowTest, TheContentFollowsTheHostViewsFrame)
{
    juce::Component* content = nullptr;
    DockedWindow main(api, mainIdentity, [&] { return content = new juce::Component(); }, {});
    main.show();
    ASSERT_NE(content, nullptr);

    // Fractions are cut off, not rounded: 640.7 by 300.2 becomes 640 by 300. The direct call below
    // resizes the content without any change to the view's frame.
    setDockHostViewFrame(main.nativeHandle(), 640.7, 300.2);
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 640, 300));
    main.fitContentToHost(500, 200);
    EXPECT_EQ(content->getBounds(), juce::Rectangle<int>(0, 0, 500, 200));
}

TEST_F(DockedWindowTest, AScreensetAnswersForTheWindowAndHidesItWhenItHoldsNoStateForIt)
{
    auto visibility = window(visibilityIdentity);
    visibility->show();
    const auto view = static_cast<HWND>(visibility->nativeHandle());
    int other = 0;
    int child = 0;
    // Addresses of locals serve as window handles. They only need to be distinct, since the test
    // looks at which handle comes back.
    const auto childWindow = reinterpret_cast<HWND>(&child);
    sim.host().windows.addChild(view, childWindow);
    const auto ask = [&](int action, void* parameter, int size)
    {
        const auto answers = sim.drivers().screenset(visibilityIdentity.id, action, parameter, size);
        // Exactly one registered window should answer; -99 marks none or several and matches none
        // of the expected answers.
        return answers.size() == 1 ? answers[0] : -99;
    };

    // Action 0 resolves a handle: null and the view itself give the view, a child gives the child,
    // and a handle unrelated to the window gives 0.
    EXPECT_EQ(ask(0, nullptr, 0), reinterpret_cast<LRESULT>(view));
    EXPECT_EQ(ask(0, view, 0), reinterpret_cast<LRESULT>(view));
    EXPECT_EQ(ask(0, childWindow, 0), reinterpret_cast<LRESULT>(childWindow));
    EXPECT_EQ(ask(0, &other, 0), 0);
    EXPECT_EQ(ask(1, nullptr, 0), 1);
    EXPECT_EQ(ask(4, nullptr, 0), 0);

    char state[8] = {};
    // With a state buffer the window stays open even after the drain. The same action with null
    // and size 0 queues a close, so the window is still open until the loop runs.
    EXPECT_EQ(ask(0x100, state, sizeof(state)), 0);
    drainMessageLoop();
    EXPECT_TRUE(visibility->isOpen()) << "a screenset with state for the window keeps it";

    EXPECT_EQ(ask(0x100, nullptr, 0), 0);
    EXPECT_TRUE(visibility->isOpen());
    drainMessageLoop();
    EXPECT_FALSE(visibility->isOpen());
    EXPECT_EQ(stored(visibilityIdentity, "open"), "0");
    // The third argument is the registered window; when it is null there is no object to ask and
    // the answer is 0.
    EXPECT_EQ(DockedWindow::screensetCallback(0, visibilityIdentity.id, nullptr, nullptr, 0), 0);
}

TEST_F(DockedWindowTest, AScreensetTracesEveryActionItIsAsked)
{
    testing::LogCapture tracing({true, true});
    auto visibility = window(visibilityIdentity);
    visibility->show();
    // Drops the lines from opening the window, leaving just the trace of the one action.
    tracing.clear();
    char data[4] = {};
    sim.drivers().screenset(visibilityIdentity.id, 257, data, 4);

    // The trace prints addresses in hexadecimal and these differ from run to run, so the expected
    // text is put together from the live handle and buffer.
    char ours[32];
    std::snprintf(
        ours, sizeof(ours), "%llx",
        static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(visibility->nativeHandle())));
    char param[32];
    std::snprintf(param, sizeof(param), "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&data[0])));
    EXPECT_EQ(tracing.lines(), std::vector<std::string>{"Track Visibility: screenset action 257 param=" +
                                                        std::string(param) + " size=4 ours=" + ours});
}

TEST_F(DockedWindowTest, ACloseStillQueuedWhenTheWindowGoesDoesNothing)
{
    auto main = window();
    main->show();
    sim.drivers().sendMessage(static_cast<HWND>(main->nativeHandle()), WM_CLOSE);
    // Destroys the window with its close still in the queue. The counter is reset only afterwards,
    // so the drain must add nothing: the queued close may not reach the dead object.
    main.reset();
    stateChanges = 0;

    drainMessageLoop();

    EXPECT_EQ(stateChanges, 0);
    EXPECT_TRUE(sim.host().docked.empty());
    EXPECT_EQ(dockHostViewCount(), 0);
}

TEST_F(DockedWindowTest, WithoutTheOptionalDockingFunctionsTheWindowStillDocks)
{
    for (const char* name : {"DockWindowActivate", "DockWindowRefreshForHWND", "DockIsChildOfDock",
                             "Dock_UpdateDockID", "screenset_registerNew", "screenset_unregisterByParam"})
        sim.withhold(name);
    // SetUp has already loaded the full set, so the functions must be loaded again for the
    // withheld ones to be gone.
    ASSERT_TRUE(DockedWindow::loadApi(sim.pluginInfo()));
    DockedWindow::logApi();
    auto main = window();
    main->show();

    EXPECT_EQ(dockCalls(),
              std::vector<std::string>{R"(DockWindowAddEx(<HWND>, "Tavrin", "TVRN_TAVRIN_WINDOW", true))"});
    // No docker could be requested, so the first run is not marked as done and a later start can
    // still ask.
    EXPECT_EQ(stored(mainIdentity, "dock_initialised"), "");
    EXPECT_EQ(sim.drivers().screenset(mainIdentity.id, 1).size(), 0u);
    // The same action gives 1 for a docked window when all functions are present; without the
    // position lookup the answer falls back to 0, just as the log shows dockIndex=-1.
    EXPECT_EQ(main->onScreensetAction(1, nullptr, 0), 0);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "dock api: AddEx=y Remove=y Activate=n RefreshForHWND=n IsChildOfDock=n "
                               "UpdateDockID=n screenset_registerNew=n screenset_unregisterByParam=n",
                               "window created; openCount=1 dockIndex=-1 floatingDocker=false",
                           }));
    main->close();
    EXPECT_TRUE(sim.host().docked.empty());
}

TEST_F(DockedWindowTest, TheDockingApiIsIncompleteWithoutAddingOrRemovingAWindow)
{
    for (const char* name : {"DockWindowAddEx", "DockWindowRemove"})
    {
        SCOPED_TRACE(name);
        // Both are served again on each pass, so exactly one is missing at a time and each is
        // shown to be required by itself.
        sim.functions().serve("DockWindowAddEx");
        sim.functions().serve("DockWindowRemove");
        sim.withhold(name);
        EXPECT_FALSE(DockedWindow::loadApi(sim.pluginInfo()));
    }
    // The loop ends with this function withheld; serving it again shows that loading recovers once
    // both are there.
    sim.functions().serve("DockWindowRemove");
    EXPECT_TRUE(DockedWindow::loadApi(sim.pluginInfo()));
}
} // namespace
} // namespace tvrn::host
