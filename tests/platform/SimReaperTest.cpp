/*
 * Checks the simulator itself: the plugin record it hands out, its call log, the refusal of chosen
 * calls, and how it treats stale handles and docked windows. Functions are fetched from the record
 * through GetFunc or straight from the simulator through sim.function. A call made through such a
 * pointer is logged and can be refused by function name, by key or by its place in the log. Direct
 * work on the simulator's objects, such as addTrack, leaves no log entry, so tests can set a scene
 * without shifting those places.
 */
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tvrn::sim;

namespace
{
// Turns each entry of the function list into +1, so the sum is the number of declared functions,
// worked out while compiling. The macro is dropped right after use to keep the name free.
#define TVRN_COUNT_ONE(ret, name, params) +1
constexpr int declaredFunctions = 0 TVRN_REAPER_FUNCTIONS(TVRN_COUNT_ONE);
#undef TVRN_COUNT_ONE

template <typename F> F getFunc(SimReaper& sim, const char* name)
{
    return reinterpret_cast<F>(sim.pluginInfo().GetFunc(name));
}
} // namespace

TEST(SimReaperRecord, HandsOutTheRecordAndEveryDeclaredFunction)
{
    SimReaper sim;
    auto& record = sim.pluginInfo();
    EXPECT_EQ(record.caller_version, 0x20E);
    EXPECT_NE(record.hwnd_main, nullptr);
    ASSERT_NE(record.GetFunc, nullptr);
    ASSERT_NE(record.Register, nullptr);

    // A fixed number, so adding or removing a declaration has to be confirmed here. The next check
    // makes sure that each declaration also has an entry in the function table.
    EXPECT_EQ(declaredFunctions, 128);
    EXPECT_EQ(static_cast<int>(sim.functions().names().size()), declaredFunctions);
    for (const auto& name : sim.functions().names())
        EXPECT_NE(record.GetFunc(name.c_str()), nullptr) << name;
    EXPECT_EQ(record.GetFunc("NoSuchFunction"), nullptr);
    // Failed lookups are recorded as well, so a test can see what was asked for in vain.
    EXPECT_EQ(sim.functions().lookups().back(), "NoSuchFunction");
}

TEST(SimReaperRecord, WithheldFunctionsAreNotServedButStillCallable)
{
    SimReaper sim;
    sim.withhold("GetCursorContext2");
    EXPECT_EQ(sim.pluginInfo().GetFunc("GetCursorContext2"), nullptr);
    EXPECT_NE(sim.pluginInfo().GetFunc("CountTracks"), nullptr);
    // Serving the name again lifts the withholding, and other functions are unaffected throughout.
    sim.functions().serve("GetCursorContext2");
    EXPECT_NE(sim.pluginInfo().GetFunc("GetCursorContext2"), nullptr);
}

TEST(SimReaperRecord, FunctionsAnswerNeutrallyWithoutALiveSimulator)
{
    // Declared outside the block so that the pointers outlive the simulator. They must stay
    // callable afterwards and answer with each function's neutral value: 0 for a count, -1 for a
    // marker index.
    reaper::CountTracks_t countTracks = nullptr;
    reaper::AddProjectMarker2_t addMarker = nullptr;
    {
        SimReaper sim;
        sim.addTrack(sim.activeProject(), "A");
        countTracks = sim.function<reaper::CountTracks_t>("CountTracks");
        addMarker = sim.function<reaper::AddProjectMarker2_t>("AddProjectMarker2");
        EXPECT_EQ(countTracks(nullptr), 1);
    }
    EXPECT_EQ(SimReaper::live(), nullptr);
    EXPECT_EQ(countTracks(nullptr), 0);
    EXPECT_EQ(addMarker(nullptr, false, 1.0, 0.0, "M", -1, 0), -1);
}

TEST(SimReaperCallLog, RecordsEachCallWithItsArguments)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    p.setPath("/shows/a.rpp");
    auto* t = sim.addTrack(p, "Cues");

    char path[4096];
    EXPECT_EQ(getFunc<reaper::EnumProjects_t>(sim, "EnumProjects")(-1, path, 4096), p.handle());
    EXPECT_STREQ(path, "/shows/a.rpp");
    getFunc<reaper::SetMediaTrackInfo_Value_t>(sim, "SetMediaTrackInfo_Value")(t->handle(), "I_FOLDERDEPTH",
                                                                               -1.5);
    getFunc<reaper::SetProjExtState_t>(sim, "SetProjExtState")(nullptr, "S", "k", "v");
    int measures = 0;
    getFunc<reaper::TimeMap2_beatsToTime_t>(sim, "TimeMap2_beatsToTime")(nullptr, 2.0, &measures);

    // Four calls are logged, without the set-up or the lookups. Handles and output buffers appear
    // as fixed placeholders, because addresses differ from run to run; strings are quoted, 2.0 is
    // written as 2, and a pointer to a number shows its value.
    EXPECT_EQ(sim.calls().texts(),
              (std::vector<std::string>{"EnumProjects(-1, <buf>, 4096)",
                                        "SetMediaTrackInfo_Value(<MediaTrack>, \"I_FOLDERDEPTH\", -1.5)",
                                        "SetProjExtState(null, \"S\", \"k\", \"v\")",
                                        "TimeMap2_beatsToTime(null, 2, &0)"}));
    // The text says only <MediaTrack>, so the GUID kept beside it tells which track was meant. A
    // null project adds no object.
    EXPECT_EQ(sim.calls().all()[1].objects, std::vector<std::string>{t->guid()});
    EXPECT_TRUE(sim.calls().all()[2].objects.empty());
    EXPECT_EQ(sim.calls().count("EnumProjects"), 1);
    EXPECT_TRUE(sim.calls().contains("EnumProjects(-1, <buf>, 4096)"));
}

TEST(SimReaperFaults, RefusesPerFunctionAndKeyOnceOrAlways)
{
    SimReaper sim;
    auto* set = sim.function<reaper::SetProjExtState_t>("SetProjExtState");
    auto* setValue = sim.function<reaper::SetMediaTrackInfo_Value_t>("SetMediaTrackInfo_Value");
    auto* addItem = sim.function<reaper::AddMediaItemToTrack_t>("AddMediaItemToTrack");
    auto& p = sim.activeProject();
    auto* t = sim.addTrack(p, "A");

    sim.refuse("SetProjExtState", "ZOLV_Tavrin_Cues", RefuseMode::always);
    sim.refuse("SetMediaTrackInfo_Value", "I_FOLDERDEPTH", RefuseMode::once);
    // An empty key refuses whatever the arguments are, which suits a function that has no key.
    sim.refuse("AddMediaItemToTrack", {}, RefuseMode::once);

    EXPECT_EQ(set(nullptr, "ZOLV_Tavrin_Cues", "a", "1"), 0);
    EXPECT_EQ(set(nullptr, "ZOLV_Tavrin_Cues", "a", "1"), 0);
    EXPECT_GT(set(nullptr, "ZOLV_Tavrin_Tracks", "a", "1"), 0);
    EXPECT_FALSE(p.extState().get("ZOLV_Tavrin_Cues", "a"));
    EXPECT_EQ(p.extState().get("ZOLV_Tavrin_Tracks", "a"), "1");

    EXPECT_TRUE(setValue(t->handle(), "I_SELECTED", 1.0));
    // Only the first call with this key fails. I_SELECTED above passed and didn't use up the
    // single refusal.
    EXPECT_FALSE(setValue(t->handle(), "I_FOLDERDEPTH", 1.0));
    EXPECT_TRUE(setValue(t->handle(), "I_FOLDERDEPTH", 1.0));
    EXPECT_EQ(t->value("I_FOLDERDEPTH"), 1.0);

    EXPECT_EQ(addItem(t->handle()), nullptr);
    EXPECT_NE(addItem(t->handle()), nullptr);
    // One item after two calls: the refused one left nothing on the track.
    EXPECT_EQ(t->itemCount(), 1);
}

TEST(SimReaperFaults, RefusesOnlyTheSetHalfOfGetSetFunctions)
{
    SimReaper sim;
    auto* t = sim.addTrack(sim.activeProject(), "Old");
    auto* getSet = sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String");
    sim.refuse("GetSetMediaTrackInfo_String", "P_NAME");

    char name[] = "New";
    EXPECT_FALSE(getSet(t->handle(), "P_NAME", name, true));
    char read[64] = {};
    EXPECT_TRUE(getSet(t->handle(), "P_NAME", read, false));
    EXPECT_STREQ(read, "Old");

    // The read half is refused apart from the set half.
    sim.faults().refuseRead("GetSetMediaTrackInfo_String", "GUID", RefuseMode::once);
    char guid[64] = {};
    EXPECT_FALSE(getSet(t->handle(), "GUID", guid, false));
    EXPECT_STREQ(guid, "");
    EXPECT_TRUE(getSet(t->handle(), "GUID", guid, false));
    EXPECT_EQ(guid, t->guid());
}

TEST(SimReaperFaults, RefusesOneCallByItsPlaceInTheCallLog)
{
    SimReaper sim;
    auto* t = sim.addTrack(sim.activeProject(), "A");
    auto* setValue = sim.function<reaper::SetMediaTrackInfo_Value_t>("SetMediaTrackInfo_Value");
    auto* getSet = sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String");

    char read[64] = {};
    EXPECT_TRUE(getSet(t->handle(), "P_NAME", read, false));
    EXPECT_TRUE(setValue(t->handle(), "I_FOLDERDEPTH", 1.0));
    char name[] = "B";
    EXPECT_TRUE(getSet(t->handle(), "P_NAME", name, true));
    // Reads of a GetSet function ask the plan too: they can be refused one by one.
    EXPECT_EQ(sim.faults().consultedCalls(), (std::vector<std::size_t>{0, 1, 2}));

    // Places count from 0 over all functions. Calls 0 to 2 are already made, so the next one is 3
    // and passes, the one after is 4 and fails, and 5 passes. The refused call is still logged,
    // which makes four calls to SetMediaTrackInfo_Value.
    sim.faults().refuseCall(4);
    EXPECT_TRUE(setValue(t->handle(), "I_FOLDERDEPTH", 0.0));
    EXPECT_FALSE(setValue(t->handle(), "I_FOLDERDEPTH", -1.0));
    EXPECT_TRUE(setValue(t->handle(), "I_FOLDERDEPTH", -1.0));
    EXPECT_EQ(sim.calls().count("SetMediaTrackInfo_Value"), 4);
    EXPECT_EQ(sim.faults().refusedCount(), 1);
    EXPECT_EQ(t->value("I_FOLDERDEPTH"), -1.0);
}

TEST(SimReaperHandles, DeletedAndForeignHandlesAnswerNeutrally)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    auto* t = sim.addTrack(p, "A");
    auto* item = sim.addItem(t, 1.0, 2.0);
    auto* trackHandle = t->handle();
    auto* itemHandle = item->handle();
    auto* value = sim.function<reaper::GetMediaItemInfo_Value_t>("GetMediaItemInfo_Value");
    auto* count = sim.function<reaper::GetTrackNumMediaItems_t>("GetTrackNumMediaItems");
    EXPECT_EQ(value(itemHandle, "D_LENGTH"), 2.0);

    // Deleting the track takes its items with it, so the item's handle goes stale as well and its
    // length reads 0.
    sim.function<reaper::DeleteTrack_t>("DeleteTrack")(trackHandle);
    EXPECT_EQ(p.trackCount(), 0);
    EXPECT_EQ(value(itemHandle, "D_LENGTH"), 0.0);
    EXPECT_EQ(count(trackHandle), 0);

    int foreign = 0;
    EXPECT_EQ(count(reinterpret_cast<MediaTrack*>(&foreign)), 0);
    // An item's handle is no track either: handles are told apart by kind, not just by whether
    // they are known.
    EXPECT_EQ(count(reinterpret_cast<MediaTrack*>(itemHandle)), 0);
    EXPECT_EQ(sim.track(trackHandle), nullptr);
}

TEST(SimReaperDocking, RecordsEachDockedWindowUntilItIsRemoved)
{
    SimReaper sim;
    auto* add = sim.function<reaper::DockWindowAddEx_t>("DockWindowAddEx");
    auto* remove = sim.function<reaper::DockWindowRemove_t>("DockWindowRemove");
    int first = 0, second = 0;
    // Windows are told apart by address alone, so the addresses of two local variables are enough.
    add(reinterpret_cast<HWND>(&first), "One", "ONE_WINDOW", true);
    add(reinterpret_cast<HWND>(&second), "Two", "TWO_WINDOW", true);
    // Adding a window that is already docked updates its entry in place: the count stays 2 and
    // index 0 takes the new name.
    add(reinterpret_cast<HWND>(&first), "One again", "ONE_WINDOW", true);
    ASSERT_EQ(sim.host().docked.size(), 2u);
    EXPECT_EQ(sim.host().docked[0].name, "One again");
    EXPECT_EQ(sim.host().docked[1].ident, "TWO_WINDOW");

    remove(reinterpret_cast<HWND>(&first));
    ASSERT_EQ(sim.host().docked.size(), 1u);
    EXPECT_EQ(sim.host().docked[0].window, reinterpret_cast<HWND>(&second));
}
