/*
 * Runs a private pulseaudio daemon as a child process and client programs against it. The
 * constructor starts the daemon, waits for its log to announce that startup is complete and then
 * sets the default source; what goes wrong is kept in `failure` rather than thrown. Daemon and
 * clients build on the same clientEnvironment, so they agree on the folder and its socket.
 */
#include "PulseAudioServer.h"

#include <csignal>
#include <filesystem>

namespace tvrn::test
{
PulseAudioServer::PulseAudioServer(std::string f) : folder(std::move(f))
{
    // Whatever an earlier run left in the folder is deleted, so it must not hold anything worth
    // keeping.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto environment = clientEnvironment();
    // This address names the socket that the daemon itself is about to create, so it is meant for
    // clients.
    environment.erase("PULSE_SERVER");
    daemon = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                                 "--disallow-exit", "--use-pid-file=no", "--realtime=no",
                                 "--high-priority=no", "--log-target=stderr", "--log-level=info",
                                 "--load=module-native-protocol-unix auth-anonymous=1 socket=" + folder +
                                     "/native",
                                 "--load=module-null-sink sink_name=ltc rate=48000 channels=2"},
        environment, "/dev/null", ChildProcess::Output::textWithErrors);
    if (!daemon->started() || !daemon->waitForText("Daemon startup complete"))
    {
        failure = "pulseaudio did not start: " + daemon->textSoFar();
        return;
    }
    // pactl connects through the socket, so it can run only after startup has completed.
    if (runClient({"pactl", "set-default-source", "ltc.monitor"}) != 0)
        failure = "pactl could not set the default source: " + daemon->textSoFar();
}

PulseAudioServer::~PulseAudioServer()
{
    if (!daemon)
        return;
    daemon->terminate(SIGTERM);
    // Keep reading its log so a full pipe cannot hold it up; the output ends when it exits.
    daemon->waitForText("\n\n\n-never-\n");
    daemon->waitForExit();
}

ChildProcess::Environment PulseAudioServer::clientEnvironment() const
{
    return {{"HOME", folder},
            {"PULSE_RUNTIME_PATH", folder},
            {"PULSE_STATE_PATH", folder + "/state"},
            {"PULSE_SERVER", "unix:" + folder + "/native"},
            {"XDG_RUNTIME_DIR", folder},
            {"DBUS_SESSION_BUS_ADDRESS", "disabled:"},
            {"DISPLAY", std::nullopt}};
}

// Blocks for up to the default patience of 30 seconds. A client still running then yields nothing
// and is killed as `client` goes out of scope.
std::optional<int> PulseAudioServer::runClient(const std::vector<std::string>& arguments) const
{
    ChildProcess client(arguments, clientEnvironment(), folder + "/clients.log",
                        ChildProcess::Output::discarded);
    return client.waitForExit();
}
} // namespace tvrn::test
