/*
 * Runs the host program for tests as a separate process, either to its end in one call or in the
 * background under a test's control. Both ways build one /bin/sh command line, quoting each
 * argument and sending the error output to a file that is read back as text. A background run
 * keeps its output files in a temporary folder and its process id in pid, which is positive only
 * while there is a child still to be reaped. A small script can also take the place of xdg-open,
 * recording what a run would have opened; its environment settings are meant for the one-call run.
 */
#include "HostRun.h"

#include <juce_core/juce_core.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tvrn::testing
{
namespace
{
// Inside single quotes the shell leaves everything alone except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
} // namespace

HostRun runHost(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    const juce::TemporaryFile errors;
    // With exec the shell is replaced by env, and env by the host, so the exit code is the host's
    // own. The NAME=value settings must come before the program's path.
    std::string command = "exec env";
    for (const auto& setting : environment)
        command += " " + quoted(setting);
    command += " " + quoted(TVRN_HOST_PATH);
    for (const auto& argument : arguments)
        command += " " + quoted(argument);
    command += " 2> " + quoted(errors.getFile().getFullPathName().toStdString());
    juce::ChildProcess child;
    HostRun run;
    if (!child.start(juce::StringArray{"/bin/sh", "-c", command.c_str()}, juce::ChildProcess::wantStdOut))
        return run;
    // Reading goes on until the output closes, so a full pipe cannot block the child before the
    // wait. The 60 seconds count from then; past them exitCode keeps its initial value.
    run.out = child.readAllProcessOutput().toStdString();
    if (child.waitForProcessToFinish(60000))
        run.exitCode = static_cast<int>(child.getExitCode());
    run.err = errors.getFile().loadFileAsString().toStdString();
    return run;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

HostProcess::HostProcess(const std::vector<std::string>& arguments)
{
    // createTempFile only picks an unused name, so the directory has to be made before the shell
    // redirects into it.
    const auto made = juce::File::createTempFile("tvrn-host-run");
    made.createDirectory();
    folder = made.getFullPathName().toStdString();
    // Because of exec, pid becomes the host's own id, and signals reach the host and not a shell
    // around it.
    std::string command = "exec " + quoted(TVRN_HOST_PATH);
    for (const auto& argument : arguments)
        command += " " + quoted(argument);
    command += " > " + quoted(folder + "/out") + " 2> " + quoted(folder + "/err");
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    if (::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
        pid = -1;
}

HostProcess::~HostProcess()
{
    // The child is killed and reaped before its folder is deleted, so it no longer writes there.
    // After a successful waitForExit() pid is -1 and this is skipped.
    if (pid > 0)
    {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    juce::File(folder).deleteRecursively();
}

std::string HostProcess::err() const
{
    return juce::File(folder).getChildFile("err").loadFileAsString().toStdString();
}

std::string HostProcess::out() const
{
    return juce::File(folder).getChildFile("out").loadFileAsString().toStdString();
}

bool HostProcess::waitForReport(const std::string& part, int limitMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    // The text is looked for before the clock is checked, so even a limit of 0 finds a report that
    // is already there.
    while (!has(err(), part))
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void HostProcess::signal(int number) const
{
    if (pid > 0)
        ::kill(pid, number);
}

int HostProcess::waitForExit(int limitMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (pid > 0)
    {
        int status = 0;
        // WNOHANG returns 0 while the child runs, which keeps the time limit in force.
        const int ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
        {
            // A reaped id can be given to another process, so it is forgotten at once. An exit
            // with 3 returns 3; death by a signal returns -1, as does a timeout, which leaves pid
            // set.
            pid = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

BrowserStandIn::BrowserStandIn()
{
    const auto made = juce::File::createTempFile("tvrn-browser");
    made.createDirectory();
    folder = made.getFullPathName().toStdString();
    const auto script = made.getChildFile("xdg-open");
    // Each call appends its first argument as one line. The file is written without a byte order
    // mark and with plain newlines, since the system must find #! as its very first bytes.
    script.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + folder + "/opened\"\n", false, false,
                           "\n");
    script.setExecutePermission(true);
}

BrowserStandIn::~BrowserStandIn()
{
    juce::File(folder).deleteRecursively();
}

std::vector<std::string> BrowserStandIn::environment() const
{
    const char* path = std::getenv("PATH");
    // The folder comes first, so a lookup of xdg-open finds the script before an installed one,
    // while other programs are still found.
    return {"PATH=" + folder + ":" + (path == nullptr ? "/usr/bin:/bin" : path)};
}

std::vector<std::string> BrowserStandIn::opened() const
{
    const auto file = juce::File(folder).getChildFile("opened");
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
    // The opener may run a little later than the caller, so the file gets up to 5 seconds to
    // appear. If nothing is opened, the full wait passes and the list is empty.
    while (!file.existsAsFile() && juce::Time::getMillisecondCounter() < deadline)
        juce::Thread::sleep(20);
    juce::StringArray lines;
    file.readLines(lines);
    lines.removeEmptyStrings();
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(line.toStdString());
    return out;
}
} // namespace tvrn::testing
