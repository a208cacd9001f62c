#pragma once
// The text log's lines, caught for one test: every line the extension writes while it lives, with
// verbose logging and tracing switched as asked. Everything is switched off again at the end.

#include <string>
#include <vector>

namespace tvrn::testing
{
class LogCapture
{
public:
    struct Switches
    {
        bool verbose = true;
        bool tracing = false;
    };

    LogCapture();
    explicit LogCapture(Switches switches);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Each message without "[TVRN] " and the line end, oldest first.
    const std::vector<std::string>& lines() const { return caught; }
    bool has(const std::string& message) const;
    void clear() { caught.clear(); }

private:
    std::vector<std::string> caught;
};
} // namespace tvrn::testing
