/*
 * Turns the command line into one HostOptions value, or into an error text and no value. One pass
 * over the arguments sorts each into a flag, an option that consumes the argument after it, or a
 * mistake that ends the parse at once. Rules between options are checked after the pass, so their
 * order on the command line does not matter. Nothing is opened or started here: paths, action
 * names and reply files are stored as given. The usage text repeats the option names by hand and
 * must change along with the parser.
 */
#include "host/HostOptions.h"

#include <cmath>
#include <cstdlib>

namespace tvrn::sim
{
namespace
{
// A day is far more than any run needs; beyond it the number is surely a slip.
constexpr double longestRunSeconds = 24.0 * 60.0 * 60.0;

// Accepts plain decimal seconds and rounds them to whole milliseconds: "1.5" gives 1500 ms and
// "0.0004" gives 0.
std::optional<std::chrono::milliseconds> durationOf(const std::string& text)
{
    // strtod would also take blanks, signs and hexadecimal.
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // Text such as "1.2.3" passes the character check, but strtod stops at the second point, and a
    // lone "." converts nothing, so both leave end short of the text's end. The limit itself is
    // still accepted. A number too large for a double comes back as infinity and is refused here,
    // before llround would get a value it cannot represent.
    if (end != text.c_str() + text.size() || seconds > longestRunSeconds)
        return std::nullopt;
    return std::chrono::milliseconds(static_cast<long long>(std::llround(seconds * 1000.0)));
}
} // namespace

// error is written only on the paths that return nothing; after a success it holds whatever the
// caller had in it.
std::optional<HostOptions> HostOptions::parse(const std::vector<std::string>& arguments,
                                              std::string defaultModule, std::string& error)
{
    HostOptions options;
    options.module = std::move(defaultModule);
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& option = arguments[i];
        if (option == "--help" || option == "-h")
        {
            // Parsing goes on after a help request, so a later mistake such as an unknown option
            // still fails the whole command line.
            options.help = true;
            continue;
        }
        // A flag has to appear both in this test and in the chain below, whose last alternative
        // takes whatever is left: a name added only to the test would switch on requiredFunctions.
        if (option == "--all-actions" || option == "--fake-peers" || option == "--auto-sync-edit" ||
            option == "--module-peers" || option == "--required-functions")
        {
            (option == "--all-actions"      ? options.allActions
             : option == "--fake-peers"     ? options.fakePeers
             : option == "--module-peers"   ? options.modulePeers
             : option == "--auto-sync-edit" ? options.autoSyncEdit
                                            : options.requiredFunctions) = true;
            continue;
        }
        // These options just store their text, so a repeated one keeps the last value, and
        // --module replaces the default set above.
        std::string* target = option == "--module"        ? &options.module
                              : option == "--project"     ? &options.project
                              : option == "--save"        ? &options.saveTo
                              : option == "--screenshots" ? &options.screenshots
                              : option == "--link-batch"  ? &options.linkBatch
                                                          : nullptr;
        // A value option listed here needs its own branch further down as well; without one its
        // value would be read as seconds and end up in duration.
        const bool takesValue = target != nullptr || option == "--action" || option == "--duration" ||
                                option == "--sync" || option == "--fake-reply" || option == "--auto-sync" ||
                                option == "--fake-console" || option == "--withhold" ||
                                option == "--refuse-register";
        if (!takesValue)
        {
            error = (option.starts_with("-") ? "unknown option " : "unexpected argument ") + option;
            return std::nullopt;
        }
        // An empty argument counts as a missing value. One that looks like an option does not:
        // "--save --help" sets the save file to "--help".
        if (i + 1 == arguments.size() || arguments[i + 1].empty())
        {
            error = option + " needs a value";
            return std::nullopt;
        }
        // Advancing i here keeps the loop from reading the value as the next option; the reference
        // option still names the argument before it.
        const std::string& value = arguments[++i];
        if (target != nullptr)
            *target = value;
        else if (option == "--action")
            options.actions.push_back(value);
        else if (option == "--withhold")
            options.withheld.push_back(value);
        else if (option == "--refuse-register")
            options.refusedRegistrations.push_back(value);
        else if (option == "--sync")
        {
            if (value != "pull" && value != "push")
            {
                error = "--sync takes pull or push, not " + value;
                return std::nullopt;
            }
            options.syncs.push_back(value);
        }
        else if (option == "--fake-reply")
        {
            // The first equals sign separates the two, so "a=b=c" gives type "a" and file "b=c".
            // An empty half is refused on either side.
            const auto equals = value.find('=');
            if (equals == 0 || equals == std::string::npos || equals + 1 == value.size())
            {
                error = "--fake-reply takes TYPE=FILE, not " + value;
                return std::nullopt;
            }
            options.fakeReplies.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        }
        else if (option == "--fake-console")
        {
            if (value != "answers" && value != "silent" && value != "hung")
            {
                error = "--fake-console takes answers, silent or hung, not " + value;
                return std::nullopt;
            }
            options.fakeConsole = value == "silent" ? FakeConsole::silent
                                  : value == "hung" ? FakeConsole::hung
                                                    : FakeConsole::answers;
        }
        else if (const auto duration = durationOf(value); duration && option == "--auto-sync")
            options.autoSync = *duration;
        else if (duration)
            options.duration = *duration;
        else
        {
            // Only --auto-sync and --duration get this far, as the other value options have
            // branches of their own.
            error = option + " takes seconds from 0 to 86400, not " + value;
            return std::nullopt;
        }
    }
    // Asking for "answers" without the fakes passes, because it leaves the same value as not
    // asking at all. --module-peers does not count as --fake-peers in these checks.
    if (options.fakeConsole != FakeConsole::answers && !options.fakePeers)
    {
        error = "--fake-console needs --fake-peers";
        return std::nullopt;
    }
    if (!options.fakeReplies.empty() && !options.fakePeers)
    {
        error = "--fake-reply needs --fake-peers";
        return std::nullopt;
    }
    // Automatic sync runs on its own only against the fakes: never against a real console by mistake.
    if (options.autoSync && !options.fakePeers)
    {
        error = "--auto-sync needs --fake-peers";
        return std::nullopt;
    }
    // With the check before it, this also ties --auto-sync-edit to --fake-peers. "--auto-sync 0"
    // satisfies it, since the optional then holds a value, even though that is zero.
    if (options.autoSyncEdit && !options.autoSync)
    {
        error = "--auto-sync-edit needs --auto-sync";
        return std::nullopt;
    }
    return options;
}

// The text is a string literal with static lifetime, so the caller must not free it.
const char* HostOptions::usage()
{
    return "usage: tvrn-host [options]\n"
           "Runs the extension module inside the simulated REAPER: loads it, runs the message loop and\n"
           "the actions, then shuts it down and unloads it. The extension's console lines go to\n"
           "standard output, the host's own lines to standard error.\n"
           "\n"
           "  --module PATH       the extension module (default: the one built with this program)\n"
           "  --project FILE      the simulated project file to start with (platform/sim/ProjectFile.md)\n"
           "  --action NAME       run an action by command name after start-up; repeat for more, run in\n"
           "                      order; a number runs REAPER's own command of that id\n"
           "  --all-actions       then run every action the extension registered, in registration order\n"
           "  --sync OPERATION    then run the extension's grandMA3 pull or push on the project; repeat\n"
           "                      for more, run in order\n"
           "  --fake-peers        start the fake Tavrin app and fake console plug-in on 127.0.0.1 (free\n"
           "                      ports, a fresh pairing key) and point the sync operations at them\n"
           "  --module-peers      start the fake Tavrin app and fake console plug-in where the loaded "
           "module\n"
           "                      itself looks: 127.0.0.1:9765 and the stored console host at 9766 (no\n"
           "                      pairing key), for the whole run; the ports must be free\n"
           "  --fake-reply TYPE=FILE  the fake app answers requests of TYPE (reaper.snapshot,\n"
           "                      reaper.pushSnapshot, ...) with {\"payload\": FILE's JSON object}\n"
           "  --fake-console MODE the fake console plug-in answers (the default), stays silent after\n"
           "                      taking a command (silent), or never takes the connection (hung)\n"
           "  --auto-sync SECONDS then run automatic sync against the fake peers this long, one host line\n"
           "                      per state it shows, then one per push request the fake app received\n"
           "  --auto-sync-edit    once automatic sync is on, drag the project's first cue item one\n"
           "                      second later, as the user would\n"
           "  --duration SECONDS  keep the message loop running this long after the actions (default 0)\n"
           "  --screenshots DIR   before shutting down, write a PNG of each open docked window into DIR\n"
           "  --save FILE         save the project as REAPER would, then write the project file after\n"
           "                      the extension has been unloaded\n"
           "  --link-batch FILE   the fake Tavrin app listens on the link's port (127.0.0.1:9765) from\n"
           "                      before start-up; after the actions it sends FILE's JSON object as a\n"
           "                      project.apply batch and waits for the extension's answer\n"
           "  --withhold NAME     the simulated REAPER does not offer this function (GetFunc answers\n"
           "                      null); repeat for more. A start-up that answers 0 is unloaded at once,\n"
           "                      without the null call, and the host says what the extension left\n"
           "                      registered or running\n"
           "  --refuse-register NAME  the simulated REAPER refuses registrations of this name\n"
           "                      (\"projectconfig\", \"hookcommand2\", ...); repeat for more\n"
           "  --required-functions  list the REAPER functions the extension cannot start without\n"
           "  --help              this text\n"
           "\n"
           "SIGTERM or SIGINT quits as REAPER does: what runs is given up, the extension shut down and\n"
           "unloaded, and the exit code is 0.\n"
           "Exit code 0 when everything asked for worked, 1 when something failed, 2 for wrong options.\n";
}
} // namespace tvrn::sim
