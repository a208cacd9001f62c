#pragma once

#include <memory>
#include <string>

namespace tvrn::fakes
{
class FakeTavrinApp;
}

namespace tvrn::sim
{
class RunLoop;

// An outside peer on the extension's timeline-editor link: the fake Tavrin app on the link's own
// port (127.0.0.1:9765), which the extension connects to once it has started. It sends one batch
// ("project.apply") and waits for the extension's answer while REAPER's loop runs.
class HostLink
{
public:
    // Listens at once, so that the extension finds the app at its first attempt; throws when the
    // port cannot be had.
    HostLink();
    // On an app that listens there already (the module's peers), which stays where it is.
    explicit HostLink(fakes::FakeTavrinApp& listening);
    ~HostLink();
    HostLink(const HostLink&) = delete;
    HostLink& operator=(const HostLink&) = delete;

    struct Answer
    {
        bool ok = false;
        // "3 of 3 operations done" and each failed one's message; or why there is no answer.
        std::string message;
    };
    // payload: the batch's JSON object ({"index": 0, "ops": [...]}).
    Answer apply(RunLoop& loop, const std::string& payload);

private:
    std::unique_ptr<fakes::FakeTavrinApp> owned;
    fakes::FakeTavrinApp& app;
};
} // namespace tvrn::sim
