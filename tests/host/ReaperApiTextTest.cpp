/*
 * Drives the text reads and writes of ReaperApi against the SimReaper simulator and checks that a
 * text comes back whole or empty, not cut. Each test starts from one project with a track, an item
 * and a take, stores a text through the wrapper or straight in the simulator, then reads it back.
 * The length tests clear the simulator's call log between store and read and then use it to see
 * which buffer sizes were tried. Two tables of lambdas feed the parameterised tests, one for long
 * texts and one for null or out-of-range objects, where a wrapper has to give a neutral answer.
 */
#include "host/ReaperApi.h"

#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

using tvrn::ReaperApi;
using tvrn::sim::SimReaper;

namespace
{
// Raw handles into the simulator's objects, owned by the simulator and not by this struct. They
// stay set after a delete, which the test on deleted tracks and items relies on.
struct Scene
{
    ReaProject* project = nullptr;
    MediaTrack* track = nullptr;
    MediaItem* item = nullptr;
    MediaItem_Take* take = nullptr;
};

// GoogleTest accepts only letters, digits and underscores in a parameterised test name, so
// "projectAt -1" becomes "projectAt__1". Two table entries that end up with the same name would
// clash. The cast matters because isalnum is undefined for a negative char.
std::string testName(const std::string& text)
{
    std::string name;
    for (char c : text)
        name += (std::isalnum(static_cast<unsigned char>(c)) != 0) ? c : '_';
    return name;
}

// Texts of a given length that are not all one byte, so a cut or shifted copy shows.
std::string textOf(std::size_t length)
{
    // The alphabet is doubled until it is long enough and then trimmed: for 600 bytes it grows to
    // 832 and is cut back. A length below 26 skips the loop and is only trimmed. The text is lower
    // case throughout, which the key case in the table below depends on.
    std::string text = "abcdefghijklmnopqrstuvwxyz";
    while (text.size() < length)
        text += text;
    text.resize(length);
    return text;
}

class ReaperApiText : public ::testing::Test
{
protected:
    ReaperApiText()
    {
        auto& project = sim.activeProject();
        auto* track = sim.addTrack(project, "Cues");
        auto* item = sim.addItem(track, 1.0, 2.0);
        auto* take = item->addTake();
        scene = {project.handle(), track->handle(), item->handle(), take->handle()};
    }

    // Declared before api because members are built in this order and api takes its plugin info
    // from sim.
    SimReaper sim;
    ReaperApi api{sim.pluginInfo()};
    Scene scene;
};

// --- Long texts: every read whose REAPER call takes a size comes back whole ----------------------

struct LongTextCase
{
    std::string wrapper;
    std::size_t length;
    // Puts the text where the read will find it, through the wrapper or directly in the simulator
    // when the text is one that REAPER itself would hold, such as a project path.
    std::function<void(const ReaperApi&, SimReaper&, const Scene&, const std::string&)> store;
    std::function<std::string(const ReaperApi&, const Scene&)> read;
    // The REAPER call that reads it; the buffer sizes it was called with are checked.
    std::string function;
    // Expected buffer sizes, one entry per call in call order. A call with two buffers gives both
    // sizes joined by a slash, key first, as sizesOf builds them.
    std::vector<std::string> sizes;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failing case would show up as raw bytes of the struct.
void PrintTo(const LongTextCase& c, std::ostream* os)
{
    *os << c.wrapper << " " << c.length;
}

// Each length is chosen to overflow the first buffer, and the sizes show it doubling until the
// text fits. 300 KiB is 307200 bytes, so 65536, 131072 and 262144 are too small and 524288 ends
// the search. Where a call fills two buffers, only the one that was too small grows: the long
// value leaves the key at 4096, and the 5000-byte key leaves the value at 65536.
const std::vector<LongTextCase> longTextCases = {
    {"projectExtState",
     100 * 1024,
     [](auto& api, auto&, auto& s, auto& text)
     { api.setProjectExtState(s.project, "ZOLV_Tavrin_Cues", "k", text); },
     [](auto& api, auto& s) { return api.projectExtState(s.project, "ZOLV_Tavrin_Cues", "k"); },
     "GetProjExtState",
     {"65536", "131072"}},
    {"enumProjectExtState value",
     300 * 1024,
     [](auto& api, auto&, auto& s, auto& text)
     { api.setProjectExtState(s.project, "ZOLV_Tavrin_Cues", "K", text); },
     [](auto& api, auto& s)
     {
         // The key is stored as "K" because the simulator enumerates keys in upper case, so it can
         // be compared without folding.
         std::string key;
         std::string value;
         EXPECT_TRUE(api.enumProjectExtState(s.project, "ZOLV_Tavrin_Cues", 0, key, value));
         EXPECT_EQ(key, "K");
         return value;
     },
     "EnumProjExtState",
     {"4096/65536", "4096/131072", "4096/262144", "4096/524288"}},
    {"enumProjectExtState key",
     5000,
     [](auto& api, auto&, auto& s, auto& text)
     { api.setProjectExtState(s.project, "ZOLV_Tavrin_Cues", text, "v"); },
     [](auto& api, auto& s)
     {
         // Folding back to lower case restores the stored key exactly, since textOf uses only
         // lower-case letters.
         std::string key;
         std::string value;
         EXPECT_TRUE(api.enumProjectExtState(s.project, "ZOLV_Tavrin_Cues", 0, key, value));
         EXPECT_EQ(value, "v");
         // REAPER may hand the key back in another case: the simulator answers it in upper case.
         std::transform(key.begin(), key.end(), key.begin(),
                        [](char c)
                        { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
         return key;
     },
     "EnumProjExtState",
     {"4096/65536", "8192/65536"}},
    {"trackStateChunk",
     600 * 1024,
     [](auto& api, auto&, auto& s, auto& text) { api.setTrackString(s.track, "P_NAME", text); },
     [](auto& api, auto& s) { return api.trackStateChunk(s.track); },
     "GetTrackStateChunk",
     {"524288", "1048576"}},
    {"itemStateChunk",
     100 * 1024,
     [](auto& api, auto&, auto& s, auto& text) { api.setItemString(s.item, "P_NOTES", text); },
     [](auto& api, auto& s) { return api.itemStateChunk(s.item); },
     "GetItemStateChunk",
     {"65536", "131072"}},
    {"currentProject",
     5000,
     [](auto&, auto& sim, auto&, auto& text) { sim.activeProject().setPath(text); },
     [](auto& api, auto&)
     {
         std::string path;
         api.currentProject(path);
         return path;
     },
     "EnumProjects",
     {"4096", "8192"}},
    {"projectAt",
     5000,
     [](auto&, auto& sim, auto&, auto& text) { sim.activeProject().setPath(text); },
     [](auto& api, auto&)
     {
         std::string path;
         EXPECT_NE(api.projectAt(0, path), nullptr);
         return path;
     },
     "EnumProjects",
     {"4096", "8192"}},
    {"trackFxName",
     600,
     [](auto& api, auto& sim, auto& s, auto& text)
     {
         // The plugin has to be known to the simulator before it can be added to the track by
         // name. Its 600-byte name is too long for the first buffer of 512.
         sim.installPlugin("VST3", text);
         api.trackFxByName(s.track, text.c_str(), 1);
     },
     [](auto& api, auto& s) { return api.trackFxName(s.track, 0); },
     "TrackFX_GetFXName",
     {"512", "1024"}},
    {"takeSourceFile",
     5000,
     [](auto&, auto& sim, auto& s, auto& text)
     { sim.take(s.take)->setSource(sim.addFileSource(text, "WAVE")); },
     [](auto& api, auto& s) { return api.takeSourceFile(s.take); },
     "GetMediaSourceFileName",
     {"4096", "8192"}},
};

// The sizes a call was made with: its int arguments that follow a buffer.
std::string sizesOf(const tvrn::sim::Call& call)
{
    // Stops one short of the end so that reading the argument after a "<buf>" stays in range. For
    // EnumProjExtState with buffers of 4096 and 65536 bytes the result is "4096/65536".
    std::string sizes;
    for (std::size_t i = 0; i + 1 < call.args.size(); ++i)
        if (call.args[i] == "<buf>")
            sizes += (sizes.empty() ? "" : "/") + call.args[i + 1];
    return sizes;
}

class LongText : public ReaperApiText, public ::testing::WithParamInterface<LongTextCase>
{
};

TEST_P(LongText, ComesBackWholeAfterReadingAgainWithLargerBuffers)
{
    const auto& c = GetParam();
    const auto text = textOf(c.length);
    c.store(api, sim, scene, text);
    // Drops the calls made while storing, so that only those of the read are compared with the
    // expected sizes.
    sim.calls().clear();

    const auto answer = c.read(api, scene);

    // Searches for the text instead of comparing the whole answer, because a state chunk holds the
    // track's or item's other data around it. The byte count in the message keeps a failure from
    // printing the whole text.
    EXPECT_NE(answer.find(text), std::string::npos) << "answer of " << answer.size() << " bytes";
    std::vector<std::string> sizes;
    for (const auto& call : sim.calls().to(c.function))
        sizes.push_back(sizesOf(call));
    EXPECT_EQ(sizes, c.sizes);
}

INSTANTIATE_TEST_SUITE_P(All, LongText, ::testing::ValuesIn(longTextCases),
                         [](const auto& testInfo) { return testName(testInfo.param.wrapper); });

// A value exactly as long as the buffer can hold is already whole; one byte more needs a second read.
class ExtStateLength : public ReaperApiText, public ::testing::WithParamInterface<std::pair<std::size_t, int>>
{
};

// The parameter pairs a value's length with the number of GetProjExtState calls it should take.
// Full equality is possible here because the answer is the bare value.
TEST_P(ExtStateLength, IsReadWholeWithAsManyReadsAsItNeeds)
{
    const auto [length, reads] = GetParam();
    const auto text = textOf(length);
    ASSERT_TRUE(api.setProjectExtState(scene.project, "ZOLV_Tavrin_Cues", "k", text));
    sim.calls().clear();
    EXPECT_EQ(api.projectExtState(scene.project, "ZOLV_Tavrin_Cues", "k"), text);
    EXPECT_EQ(sim.calls().count("GetProjExtState"), reads);
}

// The buffers are 65536, then 131072, then 262144 bytes. A text of 65535 characters plus its
// terminator fills the first one completely, which looks the same as a cut text, so it is read
// again; 65534 leaves a byte spare and is accepted at once. The same edge returns one size up:
// 131070 needs two reads, 131071 three.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ExtStateLength,
    ::testing::Values(std::pair<std::size_t, int>{1, 1}, std::pair<std::size_t, int>{65534, 1},
                      std::pair<std::size_t, int>{65535, 2}, std::pair<std::size_t, int>{65536, 2},
                      std::pair<std::size_t, int>{131070, 2}, std::pair<std::size_t, int>{131071, 3}));

// With its terminator the text fills the largest buffer exactly, so it can't be told from a cut
// one and there is no larger size to try. The wrapper answers empty, and the last logged argument
// proves that it did go up to maxTextBytes first.
TEST_F(ReaperApiText, AValueThatFillsEvenTheLargestBufferIsUnreadableNeverCut)
{
    const auto text = textOf(ReaperApi::maxTextBytes - 1);
    ASSERT_TRUE(api.setProjectExtState(scene.project, "ZOLV_Tavrin_Cues", "k", text));
    sim.calls().clear();
    EXPECT_EQ(api.projectExtState(scene.project, "ZOLV_Tavrin_Cues", "k"), "");
    const auto reads = sim.calls().to("GetProjExtState");
    ASSERT_FALSE(reads.empty());
    EXPECT_EQ(reads.back().args.back(), std::to_string(ReaperApi::maxTextBytes));
}

TEST_F(ReaperApiText, ARefusedStateChunkIsAskedForWithLargerBuffersThenAnswersEmpty)
{
    // REAPER answers false for a chunk larger than the buffer as well as for a refusal.
    sim.refuse("GetTrackStateChunk");
    sim.refuse("GetItemStateChunk");
    EXPECT_EQ(api.trackStateChunk(scene.track), "");
    EXPECT_EQ(api.itemStateChunk(scene.item), "");
    const auto trackReads = sim.calls().to("GetTrackStateChunk");
    const auto itemReads = sim.calls().to("GetItemStateChunk");
    // Doubling from 524288 reaches 67108864 on the eighth read, and doubling from 65536 reaches it
    // on the eleventh. Both counts therefore change with maxTextBytes or with the first size of
    // either wrapper.
    ASSERT_EQ(trackReads.size(), 8u);
    ASSERT_EQ(itemReads.size(), 11u);
    EXPECT_EQ(sizesOf(trackReads.back()), std::to_string(ReaperApi::maxTextBytes));
    EXPECT_EQ(sizesOf(itemReads.back()), std::to_string(ReaperApi::maxTextBytes));
}

// The first two reads leave real texts behind. The same calls are then refused, so an answer that
// still showed the path or the time would come from a leftover buffer.
TEST_F(ReaperApiText, AReadThatReaperLeavesUnwrittenAnswersEmptyNeverAnEarlierText)
{
    // Buffers are reused between calls; a call that writes nothing must still read as empty.
    sim.take(scene.take)->setSource(sim.addFileSource("/media/show.wav", "WAVE"));
    ASSERT_EQ(api.takeSourceFile(scene.take), "/media/show.wav");
    ASSERT_NE(api.formatTimePosition(1.5), "");
    sim.refuse("GetMediaSourceFileName");
    sim.refuse("format_timestr_pos");
    EXPECT_EQ(api.takeSourceFile(scene.take), "");
    EXPECT_EQ(api.formatTimePosition(1.5), "");
}

TEST_F(ReaperApiText, TextsWithoutABufferSizeComeBackWholeUpToReapersOwnLimit)
{
    // REAPER is told no size for these; below its own limit nothing is cut.
    const auto text = textOf(60000);
    ASSERT_TRUE(api.setTrackString(scene.track, "P_EXT:TVRN", text));
    ASSERT_TRUE(api.setItemString(scene.item, "P_EXT:TVRN", text));
    ASSERT_TRUE(api.setTakeString(scene.take, "P_NAME", text));
    EXPECT_EQ(api.trackString(scene.track, "P_EXT:TVRN"), text);
    EXPECT_EQ(api.itemString(scene.item, "P_EXT:TVRN"), text);
    EXPECT_EQ(api.takeString(scene.take, "P_NAME"), text);
}

TEST_F(ReaperApiText, SettersHandReaperAPrivateCopy)
{
    const std::string name = "Lights";
    ASSERT_TRUE(api.setTrackString(scene.track, "P_NAME", name));
    ASSERT_TRUE(api.setItemString(scene.item, "P_NOTES", "Cue 1"));
    ASSERT_TRUE(api.setTakeString(scene.take, "P_NAME", "Take"));
    // The caller's string is checked after the call as well as the stored text, so a setter that
    // let its argument be written to would be noticed.
    EXPECT_EQ(name, "Lights");
    EXPECT_EQ(api.trackString(scene.track, "P_NAME"), "Lights");
    EXPECT_EQ(api.itemString(scene.item, "P_NOTES"), "Cue 1");
    EXPECT_EQ(api.takeString(scene.take, "P_NAME"), "Take");
}

TEST_F(ReaperApiText, RefusedReadsAnswerEmptyAndLeaveOutputsAlone)
{
    std::string key = "old key";
    std::string value = "old value";
    // Nothing has been stored in this section, so even index 0 is past the end. The outputs must
    // keep their old contents, unlike the path of projectAt, which is emptied when there is no
    // such tab.
    EXPECT_FALSE(api.enumProjectExtState(scene.project, "ZOLV_Tavrin_Cues", 0, key, value));
    EXPECT_EQ(key, "old key");
    EXPECT_EQ(value, "old value");
    EXPECT_EQ(api.projectExtState(scene.project, "ZOLV_Tavrin_Cues", "missing"), "");
    EXPECT_EQ(api.trackString(scene.track, "P_EXT:missing"), "");
    EXPECT_EQ(api.itemString(scene.item, "P_EXT:missing"), "");
    EXPECT_EQ(api.globalExtState("TVRN", "missing"), "");
}

// --- Missing objects -----------------------------------------------------------------------------

struct MissingCase
{
    std::string wrapper;
    // Makes the wrapper call and holds its own expectation, since the neutral answer differs by
    // return type: zero, false, null or an empty text.
    std::function<void(const ReaperApi&, const Scene&)> check;
};

void PrintTo(const MissingCase& c, std::ostream* os)
{
    *os << c.wrapper;
}

// A null handle goes straight to the wrapper in most of these; the last entries use indexes past
// the end instead, against a scene that holds a single track with a single item.
const std::vector<MissingCase> missingCases = {
    {"trackFxCount", [](auto& api, auto&) { EXPECT_EQ(api.trackFxCount(nullptr), 0); }},
    {"trackFxName", [](auto& api, auto&) { EXPECT_EQ(api.trackFxName(nullptr, 0), ""); }},
    {"trackFxParameter",
     [](auto& api, auto&) { EXPECT_EQ(api.trackFxParameter(nullptr, 0, 0, nullptr, nullptr), 0.0); }},
    {"trackFxFormattedParameter",
     [](auto& api, auto&) { EXPECT_EQ(api.trackFxFormattedParameter(nullptr, 0, 0), ""); }},
    {"setTrackFxParameter",
     [](auto& api, auto&) { EXPECT_FALSE(api.setTrackFxParameter(nullptr, 0, 0, 1.0)); }},
    {"deleteTrackFx", [](auto& api, auto&) { EXPECT_FALSE(api.deleteTrackFx(nullptr, 0)); }},
    {"activeTake", [](auto& api, auto&) { EXPECT_EQ(api.activeTake(nullptr), nullptr); }},
    {"takeAt", [](auto& api, auto&) { EXPECT_EQ(api.takeAt(nullptr, 0), nullptr); }},
    {"addTake", [](auto& api, auto&) { EXPECT_EQ(api.addTake(nullptr), nullptr); }},
    {"takeCount", [](auto& api, auto&) { EXPECT_EQ(api.takeCount(nullptr), 0); }},
    {"setActiveTake", [](auto& api, auto&) { EXPECT_FALSE(api.setActiveTake(nullptr)); }},
    {"takeValue", [](auto& api, auto&) { EXPECT_EQ(api.takeValue(nullptr, "D_VOL"), 0.0); }},
    {"setTakeValue", [](auto& api, auto&) { EXPECT_FALSE(api.setTakeValue(nullptr, "D_VOL", 1.0)); }},
    {"takeString", [](auto& api, auto&) { EXPECT_EQ(api.takeString(nullptr, "P_NAME"), ""); }},
    {"setTakeString", [](auto& api, auto&) { EXPECT_FALSE(api.setTakeString(nullptr, "P_NAME", "x")); }},
    {"setTakeFile", [](auto& api, auto&) { EXPECT_FALSE(api.setTakeFile(nullptr, "/media/show.wav")); }},
    {"takeSourceFile", [](auto& api, auto&) { EXPECT_EQ(api.takeSourceFile(nullptr), ""); }},
    {"takeSourceType", [](auto& api, auto&) { EXPECT_EQ(api.takeSourceType(nullptr), ""); }},
    {"selectProject", [](auto& api, auto&) { EXPECT_FALSE(api.selectProject(nullptr)); }},
    {"projectAt beyond the last tab",
     [](auto& api, auto&)
     {
         // Starts with a leftover text so that the test can tell an emptied path from one that was
         // not touched.
         std::string path = "stale";
         EXPECT_EQ(api.projectAt(5, path), nullptr);
         EXPECT_EQ(path, "");
     }},
    {"projectAt -1",
     [](auto& api, auto&)
     {
         // REAPER's EnumProjects takes -1 to mean the current project, so passing the index
         // through would answer the active tab. The wrapper has to treat it as no tab at all.
         std::string path = "stale";
         EXPECT_EQ(api.projectAt(-1, path), nullptr);
         EXPECT_EQ(path, "");
     }},
    {"track beyond the last", [](auto& api, auto& s) { EXPECT_EQ(api.track(s.project, 7), nullptr); }},
    {"item beyond the last", [](auto& api, auto& s) { EXPECT_EQ(api.item(s.track, 7), nullptr); }},
};

class MissingObject : public ReaperApiText, public ::testing::WithParamInterface<MissingCase>
{
};

TEST_P(MissingObject, AnswersNeutrally)
{
    sim.calls().clear();
    GetParam().check(api, scene);
}

INSTANTIATE_TEST_SUITE_P(All, MissingObject, ::testing::ValuesIn(missingCases),
                         [](const auto& testInfo) { return testName(testInfo.param.wrapper); });

// The handles in scene are not null here but stale, so a null check alone would not be enough to
// give these answers.
TEST_F(ReaperApiText, DeletedTracksAndItemsAnswerEmptyTexts)
{
    // The item goes first because deleteItem also needs its track, which must still exist at this
    // point.
    api.deleteItem(scene.track, scene.item);
    EXPECT_EQ(api.itemGuid(scene.item), "");
    EXPECT_EQ(api.itemString(scene.item, "P_NOTES"), "");
    EXPECT_EQ(api.itemStateChunk(scene.item), "");
    api.deleteTrack(scene.track);
    EXPECT_EQ(api.trackGuid(scene.track), "");
    EXPECT_EQ(api.trackString(scene.track, "P_NAME"), "");
    EXPECT_EQ(api.trackStateChunk(scene.track), "");
}
} // namespace
