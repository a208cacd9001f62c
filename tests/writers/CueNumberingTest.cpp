/*
 * Checks the arithmetic behind cue lists on plain values, with no project or display: free
 * numbers, repeated numbers, renumbering, lengths, spacing and clashes between lists. Cues may be
 * passed in any vector order; where order matters the functions go by position, and vector order
 * settles ties. Plans and fixes come back as lists that name cues by GUID. Two numbers 0.0004
 * apart count as the same and two 0.0006 apart do not, a tolerance that references and renumbering
 * share. Spacing is also compared with a slow second implementation kept here, on several hundred
 * random lists.
 */
#include "writers/CueNumbering.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace tvrn::numbering
{
namespace
{
using Opt = std::optional<double>;
constexpr Opt none = std::nullopt;

// Position comes before number: cue("C", 4, 3, {}, 9) stands at 4 s, has number 3 and lasts 9 s.
CueEvent cue(std::string guid, double position, Opt number, std::vector<std::string> tags = {},
             double duration = 0)
{
    CueEvent c;
    c.guid = std::move(guid);
    c.position = position;
    c.cueNumber = number;
    c.tags = std::move(tags);
    c.duration = duration;
    return c;
}

// The optional values run list number, page, executor. The braces fill SequenceSlot by position,
// so its members must keep this order. An empty sequence means that the track is bound to none.
SequenceSlot slot(std::string guid, std::string name, Opt num, Opt page = none, Opt exec = none,
                  std::string sequence = {})
{
    return {std::move(guid), std::move(name), num, page, exec, std::move(sequence)};
}

// A failed ASSERT leaves only this helper, so a caller's loop goes on with its next case. It also
// keeps the dereference below from reaching an empty value. The small margin is for results that
// come from adding decimal steps.
void expectSameOptional(const Opt& actual, const Opt& expected, const std::string& what)
{
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected)
    {
        EXPECT_NEAR(*actual, *expected, 1e-9) << what;
    }
}

// The order of the list is kept, so comparisons also pin down the order in which assignments are
// made.
std::vector<std::pair<std::string, double>> pairs(const std::vector<CueAssignment>& list)
{
    std::vector<std::pair<std::string, double>> out;
    for (const auto& a : list)
        out.emplace_back(a.guid, a.number);
    return out;
}
} // namespace

TEST(CueNumbering, RoundsToThousandthsHalfAwayFromZero)
{
    // The halves show the direction: 0.0005 goes up to 0.001 and -0.0005 down to -0.001.
    const std::vector<std::pair<double, double>> cases{{1.0004, 1.0},   {1.0006, 1.001},   {-2.0006, -2.001},
                                                       {0.0005, 0.001}, {-0.0005, -0.001}, {2.5, 2.5}};
    for (const auto& [in, out] : cases)
        EXPECT_DOUBLE_EQ(roundToThousandths(in), out) << in;
}

TEST(CueNumbering, NextPossibleDotNumberBetweenNeighbours)
{
    struct Case
    {
        double previous, next;
        Opt expected;
    };
    // The coarsest step that fits wins: a whole number (1 to 3.5 gives 2), then tenths, hundredths
    // and thousandths (1 to 1.005 gives 1.001). The next number itself is taken, so 1 to 1.1 gives
    // 1.01, and 1 to 1.001 leaves nothing. Equal neighbours give a thousandth above, and a
    // previous number above the next gives a thousandth below the next (5 and 2 give 1.999).
    const std::vector<Case> cases{{1, 2, 1.1},    {1, 1.05, 1.01},   {1, 1.005, 1.001}, {1, 1.001, none},
                                  {3, 3, 3.001},  {1, 3.5, 2},       {2.7, 4, 3},       {5, 2, 1.999},
                                  {1, 1.1, 1.01}, {1, 1.0004, 1.001}};
    for (const auto& c : cases)
        expectSameOptional(nextPossibleDotNumber(c.previous, c.next), c.expected,
                           std::to_string(c.previous) + " .. " + std::to_string(c.next));
}

TEST(CueNumbering, AvailableCueNumberFromNeighbours)
{
    struct Case
    {
        Opt requested, previous, next, expected;
    };
    // A request that fits the gap is kept, rounded to thousandths; otherwise a number is found
    // from the neighbours. After 4.2 that is the next whole number, 5. Before 3 it is 1, and
    // before 1 it is 0.999. Before 0.001 there is none, because 0 is not a valid number, as the
    // request for 0 also shows.
    const std::vector<Case> cases{{none, none, none, 1},    {2.0004, none, none, 2},   {none, 4.2, none, 5},
                                  {7, 4.2, none, 7},        {3, 4.2, none, 5},         {none, none, 3, 1},
                                  {none, none, 1, 0.999},   {none, none, 0.001, none}, {0, none, 2, 1},
                                  {2, none, 2.0003, 1.999}, {2.5, 2, 3, 2.5},          {3, 2, 3, 2.1},
                                  {none, 2, 3, 2.1},        {2.0004, 2, 3, 2}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        expectSameOptional(availableCueNumber(cases[i].requested, cases[i].previous, cases[i].next),
                           cases[i].expected, "case " + std::to_string(i));
}

TEST(CueNumbering, NeighboursIgnoreCuesAtThePositionAndPreferTheFirstOfATie)
{
    // B and C stand at the same position with different numbers, to show which one is taken; E has
    // no number and can be nobody's neighbour.
    const Cues cues{cue("A", 0, 1), cue("B", 5, 2), cue("C", 5, 3), cue("D", 10, 4), cue("E", 12, none)};

    const auto at5 = neighboursAt(cues, 5, {});
    // At 5 s both B and C are passed over, so the neighbours are A and D.
    EXPECT_EQ(at5.previous, Opt(1));
    EXPECT_EQ(at5.next, Opt(4));
    EXPECT_EQ(at5.nextPosition, 10);

    const auto at7 = neighboursAt(cues, 7, {});
    // From 7 s both B and C are the nearest before; B comes first in the list and gives 2, not 3.
    EXPECT_EQ(at7.previous, Opt(2));
    EXPECT_EQ(at7.previousPosition, 5);

    const auto excluded = neighboursAt(cues, 7, "D");
    // Without D only E follows, which has no number. The position then stays 0, so it means
    // something only when next has a value.
    EXPECT_EQ(excluded.next, none);
    EXPECT_EQ(excluded.nextPosition, 0);
}

TEST(CueNumbering, ReferencesRepeatAnEarlierNumberInPositionOrder)
{
    // "late" comes first in the vector but last in time, so it is the repeat and "first" keeps the
    // number.
    EXPECT_EQ(cueReferences({cue("late", 20, 1), cue("first", 0, 1), cue("mid", 10, 2)}), GuidSet{"late"});
    EXPECT_EQ(cueReferences({cue("A", 0, 1), cue("B", 1, 1.0004)}), GuidSet{"B"});
    // "copy" cues count neither as first numbers nor as repeats.
    EXPECT_EQ(cueReferences({cue("A", 0, 1, {"copy"}), cue("B", 1, 1)}), GuidSet{});
    EXPECT_EQ(cueReferences({cue("A", 0, 1), cue("B", 1, 1, {"copy"})}), GuidSet{});
    // Two missing numbers are not equal numbers.
    EXPECT_EQ(cueReferences({cue("A", 0, none), cue("B", 1, none)}), GuidSet{});
}

TEST(CueNumbering, ReferencesCompareWithEveryFirstSeenNumberWithinTheTolerance)
{
    // Each cue is compared with the first numbers before it, not with other repeats. In 1, 1.0004,
    // 1.0008 the second repeats 1 and so is no first number; the third lies 0.0008 from 1 and is
    // therefore new, although it is only 0.0004 from the second.
    struct Case
    {
        std::vector<Opt> numbers; // in position order
        GuidSet references;
    };
    // Cue i is named "c<i>". 1.0008 is no repeat of 1, so it is a first number of its own that a later
    // 1.0006 repeats.
    const std::vector<Case> cases{
        {{1, 1.0004, 1.0008, 1.0006}, {"c1", "c3"}},
        {{1, 1.0008, 1.0003}, {"c2"}},
        {{1.0008, 1, 1.0004}, {"c2"}},
        {{2, 1, 1.5, 1.0006, 0.9994}, {}},
        {{3, 1, 2, 2.0001, 0.9999, 3.0004}, {"c3", "c4", "c5"}},
        {{5, none, 5, 4.9996}, {"c2", "c3"}},
    };
    for (const auto& c : cases)
    {
        Cues cues;
        // The index serves as the position, so the numbers are met in the order in which they are
        // written.
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            cues.push_back(cue("c" + std::to_string(i), static_cast<double>(i), c.numbers[i]));
        EXPECT_EQ(cueReferences(cues), c.references) << "first number " << c.numbers.front().value_or(-1);
    }
}

TEST(CueNumbering, AvailableCueNumberAmongCues)
{
    // R repeats B's 2 at 30 s and is therefore a reference, which the cases past the end have to
    // look through.
    const Cues cues{cue("A", 0, 1), cue("B", 10, 2), cue("C", 20, 3), cue("R", 30, 2)};
    // Taking an existing number held at or before the position is allowed: the cue becomes a
    // reference. A number held after it would make the later cue the reference: the gap decides.
    expectSameOptional(availableCueNumberAmong(cues, 15, 2.0004, {}), 2.0, "existing number");
    expectSameOptional(availableCueNumberAmong(cues, 15, 1, {}), 1.0, "an earlier cue's number");
    expectSameOptional(availableCueNumberAmong(cues, 10, 2, {}), 2.0, "the number of a cue at the position");
    // 3 belongs to C at 20 s, after the position, so the request is refused and the gap between 2
    // and 3 gives 2.1.
    expectSameOptional(availableCueNumberAmong(cues, 15, 3, {}), 2.1, "the next cue's number");
    expectSameOptional(availableCueNumberAmong(cues, 5, 3, {}), 1.1, "a later cue's number");
    expectSameOptional(availableCueNumberAmong(cues, 15, 5, {}), 2.1, "request outside the gap");
    // B is left out of the comparison, so its own 2 does not stand in the way, and the neighbours
    // are 1 and 3.
    expectSameOptional(availableCueNumberAmong(cues, 10, 2, "B"), 2.0, "editing a cue keeps its number");
    expectSameOptional(availableCueNumberAmong(cues, 40, none, {}), 4.0, "after the last cue");
    // The reference at 30 is no neighbour: 3 is the previous number there.
    expectSameOptional(suggestedCueNumber(cues, 35), 4.0, "suggestion past a reference");
    expectSameOptional(suggestedCueNumber({}, 3), 1.0, "empty list");
}

TEST(CueNumbering, PlanRenumberRejectsBadArgumentsButStillSuggestsAStep)
{
    const Cues cues{cue("A", 0, 1)};
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double start, step;
        std::vector<std::string> guids;
        double suggested;
    };
    // The suggestion is a tenth of the step, whatever else is wrong: -1 gives -0.1 and infinity
    // stays infinity. A NaN is tried only as the start, since a NaN suggestion would never compare
    // equal.
    const std::vector<Case> cases{{1, 0, {"A"}, 0},     {1, -1, {"A"}, -0.1},
                                  {1, inf, {"A"}, inf}, {std::nan(""), 1, {"A"}, 0.1},
                                  {1, 0.5, {}, 0.05},   {1, 1, {"missing"}, 0.1}};
    for (const auto& c : cases)
    {
        const auto plan = planRenumber(cues, c.guids, c.start, c.step);
        EXPECT_TRUE(plan.assignments.empty()) << c.step;
        EXPECT_FALSE(plan.reachesCueBefore);
        EXPECT_FALSE(plan.reachesCueAfter);
        EXPECT_EQ(plan.suggestedStep, c.suggested) << c.step;
    }
}

TEST(CueNumbering, PlanRenumberAssignsRunThenReferences)
{
    const Cues cues{cue("A", 0, 1), cue("B", 1, 2), cue("C", 2, 3), cue("D", 3, 4), cue("R", 4, 2)};
    // The GUIDs are given out of order and one is unknown. The run still goes by position, B 10
    // and C 11; R repeats B's old 2, so it follows after the run with B's new 10 and uses up no
    // number. The unknown GUID is skipped.
    const auto plan = planRenumber(cues, {"C", "B", "R", "nope"}, 10, 1);
    using P = std::vector<std::pair<std::string, double>>;
    EXPECT_EQ(pairs(plan.assignments), (P{{"B", 10}, {"C", 11}, {"R", 10}}));
    EXPECT_FALSE(plan.reachesCueBefore);
    // D, the next cue that is not renumbered, holds 4, and the run climbs past it to 11.
    EXPECT_TRUE(plan.reachesCueAfter);
    EXPECT_EQ(plan.suggestedStep, 0.1);
}

TEST(CueNumbering, PlanRenumberGivesEachReferenceTheFirstMatchingNewNumber)
{
    // In vector order, not position order; copies share numbers without being references.
    const Cues cues{cue("R2", 6, 1.0007),
                    cue("A", 0, 1, {"copy"}),
                    cue("B", 1, 1.0003),
                    cue("C", 2, 1),
                    cue("D", 3, 1.0004, {"copy"}),
                    cue("E", 4, 5),
                    cue("R1", 5, 5.0004),
                    cue("U", 7, 9),
                    cue("R3", 8, 9)};
    // The copies A and D are no references, so they take numbers in the run: A, B, D and E get 10
    // to 13 by position. The references follow in vector order, R2, C, R1, each matched by its old
    // number.
    const auto plan = planRenumber(cues, {"A", "B", "C", "D", "E", "R1", "R2", "R3"}, 10, 1);
    using P = std::vector<std::pair<std::string, double>>;
    // R2 matches B but not A, which lies 0.0007 away; C matches A first; R3's cue was not renumbered.
    EXPECT_EQ(pairs(plan.assignments),
              (P{{"A", 10}, {"B", 11}, {"D", 12}, {"E", 13}, {"R2", 11}, {"C", 10}, {"R1", 13}}));
    // The run ends at 13, past the 9 of U, which was not among the GUIDs.
    EXPECT_TRUE(plan.reachesCueAfter);
}

TEST(CueNumbering, PlanRenumberFlagsNumbersThatRunIntoNeighbours)
{
    const Cues cues{cue("A", 0, 5), cue("B", 1, 6), cue("U", 1.5, none), cue("C", 2, 7), cue("D", 3, 8)};
    // The run starts at 3 although A before it holds 5, so the front end is flagged. It ends at
    // 3.333, below D's 8, so the back end is not. U has no number and takes no part.
    const auto plan = planRenumber(cues, {"B", "C"}, 3, 0.3333);
    using P = std::vector<std::pair<std::string, double>>;
    // The running value is not rounded; each assigned number is.
    EXPECT_EQ(pairs(plan.assignments), (P{{"B", 3}, {"C", 3.333}}));
    EXPECT_TRUE(plan.reachesCueBefore);
    EXPECT_FALSE(plan.reachesCueAfter);

    // A third cue shows the difference: 1 + 2 * 0.3333 = 1.6666 rounds to 1.667, whereas adding to
    // the rounded 1.333 would give 1.666.
    const auto three =
        planRenumber({cue("X", 0, none), cue("Y", 1, none), cue("Z", 2, none)}, {"X", "Y", "Z"}, 1, 0.3333);
    EXPECT_EQ(pairs(three.assignments), (P{{"X", 1}, {"Y", 1.333}, {"Z", 1.667}}));
}

TEST(CueNumbering, ChainedDurationsRunToTheNextCue)
{
    // By position the order is A, B, C. A lasts 1 s with 2 s to B and is stretched. B misses its
    // gap by only 0.00005 s and is left alone. C has no next cue, so its 9 s stay.
    const auto fixes =
        chainedDurations({cue("C", 4, 3, {}, 9), cue("A", 0, 1, {}, 1), cue("B", 2, 2, {}, 2.00005)});
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].guid, "A");
    EXPECT_EQ(fixes[0].duration, 2);

    // X and Y share a place, so the gap between them is 0. Just one fix comes out, reaching to Z
    // at 3 s, and no cue is given a length of zero.
    const auto tied = chainedDurations({cue("X", 0, 1, {}, 1), cue("Y", 0, 2, {}, 1), cue("Z", 3, 3, {}, 1)});
    ASSERT_EQ(tied.size(), 1u);
    EXPECT_EQ(tied[0].duration, 3);
}

TEST(CueNumbering, ChainingLeavesALengthWithinATenthOfAMillisecondOfTheGap)
{
    // The gap to the next cue is 2 s.
    const std::vector<std::pair<double, bool>> cases{
        {2.00009, false}, {1.99991, false}, {2.00011, true}, {1.99989, true}};
    // B is the last cue and is never changed, so the number of fixes depends on A alone. Lengths
    // on both sides of the gap are tried, because the margin applies to cues that are too short as
    // well as too long.
    for (const auto& [duration, fixed] : cases)
        EXPECT_EQ(chainedDurations({cue("A", 0, 1, {}, duration), cue("B", 2, 2, {}, 1)}).size(),
                  fixed ? 1u : 0u)
            << duration;
}

TEST(CueNumbering, TrimmedOverlapsOnlyShorten)
{
    // A would run to 5 s, past B at 2 s, and is cut to 2. B ends at 2.5 s, before C at 3 s, and is
    // not stretched to meet it, unlike with chainedDurations.
    const auto fixes =
        trimmedOverlaps({cue("A", 0, 1, {}, 5), cue("B", 2, 2, {}, 0.5), cue("C", 3, 3, {}, 1)});
    ASSERT_EQ(fixes.size(), 1u);
    EXPECT_EQ(fixes[0].guid, "A");
    EXPECT_EQ(fixes[0].duration, 2);

    // Of two items with one GUID the length of the first in the list decides.
    EXPECT_TRUE(
        trimmedOverlaps({cue("A", 3, 1, {}, 0.5), cue("B", 2, 2, {}, 0.5), cue("A", 0, 1, {}, 5)}).empty());
}

TEST(CueNumbering, AscendingMeansStrictlyIncreasingInPositionOrder)
{
    // Equal numbers are not ascending. A cue without a number is stepped over, so 1, none, 1.5
    // still passes, and lists of no cue or one cue pass as there is nothing to compare.
    const std::vector<std::pair<Cues, bool>> cases{
        {{}, true},
        {{cue("A", 0, 3)}, true},
        {{cue("B", 1, 2), cue("A", 0, 1)}, true},
        {{cue("A", 0, 2), cue("B", 1, 1)}, false},
        {{cue("A", 0, 1), cue("B", 1, 1)}, false},
        {{cue("A", 0, 1), cue("U", 1, none), cue("B", 2, 1.5)}, true}};
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(isAscending(cases[i].first), cases[i].second) << i;
}

TEST(CueNumbering, SpacedPositionsPushCuesOneGapApart)
{
    // Each cue is measured against where the earlier ones ended up: B moves from 0.01 to 0.04, and
    // C then has to go to 0.08, not 0.05. A stays and is not reported.
    const auto fixes = spacedPositions({cue("A", 0, 1), cue("B", 0.01, 2), cue("C", 0.02, 3)}, 1.0 / 25, {});
    ASSERT_EQ(fixes.size(), 2u);
    EXPECT_EQ(fixes[0].guid, "B");
    EXPECT_NEAR(fixes[0].position, 0.04, 1e-12);
    EXPECT_EQ(fixes[1].guid, "C");
    EXPECT_NEAR(fixes[1].position, 0.08, 1e-12);

    // A yielding cue gives way even when it comes first.
    const auto yielded = spacedPositions({cue("A", 0, 1), cue("B", 0.01, 2)}, 1.0 / 25, {"A"});
    ASSERT_EQ(yielded.size(), 1u);
    EXPECT_EQ(yielded[0].guid, "A");
    // B is placed first and keeps 0.01, so A lands one gap behind it at 0.01 + 0.04.
    EXPECT_NEAR(yielded[0].position, 0.05, 1e-12);

    // No fixes come back for a gap of 0, for a single cue, or for cues exactly one gap apart.
    EXPECT_TRUE(spacedPositions({cue("A", 0, 1), cue("B", 0, 2)}, 0, {}).empty());
    EXPECT_TRUE(spacedPositions({cue("A", 0, 1)}, 1, {}).empty());
    EXPECT_TRUE(spacedPositions({cue("A", 0, 1), cue("B", 0.04, 2)}, 1.0 / 25, {}).empty());

    // A stack of cues at one place is fanned out one gap apart, in vector order.
    const auto stacked =
        spacedPositions({cue("A", 1, 1), cue("B", 1, 2), cue("C", 1, 3), cue("D", 1, 4)}, 0.5, {});
    ASSERT_EQ(stacked.size(), 3u);
    EXPECT_EQ(stacked[0].guid, "B");
    EXPECT_DOUBLE_EQ(stacked[0].position, 1.5);
    EXPECT_EQ(stacked[1].guid, "C");
    EXPECT_DOUBLE_EQ(stacked[1].position, 2);
    EXPECT_EQ(stacked[2].guid, "D");
    EXPECT_DOUBLE_EQ(stacked[2].position, 2.5);
}

// The spacing rule word for word: every taken position is looked at, in the order taken.
std::vector<PositionFix> spacedByTheRule(const Cues& cues, double gap, const GuidSet& yielding)
{
    std::vector<PositionFix> fixes;
    // Written as a negation so that a NaN gap is turned away too.
    if (!(gap > 0) || cues.size() < 2)
        return fixes;
    std::vector<std::size_t> order;
    // Cues that do not yield are placed first, so the yielding ones find those places taken and
    // have to move.
    for (const bool yields : {false, true})
    {
        std::vector<std::size_t> group;
        for (std::size_t i = 0; i < cues.size(); ++i)
            if ((yielding.count(cues[i].guid) != 0) == yields)
                group.push_back(i);
        // The sort must be stable: cues at the same position keep their vector order, which
        // decides who stays and who moves.
        std::stable_sort(group.begin(), group.end(),
                         [&](std::size_t a, std::size_t b) { return cues[a].position < cues[b].position; });
        order.insert(order.end(), group.begin(), group.end());
    }
    std::vector<double> taken;
    for (const auto i : order)
    {
        double p = cues[i].position;
        // A clash always moves p later, to one gap past the place it hit, so that place cannot
        // clash again. There are thus at most as many moves as taken places, and the limit never
        // ends the search early.
        for (std::size_t attempt = 0; attempt <= taken.size(); ++attempt)
        {
            // The small allowance keeps two places exactly one gap apart from clashing through
            // rounding.
            const auto clash = std::find_if(taken.begin(), taken.end(),
                                            [&](double t) { return std::fabs(t - p) < gap - 1e-9; });
            if (clash == taken.end())
                break;
            p = *clash + gap;
        }
        taken.push_back(p);
        // A cue that stayed where it was still takes up its place but gives no fix.
        if (std::fabs(p - cues[i].position) > 1e-9)
            fixes.push_back({cues[i].guid, p});
    }
    return fixes;
}

TEST(CueNumbering, SpacedPositionsFollowTheRuleOnCrowdedLists)
{
    // The seed is fixed and the generator's output is used directly, so each run and platform sees
    // the same lists and a round number from a failure can be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round)
    {
        // 2 to 41 cues within 0.6 s, where at most about 16 fit one gap of 0.04 s apart, so the
        // longer lists must spill over.
        const int count = 2 + static_cast<int>(random() % 40);
        const double gap = round % 2 == 0 ? 1.0 / 25 : 1.0 / 30;
        Cues cues;
        GuidSet yielding;
        for (int i = 0; i < count; ++i)
        {
            // Hundredths over a short span, so that cues crowd and stack.
            const double position = static_cast<double>(random() % 60) / 100.0;
            cues.push_back(cue("c" + std::to_string(i), position, i + 1.0));
            if (random() % 4 == 0)
                yielding.insert(cues.back().guid);
        }
        const auto fixes = spacedPositions(cues, gap, yielding);
        const auto expected = spacedByTheRule(cues, gap, yielding);
        // Must stop the test, because the loop below indexes both lists by the size of the first.
        ASSERT_EQ(fixes.size(), expected.size()) << "round " << round;
        for (std::size_t i = 0; i < fixes.size(); ++i)
        {
            EXPECT_EQ(fixes[i].guid, expected[i].guid) << "round " << round;
            // Compared exactly, not within a margin: the function has to hit the same places in
            // the same order, so that even the rounding of the sums agrees.
            EXPECT_EQ(fixes[i].position, expected[i].position) << "round " << round;
        }
    }
}

TEST(CueNumbering, PoolConflictMessages)
{
    struct Case
    {
        SequenceSlot checked;
        std::vector<SequenceSlot> others;
        std::string message;
    };
    // Numbers are compared as rounded, so 3.00049 clashes with 3, and the message shows the
    // rounded one. A nameless holder is called by its list number, or "(unnamed)" if it has none.
    // A slot never clashes with its own track, nor with one bound to the same sequence; two empty
    // sequences do not count as the same. An executor clash needs both page and executor.
    const std::vector<Case> cases{
        {slot("T1", "Mine", 3.00049),
         {slot("T2", "Drums", 3)},
         "Cue list number 3 is already in use by Drums"},
        {slot("T1", "Mine", 1.10), {slot("T2", "", 1.1)}, "Cue list number 1.1 is already in use by 1.1"},
        {slot("T1", "Mine", -2), {slot("T2", "Neg", -2)}, "Cue list number -2 is already in use by Neg"},
        {slot("T1", "Mine", 2.125),
         {slot("T2", "", 2.125)},
         "Cue list number 2.125 is already in use by 2.125"},
        {slot("T1", "Mine", 5), {slot("T2", "", 5)}, "Cue list number 5 is already in use by 5"},
        {slot("T1", "Mine", none, 1, 3),
         {slot("T2", "", none, 1, 3)},
         "Executor 3 on page 1 is already in use by (unnamed)"},
        // Every slot is searched for the list number before executors are compared.
        {slot("T1", "Mine", 4, 1, 3),
         {slot("T2", "Exec", 9, 1, 3), slot("T3", "Num", 4)},
         "Cue list number 4 is already in use by Num"},
        {slot("T1", "Mine", 4), {slot("T1", "Self", 4)}, ""},
        {slot("T1", "Mine", 4, 1, 3, "S"), {slot("T2", "Sibling", 4, 1, 3, "S")}, ""},
        {slot("T1", "Mine", 4, none, none, ""),
         {slot("T2", "Unbound", 4, none, none, "")},
         "Cue list number 4 is already in use by Unbound"},
        {slot("T1", "Mine", none, 1, none), {slot("T2", "Other", none, 1, 3)}, ""},
        // An executor number is taken only on its own page.
        {slot("T1", "Mine", none, 2, 3), {slot("T2", "Other", none, 1, 3)}, ""},
        {slot("T1", "Mine", none, 2.0004, 3),
         {slot("T2", "Other", none, 2, 3)},
         "Executor 3 on page 2 is already in use by Other"},
    };
    for (const auto& c : cases)
    {
        const auto check = findPoolConflict(c.checked, c.others);
        EXPECT_EQ(check.message, c.message);
        // The flag and the text must agree: ok goes with an empty message.
        EXPECT_EQ(check.ok, c.message.empty()) << c.message;
    }
}

TEST(CueNumbering, NextFreeNumbersCountOnlyValuesFromOne)
{
    struct Case
    {
        std::vector<SequenceSlot> slots;
        double num, page, exec;
    };
    // List and executor numbers go one past the highest in use, but the page is the highest page
    // itself: pages 2 and 1 give 2, not 3. Executors are counted across pages, so 7 on page 1
    // gives 8 although page 2 ends at 5. Values below 1 are ignored: 0.5 alone gives 1.
    const std::vector<Case> cases{
        {{}, 1, 1, 1},
        {{slot("A", "", 0.5)}, 1, 1, 1},
        {{slot("A", "", 3, 2, 5), slot("B", "", 1, 1, 7), slot("C", "", none, 0.5, 0.2)}, 4, 2, 8}};
    for (const auto& c : cases)
    {
        const auto free = nextFreeNumbers(c.slots);
        EXPECT_EQ(free.num, c.num);
        EXPECT_EQ(free.page, c.page);
        EXPECT_EQ(free.exec, c.exec);
    }
}

TEST(CueNumbering, SlotsCopyTheNumberingMembersOfEveryTrack)
{
    SequenceTrack track;
    track.guid = "{G}";
    track.name = "Lights";
    track.num = 2;
    track.page = 1;
    track.exec = 201;
    track.gma3SequenceGUID = "seq";
    SequenceTrack untyped;
    untyped.guid = "{U}";
    // The second track has no numbers set and must still get a slot, in its place in the list.
    const auto slots = slotsFrom({track, untyped});
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_EQ(slots[0].trackGuid, "{G}");
    EXPECT_EQ(slots[0].name, "Lights");
    EXPECT_EQ(slots[0].num, Opt(2));
    EXPECT_EQ(slots[0].page, Opt(1));
    EXPECT_EQ(slots[0].exec, Opt(201));
    EXPECT_EQ(slots[0].gma3SequenceGUID, "seq");
    EXPECT_EQ(slots[1].trackGuid, "{U}");
}
} // namespace tvrn::numbering
