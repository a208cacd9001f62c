/*
 * Drives one extension module through a whole simulated REAPER session and reports each step as
 * text. run() sets the order: the project, fake peers and refusals are in place before start()
 * loads the module, then come actions, the link batch, syncs, a timed stretch of the main loop and
 * screenshots, and at last shutdown and the project file. The steps share one simulator and one
 * main loop, which they turn so that posted work and timers run in between. A failed step after
 * the start mostly lowers the result and lets the rest go on, while a quit request skips what is
 * left and ends with exit code 0.
 */
#include "host/SimHost.h"

#include "host/DockScreenshots.h"
#include "host/HostLink.h"
#include "host/HostSync.h"
#include "host/ModulePeers.h"
#include "host/PluginHost.h"

#include "sim/ArrangeEdits.h"
#include "sim/ProjectFile.h"
#include "sim/SimItem.h"
#include "sim/SimTrack.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

namespace tvrn::sim
{
namespace
{
// An empty file gives an empty string, not nullopt: inserting nothing sets failbit on text only,
// which is not checked.
std::optional<std::string> readFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return in.bad() ? std::nullopt : std::optional<std::string>(text.str());
}

// The threads of this process, from the kernel's own list.
int runningThreads()
{
    // The error_code overloads keep a missing /proc from throwing. The count is then 0 both before
    // and after a load, so the difference the caller takes is 0 too.
    std::error_code error;
    int count = 0;
    for (std::filesystem::directory_iterator it("/proc/self/task", error), end; !error && it != end;
         it.increment(error))
        ++count;
    return count;
}

// Two names "a" and "b" give "a, b"; no names give an empty string.
std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out;
}

// Digits only, so an empty text or "-1" is no number. The lambda takes unsigned char because
// isdigit is undefined for negative values.
bool isNumber(const std::string& text)
{
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}
} // namespace

SimHost::SimHost(std::ostream& console, std::ostream& reportTo, WindowCapture& capture)
    : consoleStream(console), reportStream(reportTo), camera(capture)
{
    // The listener keeps a reference to the caller's stream, which must therefore outlive the
    // simulator. Each text is flushed so that it shows as it comes.
    sim.host().setConsoleListener([&console](const std::string& text) { console << text << std::flush; });
}

SimHost::~SimHost()
{
    // Does nothing when run() has already shut the module down.
    quit();
}

// Writes the prefix and hands back the stream, so call it once per line; reportDeclinedStart()
// goes on with reportStream to finish a line it began.
std::ostream& SimHost::report()
{
    return reportStream << "tvrn-host: ";
}

bool SimHost::loadProject(const std::string& file)
{
    const auto text = readFile(file);
    // This text stands when the file could not be read, because load() is then not called and
    // cannot replace it.
    std::string error = "cannot read the file";
    if (!text || !ProjectFile(sim).load(*text, error))
    {
        report() << "cannot load the project " << file << ": " << error << "\n";
        return false;
    }
    report() << "loaded the project " << file << " (" << sim.projects().count() << " tab"
             << (sim.projects().count() == 1 ? "" : "s") << ")\n";
    return true;
}

bool SimHost::start(const std::string& modulePath)
{
    // Counted before the load, so that the host's own threads are not taken for the module's.
    const int threadsBefore = runningThreads();
    const int answer = sim.modules().load(modulePath);
    // A negative answer means the module did not load at all; 0 and above is what its entry point
    // answered.
    if (answer < 0)
    {
        report() << "cannot load " << modulePath << ": " << sim.modules().error() << "\n";
        return false;
    }
    report() << "loaded " << modulePath << "; ReaperPluginEntry answered " << answer << "\n";
    if (answer != 1)
        report() << "the extension did not start\n";
    // Only an answer of 0 is followed by the look for leftovers; other answers than 1 still count
    // as a failed start.
    if (answer == 0)
        reportDeclinedStart(threadsBefore);
    return answer == 1;
}

bool SimHost::reportDeclinedStart(int threadsBefore)
{
    const auto left = sim.registrations().activeNames();
    // With 3 threads before and 5 now, 2 are reported as left. The difference is negative when a
    // thread that ran before has ended, which counts as nothing left.
    const int threads = runningThreads() - threadsBefore;
    if (left.empty() && threads <= 0)
    {
        report() << "REAPER unloaded the extension without a shutdown call; nothing of it is left "
                    "registered or running\n";
        // REAPER goes on: its timer and its other hooks run without the module.
        mainLoop.turn();
        return true;
    }
    report() << "REAPER unloaded the extension without a shutdown call, but it left";
    // The semicolon only comes when a thread count follows, as in "left registered: a, b; 2
    // threads running".
    if (!left.empty())
        reportStream << " registered: " << joined(left) << (threads > 0 ? ";" : "");
    if (threads > 0)
        reportStream << " " << threads << " thread" << (threads == 1 ? "" : "s") << " running";
    reportStream << "\n";
    return false;
}

// The result tells whether the action was found, not whether an extension handled it: an unhandled
// one is reported but still answers true.
bool SimHost::runAction(const std::string& name)
{
    // The names REAPER's own lookup takes: extension commands with a leading underscore.
    const std::string lookup = isNumber(name) || name.starts_with('_') ? name : "_" + name;
    // "TVRN_ADD_CUE" is looked up as "_TVRN_ADD_CUE", while a name with the underscore or a plain
    // number goes in as it stands. An id of 0 means there is no such action.
    const int id = sim.api().NamedCommandLookup(lookup.c_str());
    if (id == 0)
    {
        report() << "no action named " << name << " is registered\n";
        return false;
    }
    const bool handled = sim.drivers().runAction(id);
    report() << "ran the action " << name << " (" << id
             << "): " << (handled ? "handled" : "no extension handled it") << "\n";
    // Lets the work the action posted and the timer hooks run before the next action starts.
    mainLoop.turn();
    return true;
}

bool SimHost::runAllActions()
{
    // The names are gathered before any action runs, so the walk over the log is over by the time
    // an action could register more. A name that was registered twice runs once.
    std::vector<std::string> names;
    for (const auto& entry : sim.registrations().log())
        if (entry.name == "command_id" && entry.result != 0)
            if (auto name = sim.registrations().commandName(entry.result);
                std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(std::move(name));
    if (names.empty())
        report() << "the extension registered no actions\n";
    bool ok = true;
    // runAction() stands before the && so that one failure does not keep the remaining actions
    // from running.
    for (const auto& name : names)
        ok = runAction(name) && ok;
    return ok;
}

bool SimHost::writeScreenshots(const std::string& folder)
{
    const auto& docked = sim.host().docked;
    // No docked window, and below it no display, is reported but counts as success; only a picture
    // that was tried and not written makes the result false.
    if (docked.empty())
    {
        report() << "no docked window was open; no screenshot written\n";
        return true;
    }
    if (!camera.hasDisplay())
    {
        report() << "no display: " << docked.size() << " docked window"
                 << (docked.size() == 1 ? " is" : "s are") << " open but no screenshot was written\n";
        return true;
    }
    bool ok = true;
    // The window comes to the front and the loop runs a while, so that it is painted where others
    // covered it.
    const auto bringForward = [this](HWND window)
    {
        camera.bringToFront(window);
        mainLoop.runFor(repaintTime);
    };
    for (const auto& shot : DockScreenshots(sim.host(), camera).write(folder, bringForward))
    {
        // An empty file name marks a picture that was not written, with the reason in problem.
        if (shot.file.empty())
            report() << "no screenshot of \"" << shot.name << "\" (" << shot.ident << "): " << shot.problem
                     << "\n";
        else
            report() << "screenshot of \"" << shot.name << "\" (" << shot.ident
                     << "): " << std::filesystem::absolute(shot.file).lexically_normal().string() << "\n";
        ok = ok && !shot.file.empty();
    }
    return ok;
}

void SimHost::saveTabs()
{
    // Goes through the simulator's save for each tab while the module is still loaded; the file on
    // disk is written by writeProjectFile() after the shutdown.
    for (int i = 0; i < sim.projects().count(); ++i)
        sim.undo().save(*sim.projects().at(i), sim.projects().at(i)->path());
}

void SimHost::quit()
{
    // Lets run() and the destructor both call this, and keeps the report silent when the module
    // never loaded or was unloaded after declining to start.
    if (sim.modules().loadedCount() == 0)
        return;
    sim.drivers().quit();
    report() << "shut the extension down and unloaded it\n";
}

bool SimHost::writeProjectFile(const std::string& file)
{
    std::string error;
    const auto text = ProjectFile(sim).save(error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (text && out)
        out << *text;
    // The flush pushes buffered bytes out now, so that a full disk shows up here and not unnoticed
    // when the stream closes. A file that did not open fails the same test.
    if (!text || !out.flush())
    {
        report() << "cannot save the project to " << file << ": " << (text ? "cannot write the file" : error)
                 << "\n";
        return false;
    }
    report() << "saved the project to " << file << "\n";
    return true;
}

bool SimHost::runSyncs(const HostOptions& options)
{
    // Without operations or fake peers no HostSync is built at all.
    if (options.syncs.empty() && !options.fakePeers)
        return true;
    HostSync sync(sim, mainLoop, options.fakePeers, options.fakeConsole);
    if (options.fakePeers)
        report() << "started " << sync.peers() << "\n";
    // The replies are in place before the first operation, which may already ask for them. One
    // that cannot be taken ends the method before any sync runs.
    for (const auto& [type, file] : options.fakeReplies)
    {
        const auto text = readFile(file);
        std::string error = "cannot read the file";
        if (!text || !sync.answer(type, *text, error))
        {
            report() << "cannot take the fake reply " << file << " for " << type << ": " << error << "\n";
            return false;
        }
    }
    bool ok = true;
    for (const auto& operation : options.syncs)
    {
        // A quit request drops the remaining operations without counting them as failed.
        if (mainLoop.quitting())
            break;
        const auto result = sync.run(operation);
        report() << "sync " << operation << (result.ok ? ": " : " failed: ") << result.message << "\n";
        ok = ok && result.ok;
    }
    // Runs after the single operations even when one of them failed; the call stands before the &&
    // for that reason.
    if (options.autoSync && !mainLoop.quitting())
        ok = runAutoSync(sync, *options.autoSync, options.autoSyncEdit) && ok;
    return ok;
}

bool SimHost::runAutoSync(HostSync& sync, std::chrono::milliseconds duration, bool edit)
{
    // Pushes from earlier operations are in the same list. With 2 before and 5 after, only those
    // at index 2, 3 and 4 are reported below.
    const auto pushesBefore = sync.requestsOf("reaper.pushSnapshot").size();
    const auto result = sync.autoSync(
        duration, [this, edit] { edit ? editFirstCue() : void(); },
        [this](const std::string& state) { report() << "auto-sync " << state << "\n"; });
    const auto pushes = sync.requestsOf("reaper.pushSnapshot");
    for (auto i = pushesBefore; i < pushes.size(); ++i)
        report() << "the fake Tavrin app received reaper.pushSnapshot " << pushes[i] << "\n";
    report() << "auto-sync " << (result.ok ? "ended: " : "failed: ") << result.message << "\n";
    return result.ok;
}

// Goes through the tracks, and the items on each, in order and moves the first cue item one second
// later on its own track. An item at 12.5 s goes to 13.5 s. With no cue item it only reports that.
void SimHost::editFirstCue()
{
    auto& project = sim.activeProject();
    for (int t = 0; t < project.trackCount(); ++t)
        for (int i = 0; i < project.track(t)->itemCount(); ++i)
        {
            SimItem* item = project.track(t)->item(i);
            const auto cue = item->string("P_EXT:TVRN");
            // A plain text search, not a parse: an item counts as a cue when its stored text
            // contains the key.
            if (!cue || cue->find("cueNumber") == std::string::npos)
                continue;
            const double to = item->position() + 1.0;
            sim.arrangeEdits().moveItem(item, &item->track(), to);
            report() << "dragged the cue item " << item->guid() << " to " << to << " s\n";
            return;
        }
    report() << "the project has no cue item to edit\n";
}

// Exit code 0 means that all went well or a quit was asked for, 1 that the set-up, the start or a
// later step failed.
int SimHost::run(const HostOptions& options)
{
    if (options.requiredFunctions)
    {
        // Only lists names, on the console stream and without the report's prefix, and ends before
        // a project or module is loaded.
        for (const auto& name : host::requiredReaperFunctions())
            consoleStream << name << "\n";
        return 0;
    }
    if (!options.project.empty() && !loadProject(options.project))
        return 1;
    // Up before the module starts and until after it has shut down.
    std::unique_ptr<ModulePeers> peers;
    if (options.modulePeers)
    {
        try
        {
            peers = std::make_unique<ModulePeers>(sim);
        }
        catch (const std::exception& e)
        {
            report() << "cannot start the fake peers where the module looks: " << e.what() << "\n";
            return 1;
        }
        report() << "started " << peers->where() << "\n";
    }
    // Withheld functions and refused registrations are set before start(), because the module's
    // entry point may already ask for them.
    for (const auto& name : options.withheld)
        sim.withhold(name);
    for (const auto& name : options.refusedRegistrations)
        sim.refuse("Register", name);
    // Declared after peers, so it is destroyed first: it may have been built on the app that peers
    // owns.
    std::unique_ptr<HostLink> link;
    if (!options.linkBatch.empty())
    {
        // Read before the module starts, so that an unreadable batch ends the run with nothing to
        // shut down.
        const auto batch = readFile(options.linkBatch);
        if (!batch)
        {
            report() << "cannot read the link batch " << options.linkBatch << "\n";
            return 1;
        }
        try
        {
            // The module's peers hold the link's port already: their app is the link's peer then.
            link = peers ? std::make_unique<HostLink>(peers->tavrinApp()) : std::make_unique<HostLink>();
        }
        catch (const std::exception& e)
        {
            report() << "the fake app cannot listen for the link: " << e.what() << "\n";
            return 1;
        }
        linkBatchText = *batch;
    }
    const bool started = start(options.module);
    bool ok = started;
    if (started)
    {
        // REAPER runs the extension's deferred start-up work once it has loaded every extension.
        mainLoop.turn();
        // After a quit request the remaining actions are skipped and count as done, because
        // quitting() is asked first.
        for (const auto& name : options.actions)
            ok = (mainLoop.quitting() || runAction(name)) && ok;
        if (options.allActions && !mainLoop.quitting())
            ok = runAllActions() && ok;
        if (link)
        {
            const auto answer = link->apply(mainLoop, linkBatchText);
            report() << "the app's batch over the link" << (answer.ok ? ": " : " failed: ") << answer.message
                     << "\n";
            ok = answer.ok && ok;
        }
        // Called before the && ok, so an earlier failure does not skip the syncs.
        ok = runSyncs(options) && ok;
        mainLoop.runFor(options.duration);
        if (!options.screenshots.empty() && !mainLoop.quitting())
            ok = writeScreenshots(options.screenshots) && ok;
        if (!options.saveTo.empty() && !mainLoop.quitting())
            saveTabs();
    }
    // REAPER asked to quit gives up what runs, shuts the extension down and ends well.
    if (mainLoop.quitting())
    {
        report() << "quitting as asked\n";
        // Shuts down here while the fake peers are still up; they go when the method returns.
        // Earlier failures do not change the exit code on this path.
        quit();
        return 0;
    }
    // The shutdown comes before the file is written, so the file also holds what the module
    // changes in the project while it goes.
    quit();
    if (started && !options.saveTo.empty())
        ok = writeProjectFile(options.saveTo) && ok;
    return ok ? 0 : 1;
}
} // namespace tvrn::sim
