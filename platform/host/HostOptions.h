#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tvrn::sim
{
// How the fake console plug-in behaves: as the plug-in does, answering nothing, or not even taking the
// connection (a console whose machine hangs).
enum class FakeConsole
{
    answers,
    silent,
    hung
};

// What one run of tvrn-host does; see usage().
struct HostOptions
{
    std::string module;
    std::string project;
    std::string saveTo;
    std::vector<std::string> actions;
    bool allActions = false;
    std::chrono::milliseconds duration{0};
    std::string screenshots;
    // The fake Tavrin app and console plug-in on 127.0.0.1, the sync operations pointed at them.
    bool fakePeers = false;
    // The fake Tavrin app and console plug-in where the loaded module looks: 127.0.0.1:9765 and the
    // stored console host at 9766, from before start-up until after shutdown.
    bool modulePeers = false;
    // Request type and the file of the payload the fake app answers it with.
    std::vector<std::pair<std::string, std::string>> fakeReplies;
    FakeConsole fakeConsole = FakeConsole::answers;
    // "pull" and "push", run in order after the actions.
    std::vector<std::string> syncs;
    // Automatic sync against the fakes for this long after the syncs; nothing when not asked for.
    std::optional<std::chrono::milliseconds> autoSync;
    // Once automatic sync is on, the project's first cue item dragged one second later.
    bool autoSyncEdit = false;
    // REAPER functions the simulator does not offer (GetFunc answers null), as an older REAPER.
    std::vector<std::string> withheld;
    // Registrations the simulated REAPER refuses, by name ("projectconfig", "hookcommand2", ...).
    std::vector<std::string> refusedRegistrations;
    // A batch the fake app sends over the timeline-editor link after the actions (its JSON object
    // in the file), the app listening on the link's own port from before start-up.
    std::string linkBatch;
    // Only list the REAPER functions the extension cannot start without, one a line.
    bool requiredFunctions = false;
    bool help = false;

    // The options of a command line without the program's name; nothing and error for a wrong one.
    static std::optional<HostOptions> parse(const std::vector<std::string>& arguments,
                                            std::string defaultModule, std::string& error);
    static const char* usage();
};
} // namespace tvrn::sim
