/*
 * Appends one JSON object per line to a log file in a chosen directory, moves full files to
 * numbered names and reads the latest lines back. The free functions at the end share one
 * process-wide log; until a directory is set, records are dropped. Setting it also draws a new
 * session id for the records that follow, so it has to precede appendSessionStarted. One mutex
 * guards directory, session id, limits and file access. File errors are not reported: a record
 * that cannot be written is lost.
 */
#include "host/JsonLog.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>
#include <vector>

namespace tvrn::host
{
namespace
{
std::string drawSessionId()
{
    std::random_device device;
    std::mt19937_64 generator(device());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

std::string readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Escapes only the key; value must already be JSON text, so strings go through jsonString first.
std::string member(std::string_view key, std::string_view value)
{
    std::string out = jsonString(key);
    out.push_back(':');
    out += value;
    return out;
}
} // namespace

JsonLog::JsonLog(Clock clockToUse)
    : clock(clockToUse ? std::move(clockToUse) : Clock(&std::chrono::system_clock::now))
{
}

void JsonLog::setDirectory(const std::string& path)
{
    std::lock_guard lock(mutex);
    directoryPath = path;
    sid = drawSessionId();
    if (!path.empty())
    {
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
    }
}

std::string JsonLog::directory() const
{
    std::lock_guard lock(mutex);
    return directoryPath;
}

std::string JsonLog::sessionId() const
{
    std::lock_guard lock(mutex);
    return sid;
}

void JsonLog::setLimits(std::uint64_t maxBytes, int files)
{
    std::lock_guard lock(mutex);
    maxFileBytes = maxBytes;
    // At least 1, which keeps maxFiles - 1 a valid index in rotateIfFull.
    maxFiles = files < 2 ? 1 : files;
}

void JsonLog::append(std::string_view level, std::string_view source, std::string_view message,
                     std::string_view data)
{
    // The parts that need no guarded state are built before the lock. The time is taken here too,
    // so records from two threads can land slightly out of time order.
    std::string record = "{" + member("t", jsonString(isoTimestamp(clock())));
    record += "," + member("l", jsonString(level));
    if (!source.empty())
        record += "," + member("s", jsonString(source));
    // Callers hand in data they built themselves; anything that would break the line is kept as text.
    std::string dataValue;
    if (!data.empty())
    {
        auto json = oneLineJson(data);
        dataValue = json ? *json : jsonString(data);
    }
    std::string const messageValue = jsonString(message);

    std::lock_guard lock(mutex);
    if (directoryPath.empty())
        return;
    record += "," + member("sid", jsonString(sid));
    record += "," + member("m", messageValue);
    if (!dataValue.empty())
        record += "," + member("d", dataValue);
    record += "," + member("p", "\"reaper\"") + "}\n";

    // The size is checked before the write, so the last record in a file can carry it past the
    // limit.
    rotateIfFull();
    if (std::FILE* file = std::fopen(filePath(0).c_str(), "ab"))
    {
        std::fwrite(record.data(), 1, record.size(), file);
        std::fclose(file);
    }
}

std::string JsonLog::recent(std::size_t maxBytes) const
{
    std::lock_guard lock(mutex);
    if (maxBytes == 0 || directoryPath.empty())
        return {};
    std::vector<std::string> texts;
    std::size_t total = 0;
    // Newest file first, stopping once enough bytes are read; the join below runs backwards to put
    // the oldest first.
    for (int i = 0; i < maxFiles && total < maxBytes; ++i)
    {
        std::error_code error;
        if (!std::filesystem::is_regular_file(filePath(i), error))
            continue;
        texts.push_back(readWholeFile(filePath(i)));
        total += texts.back().size();
    }
    std::string joined;
    joined.reserve(total);
    for (auto text = texts.rbegin(); text != texts.rend(); ++text)
        joined += *text;
    if (joined.size() <= maxBytes)
        return joined;
    // The cut may fall inside a line, so everything up to the first newline goes. With lines of 3
    // and 4 bytes and a limit of 5, the tail starts at the first line's newline and the second
    // line is returned; with a limit of 4 the result is empty, as the only newline ends the tail.
    const auto tail = std::string_view(joined).substr(joined.size() - maxBytes);
    const auto lineEnd = tail.find('\n');
    if (lineEnd == std::string_view::npos)
        return {};
    return std::string(tail.substr(lineEnd + 1));
}

std::filesystem::path JsonLog::filePath(int index) const
{
    std::string const name = index == 0 ? "extension.jsonl" : "extension." + std::to_string(index) + ".jsonl";
    return std::filesystem::path(directoryPath) / name;
}

void JsonLog::rotateIfFull()
{
    std::error_code error;
    const auto size = std::filesystem::file_size(filePath(0), error);
    // The error case includes the first write, when no file exists yet.
    if (error || size < maxFileBytes)
        return;
    // With maxFiles 3, extension.2.jsonl is deleted, .1 becomes .2 and extension.jsonl becomes .1;
    // going downwards keeps a rename from hitting a file not yet moved. With 1 the current file
    // itself is deleted and the loop does not run.
    std::filesystem::remove(filePath(maxFiles - 1), error);
    for (int i = maxFiles - 2; i >= 0; --i)
        if (std::filesystem::exists(filePath(i), error))
            std::filesystem::rename(filePath(i), filePath(i + 1), error);
}

JsonLog& processJsonLog()
{
    static JsonLog log;
    return log;
}

std::string isoTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    // Rounding towards the past keeps the clock part positive before 1970: -1 ms gives
    // 1969-12-31T23:59:59.999Z.
    const auto millis = floor<milliseconds>(time);
    const auto day = floor<days>(millis);
    const year_month_day date{day};
    const hh_mm_ss clockTime{millis - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clockTime.hours().count()), static_cast<int>(clockTime.minutes().count()),
                  static_cast<int>(clockTime.seconds().count()),
                  static_cast<int>(clockTime.subseconds().count()));
    return text;
}

std::string isoTimestampNow()
{
    return isoTimestamp(std::chrono::system_clock::now());
}

void setJsonLogDirectory(const std::string& path)
{
    processJsonLog().setDirectory(path);
}

std::string jsonLogDirectory()
{
    return processJsonLog().directory();
}

void setJsonLogLimits(std::uint64_t maxBytes, int files)
{
    processJsonLog().setLimits(maxBytes, files);
}

void appendJsonLog(const std::string& level, const std::string& source, const std::string& message,
                   const std::string& data)
{
    processJsonLog().append(level, source, message, data);
}

std::string recentJsonLog(std::size_t maxBytes)
{
    return processJsonLog().recent(maxBytes);
}

void appendSessionStarted()
{
    std::string const data =
        "{" + member("version", jsonString("2.0.0 beta")) + "," + member("build", jsonString("1")) + "}";
    appendJsonLog("info", "Session", "session started", data);
}

void appendSessionEnded()
{
    appendJsonLog("info", "Session", "session ended", "");
}
} // namespace tvrn::host
