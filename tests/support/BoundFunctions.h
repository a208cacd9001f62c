/*
 * Holds a fixed, ordered table of REAPER function names with a flag on each, and turns it into a
 * plain list of names that tests can compare with or work through. The table is constant and
 * inline, so all translation units that include it share one object. boundFunctionNames reads it
 * on each call and copies names out in table order, so moving a row changes the list it returns.
 * When the binding fetches something new or in another order, the table has to be changed by hand
 * to match, at the same position and with the right flag.
 */
#pragma once
// The REAPER functions the binding fetches, in the order it must ask for them, and which of them
// it cannot start without. Written out here rather than taken from the binding, so that a wrong
// entry in the binding shows.

#include <string>
#include <vector>

namespace tvrn::testing
{
// One row of the table below. It is an aggregate without constructors, which lets rows be written
// as {"EnumProjects", true}: the values go to the members in the order of declaration, so name has
// to stay first and required second. A row stands for one fetch, not for one function, so two rows
// may share a name and differ in their flag. A lookup by name alone therefore can't tell which
// fetch is meant; use the position as well.
struct BoundFunction
{
    // Has to match the requested name exactly, letter case included: the table holds both
    // GetTrackGUID and guidToString. Nothing at compile time ties this text to a real function, so
    // a misspelt name still builds and shows only when a test compares it. Being a std::string, it
    // compares by its characters, where two const char* would compare by address.
    std::string name;
    // Give this value in each row: a row with just a name would still compile, get false, and so
    // drop out of the required-only list unnoticed. The flag can't be told from the position
    // either, since required and optional rows alternate in runs: the first 22 rows are required,
    // the next 27 optional, and then five TrackFX rows are required again.
    bool required;
};

// TrackFX_SetParam is fetched twice: required the first time, optional the second.
inline const std::vector<BoundFunction> boundFunctions = {{"EnumProjects", true},
                                                          {"GetProjectStateChangeCount", true},
                                                          {"CountTracks", true},
                                                          {"GetTrack", true},
                                                          {"InsertTrackAtIndex", true},
                                                          {"DeleteTrack", true},
                                                          {"GetTrackGUID", true},
                                                          {"guidToString", true},
                                                          {"GetTrackNumMediaItems", true},
                                                          {"GetTrackMediaItem", true},
                                                          {"AddMediaItemToTrack", true},
                                                          {"DeleteTrackMediaItem", true},
                                                          {"GetSetMediaTrackInfo_String", true},
                                                          {"GetMediaTrackInfo_Value", true},
                                                          {"SetMediaTrackInfo_Value", true},
                                                          {"SetTrackColor", true},
                                                          {"GetSetMediaItemInfo_String", true},
                                                          {"GetMediaItemInfo_Value", true},
                                                          {"GetItemStateChunk", true},
                                                          {"SetItemStateChunk", true},
                                                          {"SetMediaItemInfo_Value", true},
                                                          {"GetCursorPositionEx", true},
                                                          {"CountSelectedTracks", false},
                                                          {"GetSelectedTrack", false},
                                                          {"CountSelectedMediaItems", false},
                                                          {"GetSelectedMediaItem", false},
                                                          {"GetItemFromPoint", false},
                                                          {"GetThingFromPoint", false},
                                                          {"get_config_var", false},
                                                          {"GetSet_ArrangeView2", false},
                                                          {"GetMediaItem_Track", false},
                                                          {"GetPlayPosition2Ex", false},
                                                          {"GetPlayStateEx", false},
                                                          {"Main_OnCommandEx", false},
                                                          {"NamedCommandLookup", false},
                                                          {"OnPlayButton", false},
                                                          {"OnPauseButton", false},
                                                          {"OnStopButton", false},
                                                          {"SetEditCurPos", false},
                                                          {"CSurf_OnPlayRateChange", false},
                                                          {"CSurf_ScrubAmt", false},
                                                          {"GoToMarker", false},
                                                          {"GoToRegion", false},
                                                          {"GetMasterTrack", false},
                                                          {"SetTrackUIVolume", false},
                                                          {"TimeMap2_timeToBeats", false},
                                                          {"TimeMap2_beatsToTime", false},
                                                          {"GetSetProjectGrid", false},
                                                          {"TimeMap_curFrameRate", false},
                                                          {"TrackFX_GetCount", true},
                                                          {"TrackFX_GetFXName", true},
                                                          {"TrackFX_GetParam", true},
                                                          {"TrackFX_GetFormattedParamValue", true},
                                                          {"TrackFX_SetParam", true},
                                                          {"GetCursorContext2", false},
                                                          {"ShowMessageBox", false},
                                                          {"GetSet_LoopTimeRange2", false},
                                                          {"SetTrackSelected", false},
                                                          {"SetOnlyTrackSelected", false},
                                                          {"ReorderSelectedTracks", false},
                                                          {"UpdateItemInProject", true},
                                                          {"EnumProjExtState", true},
                                                          {"GetProjExtState", true},
                                                          {"SetProjExtState", true},
                                                          {"GetExtState", true},
                                                          {"SetExtState", true},
                                                          {"DeleteExtState", true},
                                                          {"genGuid", true},
                                                          {"GetProjectTimeOffset", true},
                                                          {"format_timestr_pos", true},
                                                          {"format_timestr_len", true},
                                                          {"ColorFromNative", true},
                                                          {"ColorToNative", true},
                                                          {"GetTrackStateChunk", false},
                                                          {"SetTrackStateChunk", false},
                                                          {"TrackFX_AddByName", false},
                                                          {"TrackFX_Delete", false},
                                                          {"TrackFX_SetParam", false},
                                                          {"CountProjectMarkers", true},
                                                          {"EnumProjectMarkers3", true},
                                                          {"AddProjectMarker2", true},
                                                          {"DeleteProjectMarkerByIndex", true},
                                                          {"Undo_BeginBlock2", true},
                                                          {"Undo_EndBlock2", true},
                                                          {"Undo_DoUndo2", false},
                                                          {"Undo_CanRedo2", false},
                                                          {"MarkProjectDirty", true},
                                                          {"TrackList_AdjustWindows", true},
                                                          {"UpdateArrange", true},
                                                          {"GetSetProjectInfo_String", false},
                                                          {"CountTempoTimeSigMarkers", false},
                                                          {"GetTempoTimeSigMarker", false},
                                                          {"GetActiveTake", false},
                                                          {"GetMediaItemTakeInfo_Value", false},
                                                          {"GetSetMediaItemTakeInfo_String", false},
                                                          {"GetMediaItemTake_Source", false},
                                                          {"GetMediaSourceFileName", false},
                                                          {"GetMediaSourceType", false},
                                                          {"GetMediaSourceParent", false},
                                                          {"SelectProjectInstance", false},
                                                          {"SetProjectMarkerByIndex2", false},
                                                          {"DeleteTempoTimeSigMarker", false},
                                                          {"SetTempoTimeSigMarker", false},
                                                          {"GetSetTempoTimeSigMarkerFlag", false},
                                                          {"UpdateTimeline", false},
                                                          {"AddTakeToMediaItem", false},
                                                          {"CountTakes", false},
                                                          {"GetTake", false},
                                                          {"SetActiveTake", false},
                                                          {"PCM_Source_CreateFromFile", false},
                                                          {"SetMediaItemTake_Source", false},
                                                          {"PCM_Source_Destroy", false},
                                                          {"SetMediaItemTakeInfo_Value", false},
                                                          {"projectconfig_var_getoffs", false},
                                                          {"projectconfig_var_addr", false},
                                                          {"GetCurrentProjectInLoadSave", false}};

// With false the result is the full sequence of fetches; with true the optional rows are left out
// and the rest close up, so positions differ between the two lists. TrackFX_GetCount, after 22
// required and 27 optional rows, is the 50th name of the full list but the 23rd of the required
// one. Names aren't made unique: TrackFX_SetParam comes twice in the full list and once in the
// required one, and a caller that puts the full list into a set loses its second fetch.
inline std::vector<std::string> boundFunctionNames(bool requiredOnly)
{
    // Each call builds a new vector with its own copies of the names, so a caller may sort,
    // shorten or extend its list without touching the table or the list of another caller.
    std::vector<std::string> names;
    // When requiredOnly is false, !requiredOnly is true and each row passes; when it is true, the
    // row's own flag decides. CountSelectedTracks, an optional row, gives false || true in the
    // first case and is kept, and false || false in the second and is dropped. EnumProjects is
    // kept both times.
    for (const auto& f : boundFunctions)
        if (f.required || !requiredOnly)
            names.push_back(f.name);
    // Still in table order. Comparing two vectors with == checks length and order as well as
    // content, so a test that compares this list with the recorded requests fails on two swapped
    // names, not just on a missing one. Sort both sides first where order doesn't matter.
    return names;
}
} // namespace tvrn::testing
