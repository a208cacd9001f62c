/*
 * Works out what a cue fires by laying its stored override over what the console bindings say, and
 * keeps that override as small as it can be. Edits and console reports first change a copy of the
 * override, then strip from it whatever the console already says, and an override left with
 * nothing in it is removed from the cue. New cues and cues of converted tracks get their command
 * from a neighbour or from the former track type instead. Nothing is shared between calls: the
 * functions change the cue they are given or return a new value.
 */
#include "model/CueCommands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string_view>

namespace tvrn::commands
{
namespace
{
constexpr std::array<std::string_view, 9> targetTokens{"Goto", "Load", "Go+", "Go-", "Top",
                                                       "On",   "Kill", ">>>", "<<<"};
// These must also be in targetTokens, because applyPatch tests takesTarget first and would
// otherwise clear their target.
constexpr std::array<std::string_view, 2> targetRequiredTokens{"Goto", "Load"};

// A stored target within this distance of the console's repeats it.
constexpr double targetTolerance = 0.0005;

bool contains(const auto& list, const std::string& token)
{
    return std::find(list.begin(), list.end(), token) != list.end();
}

// A missing binding and a binding without a token both give none. Callers that must tell them
// apart also ask hasBinding.
std::optional<std::string> eventToken(const CueEvent& cue, const std::string& role)
{
    const auto binding = cue.gma3Events.find(role);
    if (binding == cue.gma3Events.end() || binding->second.token.empty())
        return std::nullopt;
    return binding->second.token;
}

bool hasBinding(const CueEvent& cue, const std::string& role)
{
    return cue.gma3Events.count(role) != 0;
}

bool isEmpty(const CueCommand& command)
{
    return !command.token && !command.endToken && !command.hasTargetCue;
}

// Keeps the rule that a cue without overrides has no command at all, rather than an empty one.
void keepOrRemove(CueEvent& cue, const CueCommand& merged)
{
    if (isEmpty(merged))
        cue.command.reset();
    else
        cue.command = merged;
}

// A given target may be none, which means "fire without a cue" and hides the console's cue number.
// That differs from hasTargetCue being false, where the console's number stays in force.
void giveTarget(CueCommand& command, std::optional<double> target)
{
    command.hasTargetCue = true;
    command.targetCue = target;
}

void forgetTarget(CueCommand& command)
{
    command.hasTargetCue = false;
    command.targetCue.reset();
}

// Drops a given target that says what `reported` already says.
void dropRepeatedTarget(CueCommand& command, std::optional<double> reported)
{
    if (!command.hasTargetCue)
        return;
    // With the console at cue 2, a stored 2.0004 is dropped and a stored 2.001 stays. A target
    // given as none repeats the console only when the console has none either.
    if (command.targetCue ? reported && std::fabs(*reported - *command.targetCue) <= targetTolerance
                          : !reported)
        forgetTarget(command);
}

// Changes the name only when it begins with `from`: "Top Verse" from "Top" to "Go+" becomes "Go+
// Verse", while "Verse Top" stays as it is.
void replaceLeading(std::string& name, const std::string& from, const std::string& to)
{
    if (name.compare(0, from.size(), from) == 0)
        name = to + name.substr(from.size());
}

// The pointers refer into `cues`, so that vector must outlive them unchanged. Cues at equal
// positions keep their order in the vector.
std::vector<const CueEvent*> byPosition(const std::vector<CueEvent>& cues)
{
    std::vector<const CueEvent*> sorted;
    for (const auto& cue : cues)
        sorted.push_back(&cue);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CueEvent* a, const CueEvent* b) { return a->position < b->position; });
    return sorted;
}

std::string tokenBecomingCommand(TrackType from)
{
    if (from == TrackType::CueList)
        return "Goto";
    if (from == TrackType::Top || from == TrackType::TopRelease)
        return "Top";
    return "Go+";
}
} // namespace

const std::vector<std::string>& tokens()
{
    static const std::vector<std::string> all{
        "Goto",   "Go+",         "Go-",       "Top",   "On",       "Off",    "Toggle",     "Load",
        "Kill",   ">>>",         "<<<",       "Pause", "Select",   "Learn",  "Black",      "Rate1",
        "Speed1", "DoubleSpeed", "HalfSpeed", "Time",  "FastSync", "ReSync", "LearnSpeed", "SelectFixtures"};
    return all;
}

bool takesTarget(const std::string& token)
{
    return contains(targetTokens, token);
}

bool requiresTarget(const std::string& token)
{
    return contains(targetRequiredTokens, token);
}

// A start binding wins over a trigger binding even when its token is empty; onConsole then reports
// an empty start token.
std::string startRole(const CueEvent& cue)
{
    return hasBinding(cue, startRoleKey) ? startRoleKey : triggerRoleKey;
}

Effective onConsole(const CueEvent& cue)
{
    Effective fired;
    fired.start = eventToken(cue, startRole(cue)).value_or("");
    fired.sendsEnd = hasBinding(cue, endRoleKey);
    // An end that is bound but has no token fires "Off"; without an end binding `end` stays none.
    if (fired.sendsEnd)
        fired.end = eventToken(cue, endRoleKey).value_or("Off");
    // Zero and negative cue numbers mean that there is no target, which is why a cue without one
    // can be stored with 0.0.
    if (cue.cueNumber && *cue.cueNumber > 0.0)
        fired.target = cue.cueNumber;
    return fired;
}

Effective effective(const CueEvent& cue)
{
    Effective fired = onConsole(cue);
    if (!cue.command)
        return fired;
    const auto& command = *cue.command;
    if (command.token)
        fired.start = *command.token;
    // An end override has no effect while the cue has no end on the console, so it cannot make a
    // cue send one.
    if (command.endToken && fired.sendsEnd)
        fired.end = command.endToken;
    if (command.hasTargetCue)
        fired.target = command.targetCue;
    return fired;
}

std::string defaultName(const std::string& token, std::optional<double> target)
{
    if (!target)
        return token;
    // Whole numbers come out without decimals: "Goto" with 2.0 gives "Goto Cue 2", with 1.5 "Goto
    // Cue 1.5".
    std::ostringstream text;
    text << token << " Cue " << std::setprecision(10) << *target;
    return text.str();
}

void applyPatch(CueEvent& cue, const Patch& patch)
{
    // Taken before the cue changes, because the renaming at the end compares the name with the old
    // command.
    const Effective before = effective(cue);
    const Effective console = onConsole(cue);

    CueCommand merged = cue.command.value_or(CueCommand{});
    if (patch.token)
        merged.token = patch.token;
    if (patch.endToken)
        merged.endToken = patch.endToken;
    if (patch.hasTargetCue)
        giveTarget(merged, patch.targetCue);

    // The token that will fire decides about the target. If the console has Goto with cue 3 and
    // the patch says "Off", the target is given as none, or cue 3 would show through. A Goto or
    // Load left without a target takes the console's cue, or cue 1.
    const std::string inForce = merged.token.value_or(console.start);
    if (!takesTarget(inForce))
        giveTarget(merged, std::nullopt);
    else if (requiresTarget(inForce) && !(merged.hasTargetCue ? merged.targetCue : console.target))
        giveTarget(merged, console.target.value_or(1.0));

    // Stripping comes after the target rules, which need the full override. A target filled in
    // from the console just above is dropped again here as a repeat.
    if (merged.token == console.start)
        merged.token.reset();
    if (merged.endToken && (!console.sendsEnd || merged.endToken == console.end))
        merged.endToken.reset();
    dropRepeatedTarget(merged, console.target);
    keepOrRemove(cue, merged);

    const Effective after = effective(cue);
    // A name that still is the generated one is generated anew, so "Goto Cue 3" patched to "Off"
    // becomes "Off". A name the user chose keeps its text and has just its leading token replaced.
    if (cue.name == defaultName(before.start, before.target))
        cue.name = defaultName(after.start, takesTarget(after.start) ? after.target : std::nullopt);
    else if (patch.token && !before.start.empty() && *patch.token != before.start)
        replaceLeading(cue.name, before.start, *patch.token);
}

void initialiseNewItem(CueEvent& cue, const std::vector<CueEvent>& siblings, double position)
{
    const auto sorted = byPosition(siblings);
    // Copies from the last cue at or before the position, or from the first cue when all lie
    // later. With cues at 10 and 20, a new one at 15 or at 5 follows the cue at 10.
    const CueEvent* source = sorted.empty() ? nullptr : sorted.front();
    for (const auto* sibling : sorted)
        if (sibling->position <= position)
            source = sibling;

    const std::optional<Effective> around = source ? std::optional(effective(*source)) : std::nullopt;
    const std::string token = around && !around->start.empty() ? around->start : "Goto";
    std::optional<double> target;
    if (takesTarget(token))
        target = around && around->target ? *around->target : 1.0;

    CueCommand command;
    command.token = token;
    if (takesTarget(token))
        giveTarget(command, target);
    cue.command = command;
    cue.name = defaultName(token, target);
    // The whole command sits in the override; 0.0 leaves the console side without a target.
    cue.cueNumber = 0.0;
}

void settle(CueEvent& cue, const std::string& role, const std::string& token, std::optional<double> target,
            const std::string& previousToken)
{
    CueCommand merged = cue.command.value_or(CueCommand{});
    // The end role touches nothing but the end token; the name, the cue number and the target
    // belong to the start.
    if (role == endRoleKey)
    {
        if (merged.endToken == token)
            merged.endToken.reset();
        keepOrRemove(cue, merged);
        return;
    }

    if (merged.token == token)
        merged.token.reset();
    // Once the console reports what the override asked for, the override goes. One that differs
    // stays and remains in force over the reported value.
    dropRepeatedTarget(merged, target);
    cue.cueNumber = target.value_or(0.0);
    if (!previousToken.empty() && !token.empty() && previousToken != token)
        replaceLeading(cue.name, previousToken, token);
    keepOrRemove(cue, merged);
}

bool switchesCommand(std::optional<TrackType> from, TrackType to)
{
    // An unknown former type is no switch, and neither is a change between two types that are both
    // not Command.
    return from && *from != to && (*from == TrackType::Command || to == TrackType::Command);
}

std::vector<Conversion> convertForType(const std::vector<CueEvent>& cues, TrackType from, TrackType to)
{
    std::vector<Conversion> conversions;
    const auto sorted = byPosition(cues);
    if (to == TrackType::Command)
    {
        const std::string token = tokenBecomingCommand(from);
        for (const auto* cue : sorted)
        {
            CueCommand command;
            command.token = token;
            // Of the tokens chosen for a former type, Goto alone needs a target: a cue with number
            // 7 becomes Goto cue 7, one without a number Goto cue 1.
            if (token == "Goto")
                giveTarget(command, cue->cueNumber && *cue->cueNumber > 0.0 ? *cue->cueNumber : 1.0);
            conversions.push_back({cue->guid, 0.0, command});
        }
    }
    else if (from == TrackType::Command)
    {
        // Numbers follow time, not the order in the vector: three cues turned into a cue list get
        // 1, 2 and 3. For other types the number is 0.0.
        double number = 1.0;
        for (const auto* cue : sorted)
            conversions.push_back({cue->guid, to == TrackType::CueList ? number++ : 0.0, std::nullopt});
    }
    return conversions;
}
} // namespace tvrn::commands
