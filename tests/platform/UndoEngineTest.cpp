/*
 * Checks how the simulated REAPER makes, undoes, redoes and saves project states, and how
 * LineContext cuts lines. SectionHook turns section "S" into text lines when a state is made and
 * rebuilds the section from them when one is restored, logging its callbacks. The SimUndo fixture
 * registers that hook; its tests set up a project, call loaded() to fix the starting point, then
 * make changes, mostly in edit() blocks, and step through the history. The hook's simulator
 * pointer and log are static, so the fixture sets them afresh for each test.
 */
#include "sim/LineContext.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace tvrn::sim;

namespace
{
// A stand-in for an extension's undo hook: keeps section "S" in undo states, one line per key.
struct SectionHook
{
    // The callbacks are plain functions without an object, so they reach the simulator through
    // this pointer. It refers to a fixture's member and is valid only while that fixture lives.
    static inline SimReaper* sim = nullptr;
    static inline std::vector<std::string> calls;

    // CLEAR comes first so that restoring starts from an empty section. Without it, a key added
    // after the state was made would survive the undo: going back from b to a would leave both.
    static void save(ProjectStateContext* ctx, bool isUndo, project_config_extension_t*)
    {
        calls.push_back(isUndo ? "save undo" : "save file");
        auto* enumState = sim->function<reaper::EnumProjExtState_t>("EnumProjExtState");
        ctx->AddLine("CLEAR");
        char key[256], value[256];
        // Indexes run from 0 until the enumeration answers false. A key must contain no blank,
        // because process() ends the key at the first one.
        for (int i = 0; enumState(nullptr, "S", i, key, sizeof(key), value, sizeof(value)); ++i)
            ctx->AddLine("SET %s %s", key, value);
    }

    // Returns true only for the two kinds of line that save() writes; false says that the line is
    // not this hook's.
    static bool process(const char* line, ProjectStateContext*, bool isUndo, project_config_extension_t*)
    {
        calls.push_back(std::string(isUndo ? "undo " : "file ") + line);
        auto* setState = sim->function<reaper::SetProjExtState_t>("SetProjExtState");
        if (std::strcmp(line, "CLEAR") == 0)
            setState(nullptr, "S", "", "");
        else if (std::strncmp(line, "SET ", 4) == 0)
        {
            // Skips the four characters of "SET " and splits at the first blank: "SET A 1" leaves
            // "A 1", giving key "A" and value "1". A value may therefore contain blanks itself.
            const std::string rest = line + 4;
            const auto blank = rest.find(' ');
            setState(nullptr, "S", rest.substr(0, blank).c_str(), rest.substr(blank + 1).c_str());
        }
        else
            return false;
        return true;
    }

    // Only logs the start; emptying the section is left to the CLEAR line.
    static void beginLoad(bool isUndo, project_config_extension_t*)
    {
        calls.push_back(isUndo ? "begin undo" : "begin file");
    }
};

// Members are built in the order they are declared: p is bound through sim, so sim has to stay
// before it. The constructor's body runs after hook is filled, so a complete record is registered.
class SimUndo : public ::testing::Test
{
protected:
    SimUndo()
    {
        SectionHook::sim = &sim;
        SectionHook::calls.clear();
        EXPECT_EQ(sim.pluginInfo().Register("projectconfig", &hook), 1);
    }

    // What the test built is the project as loaded: the extension's first call starts the history.
    void loaded()
    {
        sim.function<reaper::CountTracks_t>("CountTracks")(nullptr);
        // Starting the history already asks the hook for lines; dropping those entries leaves a
        // test only the calls it causes itself.
        SectionHook::calls.clear();
    }

    // Calls may be nested, which nests the undo blocks; label and flags then count only for the
    // outermost call.
    void edit(const char* label, int flags, const std::function<void()>& change)
    {
        sim.function<reaper::Undo_BeginBlock2_t>("Undo_BeginBlock2")(nullptr);
        change();
        sim.function<reaper::Undo_EndBlock2_t>("Undo_EndBlock2")(nullptr, label, flags);
    }

    // Gives the keys as stored. One set directly keeps its case ("later"), while one restored from
    // the hook's lines is in capitals ("a" returns as "A"), because the enumeration that save()
    // reads from gives capitals.
    std::vector<std::string> keys() { return p.extState().keys("S"); }

    SimReaper sim;
    SimProject& p = sim.activeProject();
    project_config_extension_t hook{&SectionHook::process, &SectionHook::save, &SectionHook::beginLoad,
                                    nullptr};
};
} // namespace

TEST_F(SimUndo, OnlyTheOutermostBlockMakesAStateWithTheHooksLines)
{
    p.extState().set("S", "a", "1");
    auto* t = sim.addTrack(p, "Before");
    loaded();
    edit("Outer", 12,
         [&]
         {
             // The inner block's label and flags are dropped, but its change is not: "SET B 2" is
             // among the lines of the outer state.
             edit("Inner", 8, [&] { p.extState().set("S", "b", "2"); });
             t->setString("P_NAME", "After");
         });

    const auto states = sim.undo().history(p).states();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->label, "Outer");
    EXPECT_EQ(states[0]->flags, 12);
    // The hook writes the keys as REAPER enumerates them.
    EXPECT_EQ(states[0]->extensionLines, (std::vector<std::string>{"CLEAR", "SET A 1", "SET B 2"}));
    EXPECT_TRUE(p.isDirty());
}

TEST_F(SimUndo, UndoAndRedoRestoreWhatTheFlagsNameAndFeedTheKeptLines)
{
    p.extState().set("S", "a", "1");
    auto* t = sim.addTrack(p, "Before");
    auto* handle = t->handle();
    loaded();
    edit("Rename", UNDO_STATE_TRACKCFG | UNDO_STATE_MISCCFG,
         [&]
         {
             t->setString("P_NAME", "After");
             p.extState().set("S", "a", "");
             p.extState().set("S", "b", "2");
         });
    // Making the state has called the hook's save; clearing here leaves only what the undo feeds
    // back.
    SectionHook::calls.clear();

    EXPECT_EQ(sim.function<reaper::Undo_DoUndo2_t>("Undo_DoUndo2")(nullptr), 1);
    // A track that still exists is changed in place, so its handle and object stay valid across
    // the undo. A deleted track behaves differently.
    EXPECT_EQ(sim.track(handle), t);
    EXPECT_EQ(t->name(), "Before");
    EXPECT_EQ(keys(), (std::vector<std::string>{"A"}));
    // The order matters to a hook: the begin call precedes the lines, and the lines come in the
    // order they were written.
    EXPECT_EQ(SectionHook::calls, (std::vector<std::string>{"begin undo", "undo CLEAR", "undo SET A 1"}));
    EXPECT_STREQ(sim.function<reaper::Undo_CanRedo2_t>("Undo_CanRedo2")(nullptr), "Rename");

    sim.drivers().runAction(NativeCommands::redo);
    EXPECT_EQ(t->name(), "After");
    EXPECT_EQ(keys(), (std::vector<std::string>{"B"}));
    EXPECT_EQ(sim.function<reaper::Undo_CanRedo2_t>("Undo_CanRedo2")(nullptr), nullptr);
}

TEST_F(SimUndo, AChangeOutsideTheFlagsIsNotUndone)
{
    auto* t = sim.addTrack(p, "Lights");
    t->addEffect("TVRN Header");
    loaded();
    // A write that changes an effect and the track's name but names only the track configuration.
    edit("Slot", UNDO_STATE_TRACKCFG,
         [&]
         {
             t->effect(0)->params[0] = 3.0;
             t->setString("P_NAME", "Renamed");
             p.extState().set("S", "later", "x");
         });
    sim.drivers().runAction(NativeCommands::undo);
    EXPECT_EQ(t->name(), "Lights");
    // The effect and the extension state keep their new values, since the flags named only the
    // track configuration.
    EXPECT_EQ(t->effect(0)->params[0], 3.0);
    EXPECT_EQ(keys(), std::vector<std::string>{"later"});
    // With the misc configuration not named, the hook is asked neither when the state is made nor
    // when it is undone.
    EXPECT_TRUE(SectionHook::calls.empty());

    // With the effects named the slot comes back too, as the latest state that kept effects had it.
    sim.drivers().runAction(NativeCommands::redo);
    edit("Slot again", UNDO_STATE_FX, [&] { t->effect(0)->params[0] = 5.0; });
    sim.drivers().runAction(NativeCommands::undo);
    // The value is 0.0, not the 3.0 from just before the edit: "Slot" kept no effects, so the
    // latest state that did is the project as loaded.
    EXPECT_EQ(t->effect(0)->params[0], 0.0);
}

TEST_F(SimUndo, ItemsComeBackOnlyUnderTheItemsFlag)
{
    auto* t = sim.addTrack(p, "A");
    loaded();
    edit("Items", UNDO_STATE_ITEMS, [&] { sim.addItem(t, 1.0, 1.0); });
    // Adds a second item without naming items, so this state holds no record of it and undoing it
    // leaves both.
    edit("Name", UNDO_STATE_TRACKCFG, [&] { sim.addItem(t, 2.0, 1.0); });
    sim.drivers().runAction(NativeCommands::undo);
    EXPECT_EQ(t->itemCount(), 2);
    sim.drivers().runAction(NativeCommands::undo);
    // Undoing "Items" returns to the loaded project's empty item list, which removes the
    // unrecorded second item too.
    EXPECT_EQ(t->itemCount(), 0);
    sim.drivers().runAction(NativeCommands::redo);
    // Redo gives one item, not two: the "Items" state was made before the second was added.
    EXPECT_EQ(t->itemCount(), 1);
}

TEST_F(SimUndo, TheHistoryStartsFromTheProjectAsLoaded)
{
    p.extState().set("S", "loaded", "1");
    auto* t = sim.addTrack(p, "Loaded");
    loaded();
    // Changes outside any undo block are not a state of their own: undoing the first state goes back
    // past them, to the project as loaded.
    sim.function<reaper::SetProjExtState_t>("SetProjExtState")(nullptr, "S", "repair", "1");
    char name[] = "Repaired";
    sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String")(t->handle(), "P_NAME",
                                                                                       name, true);
    // The flags -1 have every bit set, so each kind of content is restored, including the changes
    // made outside the block.
    edit("First", -1, [&] { sim.addItem(t, 1.0, 1.0); });
    sim.drivers().runAction(NativeCommands::undo);
    EXPECT_EQ(t->name(), "Loaded");
    EXPECT_EQ(keys(), std::vector<std::string>{"LOADED"});
    EXPECT_EQ(t->itemCount(), 0);
}

// GetProjectStateChangeCount rises with each undo state made, undone or redone, and with nothing
// else: a change made without an undo point is not counted.
TEST_F(SimUndo, TheStateChangeCountRisesOnlyWithUndoStates)
{
    auto* t = sim.addTrack(p, "A");
    auto* item = sim.addItem(t, 1.0, 1.0);
    loaded();
    auto count = [&]
    { return sim.function<reaper::GetProjectStateChangeCount_t>("GetProjectStateChangeCount")(nullptr); };
    char name[] = "Renamed";
    // The steps share one project and run in this order, and some depend on the one before: the
    // open block is closed by the next step, and the second redo has nothing left because the
    // first used it up.
    const struct
    {
        const char* step;
        std::function<void()> run;
        int rise;
    } steps[] = {
        {"a track renamed outside an undo block",
         [&]
         {
             sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String")(
                 t->handle(), "P_NAME", name, true);
         },
         0},
        {"an item moved outside an undo block",
         [&]
         {
             sim.function<reaper::SetMediaItemInfo_Value_t>("SetMediaItemInfo_Value")(item->handle(),
                                                                                      "D_POSITION", 2.0);
         },
         0},
        {"extension state",
         [&] { sim.function<reaper::SetProjExtState_t>("SetProjExtState")(nullptr, "S", "k", "v"); }, 0},
        {"the project marked dirty",
         [&] { sim.function<reaper::MarkProjectDirty_t>("MarkProjectDirty")(nullptr); }, 0},
        {"a region",
         [&] {
             sim.function<reaper::AddProjectMarker2_t>("AddProjectMarker2")(nullptr, true, 0.0, 1.0, "R", -1,
                                                                            0);
         },
         0},
        {"the edit cursor",
         [&] { sim.function<reaper::SetEditCurPos_t>("SetEditCurPos")(4.0, false, false); }, 0},
        {"the selection",
         [&] {
             sim.function<reaper::SetMediaItemInfo_Value_t>("SetMediaItemInfo_Value")(item->handle(),
                                                                                      "B_UISEL", 1.0);
         },
         0},
        {"an undo block", [&] { edit("Block", UNDO_STATE_ITEMS, [&] { sim.addItem(t, 3.0, 1.0); }); }, 1},
        {"nested undo blocks",
         [&] { edit("Outer", UNDO_STATE_ITEMS, [&] { edit("Inner", UNDO_STATE_ITEMS, [] {}); }); }, 1},
        {"an open block's change",
         [&]
         {
             sim.function<reaper::Undo_BeginBlock2_t>("Undo_BeginBlock2")(nullptr);
             sim.addItem(t, 5.0, 1.0);
         },
         0},
        {"the block's end",
         [&] { sim.function<reaper::Undo_EndBlock2_t>("Undo_EndBlock2")(nullptr, "Late", UNDO_STATE_ITEMS); },
         1},
        {"an undo", [&] { sim.drivers().runAction(NativeCommands::undo); }, 1},
        {"a redo", [&] { sim.drivers().runAction(NativeCommands::redo); }, 1},
        {"a redo with nothing to redo", [&] { sim.drivers().runAction(NativeCommands::redo); }, 0},
        {"an undo by the API", [&] { sim.function<reaper::Undo_DoUndo2_t>("Undo_DoUndo2")(nullptr); }, 1},
    };
    for (const auto& step : steps)
    {
        // Only the difference is checked, so earlier steps do not affect the expected rise.
        const int before = count();
        step.run();
        EXPECT_EQ(count() - before, step.rise) << step.step;
    }
}

TEST_F(SimUndo, ANewStateDropsTheRedoTailAndTracksComeBackByGuid)
{
    auto* t = sim.addTrack(p, "A");
    const auto guid = t->guid();
    loaded();
    edit("Delete", 1, [&] { sim.function<reaper::DeleteTrack_t>("DeleteTrack")(t->handle()); });
    EXPECT_EQ(p.trackCount(), 0);
    sim.drivers().runAction(NativeCommands::undo);
    ASSERT_EQ(p.trackCount(), 1);
    EXPECT_EQ(p.track(0)->guid(), guid);
    // The restored track has the same GUID but not the old handle, which now finds nothing. Code
    // that keeps a handle across an undo has to look the track up again by GUID.
    EXPECT_EQ(sim.track(t->handle()), nullptr);

    edit("Other", 1, [&] { sim.addTrack(p, "B"); });
    EXPECT_EQ(sim.undo().history(p).redoLabel(), nullptr);
    std::vector<std::string> labels;
    for (const auto* s : sim.undo().history(p).states())
        labels.push_back(s->label);
    // "Delete" had been undone and was waiting for redo; the new state replaces it. The loaded
    // starting point is not listed among the states.
    EXPECT_EQ(labels, (std::vector<std::string>{"Other"}));
}

TEST_F(SimUndo, ASaveAsksTheHookWithIsUndoFalse)
{
    p.extState().set("S", "a", "1");
    // Set beforehand so that the clean project expected at the end is the work of the save.
    p.setDirty(true);
    loaded();
    const auto lines = sim.undo().save(p, "/shows/saved.rpp");
    EXPECT_EQ(SectionHook::calls, (std::vector<std::string>{"save file"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"CLEAR", "SET A 1"}));
    EXPECT_EQ(p.path(), "/shows/saved.rpp");
    EXPECT_FALSE(p.isDirty());
}

TEST_F(SimUndo, LinesComeBackAsREAPERReadsThem)
{
    loaded();
    struct LongHook
    {
        static void save(ProjectStateContext* ctx, bool, project_config_extension_t*)
        {
            ctx->AddLine("%s", std::string(5000, 'a').c_str());
            ctx->AddLine("  \t indented");
            ctx->AddLine("%s", "");
            ctx->AddLine("last");
        }
        static bool process(const char* line, ProjectStateContext*, bool, project_config_extension_t*)
        {
            SectionHook::calls.emplace_back(line);
            return true;
        }
    };
    project_config_extension_t longHook{&LongHook::process, &LongHook::save, nullptr, nullptr};
    // Takes the fixture's hook out first, so that the log holds only the lines given to LongHook.
    sim.pluginInfo().Register("-projectconfig", &hook);
    sim.pluginInfo().Register("projectconfig", &longHook);
    edit("Long", UNDO_STATE_MISCCFG, [] {});
    // Undoing this one restores "Long", whose lines LongHook wrote. With a single edit the undo
    // would go back to the starting point, made while the other hook was registered.
    edit("After", UNDO_STATE_MISCCFG, [] {});
    SectionHook::calls.clear();
    sim.drivers().runAction(NativeCommands::undo);
    // Four lines went in and three come out: 5000 characters are cut to 4095, leading blanks are
    // dropped and the empty line is skipped.
    EXPECT_EQ(SectionHook::calls, (std::vector<std::string>{std::string(4095, 'a'), "indented", "last"}));
}

TEST(SimLineContext, CutsLinesAsREAPERsFixedBuffersDo)
{
    LineContext context;
    const std::string big(100000, 'x');
    context.AddLine("%s %d", big.c_str(), 7);
    context.AddLine("%s", big.c_str());
    context.AddLine("%s", "two\nlines\r");
    context.AddLine("short %d", 8191);
    ASSERT_EQ(context.lines().size(), 4u);
    // The limit applies to the formatted text, so the number at its end is lost along with the
    // surplus characters.
    EXPECT_EQ(context.lines()[0], std::string(8191, 'x'));
    EXPECT_EQ(context.lines()[1], std::string(8191, 'x'));
    // A line break or carriage return inside the text becomes a blank, so one AddLine call stays
    // one line.
    EXPECT_EQ(context.lines()[2], "two lines ");
    EXPECT_EQ(context.lines()[3], "short 8191");

    LineContext reader({"first", "", "   ", " second", std::string(5000, 'y')});
    // Room for three characters and the terminator. The rest of a cut line is lost: after "fir"
    // the next call moves on, past the empty and blank lines, to "second".
    char buf[4];
    EXPECT_EQ(reader.GetLine(buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "fir");
    EXPECT_EQ(reader.GetLine(buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "sec");
    // Larger than the line read into it, so the cut at 4095 comes from the reader and not from the
    // caller's buffer.
    char wide[8192];
    EXPECT_EQ(reader.GetLine(wide, sizeof(wide)), 0);
    EXPECT_EQ(std::string(wide), std::string(4095, 'y'));
    EXPECT_EQ(reader.GetLine(wide, sizeof(wide)), -1);
}
