/*
 * Checks how a native window's frames become screen coordinates and how the dock host view behaves
 * on Linux. The geometry part is a plain calculation, fed from a table of frames. The view part
 * creates a view through the simulated SWELL functions, sends it sizes and messages, and records
 * what reaches the two callbacks given at creation. A view must be destroyed by the test that
 * created it, because the count of live views is shared by the whole process.
 */
#include "host/HostWindow.h"

#include "host/HostWindowLinux.h"
#include "host/Swell.h"
#include "sim/SimReaper.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::host
{
namespace
{
// One table row. When answer is false the geometry is not compared, so those rows leave it empty.
struct GeometryCase
{
    const char* what;
    WindowFrames frames;
    bool answer;
    HostWindowGeometry geometry;
};

// Gives the window and its content the same origin and width, so the title bar is the difference
// of the two heights. A screen height of nullopt stands for a window on no screen.
WindowFrames frames(double x, double y, double width, double height, double contentHeight,
                    std::optional<double> screenHeight = 1080.0)
{
    return {true, x, y, width, height, x, y, width, contentHeight, screenHeight};
}

WindowFrames hidden(WindowFrames window)
{
    window.visible = false;
    return window;
}

bool operator==(const HostWindowGeometry& a, const HostWindowGeometry& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.titleBarHeight == b.titleBarHeight;
}

// GoogleTest finds this by the type's namespace, so it has to stay beside GeometryCase; failures
// then show the row's name instead of raw bytes.
void PrintTo(const GeometryCase& c, std::ostream* out)
{
    *out << c.what;
}

class HostWindowGeometryTest : public ::testing::TestWithParam<GeometryCase>
{
};

// AppKit counts y upwards from the bottom, so the top edge is screen height minus the frame's
// upper end: 1080 - (200 + 600) = 280. The title bar is 600 - 572 = 28.
TEST_P(HostWindowGeometryTest, TurnsAppKitsFramesIntoTopDownScreenPoints)
{
    const GeometryCase& c = GetParam();
    HostWindowGeometry out;
    EXPECT_EQ(hostWindowGeometry(c.frames, out), c.answer);
    if (c.answer)
    {
        EXPECT_TRUE(out == c.geometry) << out.x << "," << out.y << " " << out.width << "x" << out.height
                                       << " title " << out.titleBarHeight;
    }
}

// The rows cover the edges: 799.5 rounds to 800 and 799.4 to 799, a content height of 640 in a 600
// frame gives 0 and not -40, and a screen height of 0 gives y = 0 - (20 + 200) = -220. A width of
// 0.4 rounds to 0 and is refused, so the size is judged after rounding. The row names become test
// names and may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, HostWindowGeometryTest,
    ::testing::Values(
        GeometryCase{"frame_and_title_bar", frames(100, 200, 800, 600, 572), true, {100, 280, 800, 600, 28}},
        GeometryCase{"half_rounds_up", frames(100, 200, 799.5, 600, 600), true, {100, 280, 800, 600, 0}},
        GeometryCase{
            "below_half_rounds_down", frames(100, 200, 799.4, 600, 600), true, {100, 280, 799, 600, 0}},
        GeometryCase{"content_taller_than_frame_has_no_title_bar",
                     frames(0, 0, 800, 600, 640),
                     true,
                     {0, 480, 800, 600, 0}},
        GeometryCase{"unreadable_screen_height_counts_from_zero",
                     frames(10, 20, 300, 200, 200, 0.0),
                     true,
                     {10, -220, 300, 200, 0}},
        GeometryCase{"not_visible", hidden(frames(100, 200, 800, 600, 572)), false, {}},
        GeometryCase{"zero_width", frames(100, 200, 0, 600, 572), false, {}},
        GeometryCase{"negative_height", frames(100, 200, 800, -1, 0), false, {}},
        GeometryCase{"no_screen", frames(100, 200, 800, 600, 572, std::nullopt), false, {}},
        GeometryCase{"width_that_rounds_to_zero", frames(100, 200, 0.4, 600, 600), false, {}}),
    [](const ::testing::TestParamInfo<GeometryCase>& param) { return std::string(param.param.what); });

TEST(FocusResult, DescribesEveryAnswerAndCallsAnyOtherUnknown)
{
    EXPECT_STREQ(describe(FocusResult::alreadyFirstResponder), "already first responder");
    EXPECT_STREQ(describe(FocusResult::becameFirstResponder), "became first responder");
    EXPECT_STREQ(describe(FocusResult::viewRefused), "view refused first responder");
    EXPECT_STREQ(describe(FocusResult::viewHasNoWindow), "view has no window");
    EXPECT_STREQ(describe(FocusResult::noNativeView), "no native view");
    // A value outside the named answers still has to give a printable string, since the result
    // goes straight into text.
    EXPECT_STREQ(describe(static_cast<FocusResult>(7)), "unknown");
}

// The stand-in host view, without a display: its handle is its own address.
class DockHostViewTest : public ::testing::Test
{
protected:
    // sim is constructed before this body runs and destroyed after the destructor's body, so the
    // SWELL functions stay valid for as long as they are bound.
    DockHostViewTest() { swell::bind(sim.pluginInfo()); }
    ~DockHostViewTest() override { swell::unbind(); }

    void* create()
    {
        // Both callbacks write into the fixture, so a view must not outlive its test; each test
        // destroys what it creates.
        return createDockHostView(
            900, 340,
            [this](int width, int height)
            { resizes.push_back(std::to_string(width) + "x" + std::to_string(height)); },
            [this] { ++closes; });
    }

    sim::SimReaper sim;
    std::vector<std::string> resizes;
    int closes = 0;
};

TEST_F(DockHostViewTest, HasItsCreationSizeAndIsInNoWindowWithoutADisplay)
{
    void* view = create();
    int width = 0;
    int height = 0;
    getDockHostViewSize(view, width, height);

    EXPECT_EQ(width, 900);
    EXPECT_EQ(height, 340);
    EXPECT_EQ(describeDockHostView(view), "nsview frame=900x340 hidden=false window=none");
    HostWindowGeometry geometry;
    // Without a window there is no position on a screen, so the geometry is refused, and focus
    // reports the missing window instead of a refusal by the view.
    EXPECT_FALSE(hostWindowGeometry(view, geometry));
    EXPECT_EQ(focusNativeView(view), FocusResult::viewHasNoWindow);
    destroyDockHostView(view);
}

TEST_F(DockHostViewTest, ANewFrameReachesTheResizeFunctionTruncated)
{
    void* view = create();
    // Sizes are cut off here, not rounded as in the geometry table: 640.7 becomes 640. Hiding the
    // view is no resize, so one entry is expected.
    setDockHostViewFrame(view, 640.7, 300.2);
    setDockHostViewHidden(view, true);

    EXPECT_EQ(resizes, std::vector<std::string>{"640x300"});
    EXPECT_EQ(describeDockHostView(view), "nsview frame=640x300 hidden=true window=none");
    destroyDockHostView(view);
    setDockHostViewFrame(view, 100, 100);
    EXPECT_EQ(resizes.size(), 1u) << "a destroyed view reaches nothing";
}

TEST_F(DockHostViewTest, CloseAndDestroyMessagesReachTheCloseFunctionAndOthersAreOnlyTraced)
{
    testing::LogCapture log({true, true});
    void* view = create();
    const auto window = static_cast<HWND>(view);

    // Messages 16 and 2 each call the close function, which makes two closes. Message 15 is
    // answered with 0 too but leaves a trace line with its parameters.
    EXPECT_EQ(sim.drivers().sendMessage(window, 16), 0);
    EXPECT_EQ(sim.drivers().sendMessage(window, 2), 0);
    EXPECT_EQ(sim.drivers().sendMessage(window, 15, 7, -3), 0);

    EXPECT_EQ(closes, 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"dock host: close requested by message 16",
                                                     "dock host: close requested by message 2",
                                                     "dock host: unhandled message 15 wParam=7 lParam=-3"}));
    destroyDockHostView(view);
    sim.drivers().sendMessage(window, 16);
    EXPECT_EQ(closes, 2) << "a destroyed view took its window procedure back";
}

TEST_F(DockHostViewTest, CreatingDestroyingAndCreatingAgainLeavesOneEntryForTheLiveView)
{
    // Counts are compared with the value at the start, so views left by anything earlier in the
    // process do not matter.
    const int before = dockHostViewCount();
    destroyDockHostView(create());
    void* view = create();
    EXPECT_EQ(dockHostViewCount(), before + 1);
    destroyDockHostView(view);
    EXPECT_EQ(dockHostViewCount(), before);
}

TEST_F(DockHostViewTest, EveryFunctionTakesANullView)
{
    int width = 5;
    int height = 6;
    getDockHostViewSize(nullptr, width, height);
    // A null view leaves the caller's variables as they were, so callers should give them a value
    // first.
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 6);
    EXPECT_EQ(describeDockHostView(nullptr), "hostView=null");
    destroyDockHostView(nullptr);
    EXPECT_EQ(focusNativeView(nullptr), FocusResult::noNativeView);
    HostWindowGeometry geometry;
    EXPECT_FALSE(hostWindowGeometry(nullptr, geometry));
}
} // namespace
} // namespace tvrn::host
