/*
 * Plays REAPER's part for a real extension library and for hand-made hooks, then checks what the
 * simulated host recorded about them. Each test starts from its own SimReaper, so ids,
 * registrations and refusals never carry over from one test to the next. Hooks are registered as
 * bare function pointers with no room for context, so they report through vectors at namespace
 * scope, which a test clears before registering them. The order in those vectors is the actual
 * result: it shows which hook ran, and where a hook that claimed a command ended the chain.
 */
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

using namespace tvrn::sim;

TEST(SimModules, LoadsTheBuiltExtensionAndUnloadsItCleanly)
{
    SimReaper sim;
    const int answer = sim.modules().load(TVRN_MODULE_PATH);
    ASSERT_GE(answer, 0) << sim.modules().error();
    // An answer of 0 passes the check above but is also what a declining module gives, so the
    // count of 1 proves this one stayed loaded.
    EXPECT_EQ(sim.modules().loadedCount(), 1);

    EXPECT_TRUE(sim.modules().unloadLast());
    EXPECT_EQ(sim.modules().loadedCount(), 0);
    // Entries left behind would point into code that is no longer mapped.
    EXPECT_EQ(sim.registrations().activeCount(), 0) << "registrations left after unloading";
    // Nothing keeps the module mapped once it is unloaded.
    EXPECT_EQ(::dlopen(TVRN_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(SimModules, AModuleWithoutAnEntryIsNotKept)
{
    SimReaper sim;
    EXPECT_EQ(sim.modules().load("/nonexistent/reaper_nothing.so"), -1);
    EXPECT_FALSE(sim.modules().error().empty());
    EXPECT_EQ(sim.modules().loadedCount(), 0);
}

TEST(SimRegistrations, KeepsTheQueueOrderIdsAndWithdrawals)
{
    SimReaper sim;
    auto* reg = sim.pluginInfo().Register;
    // The queue is compared by address, so these two must stay where they are while registered.
    accelerator_register_t back{}, front{};
    EXPECT_EQ(reg("command_id", const_cast<char*>("TVRN_A")), Registrations::firstCommandId);
    EXPECT_EQ(reg("command_id", const_cast<char*>("TVRN_B")), Registrations::firstCommandId + 1);
    // Asking for a known name again gives its first id, not a third one.
    EXPECT_EQ(reg("command_id", const_cast<char*>("TVRN_A")), Registrations::firstCommandId);
    EXPECT_EQ(reg("accelerator", &back), 1);
    EXPECT_EQ(reg("<accelerator", &front), 1);
    EXPECT_EQ(sim.registrations().keyQueue(), (std::vector<accelerator_register_t*>{&front, &back}));
    // A "<accelerator" hook is withdrawn as "-accelerator"; REAPER knows no "-<accelerator".
    EXPECT_EQ(reg("-<accelerator", &front), 0);
    EXPECT_EQ(reg("-accelerator", &front), 1);
    EXPECT_EQ(sim.registrations().keyQueue(), (std::vector<accelerator_register_t*>{&back}));

    // The refusal covers one matching call: the next attempt answers 0, the one after it 1.
    sim.refuse("Register", "<accelerator", RefuseMode::once);
    EXPECT_EQ(reg("<accelerator", &front), 0);
    EXPECT_EQ(reg("<accelerator", &front), 1);
    // The log holds all nine calls in order, counting the unknown "-<accelerator" and the refused
    // "<accelerator" that both answered 0.
    EXPECT_EQ(
        sim.registrations().names(),
        (std::vector<std::string>{"command_id", "command_id", "command_id", "accelerator", "<accelerator",
                                  "-<accelerator", "-accelerator", "<accelerator", "<accelerator"}));
    // Lookup wants the registered name with an underscore in front.
    EXPECT_EQ(sim.function<reaper::NamedCommandLookup_t>("NamedCommandLookup")("_TVRN_B"),
              Registrations::firstCommandId + 1);
}

namespace
{
std::vector<std::string> hookOrder;
bool onAction(KbdSectionInfo* section, int command, int, int, int, HWND)
{
    // REAPER never hands a null section: actions of the main window come with section 0.
    hookOrder.push_back("hookcommand2 " + std::to_string(command) +
                        (section == nullptr       ? " without a section"
                         : section->uniqueID == 0 ? ""
                                                  : " elsewhere"));
    // True claims the command: 1 stops here, so hookcommand never sees it.
    return command == 1;
}
bool onCommand(int command, int)
{
    hookOrder.push_back("hookcommand " + std::to_string(command));
    return command == 2;
}
} // namespace

TEST(SimRegistrations, ActionsRunThroughBothHooksBeforeReaper)
{
    SimReaper sim;
    hookOrder.clear();
    sim.pluginInfo().Register("hookcommand2", reinterpret_cast<void*>(&onAction));
    sim.pluginInfo().Register("hookcommand", reinterpret_cast<void*>(&onCommand));
    EXPECT_TRUE(sim.drivers().runAction(1));
    EXPECT_TRUE(sim.drivers().runAction(2));
    EXPECT_FALSE(sim.drivers().runAction(3));
    // This route skips hookcommand2: command 4 shows up under hookcommand alone.
    sim.function<reaper::Main_OnCommandEx_t>("Main_OnCommandEx")(4, 0, nullptr);
    EXPECT_EQ(hookOrder, (std::vector<std::string>{"hookcommand2 1", "hookcommand2 2", "hookcommand 2",
                                                   "hookcommand2 3", "hookcommand 3", "hookcommand 4"}));
}

namespace
{
std::vector<std::string> sectionsSeen;
bool onSectionAction(KbdSectionInfo* section, int command, int, int, int, HWND)
{
    sectionsSeen.push_back(section == nullptr ? "null"
                                              : std::to_string(section->uniqueID) + " " + section->name);
    return command == 1;
}
bool onMainCommand(int command, int)
{
    sectionsSeen.push_back("hookcommand " + std::to_string(command));
    return false;
}
} // namespace

// REAPER hands "hookcommand2" the section the action runs in; only main-section actions go on to
// "hookcommand" and REAPER's main commands. Elsewhere REAPER runs that section's own action.
TEST(SimRegistrations, EachSectionReachesTheActionHookAndOnlyTheMainOnesTheCommandHook)
{
    SimReaper sim;
    sectionsSeen.clear();
    sim.pluginInfo().Register("hookcommand2", reinterpret_cast<void*>(&onSectionAction));
    sim.pluginInfo().Register("hookcommand", reinterpret_cast<void*>(&onMainCommand));
    // Nobody claims command 2, so sections 0, 100 and 3 pass it on to hookcommand and the others
    // end in sectionCommands.
    for (const int section : {0, 100, 3, 32060, 32061, 32062, 32063})
        EXPECT_FALSE(sim.drivers().runActionIn(section, 2)) << section;
    EXPECT_TRUE(sim.drivers().runActionIn(32060, 1));
    EXPECT_FALSE(sim.drivers().runActionIn(17, 2)) << "no such section";
    EXPECT_EQ(sectionsSeen, (std::vector<std::string>{"0 Main", "hookcommand 2", "100 Main (alt recording)",
                                                      "hookcommand 2", "3 Main (alt-3)", "hookcommand 2",
                                                      "32060 MIDI Editor", "32061 MIDI Event List Editor",
                                                      "32062 MIDI Inline Editor", "32063 Media Explorer",
                                                      "32060 MIDI Editor"}));
    // The claimed command 1 in 32060 and the unknown section 17 leave nothing here.
    EXPECT_EQ(sim.host().sectionCommands,
              (std::vector<std::pair<int, int>>{{32060, 2}, {32061, 2}, {32062, 2}, {32063, 2}}));
    EXPECT_EQ(sim.host().section(32060), sim.host().section(32060));
}

// A module that answers 0 is unloaded at once, without the null call: nothing of it stays mapped.
TEST(SimModules, AModuleThatDeclinesIsUnloadedWithoutTheNullCall)
{
    SimReaper sim;
    sim.withhold("DockWindowAddEx");
    EXPECT_EQ(sim.modules().load(TVRN_MODULE_PATH), 0);
    EXPECT_EQ(sim.modules().loadedCount(), 0);
    EXPECT_EQ(sim.modules().declinedCount(), 1);
    // RTLD_NOLOAD gives a handle only for a library that is already mapped, so null proves it is
    // gone.
    EXPECT_EQ(::dlopen(TVRN_MODULE_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_EQ(sim.registrations().activeNames(), std::vector<std::string>{});
}
