#include "sync/AutoSyncPolicy.h"

namespace tvrn::sync
{
namespace
{
// An edit has to rest this long before a cycle carries it over.
constexpr double settleSeconds = 1.5;
constexpr double afterEditSeconds = 1.0;
constexpr double idleSeconds = 4.0;
constexpr double longestRetrySeconds = 15.0;

constexpr const char* closing =
    "Automatic sync does not decide this on its own. Click REAPER -> Console: it "
    "asks you the question and you choose. Then switch Sync automatically back on.";

std::string withoutTrailingDotsAndBlanks(std::string text)
{
    while (!text.empty() && (text.back() == '.' || text.back() == ' '))
        text.pop_back();
    return text;
}
} // namespace

int decideTick(const TickInputs& inputs)
{
    if (!inputs.enabled || inputs.busy)
        return tick::wait;
    if (inputs.projectChanged)
        return tick::projectSwitched;
    if (inputs.localEdit || inputs.mouseDown)
        return tick::noteEdit;
    if (inputs.playing || inputs.lastEditTime + settleSeconds > inputs.now)
        return tick::wait;
    if (inputs.now < inputs.lastCycleTime + (inputs.dirty ? afterEditSeconds : idleSeconds))
        return tick::wait;
    if (inputs.now < inputs.retryAt)
        return tick::wait;
    return tick::runCycle;
}

double autoSyncRetryDelaySeconds(int failures)
{
    if (failures < 2)
        return 1.0;
    if (failures >= 5)
        return longestRetrySeconds;
    return static_cast<double>(1 << (failures - 1));
}

std::string autoSyncQuestion(const std::string& kind, const std::string& text)
{
    const std::string t = withoutTrailingDotsAndBlanks(text);
    if (kind == "delete-cue")
        return "You deleted " + t +
               " in REAPER. It still exists on the console. Should it be deleted there too, or should only "
               "its event leave this timecode?";
    if (kind == "delete-sequence")
        return "You deleted the track of " + t +
               " in REAPER. Should the sequence be deleted on the console too, or only its timecode track?";
    if (kind == "keep-sequence")
        return "You deleted the track of " + t + ". Confirm that this is what should happen.";
    if (kind == "adopt-sequence")
        return t + " already exists on the console. Should this REAPER track take it over? Its cues are then "
                   "made to match REAPER.";
    if (kind == "new-objects")
        return t + ". Should it create them?";
    if (kind == "mass-move")
        return t + ". Should they move?";
    return t + ".";
}

std::optional<std::string> autoSyncPauseReason(bool held, const std::vector<std::string>& questions)
{
    if (!held && questions.empty())
        return std::nullopt;
    std::string reason =
        std::string("Automatic sync is waiting for your answer. ") +
        (held ? "Nothing was sent to the console." : "Everything else was sent to the console.");
    if (!questions.empty())
    {
        reason += "\n\n" + questions.front();
        const auto more = questions.size() - 1;
        if (more == 1)
            reason += " 1 more question waits.";
        else if (more > 1)
            reason += " " + std::to_string(more) + " more questions wait.";
    }
    return reason + "\n\n" + closing;
}
} // namespace tvrn::sync
