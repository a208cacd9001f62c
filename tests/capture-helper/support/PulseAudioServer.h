#pragma once

#include "ChildProcess.h"

#include <memory>
#include <string>

namespace tvrn::test
{
// A private PulseAudio server with one stereo 48 kHz null sink "ltc" whose monitor is the default
// source. Its socket, state and log live in the given folder; the destructor stops it.
class PulseAudioServer
{
public:
    explicit PulseAudioServer(std::string folder);
    ~PulseAudioServer();

    // Empty when the server runs, else what went wrong with its log.
    const std::string& problem() const { return failure; }
    // What a client needs to reach this server and nothing else.
    ChildProcess::Environment clientEnvironment() const;
    // Runs a client program to its end; its exit code, or nothing.
    std::optional<int> runClient(const std::vector<std::string>& arguments) const;

private:
    std::string folder;
    std::unique_ptr<ChildProcess> daemon;
    std::string failure;
};
} // namespace tvrn::test
