#pragma once
// The built tvrn-host run as a developer runs it, its standard output (the extension's console) and
// standard error (the host's report) apart.

#include <string>
#include <vector>

namespace tvrn::testing
{
struct HostRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Environment entries are "NAME=value" (or env's "-u NAME").
HostRun runHost(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {});

bool has(const std::string& text, const std::string& part);

// tvrn-host running on its own while the test acts on it: a signal sent, its end awaited.
class HostProcess
{
public:
    explicit HostProcess(const std::vector<std::string>& arguments);
    // Kills a host that is still running.
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The host's report so far.
    std::string err() const;
    std::string out() const;
    // True once the report holds the text; false when it did not within the limit.
    bool waitForReport(const std::string& part, int limitMs) const;
    void signal(int number) const;
    // The exit code; -1 when it still runs after the limit or ended by a signal.
    int waitForExit(int limitMs);

private:
    std::string folder;
    int pid = -1;
};

// A stand-in for the browser the Online Manual action starts: an xdg-open that notes the address
// it is given, first in PATH for a run that gets environment().
class BrowserStandIn
{
public:
    BrowserStandIn();
    ~BrowserStandIn();
    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    std::vector<std::string> environment() const;
    // The addresses opened so far; waits a while for the first, as the browser starts on its own.
    std::vector<std::string> opened() const;

private:
    std::string folder;
};
} // namespace tvrn::testing
