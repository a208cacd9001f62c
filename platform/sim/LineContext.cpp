/*
 * Acts as REAPER's line-based project state in memory. AddLine appends to the written lines and
 * GetLine consumes a separate queue given at construction, so what is written is never read back.
 */
#include "sim/LineContext.h"

#include "sim/TextBuffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace tvrn::sim
{
LineContext::LineContext(std::vector<std::string> toRead) : reading(toRead.begin(), toRead.end()) {}

void LineContext::AddLine(const char* fmt, ...)
{
    if (fmt == nullptr)
        return;
    std::string line;
    std::va_list args;
    va_start(args, fmt);
    // A plain "%s" skips the formatting buffer and takes a null text as empty; the cut below then
    // applies the same limit.
    if (std::strcmp(fmt, "%s") == 0)
    {
        const char* text = va_arg(args, const char*);
        line = text == nullptr ? "" : text;
    }
    else
    {
        char buffer[lineLimit + 1];
        std::vsnprintf(buffer, sizeof buffer, fmt, args);
        line = buffer;
    }
    va_end(args);
    if (line.size() > lineLimit)
        line.resize(lineLimit);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    // The extra byte counts a line end, so "ABC" adds 4.
    outputSize += static_cast<long long>(line.size()) + 1;
    written.push_back(std::move(line));
}

int LineContext::GetLine(char* buf, int buflen)
{
    while (!reading.empty())
    {
        std::string line = std::move(reading.front());
        reading.pop_front();
        const auto start = line.find_first_not_of(" \t");
        // A blank line is used up without being returned, so -1 means the queue is empty.
        if (start == std::string::npos)
            continue;
        const int size = std::min(buflen, static_cast<int>(readLimit) + 1);
        copyOut(buf, size, std::string_view(line).substr(start));
        return 0;
    }
    return -1;
}
} // namespace tvrn::sim
