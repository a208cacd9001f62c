#pragma once

#include "reaper/ReaperPlugin.h"

#include <deque>
#include <string>
#include <vector>

namespace tvrn::sim
{
// REAPER's ProjectStateContext over lines in memory, with REAPER's limits: AddLine formats into a
// fixed buffer, so a line is cut at lineLimit bytes (a format of exactly "%s" included), and a line
// end inside the text becomes a blank; GetLine hands back at most readLimit bytes a line (the rest
// of a longer line is lost), drops leading blanks and skips empty lines.
class LineContext : public ProjectStateContext
{
public:
    static constexpr std::size_t lineLimit = 8191;
    static constexpr std::size_t readLimit = 4095;

    LineContext() = default;
    explicit LineContext(std::vector<std::string> toRead);

    void AddLine(const char* fmt, ...) override __attribute__((format(printf, 2, 3)));
    // 0 and the next line, or -1 when none is left.
    int GetLine(char* buf, int buflen) override;
    long long GetOutputSize() override { return outputSize; }
    int GetTempFlag() override { return tempFlag; }
    void SetTempFlag(int flag) override { tempFlag = flag; }

    const std::vector<std::string>& lines() const { return written; }

private:
    std::vector<std::string> written;
    std::deque<std::string> reading;
    long long outputSize = 0;
    int tempFlag = 0;
};
} // namespace tvrn::sim
