#pragma once
// The one boundary between REAPER and the extension: every REAPER callback runs its body inside
// guarded, so that no exception unwinds into REAPER. A caught exception is logged as what + " failed: "
// + its text, or what + " failed with an unknown exception", and the callback answers notHandled.
// Message thread, as every REAPER callback.

#include <exception>
#include <string>

namespace tvrn::host
{
// Logs an error; a failing log is swallowed too.
void reportError(const std::string& message) noexcept;

template <typename Result, typename Body> Result guarded(const char* what, Result notHandled, Body&& body)
{
    try
    {
        return body();
    }
    catch (const std::exception& e)
    {
        reportError(std::string(what) + " failed: " + e.what());
    }
    catch (...)
    {
        reportError(std::string(what) + " failed with an unknown exception");
    }
    return notHandled;
}
} // namespace tvrn::host
