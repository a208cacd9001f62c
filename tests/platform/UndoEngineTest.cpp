#include "sim/LineContext.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvrn::sim;

namespace
{
// A stand-in for an extension's undo hook: keeps section "S" in undo states, one line per key.
struct SectionHook
{
    static inline SimReaper* sim = nullptr;
    static inline std::vector<std::string> calls;

    static void save(ProjectStateContext* ctx, bool isUndo, project_config_extension_t*)
    {
        calls.push_back(isUndo ? "save undo" : "save file");
        auto* enumState = sim->function<reaper::EnumProjExtState_t>("EnumProjExtState");
        ctx->AddLine("CLEAR");
        char key[256], value[256];
        for (int i = 0; enumState(nullptr, "S", i, key, sizeof(key), value, sizeof(value)); ++i)
            ctx->AddLine("SET %s %s", key, value);
    }

    static bool process(const char* line, ProjectStateContext*, bool isUndo, project_config_extension_t*)
    {
        calls.push_back(std::string(isUndo ? "undo " : "file ") + line);
        auto* setState = sim->function<reaper::SetProjExtState_t>("SetProjExtState");
        if (std::strcmp(line, "CLEAR") == 0)
            setState(nullptr, "S", "", "");
        else if (std::strncmp(line, "SET ", 4) == 0)
        {
            const std::string rest = line + 4;
            const auto blank = rest.find(' ');
            setState(nullptr, "S", rest.substr(0, blank).c_str(), rest.substr(blank + 1).c_str());
        }
        else
            return false;
        return true;
    }

    static void beginLoad(bool isUndo, project_config_extension_t*)
    {
        calls.push_back(isUndo ? "begin undo" : "begin file");
    }
};

class SimUndo : public ::testing::Test
{
protected:
    SimUndo()
    {
        SectionHook::sim = &sim;
        SectionHook::calls.clear();
        EXPECT_EQ(sim.pluginInfo().Register("projectconfig", &hook), 1);
    }

    void edit(const char* label, int flags, const std::function<void()>& change)
    {
        sim.function<reaper::Undo_BeginBlock2_t>("Undo_BeginBlock2")(nullptr);
        change();
        sim.function<reaper::Undo_EndBlock2_t>("Undo_EndBlock2")(nullptr, label, flags);
    }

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
    edit("Outer", 12,
         [&]
         {
             edit("Inner", 8, [&] { p.extState().set("S", "b", "2"); });
             t->setString("P_NAME", "After");
         });

    const auto states = sim.undo().history(p).states();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]->label, "Outer");
    EXPECT_EQ(states[0]->flags, 12);
    EXPECT_EQ(states[0]->extensionLines, (std::vector<std::string>{"CLEAR", "SET a 1", "SET b 2"}));
    EXPECT_TRUE(p.isDirty());
}

TEST_F(SimUndo, UndoAndRedoRestoreTheSnapshotAndFeedTheKeptLines)
{
    p.extState().set("S", "a", "1");
    auto* t = sim.addTrack(p, "Before");
    auto* handle = t->handle();
    edit("Rename", 12,
         [&]
         {
             t->setString("P_NAME", "After");
             p.extState().set("S", "a", "");
             p.extState().set("S", "b", "2");
         });
    SectionHook::calls.clear();

    EXPECT_EQ(sim.function<reaper::Undo_DoUndo2_t>("Undo_DoUndo2")(nullptr), 1);
    EXPECT_EQ(sim.track(handle), t);
    EXPECT_EQ(t->name(), "Before");
    EXPECT_EQ(keys(), (std::vector<std::string>{"a"}));
    EXPECT_EQ(SectionHook::calls, (std::vector<std::string>{"begin undo", "undo CLEAR", "undo SET a 1"}));
    EXPECT_STREQ(sim.function<reaper::Undo_CanRedo2_t>("Undo_CanRedo2")(nullptr), "Rename");

    sim.drivers().runAction(NativeCommands::redo);
    EXPECT_EQ(t->name(), "After");
    EXPECT_EQ(keys(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(sim.function<reaper::Undo_CanRedo2_t>("Undo_CanRedo2")(nullptr), nullptr);
}

TEST_F(SimUndo, StatesWithoutTheExtensionFlagLeaveExtensionStateAlone)
{
    auto* t = sim.addTrack(p, "A");
    edit("Items", 4, [&] { sim.addItem(t, 1.0, 1.0); });
    p.extState().set("S", "later", "x");
    sim.drivers().runAction(NativeCommands::undo);
    EXPECT_EQ(t->itemCount(), 0);
    // The base state always holds lines, so going back to it restores the section as it was.
    EXPECT_TRUE(keys().empty());
    sim.drivers().runAction(NativeCommands::redo);
    EXPECT_EQ(t->itemCount(), 1);
    EXPECT_TRUE(keys().empty());
}

TEST_F(SimUndo, ANewStateDropsTheRedoTailAndTracksComeBackByGuid)
{
    auto* t = sim.addTrack(p, "A");
    const auto guid = t->guid();
    edit("Delete", 1, [&] { sim.function<reaper::DeleteTrack_t>("DeleteTrack")(t->handle()); });
    EXPECT_EQ(p.trackCount(), 0);
    sim.drivers().runAction(NativeCommands::undo);
    ASSERT_EQ(p.trackCount(), 1);
    EXPECT_EQ(p.track(0)->guid(), guid);
    EXPECT_EQ(sim.track(t->handle()), nullptr);

    edit("Other", 1, [&] { sim.addTrack(p, "B"); });
    EXPECT_EQ(sim.undo().history(p).redoLabel(), nullptr);
    std::vector<std::string> labels;
    for (const auto* s : sim.undo().history(p).states())
        labels.push_back(s->label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Other"}));
}

TEST_F(SimUndo, ASaveAsksTheHookWithIsUndoFalse)
{
    p.extState().set("S", "a", "1");
    p.setDirty(true);
    const auto lines = sim.undo().save(p, "/shows/saved.rpp");
    EXPECT_EQ(SectionHook::calls, (std::vector<std::string>{"save file"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"CLEAR", "SET a 1"}));
    EXPECT_EQ(p.path(), "/shows/saved.rpp");
    EXPECT_FALSE(p.isDirty());
}

TEST(SimLineContext, FormatsLinesOfAnyLengthAndReadsThemBack)
{
    LineContext context;
    const std::string big(100000, 'x');
    context.AddLine("%s %d", big.c_str(), 7);
    ASSERT_EQ(context.lines().size(), 1u);
    EXPECT_EQ(context.lines()[0], big + " 7");
    EXPECT_EQ(context.GetOutputSize(), 100003);

    LineContext reader({"first", "second"});
    char buf[4];
    EXPECT_EQ(reader.GetLine(buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "fir");
    EXPECT_EQ(reader.GetLine(buf, sizeof(buf)), 0);
    EXPECT_EQ(reader.GetLine(buf, sizeof(buf)), -1);
}
