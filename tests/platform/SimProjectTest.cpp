/*
 * Checks how the simulated REAPER keeps projects: tabs, tracks, items, markers, tempo, effects,
 * media sources and extension state. Each test builds its own SimReaper, sets the scene through
 * the simulator's objects and then mostly calls REAPER functions fetched by name with
 * sim.function. Results are read back from either side, so a change made through the API must show
 * in the objects and the reverse. A null project argument stands for the active project. Where
 * order matters, as with item places, tempo points or source lifetimes, the steps within a test
 * build on each other and can't be swapped.
 */
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace tvrn::sim;

TEST(SimProjects, InsertTrackAtIndexGoesIntoTheActiveTab)
{
    SimReaper sim;
    auto& first = sim.activeProject();
    // Adding a project doesn't activate it, so the insertion below still lands in the first tab.
    auto& second = sim.addProject("/shows/b.rpp");
    sim.addTrack(second, "B1");
    auto* insert = sim.function<reaper::InsertTrackAtIndex_t>("InsertTrackAtIndex");
    auto* enumProjects = sim.function<reaper::EnumProjects_t>("EnumProjects");

    // Index 5 is past the end of an empty project; the track is added all the same.
    insert(5, true);
    EXPECT_EQ(first.trackCount(), 1);
    EXPECT_EQ(second.trackCount(), 1);

    sim.function<reaper::SelectProjectInstance_t>("SelectProjectInstance")(second.handle());
    char path[16];
    // Index -1 asks for the active tab, while 0 and up count the open tabs. With two tabs open, 2
    // is past the end and answers null. A null buffer of size 0 is accepted when only the handle
    // is wanted.
    EXPECT_EQ(enumProjects(-1, path, sizeof(path)), second.handle());
    EXPECT_STREQ(path, "/shows/b.rpp");
    EXPECT_EQ(enumProjects(0, nullptr, 0), first.handle());
    EXPECT_EQ(enumProjects(2, path, sizeof(path)), nullptr);

    insert(0, true);
    ASSERT_EQ(second.trackCount(), 2);
    // The new track took index 0 and pushed B1 to index 1.
    EXPECT_EQ(second.track(1)->name(), "B1");
    EXPECT_EQ(first.trackCount(), 1);
}

TEST(SimProjects, ReadsCopyAtMostTheBufferLessOneByte)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    p.extState().set("S", "key", "0123456789");
    p.setPath("/a/long/path.rpp");
    auto* t = sim.addTrack(p, "Name");

    char buffer[8];
    // The filler makes a write past the stated size visible: with size 5 only bytes 0 to 4 may
    // change, so byte 5 must still be 'x'.
    std::memset(buffer, 'x', sizeof(buffer));
    // The answer is the full length of the stored value, 10, although only four characters and the
    // terminator fit. A caller can tell from it that the text was cut.
    EXPECT_EQ(sim.function<reaper::GetProjExtState_t>("GetProjExtState")(nullptr, "S", "key", buffer, 5), 10);
    EXPECT_STREQ(buffer, "0123");
    EXPECT_EQ(buffer[5], 'x');

    char key[3], value[4];
    // Key and value are cut separately, each to its own size: three bytes leave "KE" and four
    // leave "012".
    EXPECT_TRUE(
        sim.function<reaper::EnumProjExtState_t>("EnumProjExtState")(nullptr, "S", 0, key, 3, value, 4));
    EXPECT_STREQ(key, "KE");
    EXPECT_STREQ(value, "012");

    // One byte has room for the terminator alone, so the old buffer text must be gone.
    sim.function<reaper::EnumProjects_t>("EnumProjects")(-1, buffer, 1);
    EXPECT_STREQ(buffer, "");

    char guid[64];
    // guidToString takes no size, so the buffer must hold the whole text: 32 hex digits, 4 hyphens
    // and 2 braces make 38 characters, plus the terminator.
    sim.function<reaper::guidToString_t>("guidToString")(t->guidSlot(), guid);
    EXPECT_EQ(std::string(guid), t->guid());
    EXPECT_EQ(std::strlen(guid), 38u);
    EXPECT_EQ(guid[0], '{');
}

TEST(SimProjects, ExtensionStateIsExactOrderedAndDeletedByEmptyValues)
{
    SimReaper sim;
    auto* set = sim.function<reaper::SetProjExtState_t>("SetProjExtState");
    auto& ext = sim.activeProject().extState();
    // Sections and keys compare without case; a key keeps the case it was first written in.
    // The answer is the size of the section afterwards, not a success flag.
    EXPECT_EQ(set(nullptr, "Sec", "b", "2"), 1);
    EXPECT_EQ(set(nullptr, "Sec", "a", "1"), 2);
    // "A" in "sec" is the existing "a" in "Sec": the value is replaced, the count stays 2 and the
    // key list below still shows "a" in second place.
    EXPECT_EQ(set(nullptr, "sec", "A", "other case"), 2);
    EXPECT_EQ(set(nullptr, "Sec", "b", "22"), 2);
    EXPECT_EQ(ext.keys("Sec"), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(ext.get("SEC", "a"), "other case");
    // An empty value deletes the key, so the section shrinks from 2 to 1. Deleting a key that is
    // already gone is harmless and answers 0 again.
    EXPECT_EQ(set(nullptr, "Sec", "b", ""), 1);
    EXPECT_EQ(ext.keys("Sec"), (std::vector<std::string>{"a"}));
    EXPECT_EQ(set(nullptr, "Sec", "a", ""), 0);
    EXPECT_EQ(set(nullptr, "Sec", "a", ""), 0);
    EXPECT_EQ(set(nullptr, "Other", "x", "1"), 1);
    // An empty key together with an empty value deletes the whole section.
    EXPECT_EQ(set(nullptr, "OTHER", "", ""), 0);
    EXPECT_TRUE(ext.keys("Other").empty());

    // Enumeration may hand a key back in another case: the simulator answers upper case.
    set(nullptr, "Sec", "GMA3Sync", "{}");
    char key[64];
    char value[64];
    EXPECT_TRUE(sim.function<reaper::EnumProjExtState_t>("EnumProjExtState")(
        nullptr, "sec", 0, key, sizeof key, value, sizeof value));
    EXPECT_STREQ(key, "GMA3SYNC");
    char read[64];
    // The 2 is the length of "{}". The lookup succeeds with a third spelling of the key, so code
    // that takes names from an enumeration can read them back but must not compare them by case.
    EXPECT_EQ(sim.function<reaper::GetProjExtState_t>("GetProjExtState")(nullptr, "SEC", "gma3sync", read,
                                                                         sizeof read),
              2);
    EXPECT_STREQ(read, "{}");
}

TEST(SimProjects, ExtensionStateKeysStayFoundAfterADeletionInTheMiddle)
{
    SimReaper sim;
    auto& ext = sim.activeProject().extState();
    for (const char* key : {"a", "b", "c", "d"})
        ext.set("S", key, std::string("value ") + key);
    // Deleting "b" shifts "c" and "d" down by one, and setting it again appends it, giving a, c,
    // d, b. The lookups by key and by index that follow would fail if positions remembered from
    // before the deletion were still in use.
    ext.set("S", "b", "");
    ext.set("S", "b", "again");
    EXPECT_EQ(ext.keys("S"), (std::vector<std::string>{"a", "c", "d", "b"}));
    for (const char* key : {"a", "c", "d"})
        EXPECT_EQ(ext.get("S", key), std::string("value ") + key) << key;
    EXPECT_EQ(ext.get("S", "b"), "again");
    EXPECT_EQ(ext.at("S", 1), (std::pair<std::string, std::string>{"c", "value c"}));
    // Overwriting a key that exists keeps its place: "d" stays at index 2.
    ext.set("S", "d", "changed");
    EXPECT_EQ(ext.at("S", 2), (std::pair<std::string, std::string>{"d", "changed"}));
}

TEST(SimProjects, GlobalExtensionStateKeepsOnlyPersistedValuesOverARestart)
{
    SimReaper sim;
    auto* set = sim.function<reaper::SetExtState_t>("SetExtState");
    auto* get = sim.function<reaper::GetExtState_t>("GetExtState");
    set("TVRN", "kept", "1", true);
    set("TVRN", "lost", "2", false);
    set("TVRN", "lines", "first\nsecond", true);
    EXPECT_STREQ(get("TVRN", "lost"), "2");
    EXPECT_STREQ(get("tvrn", "KEPT"), "1") << "sections and keys compare without case";
    EXPECT_STREQ(get("TVRN", "lines"), "first\nsecond");
    // Up to here both kinds of value read back alike; the restart drops those set with a false
    // persist argument.
    sim.globalExtState().restart();
    EXPECT_STREQ(get("TVRN", "kept"), "1");
    // A missing value reads as an empty string, not as null, so callers can't tell it from a
    // stored empty one.
    EXPECT_STREQ(get("TVRN", "lost"), "");
    EXPECT_STREQ(get("TVRN", "lines"), "first") << "a persisted value is one ini line";
}

TEST(SimProjects, TimeToBeatsWritesFullBeatsOnlyWithTheMeasures)
{
    SimReaper sim;
    auto* toBeats = sim.function<reaper::TimeMap2_timeToBeats_t>("TimeMap2_timeToBeats");
    double fullBeats = -1.0;
    // At 120 bpm 2.5 s is beat 5. Without a measures pointer the return value counts from the
    // project start, and fullBeats keeps its -1 even though a pointer was passed.
    EXPECT_EQ(toBeats(nullptr, 2.5, nullptr, nullptr, &fullBeats, nullptr), 5.0);
    EXPECT_EQ(fullBeats, -1.0);
    int measures = 0;
    // With measures the return value counts from the start of the bar: beat 5 in 4/4 is bar 1,
    // counted from 0, plus 1 beat. Now fullBeats is written too.
    EXPECT_EQ(toBeats(nullptr, 2.5, &measures, nullptr, &fullBeats, nullptr), 1.0);
    EXPECT_EQ(fullBeats, 5.0);
    EXPECT_EQ(measures, 1);
}

TEST(SimProjects, TracksAndItemsAnswerReapersKeys)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    auto* a = sim.addTrack(p, "A");
    auto* b = sim.addTrack(p, "B");
    auto* value = sim.function<reaper::GetMediaTrackInfo_Value_t>("GetMediaTrackInfo_Value");
    // Track numbers count from 1, unlike the indexes used elsewhere, and the master answers -1.
    EXPECT_EQ(value(b->handle(), "IP_TRACKNUMBER"), 2.0);
    EXPECT_EQ(value(p.master().handle(), "IP_TRACKNUMBER"), -1.0);
    EXPECT_EQ(value(a->handle(), "B_SHOWINTCP"), 1.0);

    // macOS's native order (SWELL's RGB()): 0x00RRGGBB.
    const int native = sim.function<reaper::ColorToNative_t>("ColorToNative")(0x12, 0x34, 0x56);
    EXPECT_EQ(native, 0x123456);
    int r = 0, g = 0, bl = 0;
    sim.function<reaper::ColorFromNative_t>("ColorFromNative")(native, &r, &g, &bl);
    EXPECT_EQ((std::vector<int>{r, g, bl}), (std::vector<int>{0x12, 0x34, 0x56}));
    sim.function<reaper::SetTrackColor_t>("SetTrackColor")(a->handle(), native);
    // I_CUSTOMCOLOR carries the flag 0x1000000, which marks the colour as in use, on top of the
    // native value: 0x123456 becomes 0x1123456.
    EXPECT_EQ(value(a->handle(), "I_CUSTOMCOLOR"), double(0x1123456));

    // The item created first sits on the second track, and track A's items are created out of
    // order. Neither creation order nor position alone would therefore give the expected third,
    // second, first.
    auto* first = sim.addItem(b, 4.0, 1.0);
    auto* second = sim.addItem(a, 8.0, 1.0);
    auto* third = sim.addItem(a, 2.0, 1.0);
    for (auto* item : {first, second, third})
        item->setValue("B_UISEL", 1.0);
    // Track order, then each track's items in position order.
    auto* selected = sim.function<reaper::GetSelectedMediaItem_t>("GetSelectedMediaItem");
    EXPECT_EQ(selected(nullptr, 0), third->handle());
    EXPECT_EQ(selected(nullptr, 1), second->handle());
    EXPECT_EQ(selected(nullptr, 2), first->handle());

    // A track takes a GUID text as REAPER does; a text that is no GUID is refused.
    auto* getSet = sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String");
    // The function takes a writable char pointer for reads and writes alike, hence arrays and not
    // literals. Lower-case digits are accepted and stored in upper case.
    char given[] = "{0a1b2c3d-0000-4000-8000-00000000000a}";
    EXPECT_TRUE(getSet(a->handle(), "GUID", given, true));
    EXPECT_EQ(a->guid(), "{0A1B2C3D-0000-4000-8000-00000000000A}");
    // The last group has 11 digits where a GUID needs 12. The refusal must leave the earlier GUID
    // in place.
    char broken[] = "{0A1B2C3D-0000-4000-8000-00000000000}";
    EXPECT_FALSE(getSet(a->handle(), "GUID", broken, true));
    EXPECT_EQ(a->guid(), "{0A1B2C3D-0000-4000-8000-00000000000A}");
}

TEST(SimProjects, ItemsTakeTheirPlaceByPositionWhenTheProjectIsUpdated)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    auto* t = sim.addTrack(p, "A");
    // The simulator's own addItem sorts at once, and items at the same position keep the order
    // they were added in, so early comes before alongside.
    auto* late = sim.addItem(t, 5.0, 1.0);
    auto* early = sim.addItem(t, 1.0, 1.0);
    auto* alongside = sim.addItem(t, 1.0, 2.0);
    EXPECT_EQ(t->item(0), early);
    EXPECT_EQ(t->item(1), alongside);
    EXPECT_EQ(t->item(2), late);

    // A new item comes last at 0 s; moved items keep their index until the project is updated.
    auto* added = sim.item(sim.function<reaper::AddMediaItemToTrack_t>("AddMediaItemToTrack")(t->handle()));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(t->item(3), added);
    auto* setValue = sim.function<reaper::SetMediaItemInfo_Value_t>("SetMediaItemInfo_Value");
    setValue(late->handle(), "D_POSITION", 0.5);
    EXPECT_EQ(t->item(2), late);
    // Updating one item puts that one in its place; the end of an undo block puts every item there.
    sim.function<reaper::UpdateItemInProject_t>("UpdateItemInProject")(late->handle());
    EXPECT_EQ(t->item(0), late);
    EXPECT_EQ(t->item(1), early);
    EXPECT_EQ(t->item(3), added);

    setValue(early->handle(), "D_POSITION", 9.0);
    sim.function<reaper::Undo_BeginBlock2_t>("Undo_BeginBlock2")(nullptr);
    // All four are sorted now: added at 0 s, late at 0.5 s, alongside at 1 s and early at 9 s.
    sim.function<reaper::Undo_EndBlock2_t>("Undo_EndBlock2")(nullptr, "Move", UNDO_STATE_ITEMS);
    EXPECT_EQ(t->item(0), added);
    EXPECT_EQ(t->item(1), late);
    EXPECT_EQ(t->item(3), early);
}

TEST(SimProjects, SectionSourcesLeadToTheirParent)
{
    SimReaper sim;
    auto* item = sim.addItem(sim.addTrack(sim.activeProject()), 0.0, 1.0);
    auto* take = item->addTake();
    // The take gets the section, which wraps the file source. The file name is asked of the parent
    // and not of the section, so a caller has to step up first.
    take->setSource(sim.addSectionSource(sim.addFileSource("/audio/show.wav")));
    auto* source = sim.function<reaper::GetMediaItemTake_Source_t>("GetMediaItemTake_Source")(take->handle());
    char text[64];
    sim.function<reaper::GetMediaSourceType_t>("GetMediaSourceType")(source, text, sizeof(text));
    EXPECT_STREQ(text, "SECTION");
    auto* parent = sim.function<reaper::GetMediaSourceParent_t>("GetMediaSourceParent")(source);
    sim.function<reaper::GetMediaSourceFileName_t>("GetMediaSourceFileName")(parent, text, sizeof(text));
    EXPECT_STREQ(text, "/audio/show.wav");
    sim.function<reaper::GetMediaSourceType_t>("GetMediaSourceType")(parent, text, sizeof(text));
    EXPECT_STREQ(text, "WAVE");
}

TEST(SimProjects, StateChunksReadBackWhatTheyName)
{
    SimReaper sim;
    auto* t = sim.addTrack(sim.activeProject(), "Lights");
    auto* item = sim.addItem(t, 1.0, 2.0);
    // The note is worded like the chunk line for the image flags, to check that text in the notes
    // is never taken for the setting itself.
    item->setString("P_NOTES", "IMGRESOURCEFLAGS 9");

    std::string chunk = item->stateChunk();
    EXPECT_EQ(chunk.find("\nIMGRESOURCEFLAGS"), std::string::npos);
    // The last '>' closes the item's outermost block, so a line inserted before it belongs to the
    // item and not to a nested block. insert changes chunk itself and returns it for the call.
    const auto close = chunk.rfind('>');
    ASSERT_TRUE(item->applyStateChunk(chunk.insert(close, "IMGRESOURCEFLAGS 2\n")));
    EXPECT_EQ(item->data().imageResourceFlags, "2");
    EXPECT_EQ(item->string("P_NOTES"), "IMGRESOURCEFLAGS 9");
    EXPECT_NE(item->stateChunk().find("\nIMGRESOURCEFLAGS 2\n"), std::string::npos);

    // Blank lines, leading spaces and the final line break must all survive the trip through the
    // chunk.
    item->setString("P_NOTES", "Cue\n \n  two blanks\n");
    ASSERT_TRUE(item->applyStateChunk(item->stateChunk()));
    EXPECT_EQ(item->string("P_NOTES"), "Cue\n \n  two blanks\n");

    // The two names differ on purpose: the effect is added by its display name, but the chunk
    // stores the second one. Reading the chunk has to map it back, as the name check at the end
    // shows.
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    const int fx = t->addEffect("TVRN Header");
    t->effect(fx)->params[0] = 3;
    const auto trackChunk = t->stateChunk();
    EXPECT_NE(trackChunk.find("<JS \"ZOLV/TVRN Header\" \"\"\n3 0"), std::string::npos);
    // Removed first, so the effect found afterwards can only have come from the chunk.
    t->removeEffect(fx);
    ASSERT_TRUE(t->applyStateChunk(trackChunk));
    ASSERT_EQ(t->effectCount(), 1);
    EXPECT_EQ(t->effect(0)->name, "TVRN Header");
    EXPECT_EQ(t->effect(0)->params[0], 3);
    EXPECT_EQ(t->effect(0)->trailer.back(), "WAK 0 0");
}

TEST(SimProjects, TransportAnswersPausedAsTwoAndSixWhileRecording)
{
    SimReaper sim;
    auto& s = sim.activeProject().settings();
    auto* pause = sim.function<reaper::OnPauseButton_t>("OnPauseButton");
    auto* state = sim.function<reaper::GetPlayStateEx_t>("GetPlayStateEx");
    sim.function<reaper::OnPlayButton_t>("OnPlayButton")();
    EXPECT_EQ(state(nullptr), 1);
    pause();
    EXPECT_EQ(state(nullptr), 2);
    pause();
    EXPECT_EQ(state(nullptr), 1);
    // Sets recording directly: 5 is playing (1) plus recording (4). Pausing swaps the 1 for a 2
    // and keeps the 4, giving 6, and a second press brings 5 back.
    s.playState = 5;
    pause();
    EXPECT_EQ(state(nullptr), 6);
    pause();
    EXPECT_EQ(state(nullptr), 5);
}

TEST(SimProjects, ATempoChangeMovesWhatComesLaterAndKeepsWhatCameBefore)
{
    // REAPER's default beats timebase: items, markers and regions keep their place in beats.
    SimReaper sim;
    auto& p = sim.activeProject();
    auto* t = sim.addTrack(p, "A");
    auto* before = sim.addItem(t, 1.0, 1.0);
    auto* across = sim.addItem(t, 3.0, 2.0);
    auto* after = sim.addItem(t, 6.0, 1.0);
    p.markers().add(false, 8.0, 8.0, "Drop", 1, 0);
    auto* set = sim.function<reaper::SetTempoTimeSigMarker_t>("SetTempoTimeSigMarker");
    // 120 to 60 bpm at 4 s: everything after it takes twice as long.
    ASSERT_TRUE(set(nullptr, -1, 4.0, -1, -1.0, 60.0, 0, 0, false));
    EXPECT_EQ(before->position(), 1.0);
    EXPECT_EQ(before->length(), 1.0);
    EXPECT_EQ(across->position(), 3.0);
    EXPECT_DOUBLE_EQ(across->length(), 3.0);
    EXPECT_DOUBLE_EQ(after->position(), 8.0);
    EXPECT_DOUBLE_EQ(after->length(), 2.0);
    EXPECT_DOUBLE_EQ(p.markers().at(0)->position, 12.0);
    // The same tempo again changes nothing.
    ASSERT_TRUE(set(nullptr, -1, 2.0, -1, -1.0, 120.0, 0, 0, false));
    EXPECT_EQ(across->position(), 3.0);
    // The point added at 2 s took index 0, so index 1 is the 60 bpm point at 4 s. Without it, beat
    // 12 falls at 6 s again.
    ASSERT_TRUE(sim.function<reaper::DeleteTempoTimeSigMarker_t>("DeleteTempoTimeSigMarker")(nullptr, 1));
    EXPECT_DOUBLE_EQ(after->position(), 6.0);
}

TEST(SimProjects, EffectsShowTheirTypeAndAreFoundWithOrWithoutIt)
{
    SimReaper sim;
    sim.installEffect("TVRN Header", "ZOLV/TVRN Header");
    ASSERT_TRUE(sim.installPlugin("VST3", "ReaEQ"));
    auto* t = sim.addTrack(sim.activeProject(), "A");
    auto* add = sim.function<reaper::TrackFX_AddByName_t>("TrackFX_AddByName");
    // The last argument decides what happens: 1 adds the effect only if the track lacks it, 0 only
    // looks and -1 always adds. The first call creates index 0, the next two find that same
    // effect, and ReaEQ becomes index 1.
    EXPECT_EQ(add(t->handle(), "TVRN Header", false, 1), 0);
    EXPECT_EQ(add(t->handle(), "JS: TVRN Header", false, 0), 0);
    EXPECT_EQ(add(t->handle(), "JS:TVRN Header", false, 1), 0);
    EXPECT_EQ(add(t->handle(), "ReaEQ", false, -1), 1);
    char name[64];
    ASSERT_TRUE(sim.function<reaper::TrackFX_GetFXName_t>("TrackFX_GetFXName")(t->handle(), 0, name, 64));
    EXPECT_STREQ(name, "JS: TVRN Header");
    ASSERT_TRUE(sim.function<reaper::TrackFX_GetFXName_t>("TrackFX_GetFXName")(t->handle(), 1, name, 64));
    EXPECT_STREQ(name, "VST3: ReaEQ");
}

TEST(SimProjects, TheMasterHasNoNameAndANewTrackMayBringTheDefaultTracksEffects)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    char name[64] = {};
    EXPECT_FALSE(sim.function<reaper::GetSetMediaTrackInfo_String_t>("GetSetMediaTrackInfo_String")(
        p.master().handle(), "P_NAME", name, false));
    sim.host().defaultTrackEffects = {"ReaComp"};
    auto* insert = sim.function<reaper::InsertTrackAtIndex_t>("InsertTrackAtIndex");
    // The second argument asks for the track defaults, so only the first of the two tracks gets
    // ReaComp.
    insert(0, true);
    insert(1, false);
    EXPECT_EQ(p.track(0)->effectCount(), 1);
    EXPECT_EQ(p.track(1)->effectCount(), 0);
}

TEST(SimProjects, MenusAndScreensetsAnswerAsREAPERDoes)
{
    SimReaper sim;
    EXPECT_FALSE(sim.host().extensionsMenu);
    EXPECT_TRUE(sim.function<reaper::AddExtensionsMainMenu_t>("AddExtensionsMainMenu")());
    EXPECT_TRUE(sim.host().extensionsMenu);
    char id[] = "TVRN_MAIN";
    const auto callback = [](int, const char*, void*, void*, int) -> LRESULT { return 0; };
    auto* registerNew = sim.function<reaper::screenset_registerNew_t>("screenset_registerNew");
    registerNew(id, callback, &sim);
    registerNew(id, callback, &sim);
    EXPECT_EQ(sim.host().screensets.size(), 2u) << "registering an id twice adds a second entry";
    // Entries are matched by the pointer given at registration, here &sim, so one call removes
    // both.
    sim.function<reaper::screenset_unregisterByParam_t>("screenset_unregisterByParam")(&sim);
    EXPECT_TRUE(sim.host().screensets.empty());
    double division = 0.0;
    sim.activeProject().settings().gridFlags = 3;
    // The flags come back as the return value and the division through its pointer; null pointers
    // are skipped. 0.25 of a whole note is a quarter-note grid.
    EXPECT_EQ(sim.function<reaper::GetSetProjectGrid_t>("GetSetProjectGrid")(nullptr, false, &division,
                                                                             nullptr, nullptr),
              3);
    EXPECT_EQ(division, 0.25);
}

TEST(SimProjects, EachMarkerKeepsItsGuidWhateverItsIndex)
{
    SimReaper sim;
    auto& project = sim.activeProject();
    auto* addMarker = sim.function<reaper::AddProjectMarker2_t>("AddProjectMarker2");
    auto* info = sim.function<reaper::GetSetProjectInfo_String_t>("GetSetProjectInfo_String");
    auto guidAt = [&](const std::string& key)
    {
        // Filled beforehand so that a call which reports success but writes nothing shows up as
        // "untouched".
        char text[64] = "untouched";
        const bool found = info(project.handle(), key.c_str(), text, false);
        return found ? std::string(text) : std::string("(none)");
    };

    addMarker(project.handle(), false, 10.0, 0.0, "Late", -1, 0);
    const std::string late = guidAt("MARKER_GUID:0");
    // Starts at 2 s, ahead of Late at 10 s, so it takes index 0 and Late moves to 1. The GUID has
    // to move along with the marker.
    addMarker(project.handle(), true, 2.0, 4.0, "Early", -1, 0);

    EXPECT_EQ(guidAt("MARKER_GUID:1"), late);
    const std::string early = guidAt("MARKER_GUID:0");
    EXPECT_NE(early, late);
    EXPECT_EQ(early.size(), 38u);
    // One past the end, negative, without a number, and with a character after the number: none
    // may fall back to a marker that exists.
    for (const char* key : {"MARKER_GUID:2", "MARKER_GUID:-1", "MARKER_GUID:", "MARKER_GUID:1x"})
        EXPECT_EQ(guidAt(key), "(none)") << key;

    // Undo and redo restore the markers with their GUIDs.
    const auto before = project.snapshot();
    project.markers().remove(0);
    project.restore(before);
    EXPECT_EQ(guidAt("MARKER_GUID:0"), early);
}

// REAPER's SetMediaItemTake_Source frees nothing: the take's old source stays alive until the caller
// destroys it, and a source another take already has is copied for the take.
TEST(SimProjects, SettingATakesSourceFreesNothingAndCopiesASourceInUse)
{
    SimReaper sim;
    auto* item = sim.addItem(sim.addTrack(sim.activeProject()), 0.0, 1.0);
    auto* take = item->addTake();
    auto* other = item->addTake();
    auto* first = sim.addFileSource("/audio/a.wav");
    take->setSource(first);
    const auto set = sim.function<reaper::SetMediaItemTake_Source_t>("SetMediaItemTake_Source");
    const auto destroy = sim.function<reaper::PCM_Source_Destroy_t>("PCM_Source_Destroy");
    // The baseline is taken with the first source in place, so later counts show only what each
    // call adds or frees.
    const int live = sim.sources().liveCount();

    auto* second =
        sim.function<reaper::PCM_Source_CreateFromFile_t>("PCM_Source_CreateFromFile")("/audio/b.wav");
    EXPECT_TRUE(set(take->handle(), second));
    EXPECT_EQ(sim.sources().liveCount(), live + 1) << "the old source is still alive";
    // The take has let go of this source, so destroying it doesn't count as destroyed while used,
    // and its handle no longer resolves.
    destroy(first->handle());
    EXPECT_EQ(sim.sources().liveCount(), live);
    EXPECT_EQ(sim.sources().destroyedWhileUsed(), 0);
    EXPECT_EQ(sim.source(first->handle()), nullptr);

    EXPECT_TRUE(set(other->handle(), second));
    EXPECT_NE(other->source(), take->source()) << "a source in use is copied";
    EXPECT_EQ(other->source()->file, "/audio/b.wav");
    // The first take still holds this very source, as only the other one got a copy, so the
    // simulator counts one destruction while in use.
    destroy(second);
    EXPECT_EQ(sim.sources().destroyedWhileUsed(), 1);
}

TEST(SimProjects, ColourZeroKeepsAMarkerOrRegionsColour)
{
    SimReaper sim;
    auto& p = sim.activeProject();
    const int red = sim.function<reaper::ColorToNative_t>("ColorToNative")(255, 0, 0) | 0x1000000;
    p.markers().add(true, 2.0, 4.0, "Verse", 1, red);
    const auto set = sim.function<reaper::SetProjectMarkerByIndex2_t>("SetProjectMarkerByIndex2");
    // The end moves from 4 s to 6 s while the colour stays red: 0 means no change to the colour
    // alone, and the other values are still written.
    EXPECT_TRUE(set(p.handle(), 0, true, 2.0, 6.0, 1, "Verse", 0, 0));
    EXPECT_EQ(p.markers().at(0)->color, red);
    EXPECT_EQ(p.markers().at(0)->end, 6.0);
    const int blue = sim.function<reaper::ColorToNative_t>("ColorToNative")(0, 0, 255) | 0x1000000;
    EXPECT_TRUE(set(p.handle(), 0, true, 2.0, 6.0, 1, "Verse", blue, 0));
    EXPECT_EQ(p.markers().at(0)->color, blue);
}
