#include "host/ReaperApi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Every name the binding asks for, in the order it must ask; TrackFX_SetParam is fetched twice.
const std::vector<std::string> bindingOrder = {"EnumProjects",
                                               "GetProjectStateChangeCount",
                                               "CountTracks",
                                               "GetTrack",
                                               "InsertTrackAtIndex",
                                               "DeleteTrack",
                                               "GetTrackGUID",
                                               "guidToString",
                                               "GetTrackNumMediaItems",
                                               "GetTrackMediaItem",
                                               "AddMediaItemToTrack",
                                               "DeleteTrackMediaItem",
                                               "GetSetMediaTrackInfo_String",
                                               "GetMediaTrackInfo_Value",
                                               "SetMediaTrackInfo_Value",
                                               "SetTrackColor",
                                               "GetSetMediaItemInfo_String",
                                               "GetMediaItemInfo_Value",
                                               "GetItemStateChunk",
                                               "SetItemStateChunk",
                                               "SetMediaItemInfo_Value",
                                               "GetCursorPositionEx",
                                               "CountSelectedTracks",
                                               "GetSelectedTrack",
                                               "CountSelectedMediaItems",
                                               "GetSelectedMediaItem",
                                               "GetItemFromPoint",
                                               "GetThingFromPoint",
                                               "get_config_var",
                                               "GetSet_ArrangeView2",
                                               "GetMediaItem_Track",
                                               "GetPlayPosition2Ex",
                                               "GetPlayStateEx",
                                               "Main_OnCommandEx",
                                               "NamedCommandLookup",
                                               "OnPlayButton",
                                               "OnPauseButton",
                                               "OnStopButton",
                                               "SetEditCurPos",
                                               "CSurf_OnPlayRateChange",
                                               "CSurf_ScrubAmt",
                                               "GoToMarker",
                                               "GoToRegion",
                                               "GetMasterTrack",
                                               "SetTrackUIVolume",
                                               "TimeMap2_timeToBeats",
                                               "TimeMap2_beatsToTime",
                                               "GetSetProjectGrid",
                                               "TimeMap_curFrameRate",
                                               "TrackFX_GetCount",
                                               "TrackFX_GetFXName",
                                               "TrackFX_GetParam",
                                               "TrackFX_GetFormattedParamValue",
                                               "TrackFX_SetParam",
                                               "GetCursorContext2",
                                               "ShowMessageBox",
                                               "GetSet_LoopTimeRange2",
                                               "SetTrackSelected",
                                               "SetOnlyTrackSelected",
                                               "ReorderSelectedTracks",
                                               "UpdateItemInProject",
                                               "EnumProjExtState",
                                               "GetProjExtState",
                                               "SetProjExtState",
                                               "GetExtState",
                                               "SetExtState",
                                               "DeleteExtState",
                                               "genGuid",
                                               "GetProjectTimeOffset",
                                               "format_timestr_pos",
                                               "format_timestr_len",
                                               "ColorFromNative",
                                               "ColorToNative",
                                               "GetTrackStateChunk",
                                               "SetTrackStateChunk",
                                               "TrackFX_AddByName",
                                               "TrackFX_Delete",
                                               "TrackFX_SetParam",
                                               "CountProjectMarkers",
                                               "EnumProjectMarkers3",
                                               "AddProjectMarker2",
                                               "DeleteProjectMarkerByIndex",
                                               "Undo_BeginBlock2",
                                               "Undo_EndBlock2",
                                               "Undo_DoUndo2",
                                               "Undo_CanRedo2",
                                               "MarkProjectDirty",
                                               "TrackList_AdjustWindows",
                                               "UpdateArrange",
                                               "GetSetProjectInfo_String",
                                               "CountTempoTimeSigMarkers",
                                               "GetTempoTimeSigMarker",
                                               "GetActiveTake",
                                               "GetMediaItemTakeInfo_Value",
                                               "GetSetMediaItemTakeInfo_String",
                                               "GetMediaItemTake_Source",
                                               "GetMediaSourceFileName",
                                               "GetMediaSourceType",
                                               "GetMediaSourceParent",
                                               "SelectProjectInstance",
                                               "SetProjectMarkerByIndex2",
                                               "DeleteTempoTimeSigMarker",
                                               "SetTempoTimeSigMarker",
                                               "GetSetTempoTimeSigMarkerFlag",
                                               "UpdateTimeline",
                                               "AddTakeToMediaItem",
                                               "CountTakes",
                                               "GetTake",
                                               "SetActiveTake",
                                               "PCM_Source_CreateFromFile",
                                               "SetMediaItemTake_Source",
                                               "SetMediaItemTakeInfo_Value",
                                               "projectconfig_var_getoffs",
                                               "projectconfig_var_addr"};

// GetFunc is a plain function pointer, so the lookups it sees go to one file-local log that each
// test clears before use.
std::vector<std::string> lookups;
int anyFunction;

void* recordLookup(const char* name)
{
    lookups.emplace_back(name);
    return nullptr;
}

void* answerEverything(const char* name)
{
    lookups.emplace_back(name);
    return &anyFunction;
}

class ReaperApiBinding : public ::testing::Test
{
protected:
    void SetUp() override { lookups.clear(); }
    void TearDown() override { lookups.clear(); }

    static reaper_plugin_info_t record(void* (*getFunc)(const char*))
    {
        return {REAPER_PLUGIN_VERSION, nullptr, nullptr, getFunc};
    }
};
} // namespace

TEST_F(ReaperApiBinding, FetchesEveryEntryOnceInBindingOrder)
{
    auto info = record(recordLookup);
    const tvrn::ReaperApi api(info);
    ASSERT_EQ(bindingOrder.size(), 114u);
    EXPECT_EQ(lookups, bindingOrder);
    EXPECT_FALSE(api.isComplete());
}

TEST_F(ReaperApiBinding, IsCompleteWhenEveryEntryIsFound)
{
    auto info = record(answerEverything);
    const tvrn::ReaperApi api(info);
    EXPECT_TRUE(api.isComplete());
}

TEST_F(ReaperApiBinding, WithoutLookupNothingIsFetchedAndTheBindingIsIncomplete)
{
    auto info = record(nullptr);
    const tvrn::ReaperApi api(info);
    EXPECT_FALSE(api.isComplete());
}
