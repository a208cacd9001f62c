/*
 * Pins down how a cue's command is worked out from two layers: what the console has bound to the
 * cue, and an optional override stored in the cue that holds only what differs. The tests go from
 * the token list and the command in force to the operations that change the override: applying a
 * patch, seeding a new item, settling after a console change and converting between track types.
 * Most are tables whose cues come from a small builder and whose resulting commands are compared
 * as text.
 */
#include "model/CueCommands.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tvrn::commands
{
namespace
{
using Opt = std::optional<double>;
using OptText = std::optional<std::string>;

// Builds a cue in one chained expression, so that a table row shows just what matters to it. Each
// step changes the builder in place and returns it; a row that varies a shared cue must therefore
// copy the builder first.
struct CueBuilder
{
    CueEvent cue;

    // Indexing the map creates the role even when the token is empty. Bound without a token and
    // not bound at all are different cases: an empty action-end still sends an end, a missing one
    // does not.
    CueBuilder& bind(const std::string& role, const std::string& token = {})
    {
        cue.gma3Events[role].token = token;
        return *this;
    }
    CueBuilder& number(Opt n)
    {
        cue.cueNumber = n;
        return *this;
    }
    CueBuilder& named(std::string name)
    {
        cue.name = std::move(name);
        return *this;
    }
    CueBuilder& at(double position, std::string guid = {})
    {
        cue.position = position;
        cue.guid = std::move(guid);
        return *this;
    }
    // The target has three states: givenTarget false leaves the console's target in force, true
    // with a number replaces it, and true without a number overrides it with no target.
    CueBuilder& command(OptText token, OptText endToken = std::nullopt, bool givenTarget = false,
                        Opt target = {})
    {
        cue.command = CueCommand{std::move(token), std::move(endToken), givenTarget, target};
        return *this;
    }
    // Returns a copy, so a builder can stand wherever a CueEvent is expected and the cue outlives
    // it.
    operator CueEvent() const { return cue; }
};

CueBuilder aCue()
{
    return {};
}

std::string numberText(double value)
{
    std::ostringstream text;
    // Stream formatting leaves out trailing zeros, so 3 reads "3" where std::to_string would give
    // "3.000000".
    text << value;
    return text.str();
}

// A command as text, so that tables can state the stored override in one readable cell.
std::string describe(const std::optional<CueCommand>& command)
{
    // "none" means that no override is stored at all, which is not the same as a stored one with
    // nothing set.
    if (!command)
        return "none";
    std::string text = "token=" + command->token.value_or("-") + " end=" + command->endToken.value_or("-");
    // "-" says the override is silent about the target, "null" that it removes the console's.
    if (!command->hasTargetCue)
        return text + " target=-";
    return text + " target=" + (command->targetCue ? numberText(*command->targetCue) : "null");
}

Patch patchToken(std::string token)
{
    Patch p;
    p.token = std::move(token);
    return p;
}
} // namespace

TEST(CueCommands, VocabularyAndTargets)
{
    // The console gets these texts exactly as they stand: the whole list, in the chooser's order.
    struct Row
    {
        // Whether a token may have a target cue and whether it must have one. The two that must,
        // Goto and Load, also count as taking one.
        const char* token;
        bool takes;
        bool needs;
    };
    const Row vocabulary[] = {
        {"Goto", true, true},        {"Go+", true, false},         {"Go-", true, false},
        {"Top", true, false},        {"On", true, false},          {"Off", false, false},
        {"Toggle", false, false},    {"Load", true, true},         {"Kill", true, false},
        {">>>", true, false},        {"<<<", true, false},         {"Pause", false, false},
        {"Select", false, false},    {"Learn", false, false},      {"Black", false, false},
        {"Rate1", false, false},     {"Speed1", false, false},     {"DoubleSpeed", false, false},
        {"HalfSpeed", false, false}, {"Time", false, false},       {"FastSync", false, false},
        {"ReSync", false, false},    {"LearnSpeed", false, false}, {"SelectFixtures", false, false},
    };
    std::vector<std::string> expected;
    for (const auto& row : vocabulary)
    {
        expected.push_back(row.token);
        EXPECT_EQ(takesTarget(row.token), row.takes) << row.token;
        EXPECT_EQ(requiresTarget(row.token), row.needs) << row.token;
    }
    const auto& all = tokens();
    EXPECT_EQ(all, expected);
    // Equal addresses show that tokens() returns a reference to one lasting list and does not
    // build a new one for each call.
    EXPECT_EQ(&all, &tokens());
    // Lookup is case-sensitive, and an unknown or empty token simply takes no target.
    EXPECT_FALSE(takesTarget("goto"));
    EXPECT_FALSE(takesTarget(""));
}

TEST(CueCommands, WhatACueFires)
{
    struct Case
    {
        CueEvent cue;
        std::string start;
        OptText end;
        Opt target;
        bool sendsEnd;
    };
    // The start token comes from action-start if that role is bound, even with an empty token, and
    // otherwise from action-trigger. An action-end without a token sends "Off". Cue number 0 means
    // no target, so Goto with number 0 has none. In the last row the override leaves the start
    // token alone but cancels the console's target 3 with a null one.
    const std::vector<Case> cases{
        {aCue(), "", std::nullopt, std::nullopt, false},
        {aCue().bind("action-end"), "", "Off", std::nullopt, true},
        {aCue().bind("action-trigger", "Go+").bind("action-end", "Go-"), "Go+", "Go-", std::nullopt, true},
        {aCue().bind("action-start", "Top").bind("action-trigger", "Go+").number(3), "Top", std::nullopt, 3,
         false},
        {aCue().bind("action-start").bind("action-trigger", "Go+"), "", std::nullopt, std::nullopt, false},
        {aCue().bind("action-trigger", "Goto").number(0), "Goto", std::nullopt, std::nullopt, false},
        // The stored override replaces the console's values; its end token counts only with an end.
        {aCue().bind("action-trigger", "Goto").number(3).command("Top", "Off", true, 5), "Top", std::nullopt,
         5, false},
        {aCue()
             .bind("action-trigger", "Goto")
             .bind("action-end", "Off")
             .number(3)
             .command({}, "Go-", true, {}),
         "Goto", "Go-", std::nullopt, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto fired = effective(cases[i].cue);
        EXPECT_EQ(fired.start, cases[i].start) << i;
        EXPECT_EQ(fired.end, cases[i].end) << i;
        EXPECT_EQ(fired.target, cases[i].target) << i;
        EXPECT_EQ(fired.sendsEnd, cases[i].sendsEnd) << i;
    }
    // Row 6 is the one with the full override: effective() gives Top and 5 there, while
    // onConsole() must still see Goto and 3. A row inserted before it would shift this index.
    EXPECT_EQ(onConsole(cases[6].cue).start, "Goto");
    EXPECT_EQ(onConsole(cases[6].cue).target, Opt(3));
    EXPECT_EQ(startRole(aCue().bind("action-start")), "action-start");
    // With neither start role bound, action-trigger is the fallback.
    EXPECT_EQ(startRole(aCue().bind("action-end")), "action-trigger");
}

TEST(CueCommands, DefaultNames)
{
    // A default name is the token, then "Cue" and the number if there is a target. Numbers keep up
    // to ten significant digits, so 1/3 ends after ten threes and 0.000012 turns to exponent form.
    const std::vector<std::tuple<std::string, Opt, std::string>> cases{
        {"Goto", 3, "Goto Cue 3"},
        {"Top", 1.5, "Top Cue 1.5"},
        {"Off", std::nullopt, "Off"},
        {"Go+", 0.000012, "Go+ Cue 1.2e-05"},
        {"Load", 1.0 / 3, "Load Cue 0.3333333333"},
        {"", std::nullopt, ""}};
    for (const auto& [token, target, name] : cases)
        EXPECT_EQ(defaultName(token, target), name);
}

TEST(CueCommands, ApplyPatch)
{
    Patch endOnly;
    endOnly.endToken = "Off";
    Patch endGoMinus;
    endGoMinus.endToken = "Go-";
    Patch nearTarget;
    // The flag marks the target as part of the patch; without it an empty targetCue could not be
    // told from one left untouched.
    nearTarget.hasTargetCue = true;
    nearTarget.targetCue = 3.0004;
    Patch newTarget;
    newTarget.hasTargetCue = true;
    newTarget.targetCue = 5;

    struct Case
    {
        std::string what;
        CueEvent cue;
        Patch patch;
        std::string command;
        std::string name;
    };
    // Plain auto copies the builder out of the temporary that the chain returns a reference to;
    // auto& would not compile here, and const auto& would dangle.
    const auto gotoThree = aCue().bind("action-trigger", "Goto").number(3);
    // Only differences from the console are stored. Toggle takes no target, so the console's 3 has
    // to be cancelled by a null; with no console target there is nothing to cancel. Goto needs a
    // target and gets 1 if the console has none. Names follow the command as far as they were
    // derived from it: a default name is rebuilt, a leading token is swapped with the rest kept,
    // and a name such as "Verse" stays.
    const std::vector<Case> cases{
        {"toggle with a console target stores a null target", CueBuilder(gotoThree).named("Goto Cue 3"),
         patchToken("Toggle"), "token=Toggle end=- target=null", "Toggle"},
        {"toggle without a console target stores nothing about it",
         aCue().bind("action-trigger", "Goto").named("x"), patchToken("Toggle"),
         "token=Toggle end=- target=-", "x"},
        {"the console's own token empties the command",
         CueBuilder(gotoThree).command("Top").named("Top Cue 3"), patchToken("Goto"), "none", "Goto Cue 3"},
        {"goto without a console target gets target 1", aCue().bind("action-trigger", "Go+").named("Verse"),
         patchToken("Goto"), "token=Goto end=- target=1", "Verse"},
        {"a token change renames the leading token", CueBuilder(gotoThree).named("Goto Cue 3 verse"),
         patchToken("Top"), "token=Top end=- target=-", "Top Cue 3 verse"},
        {"an end token without an end on the console is dropped", CueBuilder(gotoThree).named("n"), endOnly,
         "none", "n"},
        {"the console's end token is dropped", CueBuilder(gotoThree).bind("action-end", "Off").named("n"),
         endOnly, "none", "n"},
        {"another end token is kept", CueBuilder(gotoThree).bind("action-end", "Off").named("n"), endGoMinus,
         "token=- end=Go- target=-", "n"},
        {"a target within 0.0005 of the console's is dropped", CueBuilder(gotoThree).named("n"), nearTarget,
         "none", "n"},
        {"a default name follows a new target", CueBuilder(gotoThree).named("Goto Cue 3"), newTarget,
         "token=- end=- target=5", "Goto Cue 5"},
    };
    for (const auto& c : cases)
    {
        // applyPatch changes the cue in place, so each row works on its own copy.
        CueEvent cue = c.cue;
        applyPatch(cue, c.patch);
        EXPECT_EQ(describe(cue.command), c.command) << c.what;
        EXPECT_EQ(cue.name, c.name) << c.what;
    }
}

TEST(CueCommands, NewItemsCopyTheCommandInForceAroundThem)
{
    // The siblings are out of order on purpose: the search has to go by position, not by place in
    // the list.
    const std::vector<CueEvent> siblings{aCue().at(20, "B").command("Off"),
                                         aCue().at(10, "A").command("Top", std::nullopt, true, 4),
                                         aCue().at(30, "C").command("Go+")};
    struct Case
    {
        std::vector<CueEvent> siblings;
        double position;
        std::string command;
        std::string name;
    };
    // The command comes from the last sibling at or before the position, or from the earliest one
    // if all come later: 15 takes Top from 10, 20 takes Off from the cue exactly there, and 5
    // takes Top from 10. Without a sibling or a token to copy it is Goto. Where the copied token
    // takes a target but has none, 1 is filled in, as for Go+ at 40.
    const std::vector<Case> cases{
        {{}, 5, "token=Goto end=- target=1", "Goto Cue 1"},
        {siblings, 5, "token=Top end=- target=4", "Top Cue 4"},
        {siblings, 15, "token=Top end=- target=4", "Top Cue 4"},
        {siblings, 20, "token=Off end=- target=-", "Off"},
        {siblings, 40, "token=Go+ end=- target=1", "Go+ Cue 1"},
        {{aCue().at(0)}, 5, "token=Goto end=- target=1", "Goto Cue 1"},
    };
    for (const auto& c : cases)
    {
        // The number and name set here must both be overwritten, with 0 and with the default name
        // of the copied command.
        CueEvent cue = aCue().number(7).named("old");
        initialiseNewItem(cue, c.siblings, c.position);
        EXPECT_EQ(describe(cue.command), c.command) << c.position;
        EXPECT_EQ(cue.name, c.name) << c.position;
        EXPECT_EQ(cue.cueNumber, Opt(0));
    }
}

TEST(CueCommands, SettleDropsWhatTheConsoleNowDoes)
{
    CueEvent endCue = aCue().number(3).named("Goto Cue 3").command("Top", "Go-");
    // The console's end token now equals the stored one, so the stored one goes. For the end role
    // the number 9 is ignored: the cue keeps 3, its name and its start token.
    settle(endCue, "action-end", "Go-", 9, "Goto");
    EXPECT_EQ(describe(endCue.command), "token=Top end=- target=-");
    EXPECT_EQ(endCue.name, "Goto Cue 3");
    EXPECT_EQ(endCue.cueNumber, Opt(3));

    CueEvent startCue = aCue().number(3).named("Goto Cue 3 intro").command("Top", std::nullopt, true, 5.0003);
    // Token and target both match, as 5.0003 is close enough to 5, so the whole override goes and
    // the cue takes number 5. In the name only the leading Goto, passed as the last argument,
    // becomes Top; the 3 stays because more text follows it.
    settle(startCue, "action-trigger", "Top", 5, "Goto");
    EXPECT_EQ(describe(startCue.command), "none");
    EXPECT_EQ(startCue.cueNumber, Opt(5));
    EXPECT_EQ(startCue.name, "Top Cue 3 intro");

    CueEvent nullTarget = aCue().number(3).named("Off").command("Off", std::nullopt, true, std::nullopt);
    // A null target exists to cancel a console target. Once the console has none it is dropped,
    // and the cue number falls to 0, while Off stays because the console says Toggle.
    settle(nullTarget, "action-start", "Toggle", std::nullopt, "");
    EXPECT_EQ(describe(nullTarget.command), "token=Off end=- target=-");
    EXPECT_EQ(nullTarget.cueNumber, Opt(0));
    EXPECT_EQ(nullTarget.name, "Off");

    CueEvent kept = aCue().command("Go+", std::nullopt, true, 2);
    // Neither the token nor the target matches the console, so the override stays whole.
    settle(kept, "action-start", "Top", 4, "Top");
    EXPECT_EQ(describe(kept.command), "token=Go+ end=- target=2");
}

TEST(CueCommands, TypeChangesToAndFromCommand)
{
    using T = TrackType;
    // True when exactly one side is Command. An unknown old type counts as no switch, even when
    // the new type is Command.
    EXPECT_TRUE(switchesCommand(T::CueList, T::Command));
    EXPECT_TRUE(switchesCommand(T::Command, T::Flash));
    EXPECT_FALSE(switchesCommand(T::Command, T::Command));
    EXPECT_FALSE(switchesCommand(T::CueList, T::Flash));
    EXPECT_FALSE(switchesCommand(std::nullopt, T::Command));

    // Given out of order, because the result must come back by position. Only "late" has a number
    // above 0 that can become a target.
    const std::vector<CueEvent> cues{aCue().at(5, "late").number(2), aCue().at(1, "early").number(0),
                                     aCue().at(3, "mid")};
    struct Case
    {
        T from, to;
        std::vector<std::string> expected; // guid:number:command, in position order
    };
    // From CueList the cue number moves into a Goto target, with 1 where it is 0 or missing, and
    // the number itself becomes 0. Video and TopRelease give Go+ and Top without a target, even
    // for "late" with its 2. Leaving Command drops the override; CueList then numbers the cues 1,
    // 2, 3 by position, while Flash sets them to 0.
    const std::vector<Case> cases{
        {T::CueList,
         T::Command,
         {"early:0:token=Goto end=- target=1", "mid:0:token=Goto end=- target=1",
          "late:0:token=Goto end=- target=2"}},
        {T::Video,
         T::Command,
         {"early:0:token=Go+ end=- target=-", "mid:0:token=Go+ end=- target=-",
          "late:0:token=Go+ end=- target=-"}},
        {T::TopRelease,
         T::Command,
         {"early:0:token=Top end=- target=-", "mid:0:token=Top end=- target=-",
          "late:0:token=Top end=- target=-"}},
        {T::Command, T::CueList, {"early:1:none", "mid:2:none", "late:3:none"}},
        {T::Command, T::Flash, {"early:0:none", "mid:0:none", "late:0:none"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> got;
        for (const auto& conversion : convertForType(cues, c.from, c.to))
            got.push_back(conversion.guid + ":" + numberText(conversion.cueNumber) + ":" +
                          describe(conversion.command));
        EXPECT_EQ(got, c.expected) << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
    }
}
} // namespace tvrn::commands
