/*
 * Checks the text form of GUIDs against a separate printf-style formatting, and checks that the
 * simulator's genGuid avoids GUIDs already present in its projects. The collision tests rely on a
 * fresh simulator repeating the same sequence of answers: GUIDs drawn from one are planted in
 * another, which must then skip them. They may sit in ext state keys, inside stored JSON, on a
 * track or in a loaded file.
 */
#include "sim/Guids.h"

#include "sim/ProjectFile.h"
#include "sim/SimReaper.h"
#include "sim/SimTrack.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace tvrn::sim
{
namespace
{
std::string printed(const GUID& g)
{
    char text[64];
    std::snprintf(text, sizeof(text), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                  g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                  g.Data4[7]);
    return text;
}

TEST(Guids, TextIsWhatREAPERsFormatPrintsAndReadsBack)
{
    GuidSource source;
    // All zeros, all ones and fields with leading zeros are where padding or digit width would go
    // wrong.
    std::vector<GUID> guids{GUID{},
                            GUID{0xFFFFFFFFu, 0xFFFF, 0xFFFF, {255, 255, 255, 255, 255, 255, 255, 255}},
                            GUID{0x0000ABCDu, 0x00EF, 0x0001, {0, 1, 0x10, 0xA0, 0x0B, 0xC0, 0x0D, 0xFE}}};
    for (int i = 0; i < 200; ++i)
        guids.push_back(source.next());
    for (const GUID& g : guids)
    {
        const std::string text = guidText(g);
        EXPECT_EQ(text, printed(g));
        const auto parsed = parseGuid(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_TRUE(*parsed == g) << text;
    }
}

std::string generated(SimReaper& sim)
{
    GUID g{};
    sim.function<reaper::genGuid_t>("genGuid")(&g);
    return guidText(g);
}

// What a fresh simulator's genGuid answers first.
std::vector<std::string> firstAnswers(int count)
{
    SimReaper probe;
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(generated(probe));
    return out;
}

TEST(Guids, GenGuidNeverAnswersOneThatAnOpenProjectHoldsAnywhere)
{
    // These are the answers sim would give first if it held none of them.
    const auto first = firstAnswers(5);
    SimReaper sim;
    auto& p = sim.activeProject();
    auto& other = sim.projects().add("/tmp/other.RPP", false);
    p.extState().set("ZOLV_Tavrin_Timecodes", first[0], "{}");
    // Here the GUID is buried in a JSON value under an unrelated section, so looking at keys alone
    // would miss it.
    p.extState().set("Elsewhere", "key", "{\"folderTrackGUID\":\"" + first[1] + "\"}");
    other.extState().set("ZOLV_Tavrin_Timecodes", first[2], "{}");
    auto* track = other.addTrack("T");
    ASSERT_TRUE(track->setString("P_EXT:TVRN", "{\"tc\":\"" + first[3] + "\"}"));

    std::set<std::string> answers;
    // Eight draws go past the places of the four planted GUIDs in the sequence.
    for (int i = 0; i < 8; ++i)
        answers.insert(generated(sim));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(answers.count(first[i]), 0u) << first[i];
}

TEST(Guids, ALoadedFileKeepsTheGeneratorOffEveryGuidItHolds)
{
    std::string file;
    std::vector<std::string> stored;
    {
        SimReaper saved;
        for (int i = 0; i < 3; ++i)
        {
            stored.push_back(generated(saved));
            saved.activeProject().extState().set("ZOLV_Tavrin_Timecodes", stored.back(),
                                                 "{\"name\":\"Encore\"}");
        }
        std::string error;
        file = ProjectFile(saved).save(error).value_or("");
        ASSERT_FALSE(file.empty()) << error;
    }
    // A new simulator starts the sequence over, so its first three answers would be the stored
    // keys if loading didn't make it avoid them.
    SimReaper sim;
    std::string error;
    ASSERT_TRUE(ProjectFile(sim).load(file, error)) << error;
    for (int i = 0; i < 6; ++i)
    {
        const auto answer = generated(sim);
        for (const auto& key : stored)
            EXPECT_NE(answer, key);
    }
}
} // namespace
} // namespace tvrn::sim
