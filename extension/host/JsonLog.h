#pragma once

#include "shared/JsonText.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace tvrn::host
{
// The rotating JSON-lines log: one record per line in "extension.jsonl" and its rotated copies
// "extension.N.jsonl". Off while no folder is set. Any thread may append; one mutex serialises the
// folder, the session id, the limits, rotation and the writes.
class JsonLog
{
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr std::uint64_t defaultMaxFileBytes = 1048576;
    static constexpr int defaultMaxFiles = 4;

    // The clock stamps records; the system clock when none is given.
    explicit JsonLog(Clock clock = {});

    // Sets the folder (empty switches the log off), draws a new session id and creates the folder.
    void setDirectory(const std::string& path);
    std::string directory() const;
    std::string sessionId() const;
    // Files below 2 keep one file only.
    void setLimits(std::uint64_t maxBytes, int files);

    // One record; empty source and data are left out. Data that is not JSON is stored as a string.
    void append(std::string_view level, std::string_view source, std::string_view message,
                std::string_view data);

    // The newest text, at most maxBytes long, starting at a record boundary.
    std::string recent(std::size_t maxBytes) const;

private:
    std::filesystem::path filePath(int index) const;
    void rotateIfFull();

    Clock clock;
    mutable std::mutex mutex;
    std::string directoryPath;
    std::string sid;
    std::uint64_t maxFileBytes = defaultMaxFileBytes;
    int maxFiles = defaultMaxFiles;
};

// The process-wide log that the functions below and the text log write to.
JsonLog& processJsonLog();

// UTC with milliseconds: "2024-03-05T07:08:09.012Z".
std::string isoTimestamp(std::chrono::system_clock::time_point time);
std::string isoTimestampNow();

void setJsonLogDirectory(const std::string& path);
std::string jsonLogDirectory();
void setJsonLogLimits(std::uint64_t maxBytes, int files);
void appendJsonLog(const std::string& level, const std::string& source, const std::string& message,
                   const std::string& data);
std::string recentJsonLog(std::size_t maxBytes);

// The records that open and close each run of the extension (source "Session"), the first with the
// extension's version and build as data.
void appendSessionStarted();
void appendSessionEnded();
} // namespace tvrn::host
