#pragma once

#include "host/JsonLog.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace tvrn::host
{
// The text log: every call writes a JSON-lines record first and then, by level and switches, the line
// "[TVRN] " + message + "\n" to the console sink and the debug file. Any thread may log; a line from
// another thread is handed to the message thread and written there in call order. Sink, file and
// switches are set on the message thread.
class Log
{
public:
    // REAPER's ShowConsoleMsg at start-up; empty switches console lines off.
    using Sink = std::function<void(char const*)>;

    explicit Log(JsonLog& records);
    ~Log();
    Log(Log const&) = delete;
    Log& operator=(Log const&) = delete;

    void setSink(Sink sink);
    // Empty switches the debug file off.
    void setFile(std::string const& path);
    void setVerbose(bool on);
    void setTracing(bool on);
    bool isTracing() const;

    void debug(std::string const& message);
    void error(std::string const& message);
    void trace(std::string const& message);

private:
    struct Lines;

    void writeLine(std::string const& message);

    JsonLog& records;
    std::atomic<bool> verbose{false};
    std::atomic<bool> tracing{false};
    std::shared_ptr<Lines> lines;
};

// The process-wide text log over processJsonLog().
Log& processLog();

void setLogSink(Log::Sink sink);
void setLogFile(std::string const& path);
void setVerboseLogging(bool on);
void setTracing(bool on);
bool isTracing();

// Debug: a record always, a text line only in verbose mode.
void log(std::string const& message);
// Error: a record and a text line, always.
void logError(std::string const& message);
// Trace: nothing unless tracing; then a record and a text line.
void logTrace(std::string const& message);
} // namespace tvrn::host
