#pragma once

#include "reaper/ReaperPlugin.h"

#include <deque>
#include <string>
#include <vector>

namespace tvrn::sim
{
// REAPER's ProjectStateContext over lines in memory: AddLine formats printf-style into a
// buffer that grows (lines may be longer than 64 KiB); GetLine hands out the lines to read.
class LineContext : public ProjectStateContext
{
public:
    LineContext() = default;
    explicit LineContext(std::vector<std::string> toRead);

    void AddLine(const char* fmt, ...) override __attribute__((format(printf, 2, 3)));
    // 0 and the next line (cut to the buffer, as REAPER does), or -1 when none is left.
    int GetLine(char* buf, int buflen) override;
    long long GetOutputSize() override { return outputSize; }
    int GetTempFlag() override { return tempFlag; }
    void SetTempFlag(int flag) override { tempFlag = flag; }

    const std::vector<std::string>& lines() const { return written; }
    bool hasLine() const { return !reading.empty(); }
    std::string takeLine();

private:
    std::vector<std::string> written;
    std::deque<std::string> reading;
    long long outputSize = 0;
    int tempFlag = 0;
};
} // namespace tvrn::sim
