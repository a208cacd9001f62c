/*
 * Supplies what the reconciler tests observe: captured log lines and the calls that altered
 * something. The log capture works through a sink installed for the lifetime of one object. Calls
 * are sorted into reads and changes by name, and by an argument where one function does both; a
 * name not known as a read counts as a change.
 */
#include "support/ReconcilerFixture.h"

#include "host/Log.h"
#include "writers/TrackStyle.h"

#include <gtest/gtest.h>

#include <set>

namespace tvrn::testing
{
namespace
{
constexpr const char* linePrefix = "[TVRN] ";

// What a batch reads; every other call changes something.
const std::set<std::string>& readingCalls()
{
    // A read that is missing here is reported as a change, so a batch that starts using another
    // reading function needs its name added.
    static const std::set<std::string> names{"EnumProjects",
                                             "Undo_CanRedo2",
                                             "CountTracks",
                                             "GetTrack",
                                             "GetTrackGUID",
                                             "GetTrackNumMediaItems",
                                             "GetTrackMediaItem",
                                             "GetMediaTrackInfo_Value",
                                             "GetMediaItemInfo_Value",
                                             "EnumProjExtState",
                                             "GetProjExtState",
                                             "ColorToNative",
                                             "CountSelectedMediaItems",
                                             "GetSelectedMediaItem",
                                             "TrackFX_GetParam",
                                             "GetExtState",
                                             "guidToString"};
    return names;
}
} // namespace

LogLines::LogLines()
{
    // The sink holds this object's address, which is why the object cannot be copied and must
    // remove the sink before it dies.
    host::setLogSink(
        [this](const char* text)
        {
            // "[TVRN] moved\n" is kept as "moved". The prefix is cut only at the very start, and
            // one line end at most, so blank lines inside a message survive.
            std::string line = text;
            if (line.rfind(linePrefix, 0) == 0)
                line.erase(0, std::string(linePrefix).size());
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            captured.push_back(line);
        });
    host::setVerboseLogging(true);
}

LogLines::~LogLines()
{
    // Runs before the captured lines are destroyed, so no later log call can reach them through
    // the sink.
    host::setVerboseLogging(false);
    host::setLogSink({});
}

std::vector<std::string> LogLines::starting(const std::string& text) const
{
    std::vector<std::string> found;
    for (const auto& line : captured)
        if (line.rfind(text, 0) == 0)
            found.push_back(line);
    return found;
}

bool changesSomething(const sim::Call& call)
{
    // The fourth argument of these functions chooses between setting and getting, so the same name
    // can be either.
    if (call.name.starts_with("GetSet") && call.name.ends_with("_String"))
        return call.args.size() == 4 && call.args[3] == "true";
    // Instantiate 0 only looks the effect up.
    if (call.name == "TrackFX_AddByName")
        return call.args.size() < 4 || call.args[3] != "0";
    return readingCalls().count(call.name) == 0;
}

std::vector<std::string> changingCalls(const std::vector<sim::Call>& calls)
{
    std::vector<std::string> found;
    for (const auto& call : calls)
        if (changesSomething(call))
            found.push_back(call.text());
    return found;
}

Reconciler::BatchReport ReconcilerFixture::batch(const Reconciler::MainWindowStep& step)
{
    // A batch that did not run fails the test without ending it, and the report still reaches the
    // caller.
    const auto report = reconciler.runBatch(step);
    EXPECT_TRUE(report.ran);
    return report;
}
} // namespace tvrn::testing
