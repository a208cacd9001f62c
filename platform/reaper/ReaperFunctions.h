/*
 * Keeps the REAPER API signatures in one macro list and makes a function pointer type of each row,
 * in namespace reaper. It declares types only: a call still needs an address fetched by name at
 * run time. That address comes as an untyped pointer, so the compiler cannot notice a row that
 * differs from REAPER's real signature. The list macro stays defined, so other code can expand it
 * with its own X and stay in step with these types. Every row but the last ends in a backslash,
 * and a line comment inside the list would swallow the rows after it.
 */
#pragma once
// C signatures of the REAPER API functions the extension fetches through GetFunc.
// TVRN_REAPER_FUNCTIONS(X) expands X(returnType, name, parameters) once per function.

#include "reaper/ReaperPlugin.h"

// clang-format off
#define TVRN_REAPER_FUNCTIONS(X) \
    X(ReaProject*, EnumProjects, (int idx, char* projfn, int projfn_sz)) \
    X(int, GetProjectStateChangeCount, (ReaProject* proj)) \
    X(int, CountTracks, (ReaProject* proj)) \
    X(MediaTrack*, GetTrack, (ReaProject* proj, int trackidx)) \
    X(void, InsertTrackAtIndex, (int idx, bool wantDefaults)) \
    X(void, DeleteTrack, (MediaTrack* tr)) \
    X(GUID*, GetTrackGUID, (MediaTrack* tr)) \
    X(void, guidToString, (const GUID* g, char* destNeed64)) \
    X(int, GetTrackNumMediaItems, (MediaTrack* tr)) \
    X(MediaItem*, GetTrackMediaItem, (MediaTrack* tr, int itemidx)) \
    X(MediaItem*, AddMediaItemToTrack, (MediaTrack* tr)) \
    X(bool, DeleteTrackMediaItem, (MediaTrack* tr, MediaItem* it)) \
    X(bool, GetSetMediaTrackInfo_String, (MediaTrack* tr, const char* parmname, char* stringNeedBig, bool setNewValue)) \
    X(double, GetMediaTrackInfo_Value, (MediaTrack* tr, const char* parmname)) \
    X(bool, SetMediaTrackInfo_Value, (MediaTrack* tr, const char* parmname, double newvalue)) \
    X(void, SetTrackColor, (MediaTrack* track, int color)) \
    X(bool, GetSetMediaItemInfo_String, (MediaItem* item, const char* parmname, char* stringNeedBig, bool setNewValue)) \
    X(double, GetMediaItemInfo_Value, (MediaItem* item, const char* parmname)) \
    X(bool, GetItemStateChunk, (MediaItem* item, char* strNeedBig, int strNeedBig_sz, bool isundo)) \
    X(bool, SetItemStateChunk, (MediaItem* item, const char* str, bool isundo)) \
    X(bool, SetMediaItemInfo_Value, (MediaItem* item, const char* parmname, double newvalue)) \
    X(double, GetCursorPositionEx, (ReaProject* proj)) \
    X(int, CountSelectedTracks, (ReaProject* proj)) \
    X(MediaTrack*, GetSelectedTrack, (ReaProject* proj, int seltrackidx)) \
    X(int, CountSelectedMediaItems, (ReaProject* proj)) \
    X(MediaItem*, GetSelectedMediaItem, (ReaProject* proj, int selitem)) \
    X(MediaItem*, GetItemFromPoint, (int screen_x, int screen_y, bool allow_locked, MediaItem_Take** takeOut)) \
    X(MediaTrack*, GetThingFromPoint, (int screen_x, int screen_y, char* infoOut, int infoOut_sz)) \
    X(void*, get_config_var, (const char* name, int* szOut)) \
    X(void, GetSet_ArrangeView2, (ReaProject* proj, bool isSet, int screen_x_start, int screen_x_end, double* start_time, double* end_time)) \
    X(MediaTrack*, GetMediaItem_Track, (MediaItem* item)) \
    X(double, GetPlayPosition2Ex, (ReaProject* proj)) \
    X(int, GetPlayStateEx, (ReaProject* proj)) \
    X(void, Main_OnCommandEx, (int command, int flag, ReaProject* proj)) \
    X(int, NamedCommandLookup, (const char* command_name)) \
    X(void, OnPlayButton, ()) \
    X(void, OnPauseButton, ()) \
    X(void, OnStopButton, ()) \
    X(void, SetEditCurPos, (double time, bool moveview, bool seekplay)) \
    X(void, CSurf_OnPlayRateChange, (double playrate)) \
    X(void, CSurf_ScrubAmt, (double amt)) \
    X(void, GoToMarker, (ReaProject* proj, int marker_index, bool use_timeline_order)) \
    X(void, GoToRegion, (ReaProject* proj, int region_index, bool use_timeline_order)) \
    X(MediaTrack*, GetMasterTrack, (ReaProject* proj)) \
    X(double, SetTrackUIVolume, (MediaTrack* track, double volume, bool relative, bool done, int igngroupflags)) \
    X(double, TimeMap2_timeToBeats, (ReaProject* proj, double tpos, int* measuresOut, int* cmlOut, double* fullbeatsOut, int* cdenomOut)) \
    X(double, TimeMap2_beatsToTime, (ReaProject* proj, double tpos, const int* measuresIn)) \
    X(int, GetSetProjectGrid, (ReaProject* proj, bool set, double* division, int* swingmode, double* swingamt)) \
    X(double, TimeMap_curFrameRate, (ReaProject* proj, bool* dropFrameOut)) \
    X(int, TrackFX_GetCount, (MediaTrack* track)) \
    X(bool, TrackFX_GetFXName, (MediaTrack* track, int fx, char* bufOut, int bufOut_sz)) \
    X(double, TrackFX_GetParam, (MediaTrack* track, int fx, int param, double* minvalOut, double* maxvalOut)) \
    X(bool, TrackFX_GetFormattedParamValue, (MediaTrack* track, int fx, int param, char* bufOut, int bufOut_sz)) \
    X(bool, TrackFX_SetParam, (MediaTrack* track, int fx, int param, double val)) \
    X(int, GetCursorContext2, (bool want_last_valid)) \
    X(int, ShowMessageBox, (const char* msg, const char* title, int type)) \
    X(void, GetSet_LoopTimeRange2, (ReaProject* proj, bool isSet, bool isLoop, double* start, double* end, bool allowautoseek)) \
    X(void, SetTrackSelected, (MediaTrack* track, bool selected)) \
    X(void, SetOnlyTrackSelected, (MediaTrack* track)) \
    X(bool, ReorderSelectedTracks, (int beforeTrackIdx, int makePrevFolder)) \
    X(void, UpdateItemInProject, (MediaItem* item)) \
    X(bool, EnumProjExtState, (ReaProject* proj, const char* extname, int idx, char* keyOut, int keyOut_sz, char* valOut, int valOut_sz)) \
    X(int, GetProjExtState, (ReaProject* proj, const char* extname, const char* key, char* valOutNeedBig, int valOutNeedBig_sz)) \
    X(int, SetProjExtState, (ReaProject* proj, const char* extname, const char* key, const char* value)) \
    X(const char*, GetExtState, (const char* section, const char* key)) \
    X(void, SetExtState, (const char* section, const char* key, const char* value, bool persist)) \
    X(void, DeleteExtState, (const char* section, const char* key, bool persist)) \
    X(void, genGuid, (GUID* g)) \
    X(double, GetProjectTimeOffset, (ReaProject* proj, bool rndframe)) \
    X(void, format_timestr_pos, (double tpos, char* buf, int buf_sz, int modeoverride)) \
    X(void, format_timestr_len, (double tpos, char* buf, int buf_sz, double offset, int modeoverride)) \
    X(void, ColorFromNative, (int col, int* rOut, int* gOut, int* bOut)) \
    X(int, ColorToNative, (int r, int g, int b)) \
    X(bool, GetTrackStateChunk, (MediaTrack* track, char* strNeedBig, int strNeedBig_sz, bool isundo)) \
    X(bool, SetTrackStateChunk, (MediaTrack* track, const char* str, bool isundo)) \
    X(int, TrackFX_AddByName, (MediaTrack* track, const char* fxname, bool recFX, int instantiate)) \
    X(bool, TrackFX_Delete, (MediaTrack* track, int fx)) \
    X(int, CountProjectMarkers, (ReaProject* proj, int* num_markersOut, int* num_regionsOut)) \
    X(int, EnumProjectMarkers3, (ReaProject* proj, int idx, bool* isrgnOut, double* posOut, double* rgnendOut, const char** nameOut, int* markrgnindexnumberOut, int* colorOut)) \
    X(int, AddProjectMarker2, (ReaProject* proj, bool isrgn, double pos, double rgnend, const char* name, int wantidx, int color)) \
    X(bool, DeleteProjectMarkerByIndex, (ReaProject* proj, int markrgnidx)) \
    X(void, Undo_BeginBlock2, (ReaProject* proj)) \
    X(void, Undo_EndBlock2, (ReaProject* proj, const char* descchange, int extraflags)) \
    X(int, Undo_DoUndo2, (ReaProject* proj)) \
    X(const char*, Undo_CanRedo2, (ReaProject* proj)) \
    X(void, MarkProjectDirty, (ReaProject* proj)) \
    X(void, TrackList_AdjustWindows, (bool isMinor)) \
    X(void, UpdateArrange, ()) \
    X(bool, GetSetProjectInfo_String, (ReaProject* proj, const char* desc, char* valuestrNeedBig, bool is_set)) \
    X(int, CountTempoTimeSigMarkers, (ReaProject* proj)) \
    X(bool, GetTempoTimeSigMarker, (ReaProject* proj, int ptidx, double* timeposOut, int* measureposOut, double* beatposOut, double* bpmOut, int* timesig_numOut, int* timesig_denomOut, bool* lineartempoOut)) \
    X(MediaItem_Take*, GetActiveTake, (MediaItem* item)) \
    X(double, GetMediaItemTakeInfo_Value, (MediaItem_Take* take, const char* parmname)) \
    X(bool, GetSetMediaItemTakeInfo_String, (MediaItem_Take* tk, const char* parmname, char* stringNeedBig, bool setNewValue)) \
    X(PCM_source*, GetMediaItemTake_Source, (MediaItem_Take* take)) \
    X(void, GetMediaSourceFileName, (PCM_source* source, char* filenamebufOut, int filenamebufOut_sz)) \
    X(void, GetMediaSourceType, (PCM_source* source, char* typebufOut, int typebufOut_sz)) \
    X(PCM_source*, GetMediaSourceParent, (PCM_source* src)) \
    X(void, SelectProjectInstance, (ReaProject* proj)) \
    X(bool, SetProjectMarkerByIndex2, (ReaProject* proj, int markrgnidx, bool isrgn, double pos, double rgnend, int IDnumber, const char* name, int color, int flags)) \
    X(bool, DeleteTempoTimeSigMarker, (ReaProject* proj, int markerindex)) \
    X(bool, SetTempoTimeSigMarker, (ReaProject* proj, int ptidx, double timepos, int measurepos, double beatpos, double bpm, int timesig_num, int timesig_denom, bool lineartempo)) \
    X(int, GetSetTempoTimeSigMarkerFlag, (ReaProject* proj, int idx, int flag, bool is_set)) \
    X(void, UpdateTimeline, ()) \
    X(MediaItem_Take*, AddTakeToMediaItem, (MediaItem* item)) \
    X(int, CountTakes, (MediaItem* item)) \
    X(MediaItem_Take*, GetTake, (MediaItem* item, int takeidx)) \
    X(void, SetActiveTake, (MediaItem_Take* take)) \
    X(PCM_source*, PCM_Source_CreateFromFile, (const char* filename)) \
    X(bool, SetMediaItemTake_Source, (MediaItem_Take* take, PCM_source* source)) \
    X(void, PCM_Source_Destroy, (PCM_source* src)) \
    X(bool, SetMediaItemTakeInfo_Value, (MediaItem_Take* take, const char* parmname, double newvalue)) \
    X(int, projectconfig_var_getoffs, (const char* name, int* szOut)) \
    X(void*, projectconfig_var_addr, (ReaProject* proj, int idx)) \
    X(ReaProject*, GetCurrentProjectInLoadSave, ()) \
    X(void, ShowConsoleMsg, (const char* msg)) \
    X(void, RefreshToolbar2, (int section_id, int command_id)) \
    X(const char*, GetResourcePath, ()) \
    X(bool, AddExtensionsMainMenu, ()) \
    X(void, DockWindowAddEx, (HWND hwnd, const char* name, const char* identstr, bool allowShow)) \
    X(void, DockWindowRemove, (HWND hwnd)) \
    X(void, DockWindowActivate, (HWND hwnd)) \
    X(void, DockWindowRefreshForHWND, (HWND hwnd)) \
    X(int, DockIsChildOfDock, (HWND hwnd, bool* isFloatingDockerOut)) \
    X(void, Dock_UpdateDockID, (const char* ident_str, int whichDock)) \
    X(void, screenset_registerNew, (char* id, screensetNewCallbackFunc callback, void* param)) \
    X(void, screenset_unregisterByParam, (void* param)) \
    X(void*, SWELLAPI_GetFunc, (const char* name))
// clang-format on

namespace reaper
{
// Function pointer types, e.g. reaper::EnumProjects_t.
#define TVRN_REAPER_FUNCTION_TYPE(ret, name, params) using name##_t = ret(*) params;
// The row for CountTracks becomes using CountTracks_t = int(*) (ReaProject* proj). Each row's
// parameters carry their own parentheses, so the commas between them do not split the macro
// argument, and the same parentheses serve as the parameter list of the type; a function without
// parameters still needs its empty pair. The helper macro is undefined right after this, while the
// list itself stays. Two rows with the same name would declare the same alias twice, which fails
// to compile when their signatures differ.
TVRN_REAPER_FUNCTIONS(TVRN_REAPER_FUNCTION_TYPE)
#undef TVRN_REAPER_FUNCTION_TYPE
} // namespace reaper
