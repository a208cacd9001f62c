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
    using Sink = std::function<void(const char*)>;

    explicit Log(JsonLog& records);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void setSink(Sink sink);
    // Empty switches the debug file off.
    void setFile(const std::string& path);
    void setVerbose(bool on);
    void setTracing(bool on);
    bool isTracing() const;

    void debug(const std::string& message);
    void error(const std::string& message);
    void trace(const std::string& message);

private:
    struct Lines;

    void writeLine(const std::string& message);

    JsonLog& records;
    std::atomic<bool> verbose{false};
    std::atomic<bool> tracing{false};
    std::shared_ptr<Lines> lines;
};

// The process-wide text log over processJsonLog().
Log& processLog();

void setLogSink(Log::Sink sink);
void setLogFile(const std::string& path);
void setVerboseLogging(bool on);
void setTracing(bool on);
bool isTracing();

// Debug: a record always, a text line only in verbose mode.
void log(const std::string& message);
// Error: a record and a text line, always.
void logError(const std::string& message);
// Trace: nothing unless tracing; then a record and a text line.
void logTrace(const std::string& message);
} // namespace tvrn::host
