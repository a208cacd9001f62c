/*
 * Pins, character for character, the sentences that report a sync result to the user. describe and
 * describeImport get an ApplyResult whose numbers are filled in by a small helper, while
 * describeLeftOut and describeLeftBehind get a JSON payload and are checked against tables of
 * payload and expected text. The tests are plain TEST cases, so no fixture object is set up and a
 * result depends on its input alone. Punctuation, separators and the order of the parts belong to
 * what is compared, so a change of wording has to be made here too.
 */
#include "sync/Gma3ResultWording.h"

#include "SyncOperationsFixture.h"

#include <gtest/gtest.h>

namespace tvrn::sync
{
namespace
{
// One table row. Both members point at string literals, which live as long as the program, so a
// row owns nothing.
struct Wording
{
    // Also printed when a row fails, since rows have no name of their own.
    const char* payload;
    // The complete return value, including the leading "; ". It is empty when the payload holds
    // nothing to report.
    const char* text;
};

// Takes the numbers in the order the sentence names them, so a call can be read against the
// expected text from left to right.
ApplyResult counts(int tracks, int events, int created, int deleted, int updated, int retimed,
                   std::size_t skipped)
{
    // Fields not set below keep their defaults; the import case sets timecodes itself.
    ApplyResult result;
    result.tracks = tracks;
    result.boundEvents = events;
    result.createdItems = created;
    result.deletedItems = deleted;
    result.updatedItems = updated;
    result.retimedItems = retimed;
    // There is no counter for skipped entries: the length of messages is the number. Three entries
    // give "skipped 3", and their text does not appear in the sentence.
    result.messages.assign(skipped, "skipped");
    return result;
}
} // namespace

TEST(Gma3ResultWording, AppliedPlansAndImportsAreCountedWithoutSingularForms)
{
    // Zeros are spelled out. Only the skipped part vanishes at 0, as the next case shows by
    // contrast.
    EXPECT_EQ(describe(counts(0, 0, 0, 0, 0, 0, 0)),
              "bound 0 tracks, 0 events; created 0, deleted 0, updated 0 cues, retimed 0 items");
    EXPECT_EQ(describe(counts(0, 0, 0, 0, 0, 0, 3)),
              "bound 0 tracks, 0 events; created 0, deleted 0, updated 0 cues, retimed 0 items; skipped 3");
    // Six different numbers, so two swapped fields would show up. "1 tracks" is intended: no
    // singular form exists.
    EXPECT_EQ(describe(counts(1, 2, 3, 4, 5, 6, 0)),
              "bound 1 tracks, 2 events; created 3, deleted 4, updated 5 cues, retimed 6 items");

    // The 9s and the 4 stand for values the import sentence must not mention. Only tracks (2),
    // created items (5) and timecodes (1) may come through.
    auto imported = counts(2, 9, 5, 9, 9, 9, 4);
    imported.timecodes = 1;
    EXPECT_EQ(describeImport(imported), "added 2 tracks with 5 items, 1 new timecodes");
}

// The order is: cues the console fires itself, tracks not created, shared console events, items
// without a cue number, renumber conflicts, release times, and finally the console warnings. "left
// out, not synced" is written once, before the first part; a payload with nothing but warnings
// goes without it and starts at "note:".
TEST(Gma3ResultWording, WhatAPushLeftOutComesInItsFixedOrderWithTheWarningsLast)
{
    // Some rows count in ways that are easy to miss. Items without a cue number are counted by
    // their GUIDs, not by entries: two GUIDs plus an entry without a list give 2, and
    // "Missing-Cue-Number" adds nothing because reasons are matched with their case. Skipped
    // tracks are grouped by reason, with the entry count in brackets: sequence 7 twice is named
    // once but gives [2]. Shared console events do repeat their number, hence "cue 5, 5". A
    // release length that is not a number reads as 0.
    const Wording cases[] = {
        {"[]", ""},
        {R"({"unrelated": 1, "consoleWarnings": "not an array"})", ""},
        {R"({"consoleWarnings": ["a", "b"]})", "; note: a; b"},
        {R"({"cueRenumberConflicts": [{}, 7]})",
         "; left out, not synced: 2 cue renumber(s) onto a number already taken"},
        {R"({"cueTrackProblems": [{"reason": "duplicate-cue-number", "cueNumber": 5},
                                  {"reason": "duplicate-cue-number", "cueNumber": 5}]})",
         "; left out, not synced: two items share one console event (cue 5, 5); a pasted cue still carries "
         "the binding "
         "of the cue it was copied from"},
        {R"({"cueTrackProblems": [{"reason": "missing-cue-number", "reaperItemGUIDs": ["a", "b"]},
                                  {"reason": "missing-cue-number"}, {"reason": "Missing-Cue-Number", "reaperItemGUIDs": [1]}]})",
         "; left out, not synced: 2 item(s) without a cue number"},
        {R"({"cueTrackProblems": [{"reason": "auto-triggered-cue", "cueNumber": 3},
                                  {"reason": "auto-triggered-cue", "cueNumber": 1.5, "trigType": "Follow"}]})",
         "; left out, not synced: no timecode event for cue 3 (), cue 1.5 (Follow): the console fires these "
         "cues on its "
         "own, an event would fire them twice. Set their trigger to Go on the console or give the REAPER "
         "cues other "
         "numbers"},
        {R"({"provisioningSkipped": [{"reason": "missing-executor", "sequenceNumber": 7},
                                     {"reason": "missing-executor", "sequenceNumber": 7}]})",
         "; left out, not synced: 2 track(s) not created: no page/executor set (sequence 7) [2]"},
        {R"({"provisioningSkipped": [{"reason": "sequence-number-occupied"}, {"reason": "foo", "sequenceNumber": 5},
                                     {"reason": "timecode-foo", "timecodeNumber": 4, "sequenceNumber": 8},
                                     {"reason": "", "sequenceNumber": 6}]})",
         "; left out, not synced: 4 track(s) not created: sequence ? already exists on the console [1], foo "
         "(5) [1], "
         "timecode-foo (4) [1],  (6) [1]"},
        {R"({"provisioningSkipped": [{"reason": "timecode-track-groups", "timecodeNumber": 1},
                                     {"reason": "timecode-ambiguous", "timecodeNumber": 2},
                                     {"reason": "timecode-other-project", "timecodeNumber": 3},
                                     {"reason": "missing-timecode-number", "sequenceNumber": 4},
                                     {"reason": "executor-occupied", "sequenceNumber": 5},
                                     {"reason": "missing-track-type", "sequenceNumber": 6}]})",
         "; left out, not synced: 6 track(s) not created: timecode 1 needs exactly one track group [1], "
         "timecode number "
         "2 is used twice on the console [1], timecode 3 belongs to another REAPER project [1], no timecode "
         "assigned "
         "(sequence 4) [1], its page/executor is already used on the console (sequence 5) [1], no track type "
         "(sequence "
         "6) [1]"},
        {R"({"releaseTimeConflicts": [{"sequenceNumber": 2}, {"sequenceNumber": 3, "reaperLengths": [1.5, 2, "x"]}]})",
         "; left out, not synced: sequence 2: Top+Release items have different lengths (), release time not "
         "sent; "
         "sequence 3: Top+Release items have different lengths (1.5 / 2 / 0), release time not sent"},
        // The example of the wording: every part in its place, whatever the order of the fields.
        {R"({"consoleWarnings": ["x"], "releaseTimeConflicts": [{"sequenceNumber": 1, "reaperLengths": [1]}],
             "cueRenumberConflicts": [1], "cueTrackProblems": [{"reason": "missing-cue-number", "reaperItemGUIDs": [1]},
             {"reason": "duplicate-cue-number", "cueNumber": 5}, {"reason": "auto-triggered-cue", "cueNumber": 2, "trigType": "Time"}],
             "provisioningSkipped": [{"reason": "missing-executor", "sequenceNumber": 7},
             {"reason": "missing-executor", "sequenceNumber": 8}, {"reason": "timecode-missing", "timecodeNumber": 2}]})",
         "; left out, not synced: no timecode event for cue 2 (Time): the console fires these cues on its "
         "own, an event "
         "would fire them twice. Set their trigger to Go on the console or give the REAPER cues other "
         "numbers; 3 "
         "track(s) not created: no page/executor set (sequence 7, 8) [2], timecode 2 does not exist on the "
         "console "
         "[1]; two items share one console event (cue 5); a pasted cue still carries the binding of the cue "
         "it was "
         "copied from; 1 item(s) without a cue number; 1 cue renumber(s) onto a number already taken; "
         "sequence 1: "
         "Top+Release items have different lengths (1), release time not sent; note: x"},
    };
    // The table also fixes the fallbacks: an unknown reason is shown as it came, followed by its
    // sequence number, or by its timecode number if it begins with "timecode-", so "timecode-foo"
    // shows 4 and not 8. A missing number in a known reason becomes "?".
    for (const auto& c : cases)
        EXPECT_EQ(describeLeftOut(parsed(c.payload)), c.text) << c.payload;
}

// Entries fall into two groups. Exactly "sequence" means the sequence was not deleted; other
// values, such as "track", "Sequence" or an empty string, mean its timecode track was not removed.
// The sequence group is written first even if its entry comes second in the payload.
TEST(Gma3ResultWording, WhatABatchLeftBehindNamesEachSequenceOnce)
{
    // A payload that is no object, or a leftOut that is no array, gives an empty text. Singular or
    // plural follows the distinct numbers, not the entries: 3, 4, 3 becomes "sequences 3, 4" with
    // "them", while 5, 5 stays "sequence 5" with "it".
    const Wording cases[] = {
        {"[7]", ""},
        {R"({"leftOut": {}})", ""},
        {R"({"leftOut": [{"sequenceNumber": 4, "leftBehind": "sequence"}]})",
         "; sequence 4 not deleted: the timecode track on the console no longer points at it. That sequence "
         "and its "
         "cues stay on the console, and the question does not come back - delete them there"},
        {R"({"leftOut": [{"sequenceNumber": 3, "leftBehind": "sequence"}, {"sequenceNumber": 4, "leftBehind": "sequence"},
                         {"sequenceNumber": 3, "leftBehind": "sequence"}]})",
         "; sequences 3, 4 not deleted: the timecode track on the console no longer points at them. Those "
         "sequences "
         "and their cues stay on the console, and the question does not come back - delete them there"},
        {R"({"leftOut": [{"sequenceNumber": 5, "leftBehind": "sequence"}, {"sequenceNumber": 5, "leftBehind": "sequence"}]})",
         "; sequence 5 not deleted: the timecode track on the console no longer points at it. That sequence "
         "and its "
         "cues stay on the console, and the question does not come back - delete them there"},
        {R"({"leftOut": [{"sequenceNumber": 6, "leftBehind": "Sequence"}, {"leftBehind": ""}]})",
         "; the timecode track of sequences 6, ? not removed: on the console it no longer points at that "
         "sequence. It "
         "stays there until you remove it, and the question does not come back"},
        {R"({"leftOut": [{"sequenceNumber": 2, "leftBehind": "track"}, {"sequenceNumber": 1, "leftBehind": "sequence"}]})",
         "; sequence 1 not deleted: the timecode track on the console no longer points at it. That sequence "
         "and its "
         "cues stay on the console, and the question does not come back - delete them there; the timecode "
         "track of "
         "sequence 2 not removed: on the console it no longer points at that sequence. It stays there until "
         "you "
         "remove it, and the question does not come back"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every wrong row.
    for (const auto& c : cases)
        EXPECT_EQ(describeLeftBehind(parsed(c.payload)), c.text) << c.payload;
}
} // namespace tvrn::sync
