#include "sim/LineContext.h"

#include "sim/TextBuffer.h"

#include <cstdarg>
#include <cstdio>

namespace tvrn::sim
{
LineContext::LineContext(std::vector<std::string> toRead) : reading(toRead.begin(), toRead.end()) {}

void LineContext::AddLine(const char* fmt, ...)
{
    if (fmt == nullptr)
        return;
    std::va_list args;
    va_start(args, fmt);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    std::string line;
    if (length > 0)
    {
        line.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(line.data(), line.size(), fmt, again);
        line.resize(static_cast<std::size_t>(length));
    }
    va_end(again);
    outputSize += static_cast<long long>(line.size()) + 1;
    written.push_back(std::move(line));
}

int LineContext::GetLine(char* buf, int buflen)
{
    if (reading.empty())
        return -1;
    copyOut(buf, buflen, reading.front());
    reading.pop_front();
    return 0;
}

std::string LineContext::takeLine()
{
    std::string line = std::move(reading.front());
    reading.pop_front();
    return line;
}
} // namespace tvrn::sim
