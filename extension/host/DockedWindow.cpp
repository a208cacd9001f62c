/*
 * Hosts a JUCE component inside a native view that REAPER docks, from creation to teardown. The
 * docking functions sit in one table shared by all windows, and loadApi must have succeeded before
 * a window is shown. Opening creates the view, docks it and then builds the content; closing takes
 * them apart with the view destroyed last. Close requests from the view, the chrome or a screenset
 * are posted, and a shared flag cancels them once the window object is gone. The open state is
 * written to REAPER's global storage.
 */
#include "host/DockedWindow.h"

#include "host/Guarded.h"
#include "host/HostWindow.h"
#include "host/Log.h"
#include "host/Swell.h"
#include "ui/DockChrome.h"
#include "ui/PluginLookAndFeel.h"

#include <cstdint>
#include <cstdio>

namespace tvrn::host
{
namespace
{
// Starting size only; once docked, the content takes the size the view reports.
constexpr int creationWidth = 900;
constexpr int creationHeight = 340;
constexpr int settleDelayMs = 1500;

// REAPER's docking functions, shared by every window; null where REAPER lacks one.
struct DockApi
{
    reaper::DockWindowAddEx_t addEx = nullptr;
    reaper::DockWindowRemove_t remove = nullptr;
    reaper::DockWindowActivate_t activate = nullptr;
    reaper::DockWindowRefreshForHWND_t refreshForHwnd = nullptr;
    reaper::DockIsChildOfDock_t isChildOfDock = nullptr;
    reaper::Dock_UpdateDockID_t updateDockId = nullptr;
    reaper::screenset_registerNew_t screensetRegister = nullptr;
    reaper::screenset_unregisterByParam_t screensetUnregister = nullptr;
};

DockApi dock;
bool shuttingDown = false;

// A function REAPER does not have comes back null and stays null in the table.
template <typename Function> void fetch(reaper_plugin_info_t& record, const char* name, Function& into)
{
    into = reinterpret_cast<Function>(record.GetFunc(name));
}

const char* found(const void* function)
{
    return function != nullptr ? "y" : "n";
}

std::string hex(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer)));
    return text;
}

HWND window(void* view)
{
    return static_cast<HWND>(view);
}
} // namespace

// One-shot: a while after opening, what the content and the view look like once REAPER has settled.
class DockedWindow::SettledTimer : public juce::Timer
{
public:
    // Holds its own share of the flag, so the callback can test it before it touches the window.
    explicit SettledTimer(DockedWindow& owner) : window(owner), alive(owner.alive) {}

    void timerCallback() override
    {
        // A JUCE timer repeats until stopped, so this makes it fire once per start.
        stopTimer();
        if (!*alive || window.content == nullptr || window.hostView == nullptr)
            return;
        log("settled: content=" + std::to_string(window.content->getWidth()) + "x" +
            std::to_string(window.content->getHeight()) + " showing=" +
            (window.content->isShowing() ? "true" : "false") + " | " + describeDockHostView(window.hostView));
    }

private:
    DockedWindow& window;
    std::shared_ptr<bool> alive;
};

DockedWindow::DockedWindow(const ReaperApi& reaperApi, Identity windowIdentity, Factory contentFactory,
                           std::function<void()> stateChanged)
    : api(reaperApi), identity(windowIdentity), factory(std::move(contentFactory)),
      onStateChanged(std::move(stateChanged))
{
}

// The flag is cleared first, so closes already queued do nothing. The factory and the state
// callback go last because close() still reports through the callback.
DockedWindow::~DockedWindow()
{
    *alive = false;
    close();
    settled.reset();
    content.reset();
    factory = nullptr;
    onStateChanged = nullptr;
}

bool DockedWindow::loadApi(reaper_plugin_info_t& record)
{
    // Emptied first, so a failed load leaves no earlier pointers behind.
    dock = {};
    if (record.GetFunc == nullptr)
        return false;
    fetch(record, "DockWindowAddEx", dock.addEx);
    fetch(record, "DockWindowRemove", dock.remove);
    fetch(record, "DockWindowActivate", dock.activate);
    fetch(record, "DockWindowRefreshForHWND", dock.refreshForHwnd);
    fetch(record, "DockIsChildOfDock", dock.isChildOfDock);
    fetch(record, "Dock_UpdateDockID", dock.updateDockId);
    fetch(record, "screenset_registerNew", dock.screensetRegister);
    fetch(record, "screenset_unregisterByParam", dock.screensetUnregister);
    // Only adding and removing are required; each of the other functions is tested for null where
    // it is used.
    return dock.addEx != nullptr && dock.remove != nullptr;
}

void DockedWindow::logApi()
{
    log(std::string("dock api: AddEx=") + found(reinterpret_cast<const void*>(dock.addEx)) +
        " Remove=" + found(reinterpret_cast<const void*>(dock.remove)) +
        " Activate=" + found(reinterpret_cast<const void*>(dock.activate)) +
        " RefreshForHWND=" + found(reinterpret_cast<const void*>(dock.refreshForHwnd)) +
        " IsChildOfDock=" + found(reinterpret_cast<const void*>(dock.isChildOfDock)) +
        " UpdateDockID=" + found(reinterpret_cast<const void*>(dock.updateDockId)) +
        " screenset_registerNew=" + found(reinterpret_cast<const void*>(dock.screensetRegister)) +
        " screenset_unregisterByParam=" + found(reinterpret_cast<const void*>(dock.screensetUnregister)));
}

// Reads what show() and close() write. A value never written counts as closed.
bool DockedWindow::wasOpen(const ReaperApi& reaperApi, const Identity& windowIdentity)
{
    return reaperApi.globalExtState(windowIdentity.section, "open") == "1";
}

// While set, close() leaves the stored open state at "1", so wasOpen still reports the window as
// open after REAPER quits.
void DockedWindow::setShuttingDown(bool value)
{
    shuttingDown = value;
}

void DockedWindow::show()
{
    // Already open: the content is made visible and its dock tab brought to the front, without
    // docking again or counting another opening.
    if (isOpen())
    {
        content->setVisible(true);
        if (docked && dock.activate != nullptr)
            dock.activate(window(hostView));
        return;
    }
    // The view keeps callbacks that point at this object; close() destroys the view, and the
    // destructor calls close().
    hostView = createDockHostView(
        creationWidth, creationHeight, [this](int width, int height) { resizeContent(width, height); },
        [this] { postClose(); });
    if (hostView == nullptr)
    {
        logError("could not create the docker host view");
        return;
    }
    // The default docker is requested once per window and the fact is stored persistently, so
    // later openings leave the user's own placement alone. A negative default requests nothing.
    if (dock.updateDockId != nullptr && identity.defaultDocker >= 0 &&
        api.globalExtState(identity.section, "dock_initialised") != "1")
    {
        dock.updateDockId(identity.id, identity.defaultDocker);
        api.setGlobalExtState(identity.section, "dock_initialised", "1", true);
        log(std::string(identity.title) + ": first run; requested docker index " +
            std::to_string(identity.defaultDocker));
    }
    // Registered with this object as the parameter; close() unregisters by the same pointer.
    if (dock.screensetRegister != nullptr)
        dock.screensetRegister(const_cast<char*>(identity.id), &DockedWindow::screensetCallback, this);
    dock.addEx(window(hostView), identity.title, identity.id, true);
    docked = true;
    // Created after docking, when the view may already have its docked size.
    createContent();
    if (dock.refreshForHwnd != nullptr)
        dock.refreshForHwnd(window(hostView));
    if (dock.activate != nullptr)
        dock.activate(window(hostView));
    // REAPER may have resized the view while docking it.
    int width = creationWidth;
    int height = creationHeight;
    getDockHostViewSize(hostView, width, height);
    content->setBounds(0, 0, width, height);
    // Stored only now, so a view that could not be created is not remembered as open.
    api.setGlobalExtState(identity.section, "open", "1", true);
    ++openCount;
    if (onStateChanged)
        onStateChanged();
    // The timer object is kept between openings. Starting it again restarts the full delay, so a
    // quick close and reopen does not log too early.
    if (settled == nullptr)
        settled = std::make_unique<SettledTimer>(*this);
    settled->startTimer(settleDelayMs);
    // The index stays -1 in the log when REAPER lacks the function.
    bool floating = false;
    const int dockIndex =
        dock.isChildOfDock != nullptr ? dock.isChildOfDock(window(hostView), &floating) : -1;
    log("window created; openCount=" + std::to_string(openCount) + " dockIndex=" + std::to_string(dockIndex) +
        " floatingDocker=" + (floating ? "true" : "false"));
}

void DockedWindow::createContent()
{
    // A missing factory gives null. Without chrome an empty component then takes its place, so the
    // content is never null once this returns.
    juce::Component* made = factory ? factory() : nullptr;
    if (identity.chrome)
        content = std::make_unique<ui::DockChrome>(made, [this] { postClose(); });
    else
        content.reset(made != nullptr ? made : new juce::Component());
    content->setLookAndFeel(&ui::sharedLookAndFeel());
    content->setOpaque(true);
    int width = creationWidth;
    int height = creationHeight;
    // The content gets the view's size before it is attached and again afterwards, in case
    // attaching moved or resized it.
    getDockHostViewSize(hostView, width, height);
    content->setSize(width, height);
    attachToDockHostView(hostView, *content);
    content->setBounds(0, 0, width, height);
    content->setVisible(true);
}

// Does nothing when the window is not open, so a second queued close or the one from the
// destructor is harmless.
void DockedWindow::close()
{
    if (!isOpen())
        return;
    // Comes first, so REAPER can no longer call back while the window is being taken apart.
    if (dock.screensetUnregister != nullptr)
        dock.screensetUnregister(this);
    if (docked)
    {
        // REAPER has to let go of the view before it is destroyed below.
        if (hostView != nullptr)
            dock.remove(window(hostView));
        docked = false;
    }
    // The content is detached from the native view before it is deleted, and the view outlives
    // both steps.
    detachFromDockHostView(hostView, *content);
    content.reset();
    destroyDockHostView(hostView);
    hostView = nullptr;
    if (!shuttingDown)
        api.setGlobalExtState(identity.section, "open", "0", true);
    ++closeCount;
    if (onStateChanged)
        onStateChanged();
    log("window closed; closeCount=" + std::to_string(closeCount));
}

void DockedWindow::toggle()
{
    if (isOpen())
        close();
    else
        show();
}

void DockedWindow::fitContentToHost(int width, int height)
{
    if (isOpen())
        content->setBounds(0, 0, width, height);
}

// Tests only the content: docking can resize the view before createContent() has run, and that
// early size is dropped because show() reads it again.
void DockedWindow::resizeContent(int width, int height)
{
    if (content != nullptr)
        content->setBounds(0, 0, width, height);
}

bool DockedWindow::hasTextInputFocus() const
{
    // Starts at the component focused anywhere in JUCE, not just in this window, and climbs the
    // parents because the focus may lie on a child of the text editor.
    for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
        if (dynamic_cast<juce::TextEditor*>(c) != nullptr)
            return true;
    return false;
}

// Requests from inside the window or from REAPER never delete the view or the content from inside
// their own event handlers.
void DockedWindow::postClose()
{
    // The flag is captured as a shared pointer, so it can still be read when the window has been
    // deleted before this runs.
    juce::MessageManager::callAsync(
        [this, stillAlive = alive]
        {
            if (*stillAlive)
                close();
        });
}

// Static because REAPER takes a plain function; param is the pointer given when registering in
// show().
LRESULT DockedWindow::screensetCallback(int action, const char*, void* param, void* actionParm,
                                        int actionParmSize)
{
    if (param == nullptr)
        return 0;
    return guarded(
        "screenset", LRESULT{0},
        [&]
        { return static_cast<DockedWindow*>(param)->onScreensetAction(action, actionParm, actionParmSize); });
}

LRESULT DockedWindow::onScreensetAction(int action, void* actionParm, int actionParmSize)
{
    logTrace(std::string(identity.title) + ": screenset action " + std::to_string(action) + " param=" +
             hex(actionParm) + " size=" + std::to_string(actionParmSize) + " ours=" + hex(hostView));
    constexpr int windowQuery = 0;
    constexpr int dockedQuery = 1;
    constexpr int loadState = 0x100;
    switch (action)
    {
    case windowQuery:
        // A null handle asks for the window, so the view is returned. Otherwise the handle is
        // returned if it is the view or lies inside it, and 0 if it belongs to another window.
        if (actionParm == nullptr)
            return reinterpret_cast<LRESULT>(hostView);
        if (actionParm == hostView || swell::isChild(window(hostView), static_cast<HWND>(actionParm)))
            return reinterpret_cast<LRESULT>(actionParm);
        return 0;
    case dockedQuery:
    {
        if (dock.isChildOfDock == nullptr)
            return 0;
        bool floating = false;
        // Docker index 0 is valid, so the test is for zero or more; a negative index means the
        // view is not docked.
        return dock.isChildOfDock(window(hostView), &floating) >= 0 ? 1 : 0;
    }
    // Only a null state of size 0 closes the window. Any state that is passed is ignored, and the
    // window stays as it is.
    case loadState:
        // A screenset without this window passes no state for it: the window goes.
        if (actionParm == nullptr && actionParmSize == 0)
            postClose();
        return 0;
    default:
        return 0;
    }
}
} // namespace tvrn::host
