#pragma once

#include "DecodedFrames.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tvrn::test
{
// A child process (found on PATH) with pipes on its standard input and output. The output is read as
// frames, or as text for programs that log. The destructor kills a child that is still running.
class ChildProcess
{
public:
    using Environment = std::map<std::string, std::optional<std::string>>;
    static constexpr std::chrono::seconds patience{30};

    enum class Output
    {
        frames,
        textWithErrors,
        discarded
    };

    // Standard error goes to errorFile, or into the text output.
    ChildProcess(const std::vector<std::string>& arguments, const Environment& changes,
                 const std::string& errorFile = "/dev/null", Output mode = Output::frames);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid > 0; }
    void write(const std::string& bytes);
    void closeInput();
    // Plays a parent that stops reading for good.
    void closeOutput();

    // Reads until the output has yielded a frame, or ended, or the limit passed.
    std::optional<DecodedFrame> readFrame(std::chrono::milliseconds limit = patience);
    // Reads frames until the output ends.
    std::vector<DecodedFrame> readToEnd(std::chrono::milliseconds limit = patience);
    // Text mode: reads until the text contains needle.
    bool waitForText(const std::string& needle, std::chrono::milliseconds limit = patience);
    const std::string& textSoFar() const { return text; }
    pid_t id() const { return pid; }
    bool outputEnded() const { return ended; }
    const FrameDecoder& decoder() const { return frames; }

    // The exit code, or nothing when the child did not exit normally within the limit.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = patience);
    void terminate(int signal);

private:
    bool readMore(std::chrono::steady_clock::time_point deadline);

    pid_t pid = -1;
    int input = -1;
    int output = -1;
    bool ended = false;
    bool exited = false;
    int status = 0;
    Output mode;
    FrameDecoder frames;
    std::string text;
};
} // namespace tvrn::test
