#pragma once
// One UI toolkit component in REAPER's docking system: REAPER shows it in a docker or as a floating
// dock window and includes it in screensets. Each window owns its native host view, the component
// built for it and its registrations with REAPER, and records in REAPER's global extension state
// whether it was open, so that it reopens at the next start. Message thread only: REAPER calls the
// screenset callback there, the host view delivers resizes and closes there, and deferred closes and
// the settled timer run there; the shared alive flag is all they need.

#include "host/ReaperApi.h"
#include "reaper/ReaperPlugin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tvrn::host
{
class DockedWindow
{
public:
    struct Identity
    {
        // REAPER's dock identifier, for Dock_UpdateDockID, screenset_registerNew and DockWindowAddEx.
        const char* id;
        // The window name REAPER's docker shows; also starts some log lines.
        const char* title;
        // The global extension state section of the keys "open" and "dock_initialised".
        const char* section;
        // The docker the window goes to on its first run; -1 for none.
        int defaultDocker;
        // Wrapped in a frame with a close button.
        bool chrome;
    };
    using Factory = std::function<juce::Component*()>;

    DockedWindow(const ReaperApi& api, Identity identity, Factory factory,
                 std::function<void()> onStateChanged);
    // Ends alive first, so queued closes and the settled timer do nothing; then closes when open.
    ~DockedWindow();
    DockedWindow(const DockedWindow&) = delete;
    DockedWindow& operator=(const DockedWindow&) = delete;

    // Opens the window with fresh content from the factory, or brings an open one forward.
    void show();
    // Immediate; nothing when closed.
    void close();
    void toggle();
    bool isOpen() const { return content != nullptr; }
    // The content shown now; null while closed.
    juce::Component* shownContent() const { return content.get(); }
    // The host view; null while closed.
    void* nativeHandle() const { return hostView; }
    void fitContentToHost(int width, int height);
    // The toolkit's focused component, anywhere in the application, is or sits in a text editor.
    bool hasTextInputFocus() const;
    int timesOpened() const { return openCount; }
    int timesClosed() const { return closeCount; }

    // The window's "open" value is exactly "1".
    static bool wasOpen(const ReaperApi& api, const Identity& identity);
    // While set, close leaves the stored "open" value alone, so windows open at shutdown reopen.
    static void setShuttingDown(bool shuttingDown);

    // Binds REAPER's docking functions; true when DockWindowAddEx and DockWindowRemove are there.
    static bool loadApi(reaper_plugin_info_t& record);
    // The docking functions loadApi cannot do without.
    static std::vector<std::string> requiredFunctions() { return {"DockWindowAddEx", "DockWindowRemove"}; }
    // "dock api: AddEx=y Remove=y ...": which docking functions REAPER offered.
    static void logApi();
    static LRESULT screensetCallback(int action, const char* id, void* param, void* actionParm,
                                     int actionParmSize);
    LRESULT onScreensetAction(int action, void* actionParm, int actionParmSize);

private:
    class SettledTimer;

    void postClose();
    void createContent();
    void resizeContent(int width, int height);

    const ReaperApi& api;
    Identity identity;
    Factory factory;
    std::function<void()> onStateChanged;
    void* hostView = nullptr;
    std::unique_ptr<juce::Component> content;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool docked = false;
    int openCount = 0;
    int closeCount = 0;
    std::unique_ptr<SettledTimer> settled;
};

// The five docked windows: the host shell's main window and its three tool windows, and the main
// window's Art-Net Timecode window. The main window's section is its toggle action's command name.
inline constexpr DockedWindow::Identity mainIdentity{"TVRN_TAVRIN_WINDOW", "Tavrin", "TVRN_JUCE_DOCK_SPIKE",
                                                     2, false};
inline constexpr DockedWindow::Identity gma3Identity{"TVRN_GMA3_SYNC_WINDOW", "grandMA3 Sync",
                                                     "TVRN_GMA3_SYNC_DOCK", -1, true};
inline constexpr DockedWindow::Identity captureIdentity{"TVRN_LIVE_CAPTURE_WINDOW", "Live Capture",
                                                        "TVRN_LIVE_CAPTURE_DOCK", -1, true};
inline constexpr DockedWindow::Identity visibilityIdentity{"TVRN_TRACK_VISIBILITY_WINDOW", "Track Visibility",
                                                           "TVRN_TRACK_VISIBILITY_DOCK", -1, true};
inline constexpr DockedWindow::Identity artNetIdentity{"TVRN_ARTNET_TIMECODE_WINDOW", "Art-Net Timecode",
                                                       "TVRN_ARTNET_DOCK", -1, true};
} // namespace tvrn::host
