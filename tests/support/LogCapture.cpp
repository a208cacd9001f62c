/*
 * Puts a sink into the extension's log that collects its lines until the capture is destroyed.
 */
#include "support/LogCapture.h"

#include "host/Log.h"

#include <algorithm>

namespace tvrn::testing
{
LogCapture::LogCapture() : LogCapture(Switches{}) {}

LogCapture::LogCapture(Switches switches)
{
    host::setVerboseLogging(switches.verbose);
    host::setTracing(switches.tracing);
    host::setLogSink(
        [this](const char* text)
        {
            std::string line(text);
            // The prefix is 7 characters long: "[TVRN] ready\n" is kept as "ready".
            if (line.starts_with("[TVRN] "))
                line.erase(0, 7);
            if (line.ends_with('\n'))
                line.pop_back();
            caught.push_back(std::move(line));
        });
}

LogCapture::~LogCapture()
{
    // The sink holds this object's address, so it must go before the list of lines does.
    host::setLogSink(nullptr);
    host::setVerboseLogging(false);
    host::setTracing(false);
}

// Compares whole lines; a part of one does not match.
bool LogCapture::has(const std::string& message) const
{
    return std::find(caught.begin(), caught.end(), message) != caught.end();
}
} // namespace tvrn::testing
