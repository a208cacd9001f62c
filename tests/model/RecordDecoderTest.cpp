/*
 * Tests how cue records, stored as JSON text under a key, are looked up by item GUID without
 * regard to letter case. GuidKey is checked first. The decoder is then driven through readings:
 * beginCueSection() starts one, offerCue() takes each record, sectionCue() answers for an item,
 * and forgetUnused() drops what the latest reading no longer holds. A decoder can remember decoded
 * records between readings or forget them, and the last test demands the same answers from both.
 */
#include "model/RecordDecoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tvrn
{
namespace
{
struct GuidCase
{
    const char* text;
    bool isGuid;
};

TEST(GuidKey, ReadsExactlyTheGuidTextsREAPERWrites)
{
    // Apart from the empty text, each rejected text is one step from a valid one: a missing brace,
    // a trailing character, a digit too few, a G, an underscore, a shifted dash, round brackets or
    // a space. Both letter cases and the all-zero GUID are accepted.
    const GuidCase cases[] = {
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF}", true},   {"{0123abcd-4567-89ef-0123-456789abcdef}", true},
        {"{00000000-0000-0000-0000-000000000000}", true},   {"{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}", true},
        {"0123ABCD-4567-89EF-0123-456789ABCDEF", false},    {"{0123ABCD-4567-89EF-0123-456789ABCDEF", false},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEF}x", false}, {"{0123ABCD-4567-89EF-0123-456789ABCDE}", false},
        {"{0123ABCD-4567-89EF-0123-456789ABCDEG}", false},  {"{0123ABCD-4567-89EF-0123_456789ABCDEF}", false},
        {"{0123ABC-D4567-89EF-0123-456789ABCDEF}", false},  {"(0123ABCD-4567-89EF-0123-456789ABCDEF)", false},
        {"{0123ABCD-4567-89EF-0123-456789ABCD F}", false},  {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuidKey::parse(c.text).has_value(), c.isGuid) << c.text;
}

TEST(GuidKey, TextsEqualWithoutCaseAreTheSameKeyAndOthersAreNot)
{
    const auto upper = GuidKey::parse("{0123ABCD-4567-89EF-0123-456789ABCDEF}");
    const auto mixed = GuidKey::parse("{0123abCD-4567-89eF-0123-456789AbcdEF}");
    const auto lastDigit = GuidKey::parse("{0123ABCD-4567-89EF-0123-456789ABCDEE}");
    const auto firstDigit = GuidKey::parse("{1123ABCD-4567-89EF-0123-456789ABCDEF}");
    // Holds the same hex digits as the first GUID, each of the sixteen twice, in another order, so
    // equality has to depend on where a digit stands.
    const auto halves = GuidKey::parse("{456789AB-CDEF-0123-ABCD-0123456789EF}");
    // Stops the test if one text did not parse, because each optional is dereferenced below.
    ASSERT_TRUE(upper && mixed && lastDigit && firstDigit && halves);
    EXPECT_EQ(*upper, *mixed);
    // Equal keys must hash alike, or a hash table would miss a record whose key differs only in
    // case.
    EXPECT_EQ(GuidKey::Hash()(*upper), GuidKey::Hash()(*mixed));
    EXPECT_NE(*upper, *lastDigit);
    EXPECT_NE(*upper, *firstDigit);
    EXPECT_NE(*upper, *halves);
}

// The distinguishing digits are letters, so a lower-case spelling of these GUIDs really is a
// different string.
constexpr const char* cueA = "{0000000A-0000-4000-8000-00000000000A}";
constexpr const char* cueB = "{0000000B-0000-4000-8000-00000000000B}";
constexpr const char* cueC = "{0000000C-0000-4000-8000-00000000000C}";

// The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
std::string record(const std::string& name)
{
    return R"({"name": ")" + name + R"("})";
}

// One reading of the cue section: the records offered in order, what offerCue answered.
std::vector<bool> readSection(RecordDecoder& decoder,
                              const std::vector<std::pair<std::string, std::string>>& records)
{
    // Holds one answer per offered record, in the same order: true when the text was a JSON
    // object.
    std::vector<bool> objects;
    decoder.beginCueSection();
    for (const auto& [key, text] : records)
        objects.push_back(decoder.offerCue(key, text));
    return objects;
}

// Asking has a side effect: it marks the key as claimed, which removes it from unclaimedCueKeys().
// Some tests call this for that effect alone and ignore the name.
std::string nameOf(RecordDecoder& decoder, const std::string& guid)
{
    const auto values = decoder.sectionCue(guid);
    return values == nullptr ? "<none>" : values->cue.name;
}

TEST(RecordDecoder, CueRecordsAreFoundWhateverTheCaseOfTheirKeys)
{
    for (const bool remembering : {false, true})
    {
        RecordDecoder decoder(remembering);
        // Three sorts of key: a GUID in lower case, a plain word, and a near GUID that fails to
        // parse because of its G. The last two must still be found regardless of case.
        readSection(decoder, {{"{0000000a-0000-4000-8000-00000000000a}", record("A")},
                              {"Cue-Without-Guid", record("Other")},
                              {"{0000000G-0000-4000-8000-00000000000A}", record("Almost")}});
        EXPECT_EQ(nameOf(decoder, cueA), "A");
        EXPECT_EQ(nameOf(decoder, "cue-without-GUID"), "Other");
        EXPECT_EQ(nameOf(decoder, "{0000000g-0000-4000-8000-00000000000a}"), "Almost");
        EXPECT_EQ(nameOf(decoder, cueB), "<none>");
        // One character longer than a stored key, so a match on the beginning alone would be
        // wrong.
        EXPECT_EQ(nameOf(decoder, "Cue-Without-Guid!"), "<none>");
    }
}

// The keys no item asked for are the only ones that can name a deleted item: a record that is no
// object still counts as asked for, a key offered twice is named once, and each reading starts afresh.
TEST(RecordDecoder, TheKeysNoItemAskedForAreListedInTheirOrder)
{
    {
        RecordDecoder decoder(true);
        readSection(decoder,
                    {{cueB, record("B")}, {"Loose", "[1]"}, {cueA, record("A")}, {"loose", record("L")}});
        // Counts every offer, so "Loose" and "loose" make two here although they are one key in
        // the list below.
        EXPECT_EQ(decoder.cueKeysOffered(), 4u);
        // The repeated key appears once, in the spelling offered first and at its first position.
        EXPECT_EQ(decoder.unclaimedCueKeys(), (std::vector<std::string>{cueB, "Loose", cueA}));
        EXPECT_EQ(nameOf(decoder, cueA), "A");
        nameOf(decoder, "LOOSE");
        // The record under "Loose" is an array, followed by an object under "loose". Asking in a
        // third spelling claims both, which leaves only B.
        EXPECT_EQ(decoder.unclaimedCueKeys(), std::vector<std::string>{cueB});

        readSection(decoder, {{cueA, record("A")}});
        // A was claimed in the previous reading, yet it is listed again: claims do not carry over.
        EXPECT_EQ(decoder.unclaimedCueKeys(), std::vector<std::string>{cueA});
        nameOf(decoder, cueA);
        EXPECT_EQ(decoder.unclaimedCueKeys(), std::vector<std::string>{});
    }
}

TEST(RecordDecoder, AKeyOfferedAgainInAnotherCaseKeepsItsFirstObject)
{
    RecordDecoder decoder(true);
    const std::string lowerA = "{0000000a-0000-4000-8000-00000000000a}";
    // The array is passed over and the next offer supplies the object. The third offer is an
    // object too, so it answers true, but it does not replace the one already found.
    EXPECT_EQ(readSection(decoder, {{cueA, "[1]"}, {lowerA, record("Second")}, {cueA, record("Third")}}),
              (std::vector<bool>{false, true, true}));
    EXPECT_EQ(nameOf(decoder, cueA), "Second");
    // The next reading in another order, with the first object last.
    EXPECT_EQ(readSection(decoder, {{lowerA, record("Third")}, {cueA, record("Second")}}),
              (std::vector<bool>{true, true}));
    // The same two texts in the other order give the other winner, so the choice belongs to the
    // current reading and not to what was remembered.
    EXPECT_EQ(nameOf(decoder, cueA), "Third");
}

TEST(RecordDecoder, EachReadingGivesItsOwnRecordsAndDecodesOnlyChangedOnes)
{
    RecordDecoder decoder(true);
    readSection(decoder, {{cueA, record("A")}, {cueB, record("B")}, {cueC, record("C")}});
    decoder.forgetUnused();
    // Kept only to compare addresses later: the same address after another reading means that the
    // unchanged text was not decoded again.
    const legacy::CueRecordValues* firstC = decoder.sectionCue(cueC).get();
    EXPECT_EQ(decoder.rememberedCount(), 3u);

    // B gone, A changed, C moved to the front, a new key at the end.
    readSection(decoder, {{cueC, record("C")}, {cueA, record("A2")}, {"Extra", record("E")}});
    EXPECT_EQ(nameOf(decoder, cueA), "A2");
    EXPECT_EQ(nameOf(decoder, cueB), "<none>");
    EXPECT_EQ(nameOf(decoder, cueC), "C");
    EXPECT_EQ(nameOf(decoder, "EXTRA"), "E");
    EXPECT_EQ(decoder.sectionCue(cueC).get(), firstC);
    decoder.forgetUnused();
    // Still three, but not the same three: B and the old text of A are dropped, the new A and
    // "Extra" are added, and C stays.
    EXPECT_EQ(decoder.rememberedCount(), 3u);

    // The same records again, then a reading of none.
    readSection(decoder, {{cueC, record("C")}, {cueA, record("A2")}, {"Extra", record("E")}});
    decoder.forgetUnused();
    // Nothing was asked for in this reading, so being offered is enough to keep a record.
    EXPECT_EQ(decoder.rememberedCount(), 3u);
    EXPECT_EQ(decoder.sectionCue(cueC).get(), firstC);
    readSection(decoder, {});
    EXPECT_EQ(nameOf(decoder, cueC), "<none>");
    decoder.forgetUnused();
    // An empty reading followed by forgetUnused() clears the memory completely.
    EXPECT_EQ(decoder.rememberedCount(), 0u);

    // B comes back under its old place.
    readSection(decoder, {{cueA, record("A")}, {cueB, record("B")}});
    EXPECT_EQ(nameOf(decoder, cueA), "A");
    EXPECT_EQ(nameOf(decoder, cueB), "B");
}

TEST(RecordDecoder, ItemsAskedForInAnotherOrderThanLastTimeFindTheirOwnRecords)
{
    RecordDecoder decoder(true);
    const std::vector<std::pair<std::string, std::string>> records{
        {cueA, record("A")}, {cueB, record("B")}, {cueC, record("C")}};
    readSection(decoder, records);
    EXPECT_EQ(nameOf(decoder, cueA) + nameOf(decoder, cueB) + nameOf(decoder, cueC), "ABC");
    decoder.forgetUnused();
    readSection(decoder, records);
    // The joined names must come out in this order whatever order the previous reading used; an
    // answer taken by position would mix the letters up.
    EXPECT_EQ(nameOf(decoder, cueC) + nameOf(decoder, cueA) + nameOf(decoder, cueB), "CAB");
    decoder.forgetUnused();
    // One item without a record among them, then B's record gone.
    readSection(decoder, records);
    // The first GUID has no record, and that gap must not shift the answers for the others.
    EXPECT_EQ(nameOf(decoder, "{0000000D-0000-4000-8000-00000000000D}") + nameOf(decoder, cueC) +
                  nameOf(decoder, cueA) + nameOf(decoder, cueB),
              "<none>CAB");
    decoder.forgetUnused();
    readSection(decoder, {{cueA, record("A")}, {cueC, record("C")}});
    EXPECT_EQ(nameOf(decoder, cueC) + nameOf(decoder, cueA) + nameOf(decoder, cueB), "CA<none>");
}

// Another reader of the same texts takes a record over only when the key held exactly that text.
TEST(RecordDecoder, AKeptCueIsAnsweredOnlyForTheExactTextItWasDecodedFrom)
{
    RecordDecoder decoder(true);
    const std::string lowerA = "{0000000a-0000-4000-8000-00000000000a}";
    readSection(decoder, {{cueA, record("A")}, {cueB, "[1]"}, {"Loose", record("L")}});
    // The key matches without regard to case, but the text must be identical.
    const auto kept = decoder.keptCue(lowerA, record("A"));
    ASSERT_NE(kept, nullptr);
    // The same object is shared and not decoded a second time.
    EXPECT_EQ(kept.get(), decoder.sectionCue(cueA).get());
    EXPECT_EQ(decoder.keptCue("LOOSE", record("L"))->cue.name, "L");
    EXPECT_EQ(decoder.keptCue(cueA, record("A ")), nullptr) << "another text";
    EXPECT_EQ(decoder.keptCue(cueB, "[1]"), nullptr) << "no object";
    // The text is known, but under A; the key has to match as well.
    EXPECT_EQ(decoder.keptCue(cueC, record("A")), nullptr) << "another key";

    RecordDecoder forgetting;
    readSection(forgetting, {{cueA, record("A")}});
    EXPECT_EQ(forgetting.keptCue(cueA, record("A")), nullptr) << "it keeps no texts to compare";
}

std::string guidOf(int n, bool lower)
{
    // A GUID text has 38 characters with its braces, plus one for the terminating zero.
    char text[39];
    // The unsigned product wraps at 32 bits and spreads the first group: 1 gives 9E3779B1 and 2
    // gives 3C6EF362. The multiplier is odd, so different n never share a first group, and the
    // last group holds n itself.
    std::snprintf(text, sizeof text, lower ? "{%08x-0000-4000-8000-%012x}" : "{%08X-0000-4000-8000-%012X}",
                  n * 2654435761u, n);
    return text;
}

// A decoder that forgets keeps its records apart from one that remembers: both answer alike for
// any reading, repeated keys in either case, texts that are no object and keys that are no GUID
// included, past the first growth of its table.
TEST(RecordDecoder, OneThatForgetsAnswersAsOneThatRemembers)
{
    // A fixed seed, so the engine delivers the same sequence on each run and a failure can be
    // repeated.
    std::mt19937 random(41);
    // Lives outside the loop, so it enters the second and third rounds with records left from the
    // one before, while the forgetting decoder is new each time.
    RecordDecoder remembering(true);
    for (const int keyCount : {3, 40, 1500})
    {
        std::vector<std::pair<std::string, std::string>> records;
        std::uniform_int_distribution<int> key(0, keyCount - 1);
        std::uniform_int_distribution<int> pick(0, 9);
        // Twice as many records as key numbers, which makes repeats likely; the largest round
        // offers 3000 records.
        for (int i = 0; i < keyCount * 2; ++i)
        {
            const int n = key(random);
            const int kind = pick(random);
            // Kind 0 gives a key that is no GUID, 1 to 3 a lower-case GUID and 4 to 9 an
            // upper-case one.
            const std::string name = kind == 0 ? "Cue-" + std::to_string(n) : guidOf(n, kind < 4);
            // Kind 9 writes an array instead of an object. The index i goes into each text, so a
            // wrong pick among repeated keys shows up as a different name.
            records.emplace_back(name, kind == 9 ? "[" + std::to_string(i) + "]" : record(std::to_string(i)));
        }
        RecordDecoder forgetting(false);
        EXPECT_EQ(readSection(forgetting, records), readSection(remembering, records)) << keyCount;
        // Runs one past the highest key number, so each round also asks for keys that were never
        // offered. "CUE-" differs in case from the offered "Cue-".
        for (int n = 0; n <= keyCount; ++n)
            for (const std::string& asked : {guidOf(n, false), guidOf(n, true), "CUE-" + std::to_string(n)})
                EXPECT_EQ(nameOf(forgetting, asked), nameOf(remembering, asked)) << asked;
        remembering.forgetUnused();
    }
}
} // namespace
} // namespace tvrn
