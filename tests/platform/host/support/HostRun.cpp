#include "HostRun.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace tvrn::testing
{
namespace
{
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

BrowserStandIn::BrowserStandIn()
{
    const auto made = juce::File::createTempFile("tvrn-browser");
    made.createDirectory();
    folder = made.getFullPathName().toStdString();
    const auto script = made.getChildFile("xdg-open");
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
    return {"PATH=" + folder + ":" + (path == nullptr ? "/usr/bin:/bin" : path)};
}

std::vector<std::string> BrowserStandIn::opened() const
{
    const auto file = juce::File(folder).getChildFile("opened");
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;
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
