// SWELL, docking, screensets and the project-config callbacks as the simulated REAPER answers them.
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

using namespace tvrn::sim;

namespace
{
// Resolves in two steps: GetFunc gives SWELLAPI_GetFunc, and that gives the named function. A null
// at either step comes back as null, so a caller that uses the result at once relies on the name
// being known. The cast is unchecked: F must match the real signature.
template <typename F> F swellFunction(SimReaper& sim, const char* name)
{
    const auto resolve =
        reinterpret_cast<reaper::SWELLAPI_GetFunc_t>(sim.pluginInfo().GetFunc("SWELLAPI_GetFunc"));
    return resolve == nullptr ? nullptr : reinterpret_cast<F>(resolve(name));
}

// File-wide, because a window procedure is a plain function with no object to write to. A test
// clears it before use so that it sees only its own messages.
std::vector<std::string> received;

// Logs "message wParam lParam" and answers 7, which cannot be mistaken for the 0 that a window
// without a procedure gives.
LRESULT procedure(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    received.push_back(std::to_string(message) + " " + std::to_string(wParam) + " " + std::to_string(lParam));
    return 7;
}
} // namespace

TEST(SimSwell, ResolvesItsFunctionsByNameThroughTheRecord)
{
    SimReaper sim;
    EXPECT_NE(swellFunction<swell::IsChild_t>(sim, "IsChild"), nullptr);
    EXPECT_EQ(swellFunction<void*>(sim, "CreateWindowOfNoSuchKind"), nullptr);
    // A withheld name resolves to null, yet the attempt is still logged, under the prefix
    // "SWELL:".
    sim.withhold("GetCursorPos");
    EXPECT_EQ(swellFunction<swell::GetCursorPos_t>(sim, "GetCursorPos"), nullptr);
    EXPECT_EQ(sim.functions().lookups().back(), "SWELL:GetCursorPos");
    EXPECT_TRUE(sim.calls().contains("SWELLAPI_GetFunc(\"IsChild\")"));
}

// An extension binds SWELL at load, before the test has built "the loaded project": resolving and
// calling SWELL reads no project, so the undo history still starts at the extension's first REAPER call.
TEST(SimSwell, ResolvingAndCallingSwellLeavesTheLoadedProjectOpen)
{
    SimReaper sim;
    const auto cursor = swellFunction<swell::GetCursorPos_t>(sim, "GetCursorPos");
    ASSERT_NE(cursor, nullptr);
    POINT pt{};
    cursor(&pt);
    EXPECT_FALSE(sim.undo().history(*sim.projects().at(0)).hasBase());
    const auto count = reinterpret_cast<reaper::CountTracks_t>(sim.pluginInfo().GetFunc("CountTracks"));
    // The result is not needed: the call itself is what gives the history its base.
    count(nullptr);
    EXPECT_TRUE(sim.undo().history(*sim.projects().at(0)).hasBase());
}

TEST(SimSwell, KnowsREAPERsMainWindowAndNothingElse)
{
    SimReaper sim;
    const HWND main = sim.pluginInfo().hwnd_main;
    int other = 0;
    RECT frame{};
    RECT client{};
    swellFunction<swell::GetWindowRect_t>(sim, "GetWindowRect")(main, &frame);
    swellFunction<swell::GetClientRect_t>(sim, "GetClientRect")(main, &client);
    EXPECT_EQ(frame.right - frame.left, 1280);
    EXPECT_EQ(frame.bottom - frame.top, 800);
    // The client area is 28 lower than the 800 high frame, so the two rectangles are not
    // interchangeable.
    EXPECT_EQ(client.bottom, 772);
    EXPECT_TRUE(swellFunction<swell::IsWindowVisible_t>(sim, "IsWindowVisible")(main));

    // The address of a local int serves as a handle the simulator does not know. frame was filled
    // by the calls above, so the zero shows that the failed call clears the rectangle instead of
    // leaving the old one.
    swellFunction<swell::GetWindowRect_t>(sim, "GetWindowRect")(reinterpret_cast<HWND>(&other), &frame);
    EXPECT_EQ(frame.right, 0);
    EXPECT_FALSE(
        swellFunction<swell::IsWindowVisible_t>(sim, "IsWindowVisible")(reinterpret_cast<HWND>(&other)));
}

TEST(SimSwell, ChildWindowsAreDescendantsNeverTheWindowItself)
{
    SimReaper sim;
    // Only the addresses matter: three distinct variables give three distinct handles, and their
    // values are not used.
    int a = 0, b = 0, c = 0;
    const auto parent = reinterpret_cast<HWND>(&a);
    const auto child = reinterpret_cast<HWND>(&b);
    const auto grandchild = reinterpret_cast<HWND>(&c);
    sim.host().windows.addChild(parent, child);
    sim.host().windows.addChild(child, grandchild);
    const auto isChild = swellFunction<swell::IsChild_t>(sim, "IsChild");
    EXPECT_EQ(isChild(parent, child), 1);
    EXPECT_EQ(isChild(parent, grandchild), 1);
    EXPECT_EQ(isChild(parent, parent), 0);
    EXPECT_EQ(isChild(child, parent), 0);
}

TEST(SimSwell, AWindowsProcedureGetsTheMessagesSentToItUntilItIsTakenAway)
{
    SimReaper sim;
    received.clear();
    int a = 0;
    const auto window = reinterpret_cast<HWND>(&a);
    const auto setLong = swellFunction<swell::SetWindowLong_t>(sim, "SetWindowLong");
    // No procedure is set yet, so the message is answered with 0 and nothing is logged.
    EXPECT_EQ(sim.drivers().sendMessage(window, 16), 0);
    // SetWindowLong returns the value it replaces: 0 here, and the procedure's address when it is
    // taken away below.
    EXPECT_EQ(setLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)), 0);
    EXPECT_EQ(setLong(window, -16, 5), 0) << "only the procedure is kept";

    EXPECT_EQ(sim.drivers().sendMessage(window, 16, 1, -2), 7);
    EXPECT_EQ(setLong(window, GWL_WNDPROC, 0), reinterpret_cast<LONG_PTR>(&procedure));
    EXPECT_EQ(sim.drivers().sendMessage(window, 2), 0);
    // Of the three messages only the middle one arrived, the others being sent before the
    // procedure was set and after it was removed.
    EXPECT_EQ(received, std::vector<std::string>{"16 1 -2"});
}

TEST(SimSwell, TheMousePointerIsWhereTheTestPutsIt)
{
    SimReaper sim;
    sim.host().windows.cursor = {300, 400};
    POINT point{};
    // SWELL's GetCursorPos answers nothing (void): it always fills the point.
    static_assert(
        std::is_void_v<decltype(swellFunction<swell::GetCursorPos_t>(sim, "GetCursorPos")(&point))>);
    swellFunction<swell::GetCursorPos_t>(sim, "GetCursorPos")(&point);
    EXPECT_EQ(point.x, 300);
    EXPECT_EQ(point.y, 400);
}

// The windows that can hold REAPER's keyboard focus: the arrange view is the main window's child of
// dialog id 1000 (GetDlgItem), a text field of REAPER's another child, the MIDI editor no child.
TEST(SimSwell, KnowsTheArrangeViewByItsDialogIdAndREAPERsOtherFocusWindows)
{
    SimReaper sim;
    auto& host = sim.host();
    const HWND main = sim.pluginInfo().hwnd_main;
    const auto item = swellFunction<swell::GetDlgItem_t>(sim, "GetDlgItem");
    const auto isChild = swellFunction<swell::IsChild_t>(sim, "IsChild");
    EXPECT_EQ(item(main, 1000), host.arrangeView());
    EXPECT_EQ(item(main, 1001), nullptr);
    // The id counts only under its own parent: 1000 asked of the MIDI editor finds nothing.
    EXPECT_EQ(item(host.midiEditor(), 1000), nullptr);
    EXPECT_EQ(isChild(main, host.arrangeView()), 1);
    EXPECT_EQ(isChild(main, host.reaperTextField()), 1);
    EXPECT_EQ(isChild(main, host.midiEditor()), 0);
    RECT r{};
    // Being no child of the main window does not make the MIDI editor unknown: it still has a
    // rectangle, which the made-up handle below has not.
    EXPECT_TRUE(swellFunction<swell::GetWindowRect_t>(sim, "GetWindowRect")(host.midiEditor(), &r));
    int unknown = 0;
    EXPECT_FALSE(
        swellFunction<swell::GetWindowRect_t>(sim, "GetWindowRect")(reinterpret_cast<HWND>(&unknown), &r));
}

TEST(SimDocking, AWindowIsInTheDockerItsIdentifierWasGivenElseTheFirst)
{
    SimReaper sim;
    int a = 0, b = 0, c = 0;
    // The docker is given to the identifier before the window is added. TOOL_WINDOW gets none,
    // which is why it ends up in docker 0.
    sim.function<reaper::Dock_UpdateDockID_t>("Dock_UpdateDockID")("MAIN_WINDOW", 2);
    const auto add = sim.function<reaper::DockWindowAddEx_t>("DockWindowAddEx");
    add(reinterpret_cast<HWND>(&a), "Main", "MAIN_WINDOW", true);
    add(reinterpret_cast<HWND>(&b), "Tool", "TOOL_WINDOW", true);
    const auto isChildOfDock = sim.function<reaper::DockIsChildOfDock_t>("DockIsChildOfDock");
    // Starts as true so that the false expected below proves that the call wrote it.
    bool floating = true;
    EXPECT_EQ(isChildOfDock(reinterpret_cast<HWND>(&a), &floating), 2);
    EXPECT_FALSE(floating);
    EXPECT_EQ(isChildOfDock(reinterpret_cast<HWND>(&b), nullptr), 0);
    // A window that was never added answers -1, which keeps it apart from docker 0.
    EXPECT_EQ(isChildOfDock(reinterpret_cast<HWND>(&c), nullptr), -1);
    EXPECT_TRUE(sim.function<reaper::AddExtensionsMainMenu_t>("AddExtensionsMainMenu")());
    EXPECT_TRUE(sim.host().extensionsMenu);
}

namespace
{
std::vector<std::string> asked;
// Logs "id action size" and whether a param came along. The fixed answer 3 makes the drivers'
// result list show one entry for each registration asked.
LRESULT screensetCallback(int action, const char* id, void* param, void*, int size)
{
    asked.push_back(std::string(id) + " " + std::to_string(action) + " " + std::to_string(size) +
                    (param == nullptr ? " null" : " param"));
    return 3;
}
} // namespace

TEST(SimDocking, AScreensetAsksEveryRegistrationOfTheIdentifierAndRegisteringTwiceAddsTwo)
{
    SimReaper sim;
    asked.clear();
    int a = 0, b = 0;
    const auto registerNew = sim.function<reaper::screenset_registerNew_t>("screenset_registerNew");
    registerNew(const_cast<char*>("ONE"), &screensetCallback, &a);
    // Same identifier and callback but another param: this is a second registration, not a
    // replacement of the first.
    registerNew(const_cast<char*>("ONE"), &screensetCallback, &b);
    registerNew(const_cast<char*>("TWO"), &screensetCallback, &a);

    EXPECT_EQ(sim.drivers().screenset("ONE", 0x100), (std::vector<LRESULT>{3, 3}));
    // Removal goes by param across identifiers: &a takes away the first "ONE" and also "TWO",
    // leaving only the "ONE" registered with &b.
    sim.function<reaper::screenset_unregisterByParam_t>("screenset_unregisterByParam")(&a);
    EXPECT_EQ(sim.drivers().screenset("ONE", 1).size(), 1u);
    EXPECT_TRUE(sim.drivers().screenset("TWO", 1).empty());
    // Action 0x100 is logged in decimal as 256. Two entries come from the first question and one
    // from the second; "TWO" had nobody left to ask.
    EXPECT_EQ(asked, (std::vector<std::string>{"ONE 256 0 param", "ONE 256 0 param", "ONE 1 0 param"}));
}

TEST(SimRegistrations, AFrontKeyHookIsWithdrawnAsAcceleratorOnly)
{
    SimReaper sim;
    accelerator_register_t hook{};
    auto* reg = sim.pluginInfo().Register;
    ASSERT_EQ(reg("<accelerator", &hook), 1);
    // The name used to register, with a minus in front, is refused and leaves the hook queued.
    // Code that ignores the 0 would keep a pointer to its hook in the queue.
    EXPECT_EQ(reg("-<accelerator", &hook), 0);
    EXPECT_EQ(sim.registrations().keyQueue().size(), 1u);
    EXPECT_EQ(reg("-accelerator", &hook), 1);
    EXPECT_TRUE(sim.registrations().keyQueue().empty());
}

namespace
{
// The start value 1 is neither null nor the main section, so a hook that never ran can be told
// from one that was handed null.
KbdSectionInfo* sectionSeen = reinterpret_cast<KbdSectionInfo*>(1);
bool sectionHook(KbdSectionInfo* section, int, int, int, int, HWND)
{
    sectionSeen = section;
    return true;
}
} // namespace

TEST(SimRegistrations, TheActionHookGetsTheMainSection)
{
    SimReaper sim;
    sim.pluginInfo().Register("hookcommand2", reinterpret_cast<void*>(&sectionHook));
    EXPECT_TRUE(sim.drivers().runAction(50000));
    EXPECT_NE(sectionSeen, nullptr);
    EXPECT_EQ(sectionSeen, sim.host().mainSection());
}

namespace
{
std::vector<ReaProject*> projectsInLoadSave;
// Both callbacks below call this without a null check, so it has to be filled before projectConfig
// is registered.
reaper::GetCurrentProjectInLoadSave_t inLoadSave = nullptr;
// The single line it writes is needed: without a kept line, an undo would have nothing to pass to
// processLine.
void saveConfig(ProjectStateContext* context, bool, project_config_extension_t*)
{
    projectsInLoadSave.push_back(inLoadSave());
    context->AddLine("%s", "LINE");
}
bool processLine(const char*, ProjectStateContext*, bool, project_config_extension_t*)
{
    projectsInLoadSave.push_back(inLoadSave());
    return true;
}
project_config_extension_t projectConfig{processLine, saveConfig, nullptr, nullptr};
} // namespace

TEST(SimProjectConfig, TheHandlersAreToldWhichProjectIsSavedOrRestored)
{
    SimReaper sim;
    projectsInLoadSave.clear();
    inLoadSave = sim.function<reaper::GetCurrentProjectInLoadSave_t>("GetCurrentProjectInLoadSave");
    sim.pluginInfo().Register("projectconfig", &projectConfig);
    auto& background = sim.addProject("/other.rpp");
    // The test proves something only if the project being changed is not the active one; otherwise
    // a handler told the active project would pass too.
    ASSERT_NE(&sim.activeProject(), &background);
    EXPECT_EQ(inLoadSave(), nullptr);

    const auto undoBlock = sim.function<reaper::Undo_BeginBlock2_t>("Undo_BeginBlock2");
    const auto endBlock = sim.function<reaper::Undo_EndBlock2_t>("Undo_EndBlock2");
    undoBlock(background.handle());
    endBlock(background.handle(), "change", 8);
    sim.undo().undo(background);
    sim.undo().save(sim.activeProject(), "");

    // First the histories' starting points of both tabs, each written for its own tab.
    ASSERT_EQ(projectsInLoadSave.size(), 5u);
    // Compared as a set, since either tab may be written first.
    EXPECT_EQ(std::set<ReaProject*>(projectsInLoadSave.begin(), projectsInLoadSave.begin() + 2),
              (std::set<ReaProject*>{background.handle(), sim.activeProject().handle()}));
    EXPECT_EQ(projectsInLoadSave[2], background.handle()) << "the undo point";
    EXPECT_EQ(projectsInLoadSave[3], background.handle()) << "restoring the line";
    EXPECT_EQ(projectsInLoadSave[4], sim.activeProject().handle()) << "the save";
    // Once the save is over there is no current project again, just as before the first one.
    EXPECT_EQ(inLoadSave(), nullptr);
}
