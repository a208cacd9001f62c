#pragma once
// Our own declarations of the binary interface REAPER offers its extensions (SWELL layout on
// macOS and Linux). Only what the extension uses; records are laid out exactly as REAPER does.

#include <cstdint>

struct ReaProject;
struct MediaTrack;
struct MediaItem;
struct MediaItem_Take;
struct PCM_source;
struct TrackEnvelope;
struct HWND__;
struct HMENU__;
struct HBITMAP__;

using HWND = HWND__*;
using HMENU = HMENU__*;
using HBITMAP = HBITMAP__*;
using HINSTANCE = void*;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LPARAM = std::intptr_t;
using WPARAM = std::uintptr_t;
using LRESULT = std::intptr_t;
using DWORD_PTR = std::uintptr_t;
using UINT = unsigned int;
using DWORD = unsigned int;
using WORD = unsigned short;
using BYTE = unsigned char;

struct GUID
{
    unsigned int Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
};

struct POINT
{
    int x;
    int y;
};

struct RECT
{
    int left;
    int top;
    int right;
    int bottom;
};

struct MSG
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct MENUITEMINFO
{
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    DWORD_PTR dwItemData;
    char* dwTypeData;
    int cch;
    HBITMAP hbmpItem;
};

// An action section as REAPER hands it to "hookcommand2" (never null; the main section's id is 0).
// Only the leading members are declared: REAPER's record goes on, and the extension never makes or
// copies one.
struct KbdSectionInfo
{
    int uniqueID;
    const char* name;
};

// Plug-in information record REAPER passes to ReaperPluginEntry.
struct reaper_plugin_info_t
{
    int caller_version;
    HWND hwnd_main;
    int (*Register)(const char* name, void* infostruct);
    void* (*GetFunc)(const char* name);
};

// The version REAPER 6 and later pass in caller_version.
inline constexpr int REAPER_PLUGIN_VERSION = 0x20E;

struct ACCEL
{
    BYTE fVirt;
    WORD key;
    WORD cmd;
};

struct gaccel_register_t
{
    ACCEL accel;
    const char* desc;
};

struct accelerator_register_t
{
    int (*translateAccel)(MSG* msg, accelerator_register_t* ctx);
    bool isLocal;
    void* user;
};

class ProjectStateContext
{
public:
    virtual ~ProjectStateContext() {}
    virtual void AddLine(const char* fmt, ...) = 0;
    virtual int GetLine(char* buf, int buflen) = 0;
    virtual long long GetOutputSize() = 0;
    virtual int GetTempFlag() = 0;
    virtual void SetTempFlag(int flag) = 0;
};

struct project_config_extension_t
{
    bool (*ProcessExtensionLine)(const char* line, ProjectStateContext* ctx, bool isUndo,
                                 project_config_extension_t* reg);
    void (*SaveExtensionConfig)(ProjectStateContext* ctx, bool isUndo, project_config_extension_t* reg);
    void (*BeginLoadProjectState)(bool isUndo, project_config_extension_t* reg);
    void* userData;
};

using HookCommand2Func = bool (*)(KbdSectionInfo* section, int command, int val, int valhw, int relmode,
                                  HWND hwnd);
using HookCommandFunc = bool (*)(int command, int flag);
using ToggleActionFunc = int (*)(int command);
using HookCustomMenuFunc = void (*)(const char* menuName, HMENU menu, int flag);
using AtExitFunc = void (*)();
using TimerFunc = void (*)();
using screensetNewCallbackFunc = LRESULT (*)(int action, const char* id, void* param, void* actionParm,
                                             int actionParmSize);

// Accelerator flags (Win32 values, as SWELL keeps them).
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;
inline constexpr BYTE FLWIN = 0x20;

// Window messages the keyboard hook sees.
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;

// Undo-state bits: what an undo point keeps (Undo_EndBlock2 and friends).
inline constexpr int UNDO_STATE_ALL = -1;
inline constexpr int UNDO_STATE_TRACKCFG = 1;
inline constexpr int UNDO_STATE_FX = 2;
inline constexpr int UNDO_STATE_ITEMS = 4;
// Markers, regions, the time selection and the extensions' "projectconfig" lines.
inline constexpr int UNDO_STATE_MISCCFG = 8;
