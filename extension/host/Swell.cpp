#include "host/Swell.h"

#include "reaper/ReaperFunctions.h"

namespace tvrn::host::swell
{
namespace
{
struct Functions
{
#define TVRN_SWELL_ENTRY(ret, name, params) ::swell::name##_t name = nullptr;
    TVRN_SWELL_FUNCTIONS(TVRN_SWELL_ENTRY)
#undef TVRN_SWELL_ENTRY
};

Functions fn;
} // namespace

void bind(reaper_plugin_info_t& record)
{
    fn = {};
    if (record.GetFunc == nullptr)
        return;
    const auto resolve = reinterpret_cast<reaper::SWELLAPI_GetFunc_t>(record.GetFunc("SWELLAPI_GetFunc"));
    if (resolve == nullptr)
        return;
#define TVRN_SWELL_FETCH(ret, name, params) fn.name = reinterpret_cast<::swell::name##_t>(resolve(#name));
    TVRN_SWELL_FUNCTIONS(TVRN_SWELL_FETCH)
#undef TVRN_SWELL_FETCH
}

void unbind()
{
    fn = {};
}

bool isChild(HWND parent, HWND child)
{
    return fn.IsChild != nullptr && parent != nullptr && child != nullptr && fn.IsChild(parent, child) != 0;
}

bool isWindowVisible(HWND window)
{
    return fn.IsWindowVisible != nullptr && window != nullptr && fn.IsWindowVisible(window);
}

std::optional<RECT> windowRect(HWND window)
{
    if (fn.GetWindowRect == nullptr || window == nullptr)
        return std::nullopt;
    RECT r{};
    fn.GetWindowRect(window, &r);
    return r;
}

std::optional<RECT> clientRect(HWND window)
{
    if (fn.GetClientRect == nullptr || window == nullptr)
        return std::nullopt;
    RECT r{};
    fn.GetClientRect(window, &r);
    return r;
}

std::optional<POINT> cursorPosition()
{
    POINT point{};
    if (fn.GetCursorPos == nullptr || fn.GetCursorPos(&point) == 0)
        return std::nullopt;
    return point;
}

bool setWindowProcedure(HWND window, WNDPROC procedure)
{
    if (fn.SetWindowLong == nullptr || window == nullptr)
        return false;
    fn.SetWindowLong(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return true;
}
} // namespace tvrn::host::swell
