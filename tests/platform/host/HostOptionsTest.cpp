/*
 * Checks how a list of command-line words becomes a HostOptions value or a refusal. Each test
 * hands parse the words, the module path to use when none is given, and a string for the error; a
 * refusal is an empty optional with its message in that string. No host is started, so modules,
 * projects and reply files are only text here and need not exist. The later tests also cover
 * options that make sense only beside another one.
 */
#include "host/HostOptions.h"

#include <gtest/gtest.h>

using tvrn::sim::HostOptions;

namespace
{
TEST(HostOptions, TakesEachOptionAndKeepsTheActionsInOrder)
{
    std::string error;
    const auto options =
        HostOptions::parse({"--project", "p.json", "--action", "B", "--all-actions", "--action", "A",
                            "--duration", "1.25", "--screenshots", "shots", "--save", "out.json"},
                           "default.so", error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->module, "default.so");
    EXPECT_EQ(options->project, "p.json");
    // Repeated --action options pile up in the order given, B before A, because the order matters
    // to what runs. The --all-actions between them sets its own flag and takes no place in this
    // list.
    EXPECT_EQ(options->actions, (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(options->allActions);
    // Fractions of a second are kept to the millisecond: 1.25 becomes 1250 ms.
    EXPECT_EQ(options->duration, std::chrono::milliseconds(1250));
    EXPECT_EQ(options->screenshots, "shots");
    EXPECT_EQ(options->saveTo, "out.json");
    EXPECT_FALSE(options->help);
    EXPECT_EQ(HostOptions::parse({"--module", "x.so"}, "default.so", error)->module, "x.so");
}

TEST(HostOptions, DurationIsSecondsFromZeroToADay)
{
    std::string error;
    EXPECT_EQ(HostOptions::parse({"--duration", "0"}, "", error)->duration, std::chrono::milliseconds(0));
    // Both ends of the range are allowed: 86400 s is exactly 24 hours, and 86400.5 below is
    // already refused.
    EXPECT_EQ(HostOptions::parse({"--duration", "86400"}, "", error)->duration, std::chrono::hours(24));
    // Several of these are texts a general number parser would take whole or in part: nan, inf, a
    // leading space, hexadecimal, an exponent, or a number with a unit behind it. The option takes
    // plain decimal notation only.
    for (const char* wrong : {"86400.5", "-1", "1s", "nan", "inf", " 1", "0x10", "1e3", "."})
    {
        EXPECT_FALSE(HostOptions::parse({"--duration", wrong}, "", error).has_value()) << wrong;
        EXPECT_EQ(error, std::string("--duration takes seconds from 0 to 86400, not ") + wrong);
    }
}

TEST(HostOptions, RefusesUnknownOptionsAndMissingValues)
{
    std::string error;
    EXPECT_FALSE(HostOptions::parse({"--actions", "A"}, "", error).has_value());
    EXPECT_EQ(error, "unknown option --actions");
    EXPECT_FALSE(HostOptions::parse({"project.json"}, "", error).has_value());
    EXPECT_EQ(error, "unexpected argument project.json");
    EXPECT_FALSE(HostOptions::parse({"--action"}, "", error).has_value());
    EXPECT_EQ(error, "--action needs a value");
    // An empty value is refused with the same message as an absent one, so an empty shell variable
    // cannot pass for a file name.
    EXPECT_FALSE(HostOptions::parse({"--save", ""}, "", error).has_value());
    EXPECT_EQ(error, "--save needs a value");
    EXPECT_TRUE(HostOptions::parse({"--help"}, "", error)->help);
}
TEST(HostOptions, TakesTheSyncOperationsInOrderWithTheFakePeersAndTheirReplies)
{
    std::string error;
    const auto options = HostOptions::parse(
        {"--sync", "push", "--fake-peers", "--fake-reply", "reaper.snapshot=a=b.json", "--sync", "pull"}, "",
        error);
    ASSERT_TRUE(options.has_value()) << error;
    EXPECT_EQ(options->syncs, (std::vector<std::string>{"push", "pull"}));
    EXPECT_TRUE(options->fakePeers);
    // The split is at the first equals sign: reaper.snapshot=a=b.json gives the type
    // reaper.snapshot and the file a=b.json, so a file name may itself hold an equals sign.
    EXPECT_EQ(options->fakeReplies,
              (std::vector<std::pair<std::string, std::string>>{{"reaper.snapshot", "a=b.json"}}));
    EXPECT_FALSE(HostOptions::parse({}, "", error)->fakePeers);
    EXPECT_FALSE(HostOptions::parse({}, "", error)->autoSync.has_value());
    EXPECT_EQ(HostOptions::parse({}, "", error)->fakeConsole, tvrn::sim::FakeConsole::answers);
    EXPECT_EQ(HostOptions::parse({"--fake-peers", "--fake-console", "hung"}, "", error)->fakeConsole,
              tvrn::sim::FakeConsole::hung);
    EXPECT_EQ(HostOptions::parse({"--fake-peers", "--fake-console", "silent"}, "", error)->fakeConsole,
              tvrn::sim::FakeConsole::silent);

    const auto automatic =
        HostOptions::parse({"--fake-peers", "--auto-sync-edit", "--auto-sync", "2.5"}, "", error);
    ASSERT_TRUE(automatic.has_value()) << error;
    EXPECT_EQ(automatic->autoSync, std::chrono::milliseconds(2500));
    EXPECT_TRUE(automatic->autoSyncEdit);
    // The 2.5 s of automatic sync are kept apart from --duration, which stays at zero when it is
    // not given.
    EXPECT_EQ(automatic->duration, std::chrono::milliseconds(0));

    // Rows that test a bad value also pass --fake-peers, so that the value is the only thing wrong
    // with them; the rows that test a missing companion option carry a valid value.
    const std::vector<std::pair<std::vector<std::string>, std::string>> wrong = {
        {{"--sync", "fetch"}, "--sync takes pull or push, not fetch"},
        {{"--fake-peers", "--fake-reply", "reaper.snapshot"},
         "--fake-reply takes TYPE=FILE, not reaper.snapshot"},
        {{"--fake-peers", "--fake-reply", "=a.json"}, "--fake-reply takes TYPE=FILE, not =a.json"},
        {{"--fake-peers", "--fake-reply", "reaper.snapshot="},
         "--fake-reply takes TYPE=FILE, not reaper.snapshot="},
        {{"--fake-reply", "reaper.snapshot=a.json"}, "--fake-reply needs --fake-peers"},
        {{"--auto-sync", "3"}, "--auto-sync needs --fake-peers"},
        {{"--fake-console", "silent"}, "--fake-console needs --fake-peers"},
        {{"--fake-peers", "--fake-console", "slow"},
         "--fake-console takes answers, silent or hung, not slow"},
        {{"--fake-peers", "--auto-sync-edit"}, "--auto-sync-edit needs --auto-sync"},
        {{"--fake-peers", "--auto-sync", "86400.5"},
         "--auto-sync takes seconds from 0 to 86400, not 86400.5"},
    };
    // The error string is shared by all rows and not cleared between them. Since each row has a
    // different message, a refusal that wrote none would leave the previous row's text and fail
    // the comparison.
    for (const auto& [arguments, message] : wrong)
    {
        EXPECT_FALSE(HostOptions::parse(arguments, "", error).has_value()) << message;
        EXPECT_EQ(error, message);
    }
}
} // namespace
