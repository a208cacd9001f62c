/*
 * Logs an error; catches everything because an exception leaving a noexcept function would
 * terminate REAPER.
 */
#include "host/Guarded.h"

#include "host/Log.h"

namespace tvrn::host
{
void reportError(const std::string& message) noexcept
{
    try
    {
        logError(message);
    }
    catch (...)
    {
    }
}
} // namespace tvrn::host
