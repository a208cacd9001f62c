/*
 * Turns a log call into a JSON record and, when the level and the switches allow, a text line for
 * the console sink and the debug file. The line goes through the queue in the shared Lines: on the
 * message thread it is flushed at once, on another thread a flush is posted. One mutex guards the
 * queue, the sink and the path. The free functions at the end forward to one process-wide Log.
 */
#include "host/Log.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

namespace tvrn::host
{
// Text lines waiting for the message thread, and where lines go. Shared with pending asynchronous
// calls so that a call arriving after its log is gone finds nothing to write to.
struct Log::Lines
{
    std::mutex mutex;
    Sink sink;
    std::string filePath;
    std::deque<std::string> pending;

    void queue(std::string line)
    {
        std::lock_guard lock(mutex);
        pending.push_back(std::move(line));
    }

    // Writes every pending line, oldest first; on the message thread only.
    void flush()
    {
        // The lines, sink and path are taken out under the lock and written after it is released.
        // Other threads can queue meanwhile, and a sink that logs does not lock the mutex a second
        // time.
        std::vector<std::string> toWrite;
        Sink target;
        std::string path;
        {
            std::lock_guard lock(mutex);
            toWrite.assign(std::make_move_iterator(pending.begin()), std::make_move_iterator(pending.end()));
            pending.clear();
            target = sink;
            path = filePath;
        }
        for (const auto& text : toWrite)
            write(target, path, text);
    }

    static void write(const Sink& target, const std::string& path, const std::string& text)
    {
        if (target)
            target(text.c_str());
        if (path.empty())
            return;
        if (std::FILE* file = std::fopen(path.c_str(), "ab"))
        {
            std::fwrite(text.data(), 1, text.size(), file);
            std::fclose(file);
        }
    }
};

Log::Log(JsonLog& recordsToWrite) : records(recordsToWrite), lines(std::make_shared<Lines>()) {}

Log::~Log() = default;

void Log::setSink(Sink sink)
{
    std::lock_guard lock(lines->mutex);
    lines->sink = std::move(sink);
}

void Log::setFile(const std::string& path)
{
    std::lock_guard lock(lines->mutex);
    // Lines still waiting go to the file set when they are flushed, not the one set when they were
    // queued.
    lines->filePath = path;
}

void Log::setVerbose(bool on)
{
    verbose = on;
}

void Log::setTracing(bool on)
{
    tracing = on;
}

bool Log::isTracing() const
{
    return tracing;
}

void Log::debug(const std::string& message)
{
    records.append("debug", "Extension", message, {});
    if (verbose)
        writeLine(message);
}

void Log::error(const std::string& message)
{
    records.append("error", "Extension", message, {});
    writeLine(message);
}

void Log::trace(const std::string& message)
{
    if (!tracing)
        return;
    records.append("verbose", "Trace", message, {});
    writeLine(message);
}

void Log::writeLine(const std::string& message)
{
    // Message-thread lines pass through the queue too, which keeps the order: if a worker queued
    // "a" and the message thread then logs "b", this flush writes "a" and "b", and the worker's
    // posted flush finds the queue empty.
    lines->queue("[TVRN] " + message + "\n");
    // REAPER's console may only be touched on its main thread, the toolkit's message thread.
    const bool otherThread = juce::MessageManager::getInstanceWithoutCreating() != nullptr &&
                             !juce::MessageManager::existsAndIsCurrentThread();
    // Without a message manager there is no thread to hand over to, so otherThread is false and
    // the calling thread writes.
    if (!otherThread)
    {
        lines->flush();
        return;
    }
    juce::MessageManager::callAsync(
        [weak = std::weak_ptr<Lines>(lines)]
        {
            if (auto target = weak.lock())
                target->flush();
        });
}

Log& processLog()
{
    static Log log(processJsonLog());
    return log;
}

void setLogSink(Log::Sink sink)
{
    processLog().setSink(std::move(sink));
}

void setLogFile(const std::string& path)
{
    processLog().setFile(path);
}

void setVerboseLogging(bool on)
{
    processLog().setVerbose(on);
}

void setTracing(bool on)
{
    processLog().setTracing(on);
}

bool isTracing()
{
    return processLog().isTracing();
}

void log(const std::string& message)
{
    processLog().debug(message);
}

void logError(const std::string& message)
{
    processLog().error(message);
}

void logTrace(const std::string& message)
{
    processLog().trace(message);
}
} // namespace tvrn::host
