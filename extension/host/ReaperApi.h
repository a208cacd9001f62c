#pragma once
// The one way the extension calls REAPER: every function is fetched by name once, at start-up, and
// offered as a typed const wrapper. A wrapper whose optional function REAPER lacks gives the same
// neutral answer as when REAPER refuses. Every wrapper runs on REAPER's main thread.

#include "reaper/ReaperFunctions.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// X(entry, function, required): the entries in binding order. The entry is the member that holds the
// pointer; it equals the REAPER function's name except for the second fetch of TrackFX_SetParam.
// clang-format off
#define TVRN_REAPER_API_ENTRIES(X) \
    X(EnumProjects, EnumProjects, true) \
    X(GetProjectStateChangeCount, GetProjectStateChangeCount, true) \
    X(CountTracks, CountTracks, true) \
    X(GetTrack, GetTrack, true) \
    X(InsertTrackAtIndex, InsertTrackAtIndex, true) \
    X(DeleteTrack, DeleteTrack, true) \
    X(GetTrackGUID, GetTrackGUID, true) \
    X(guidToString, guidToString, true) \
    X(GetTrackNumMediaItems, GetTrackNumMediaItems, true) \
    X(GetTrackMediaItem, GetTrackMediaItem, true) \
    X(AddMediaItemToTrack, AddMediaItemToTrack, true) \
    X(DeleteTrackMediaItem, DeleteTrackMediaItem, true) \
    X(GetSetMediaTrackInfo_String, GetSetMediaTrackInfo_String, true) \
    X(GetMediaTrackInfo_Value, GetMediaTrackInfo_Value, true) \
    X(SetMediaTrackInfo_Value, SetMediaTrackInfo_Value, true) \
    X(SetTrackColor, SetTrackColor, true) \
    X(GetSetMediaItemInfo_String, GetSetMediaItemInfo_String, true) \
    X(GetMediaItemInfo_Value, GetMediaItemInfo_Value, true) \
    X(GetItemStateChunk, GetItemStateChunk, true) \
    X(SetItemStateChunk, SetItemStateChunk, true) \
    X(SetMediaItemInfo_Value, SetMediaItemInfo_Value, true) \
    X(GetCursorPositionEx, GetCursorPositionEx, true) \
    X(CountSelectedTracks, CountSelectedTracks, false) \
    X(GetSelectedTrack, GetSelectedTrack, false) \
    X(CountSelectedMediaItems, CountSelectedMediaItems, false) \
    X(GetSelectedMediaItem, GetSelectedMediaItem, false) \
    X(GetItemFromPoint, GetItemFromPoint, false) \
    X(GetThingFromPoint, GetThingFromPoint, false) \
    X(get_config_var, get_config_var, false) \
    X(GetSet_ArrangeView2, GetSet_ArrangeView2, false) \
    X(GetMediaItem_Track, GetMediaItem_Track, false) \
    X(GetPlayPosition2Ex, GetPlayPosition2Ex, false) \
    X(GetPlayStateEx, GetPlayStateEx, false) \
    X(Main_OnCommandEx, Main_OnCommandEx, false) \
    X(NamedCommandLookup, NamedCommandLookup, false) \
    X(OnPlayButton, OnPlayButton, false) \
    X(OnPauseButton, OnPauseButton, false) \
    X(OnStopButton, OnStopButton, false) \
    X(SetEditCurPos, SetEditCurPos, false) \
    X(CSurf_OnPlayRateChange, CSurf_OnPlayRateChange, false) \
    X(CSurf_ScrubAmt, CSurf_ScrubAmt, false) \
    X(GoToMarker, GoToMarker, false) \
    X(GoToRegion, GoToRegion, false) \
    X(GetMasterTrack, GetMasterTrack, false) \
    X(SetTrackUIVolume, SetTrackUIVolume, false) \
    X(TimeMap2_timeToBeats, TimeMap2_timeToBeats, false) \
    X(TimeMap2_beatsToTime, TimeMap2_beatsToTime, false) \
    X(GetSetProjectGrid, GetSetProjectGrid, false) \
    X(TimeMap_curFrameRate, TimeMap_curFrameRate, false) \
    X(TrackFX_GetCount, TrackFX_GetCount, true) \
    X(TrackFX_GetFXName, TrackFX_GetFXName, true) \
    X(TrackFX_GetParam, TrackFX_GetParam, true) \
    X(TrackFX_GetFormattedParamValue, TrackFX_GetFormattedParamValue, true) \
    X(TrackFX_SetParam, TrackFX_SetParam, true) \
    X(GetCursorContext2, GetCursorContext2, false) \
    X(ShowMessageBox, ShowMessageBox, false) \
    X(GetSet_LoopTimeRange2, GetSet_LoopTimeRange2, false) \
    X(SetTrackSelected, SetTrackSelected, false) \
    X(SetOnlyTrackSelected, SetOnlyTrackSelected, false) \
    X(ReorderSelectedTracks, ReorderSelectedTracks, false) \
    X(UpdateItemInProject, UpdateItemInProject, true) \
    X(EnumProjExtState, EnumProjExtState, true) \
    X(GetProjExtState, GetProjExtState, true) \
    X(SetProjExtState, SetProjExtState, true) \
    X(GetExtState, GetExtState, true) \
    X(SetExtState, SetExtState, true) \
    X(DeleteExtState, DeleteExtState, true) \
    X(genGuid, genGuid, true) \
    X(GetProjectTimeOffset, GetProjectTimeOffset, true) \
    X(format_timestr_pos, format_timestr_pos, true) \
    X(format_timestr_len, format_timestr_len, true) \
    X(ColorFromNative, ColorFromNative, true) \
    X(ColorToNative, ColorToNative, true) \
    X(GetTrackStateChunk, GetTrackStateChunk, false) \
    X(SetTrackStateChunk, SetTrackStateChunk, false) \
    X(TrackFX_AddByName, TrackFX_AddByName, false) \
    X(TrackFX_Delete, TrackFX_Delete, false) \
    X(TrackFX_SetParamAgain, TrackFX_SetParam, false) \
    X(CountProjectMarkers, CountProjectMarkers, true) \
    X(EnumProjectMarkers3, EnumProjectMarkers3, true) \
    X(AddProjectMarker2, AddProjectMarker2, true) \
    X(DeleteProjectMarkerByIndex, DeleteProjectMarkerByIndex, true) \
    X(Undo_BeginBlock2, Undo_BeginBlock2, true) \
    X(Undo_EndBlock2, Undo_EndBlock2, true) \
    X(Undo_DoUndo2, Undo_DoUndo2, false) \
    X(Undo_CanRedo2, Undo_CanRedo2, false) \
    X(MarkProjectDirty, MarkProjectDirty, true) \
    X(TrackList_AdjustWindows, TrackList_AdjustWindows, true) \
    X(UpdateArrange, UpdateArrange, true) \
    X(GetSetProjectInfo_String, GetSetProjectInfo_String, false) \
    X(CountTempoTimeSigMarkers, CountTempoTimeSigMarkers, false) \
    X(GetTempoTimeSigMarker, GetTempoTimeSigMarker, false) \
    X(GetActiveTake, GetActiveTake, false) \
    X(GetMediaItemTakeInfo_Value, GetMediaItemTakeInfo_Value, false) \
    X(GetSetMediaItemTakeInfo_String, GetSetMediaItemTakeInfo_String, false) \
    X(GetMediaItemTake_Source, GetMediaItemTake_Source, false) \
    X(GetMediaSourceFileName, GetMediaSourceFileName, false) \
    X(GetMediaSourceType, GetMediaSourceType, false) \
    X(GetMediaSourceParent, GetMediaSourceParent, false) \
    X(SelectProjectInstance, SelectProjectInstance, false) \
    X(SetProjectMarkerByIndex2, SetProjectMarkerByIndex2, false) \
    X(DeleteTempoTimeSigMarker, DeleteTempoTimeSigMarker, false) \
    X(SetTempoTimeSigMarker, SetTempoTimeSigMarker, false) \
    X(GetSetTempoTimeSigMarkerFlag, GetSetTempoTimeSigMarkerFlag, false) \
    X(UpdateTimeline, UpdateTimeline, false) \
    X(AddTakeToMediaItem, AddTakeToMediaItem, false) \
    X(CountTakes, CountTakes, false) \
    X(GetTake, GetTake, false) \
    X(SetActiveTake, SetActiveTake, false) \
    X(PCM_Source_CreateFromFile, PCM_Source_CreateFromFile, false) \
    X(SetMediaItemTake_Source, SetMediaItemTake_Source, false) \
    X(PCM_Source_Destroy, PCM_Source_Destroy, false) \
    X(SetMediaItemTakeInfo_Value, SetMediaItemTakeInfo_Value, false) \
    X(projectconfig_var_getoffs, projectconfig_var_getoffs, false) \
    X(projectconfig_var_addr, projectconfig_var_addr, false) \
    X(GetCurrentProjectInLoadSave, GetCurrentProjectInLoadSave, false)
// clang-format on

namespace tvrn
{
class ReaperApi
{
public:
    struct ProjectMarker
    {
        bool isRegion = false;
        double position = 0.0;
        double end = 0.0;
        std::string name;
        int number = 0;
        int color = 0;
    };

    struct TempoMarker
    {
        double position = 0.0;
        double bpm = 0.0;
        int numerator = 0;
        int denominator = 0;
        bool linear = false;
    };

    // REAPER copies a text into a buffer of a size we give, or of no stated size; a text that may
    // have been cut is read again with a larger buffer, up to this many bytes. A text that still
    // fills that is answered as unreadable (the neutral answer), never cut.
    static constexpr std::size_t maxTextBytes = std::size_t{64} << 20;

    explicit ReaperApi(reaper_plugin_info_t& info);

    bool isComplete() const;
    // The functions isComplete asks for, by REAPER's names.
    static std::vector<std::string> requiredFunctions();
    // How many writes went through this binding that may change what a project snapshot holds:
    // tracks, items, their strings, positions and lengths, extension state, native commands (not
    // the selection, visibility or colours). REAPER's state change count misses the ones made
    // without an undo point; this counts them.
    std::uint64_t projectWrites() const { return writes; }
    // How many undo states REAPER restored the extension's sections from (an undo or a redo): what
    // it brings back may not be what any snapshot read since shows.
    std::uint64_t undoRestores() const { return restores; }
    void noteUndoRestore() const { ++restores; }

    // Projects and project settings
    ReaProject* currentProject(std::string& path) const;
    ReaProject* projectAt(int index, std::string& path) const;
    // The project REAPER is saving or loading while it runs a "projectconfig" handler, which need
    // not be the active tab; null outside those callbacks or when REAPER does not tell.
    ReaProject* projectInLoadSave() const;
    std::string projectInfoString(ReaProject* project, const char* key) const;
    bool selectProject(ReaProject* project) const;
    int projectStateChangeCount(ReaProject* project) const;
    double projectTimeOffset(ReaProject* project) const;
    bool setProjectTimeOffset(ReaProject* project, double seconds) const;
    void markProjectDirty(ReaProject* project) const;
    int* intPreference(const char* name) const;
    int showMessageBox(const std::string& text, const std::string& title, int type) const;

    // Tracks
    int trackCount(ReaProject* project) const;
    MediaTrack* track(ReaProject* project, int index) const;
    MediaTrack* insertTrackAtEnd(ReaProject* project) const;
    MediaTrack* insertTrackAtPosition(ReaProject* project, int index) const;
    void deleteTrack(MediaTrack* track) const;
    std::string trackGuid(MediaTrack* track) const;
    std::string trackString(MediaTrack* track, const char* key) const;
    bool setTrackString(MediaTrack* track, const char* key, const std::string& value) const;
    double trackValue(MediaTrack* track, const char* key) const;
    bool setTrackValue(MediaTrack* track, const char* key, double value) const;
    void setTrackColor(MediaTrack* track, int native) const;
    std::string trackStateChunk(MediaTrack* track) const;
    bool setTrackStateChunk(MediaTrack* track, const std::string& chunk) const;
    MediaTrack* masterTrack(ReaProject* project) const;
    void setTrackVolume(MediaTrack* track, double volume) const;
    void setTrackSelected(MediaTrack* track, bool selected) const;
    void selectOnlyTrack(MediaTrack* track) const;
    bool reorderSelectedTracksBefore(int beforeIndex, int makePrevFolder) const;
    int selectedTrackCount(ReaProject* project) const;
    MediaTrack* selectedTrack(ReaProject* project, int index) const;
    MediaTrack* trackAtScreenPoint(int x, int y, std::string& info) const;

    // Items
    int itemCount(MediaTrack* track) const;
    MediaItem* item(MediaTrack* track, int index) const;
    MediaItem* addItem(MediaTrack* track) const;
    bool deleteItem(MediaTrack* track, MediaItem* item) const;
    double itemValue(MediaItem* item, const char* key) const;
    bool setItemValue(MediaItem* item, const char* key, double value) const;
    std::string itemString(MediaItem* item, const char* key) const;
    std::string itemGuid(MediaItem* item) const;
    // The same into the caller's string, whose room a read of many items uses again.
    void itemGuid(MediaItem* item, std::string& guid) const;
    bool setItemString(MediaItem* item, const char* key, const std::string& value) const;
    std::string itemStateChunk(MediaItem* item) const;
    bool setItemStateChunk(MediaItem* item, const std::string& chunk) const;
    void updateItem(MediaItem* item) const;
    MediaTrack* itemTrack(MediaItem* item) const;
    int selectedItemCount(ReaProject* project) const;
    MediaItem* selectedItem(ReaProject* project, int index) const;
    MediaItem* itemAtScreenPoint(int x, int y) const;

    // Takes and media sources
    MediaItem_Take* activeTake(MediaItem* item) const;
    MediaItem_Take* takeAt(MediaItem* item, int index) const;
    MediaItem_Take* addTake(MediaItem* item) const;
    int takeCount(MediaItem* item) const;
    bool setActiveTake(MediaItem_Take* take) const;
    double takeValue(MediaItem_Take* take, const char* key) const;
    bool setTakeValue(MediaItem_Take* take, const char* key, double value) const;
    std::string takeString(MediaItem_Take* take, const char* key) const;
    bool setTakeString(MediaItem_Take* take, const char* key, const std::string& value) const;
    bool setTakeFile(MediaItem_Take* take, const std::string& path) const;
    std::string takeSourceFile(MediaItem_Take* take) const;
    std::string takeSourceType(MediaItem_Take* take) const;

    // Cursor, selection, view and transport
    double cursorPosition(ReaProject* project) const;
    void setEditCursor(double time, bool moveView, bool seekPlay) const;
    double playPosition(ReaProject* project) const;
    int playState(ReaProject* project) const;
    void play() const;
    void pause() const;
    void stop() const;
    void setPlayRate(double rate) const;
    void scrub(double amount) const;
    void goToMarker(ReaProject* project, int number, bool timelineOrder) const;
    void goToRegion(ReaProject* project, int number, bool timelineOrder) const;
    void runCommand(int command, ReaProject* project) const;
    int lookupCommand(const std::string& text) const;
    bool timeSelection(ReaProject* project, double& start, double& end) const;
    int cursorContext(bool wantLastValid) const;
    double timeAtScreenX(ReaProject* project, int x) const;

    // Time map, grid and tempo
    double projectFrameRate(ReaProject* project) const;
    // Beats count notes of the time signature's denominator (eighths in 7/8); a measure is the
    // numerator's count of them.
    bool musicalPosition(ReaProject* project, double time, double& fullBeats, double& beatsPerMeasure) const;
    bool musicalPosition(ReaProject* project, double time, double& fullBeats, double& beatsPerMeasure,
                         int& denominator) const;
    bool beatPosition(ReaProject* project, double time, int& bar, int& beat, int& subBeat) const;
    double timeAtBeats(ReaProject* project, double beats) const;
    // The grid in beats of a signature with this denominator (4 when it is not positive).
    double projectGridBeats(ReaProject* project, int denominator = 4) const;
    int tempoMarkerCount(ReaProject* project) const;
    TempoMarker tempoMarker(ReaProject* project, int index) const;
    bool deleteTempoMarker(ReaProject* project, int index) const;
    bool addTempoMarker(ReaProject* project, double time, double bpm, int numerator, int denominator,
                        bool newBar) const;

    // Markers and regions
    int projectMarkerCount(ReaProject* project) const;
    ProjectMarker projectMarker(ReaProject* project, int index) const;
    // The new marker's or region's number as REAPER shows it (wantIndex asks for one), not its
    // enumeration index; -1 when refused.
    int addProjectMarker(ReaProject* project, bool isRegion, double position, double end,
                         const std::string& name, int wantIndex, int color) const;
    bool setProjectMarker(ReaProject* project, int index, bool isRegion, double position, double end,
                          int number, const std::string& name, int color) const;
    bool deleteProjectMarker(ReaProject* project, int index) const;

    // Track FX
    int trackFxCount(MediaTrack* track) const;
    std::string trackFxName(MediaTrack* track, int fx) const;
    double trackFxParameter(MediaTrack* track, int fx, int param, double* min, double* max) const;
    std::string trackFxFormattedParameter(MediaTrack* track, int fx, int param) const;
    bool setTrackFxParameter(MediaTrack* track, int fx, int param, double value) const;
    bool setTrackFxParam(MediaTrack* track, int fx, int param, double value) const;
    int trackFxByName(MediaTrack* track, const char* name, int instantiate) const;
    bool deleteTrackFx(MediaTrack* track, int fx) const;

    // Extension state
    bool enumProjectExtState(ReaProject* project, const char* section, int index, std::string& key,
                             std::string& value) const;
    std::string projectExtState(ReaProject* project, const char* section, const std::string& key) const;
    // A value stored: REAPER answered a size above 0. An empty value deletes the key, and with an empty
    // key the whole section, as deleteProjectExtState; an empty key with a value is refused here,
    // since REAPER would delete the section for it.
    bool setProjectExtState(ReaProject* project, const char* section, const std::string& key,
                            const std::string& value) const;
    // True when the key (the whole section for an empty key) reads back empty afterwards; REAPER's
    // answer, the size left, is no success flag.
    bool deleteProjectExtState(ReaProject* project, const char* section, const std::string& key) const;
    std::string globalExtState(const char* section, const char* key) const;
    void setGlobalExtState(const char* section, const char* key, const std::string& value,
                           bool persist) const;
    void deleteGlobalExtState(const char* section, const char* key, bool persist) const;

    // GUIDs, colours, formatted time, undo and refresh
    std::string generateGuid() const;
    std::string formatTimePosition(double seconds) const;
    std::string formatTimeLength(double length, double offset) const;
    void colorComponentsFromNative(int native, int& r, int& g, int& b) const;
    int nativeColorFromComponents(int r, int g, int b) const;
    void beginUndo(ReaProject* project) const;
    void endUndo(ReaProject* project, const char* description, int flags) const;
    bool canRedo(ReaProject* project) const;
    bool undoLastAction(ReaProject* project) const;
    void refreshArrange() const;
    void refreshTimeline() const;

private:
    struct Entries
    {
#define TVRN_REAPER_API_ENTRY(entry, function, required) reaper::function##_t entry = nullptr;
        TVRN_REAPER_API_ENTRIES(TVRN_REAPER_API_ENTRY)
#undef TVRN_REAPER_API_ENTRY
    };

    template <typename SourceText> std::string sourceText(MediaItem_Take* take, SourceText text) const;
    // The index of the tempo point at that time; -1 when there is none.
    int tempoMarkerAt(ReaProject* project, double time) const;
    MediaTrack* insertTrackInto(ReaProject* project, int index) const;

    Entries fn;
    // Message thread only, as every REAPER call.
    mutable std::uint64_t writes = 0;
    mutable std::uint64_t restores = 0;
};
} // namespace tvrn
