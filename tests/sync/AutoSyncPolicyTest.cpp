// The rules of automatic sync: the tick decision, the back-off, the question sentences and the text
// shown when an automatic push waits for the user.

#include "sync/AutoSyncPolicy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
// The end shared by all pause texts. It starts with its own blank line, so the expectations below
// add it directly to the sentence before.
constexpr const char* closing =
    "\n\nAutomatic sync does not decide this on its own. Click REAPER -> Console: "
    "it asks you the question and you choose. Then switch Sync automatically back "
    "on.";

// On, idle for long: a cycle is due.
TickInputs due()
{
    // With now at 100 and both times at 0, 100 s have passed since the last edit and the last
    // cycle, more than any wait tested here. A case can therefore change one input and see its
    // effect alone. dirty has to be cleared because it starts out true.
    TickInputs inputs;
    inputs.enabled = true;
    inputs.dirty = false;
    inputs.now = 100.0;
    inputs.lastEditTime = 0.0;
    inputs.lastCycleTime = 0.0;
    return inputs;
}

// The cases with two conditions fix the order of the rules: off and busy come before a project
// switch, a switch before an edit, and an edit before playback. Swapping two rules in decideTick()
// makes one of these cases fail.
TEST(DecideTick, TheFirstRuleThatAppliesWins)
{
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(TickInputs&);
        int expected;
    };
    // The limits belong to the running side. With now at 100, an edit at 98.6 still waits and one
    // at 98.5 runs; a retry time of 100.01 waits and one of exactly 100 runs. A retry time of 0
    // means that none is set.
    const std::vector<Case> cases{
        {"due", [](TickInputs&) {}, tick::runCycle},
        {"off", [](TickInputs& in) { in.enabled = false; }, tick::wait},
        {"busy", [](TickInputs& in) { in.busy = true; }, tick::wait},
        {"busy beats a project switch",
         [](TickInputs& in)
         {
             in.busy = true;
             in.projectChanged = true;
         },
         tick::wait},
        {"off beats a project switch",
         [](TickInputs& in)
         {
             in.enabled = false;
             in.projectChanged = true;
         },
         tick::wait},
        {"project switch", [](TickInputs& in) { in.projectChanged = true; }, tick::projectSwitched},
        {"project switch while playing",
         [](TickInputs& in)
         {
             in.projectChanged = true;
             in.playing = true;
         },
         tick::projectSwitched},
        {"project switch while editing",
         [](TickInputs& in)
         {
             in.projectChanged = true;
             in.localEdit = true;
             in.mouseDown = true;
         },
         tick::projectSwitched},
        {"local edit", [](TickInputs& in) { in.localEdit = true; }, tick::noteEdit},
        {"mouse held alone", [](TickInputs& in) { in.mouseDown = true; }, tick::noteEdit},
        {"edit while playing",
         [](TickInputs& in)
         {
             // The edit has to be noted even during playback: a plain wait would lose it, and the
             // quiet time would not count from it.
             in.localEdit = true;
             in.playing = true;
         },
         tick::noteEdit},
        {"playing", [](TickInputs& in) { in.playing = true; }, tick::wait},
        {"edit 1.4 s ago", [](TickInputs& in) { in.lastEditTime = in.now - 1.4; }, tick::wait},
        {"edit 1.5 s ago", [](TickInputs& in) { in.lastEditTime = in.now - 1.5; }, tick::runCycle},
        {"retry later", [](TickInputs& in) { in.retryAt = in.now + 0.01; }, tick::wait},
        {"retry time reached", [](TickInputs& in) { in.retryAt = in.now; }, tick::runCycle},
        {"no retry time", [](TickInputs& in) { in.retryAt = 0.0; }, tick::runCycle},
    };
    for (const auto& c : cases)
    {
        // Fresh inputs for each case, so that no change carries over to the next.
        auto inputs = due();
        c.change(inputs);
        EXPECT_EQ(decideTick(inputs), c.expected) << c.name;
    }
}

TEST(DecideTick, CyclesAreOneSecondApartAfterAnEditAndFourOtherwise)
{
    struct Case
    {
        bool dirty;
        double now;
        int expected;
    };
    // The last cycle was at 10. Without an edit the next is due at 14.0, so 13.9 waits; after an
    // edit it is due at 11.0, so 10.9 waits and 13.9 runs.
    const std::vector<Case> cases{
        {false, 13.9, tick::wait},    {false, 14.0, tick::runCycle}, {true, 10.9, tick::wait},
        {true, 11.0, tick::runCycle}, {true, 13.9, tick::runCycle},
    };
    for (const auto& c : cases)
    {
        auto inputs = due();
        inputs.dirty = c.dirty;
        inputs.lastCycleTime = 10.0;
        // At least 10.9 s of quiet in all cases, so the 1.5 s rule after an edit does not
        // interfere here.
        inputs.lastEditTime = 0.0;
        inputs.now = c.now;
        EXPECT_EQ(decideTick(inputs), c.expected) << "dirty " << c.dirty << " at " << c.now;
    }
    EXPECT_TRUE(TickInputs{}.dirty) << "nothing seen yet counts as an edit";
}

TEST(AutoSyncRetryDelay, OneTwoFourEightThenFifteenSeconds)
{
    // The delay doubles from 1 s for the first failure to 8 s for the fourth, then stays at 15 s.
    // Counts below one give 1 s, and the largest int must give 15 s too, so the delay cannot come
    // from unchecked doubling.
    const std::vector<std::pair<int, double>> cases{
        {-1000, 1.0}, {-1, 1.0}, {0, 1.0},  {1, 1.0},     {2, 2.0},           {3, 4.0},
        {4, 8.0},     {5, 15.0}, {6, 15.0}, {1000, 15.0}, {2147483647, 15.0},
    };
    for (const auto& [failures, delay] : cases)
        EXPECT_EQ(autoSyncRetryDelaySeconds(failures), delay) << failures;
}

TEST(AutoSyncQuestion, EachKindHasItsSentenceAboutTheTrimmedText)
{
    struct Case
    {
        const char* kind;
        const char* text;
        const char* sentence;
    };
    // Dots and spaces at the end of the text go before the sentence adds its own, so "Seq 4. " is
    // used as "Seq 4", while the inner dots of "A.b. c" stay. A text of nothing but dots and
    // spaces becomes empty. Kinds are matched with their case: "Mass-Move" is an unknown kind and
    // gets just its text and a dot.
    const std::vector<Case> cases{
        {"delete-cue", "Cue 3 \"Go\"",
         "You deleted Cue 3 \"Go\" in REAPER. It still exists on the console. Should it be deleted there "
         "too, or "
         "should only its event leave this timecode?"},
        {"delete-cue", "",
         "You deleted  in REAPER. It still exists on the console. Should it be deleted there "
         "too, or should only its event leave this timecode?"},
        {"delete-sequence", "Seq 4. ",
         "You deleted the track of Seq 4 in REAPER. Should the sequence be deleted on the console too, or "
         "only its "
         "timecode track?"},
        {"keep-sequence", "Seq 5",
         "You deleted the track of Seq 5. Confirm that this is what should happen."},
        {"adopt-sequence", "Sequence 7 \"Band\"",
         "Sequence 7 \"Band\" already exists on the console. Should this REAPER track take it over? Its cues "
         "are "
         "then made to match REAPER."},
        {"new-objects", "The app would create 3 cues", "The app would create 3 cues. Should it create them?"},
        {"mass-move", "12 cues move by 2 s.. ", "12 cues move by 2 s. Should they move?"},
        {"mass-move", " . . ", ". Should they move?"},
        {"Mass-Move", "Things", "Things."},
        {"something-new", "Something changed . .", "Something changed."},
        {"", "", "."},
        {"new-objects", "A.b. c", "A.b. c. Should it create them?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(autoSyncQuestion(c.kind, c.text), c.sentence) << c.kind << " / " << c.text;
}

TEST(AutoSyncPauseReason, HeldOrLeftQuestionsAreExplainedWithTheFirstOne)
{
    // Nothing held and no question open means no reason to pause, which is different from an empty
    // text.
    EXPECT_EQ(autoSyncPauseReason(false, {}), std::nullopt);
    // A held push pauses even without a question to show.
    EXPECT_EQ(autoSyncPauseReason(true, {}),
              std::string("Automatic sync is waiting for your answer. Nothing was sent to the console.") +
                  closing);
    EXPECT_EQ(
        autoSyncPauseReason(false, {"Q1?"}),
        std::string("Automatic sync is waiting for your answer. Everything else was sent to the console."
                    "\n\nQ1?") +
            closing);
    // The flag picks between "Nothing" and "Everything else" was sent. Of the questions just the
    // first is quoted and the rest are counted: two give "1 more question waits", four below give
    // "3 more questions wait".
    EXPECT_EQ(
        autoSyncPauseReason(true, {"Q1?", "Q2?"}),
        std::string("Automatic sync is waiting for your answer. Nothing was sent to the console.\n\nQ1? 1 "
                    "more question waits.") +
            closing);
    EXPECT_EQ(
        autoSyncPauseReason(false, {"Q1?", "Q2?", "Q3?", "Q4?"}),
        std::string("Automatic sync is waiting for your answer. Everything else was sent to the console."
                    "\n\nQ1? 3 more questions wait.") +
            closing);
}
} // namespace
} // namespace tvrn::sync
