/*
 * Starts a program with posix_spawnp and talks to it over pipes. The constructor wires the child's
 * standard streams according to the mode, and readMore is the one place that reads its output,
 * passing the bytes to the frame decoder or to the text. The waiting readers loop over readMore
 * with a deadline fixed on entry, so slow trickles of output cannot extend the limit. Once
 * waitForExit has reaped the child, `exited` keeps later calls from signalling or waiting for its
 * pid again.
 */
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tvrn::test
{
namespace
{
// Starts from this process's own environment and lets the changes win: a value sets or replaces a
// name, an empty optional removes it.
std::vector<std::string> mergedEnvironment(const ChildProcess::Environment& changes)
{
    std::map<std::string, std::string> merged;
    for (char** e = environ; *e != nullptr; ++e)
    {
        std::string const entry(*e);
        const auto equals = entry.find('=');
        if (equals != std::string::npos)
            merged[entry.substr(0, equals)] = entry.substr(equals + 1);
    }
    for (const auto& [name, value] : changes)
    {
        if (value)
            merged[name] = *value;
        else
            merged.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : merged)
        out.push_back(name + "=" + value);
    return out;
}

// The result points into the given strings, which must therefore outlive it unchanged. The null at
// the end is how posix_spawnp finds the end of the argument and environment lists.
std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}
} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const Environment& changes,
                           const std::string& errorFile, Output outputMode)
    : mode(outputMode)
{
    const auto pipeOutput = mode != Output::discarded;
    int in[2];
    int out[2] = {-1, -1};
    // Close-on-exec keeps the original descriptors out of the child, while the dup2 copies stay
    // open. A child that inherited the write end of its own input would never see that input end.
    if (pipe2(in, O_CLOEXEC) != 0 || (pipeOutput && pipe2(out, O_CLOEXEC) != 0))
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (pipeOutput)
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Errors either share the output pipe or are appended to the file, so several children can log
    // to the same one.
    if (mode == Output::textWithErrors)
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    auto args = arguments;
    auto env = mergedEnvironment(changes);
    auto argv = pointers(args);
    auto envp = pointers(env);
    if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends: while it held the write end of the output, a read
    // would never report the end.
    close(in[0]);
    input = in[1];
    // Without an output pipe there is nothing to read, so the output counts as ended from the
    // start.
    if (pipeOutput)
    {
        close(out[1]);
        output = out[0];
    }
    else
        ended = true;
}

ChildProcess::~ChildProcess()
{
    closeInput();
    // A killed child must still be waited for, or it would remain as a zombie.
    if (pid > 0 && !exited)
    {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    if (output >= 0)
        close(output);
}

void ChildProcess::write(const std::string& bytes)
{
    // A pipe may accept just part of the bytes, hence the loop. A failed assertion returns from
    // this function with the rest unsent.
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const auto n = ::write(input, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ASSERT_GT(n, 0) << "writing to the child failed";
        done += static_cast<std::size_t>(n);
    }
}

void ChildProcess::closeInput()
{
    if (input >= 0)
        close(input);
    input = -1;
}

void ChildProcess::closeOutput()
{
    if (output >= 0)
        close(output);
    output = -1;
    ended = true;
}

// Does at most one poll and one read, and returns true when new bytes arrived. False can mean the
// end of the output, a passed deadline or a failed poll; `ended` tells the first apart.
bool ChildProcess::readMore(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (ended || left.count() <= 0)
        return false;
    pollfd fd{output, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
        return false;
    std::uint8_t buffer[65536];
    const auto n = read(output, buffer, sizeof buffer);
    if (n <= 0)
    {
        ended = true;
        return false;
    }
    if (mode == Output::frames)
        frames.feed(buffer, static_cast<std::size_t>(n));
    else
        text.append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(n));
    return true;
}

bool ChildProcess::waitForText(const std::string& needle, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The search covers all text gathered so far, so a needle split over two reads is found, and
    // one that arrived before this call counts too.
    while (text.find(needle) == std::string::npos)
        if (!readMore(deadline))
            return false;
    return true;
}

std::optional<DecodedFrame> ChildProcess::readFrame(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Buffered bytes come first, since one read can bring several frames.
    for (;;)
    {
        if (auto frame = frames.next())
            return frame;
        if (!readMore(deadline))
            return frames.next();
    }
}

std::vector<DecodedFrame> ChildProcess::readToEnd(std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::vector<DecodedFrame> out;
    for (;;)
    {
        while (auto frame = frames.next())
            out.push_back(std::move(*frame));
        // A decoder with an error yields no more frames, so reading on would be pointless.
        if (ended || !frames.error().empty() || !readMore(deadline))
            break;
    }
    while (auto frame = frames.next())
        out.push_back(std::move(*frame));
    return out;
}

// The status is kept after the first success, so later calls return the same code at once. A child
// ended by a signal gives nothing, just like a timeout.
std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds limit)
{
    if (!exited && pid > 0)
    {
        // The process descriptor becomes readable when the child ends.
        const auto descriptor = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
        pollfd fd{descriptor, POLLIN, 0};
        const auto ready = descriptor >= 0 && poll(&fd, 1, static_cast<int>(limit.count())) > 0;
        if (descriptor >= 0)
            close(descriptor);
        // The poll has already reported the end, so the child can be collected without blocking.
        if (!ready || waitpid(pid, &status, WNOHANG) != pid)
            return std::nullopt;
        exited = true;
    }
    if (exited && WIFEXITED(status))
        return WEXITSTATUS(status);
    return std::nullopt;
}

void ChildProcess::terminate(int signal)
{
    // The system may give a reaped pid to another process, so no signal goes out after the exit
    // was collected.
    if (pid > 0 && !exited)
        kill(pid, signal);
}
} // namespace tvrn::test
