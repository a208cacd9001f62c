/*
 * Answers the timeline editor's project requests by looking through REAPER's open tabs anew each
 * time. handle picks the method by the request's type; those that work on one tab find it first
 * and answer "not-open" when none matches. A tab is found by the coupling id stored in its
 * project, or by its index when the payload has no id. Linking goes by index alone, since the id
 * in its payload is the one about to be stored.
 */
#include "link/ProjectLink.h"

#include "link/LinkFields.h"
#include "sync/Gma3Snapshot.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <utility>

namespace tvrn::link
{
namespace
{
juce::var errorReply(const char* code)
{
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("error", code);
    return juce::var(reply.get());
}

juce::String text(const std::string& value)
{
    return juce::String(value);
}
} // namespace

ProjectLink::ProjectLink(const ReaperApi& reaperApi, SyncSnapshot snapshotOfSync)
    : api(reaperApi), syncSnapshot(std::move(snapshotOfSync))
{
}

juce::var ProjectLink::handle(const std::string& type, const juce::var& payload) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (type == "project.list")
        return list();
    if (type == "project.snapshot")
        return snapshot(payload);
    if (type == "project.link")
        return linkProject(payload);
    if (type == "project.unlink")
        return unlinkProject(payload);
    if (type == "project.state")
        return state(payload);
    return errorReply("unknown-type");
}

ProjectLink::Tab ProjectLink::find(const juce::var& payload) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    const std::string coupling = textField(payload, couplingKey);
    if (coupling.empty())
        return findByIndex(payload);
    std::string path;
    // The loop ends at the first index without a project. Each call also fills path, so on a match
    // it holds that tab's path.
    for (int i = 0; ReaProject* project = api.projectAt(i, path); ++i)
        if (couplingId(project) == coupling)
            return {project, path, i};
    // An id that no tab carries does not fall back to the index, which may belong to quite another
    // project.
    return {};
}

ProjectLink::Tab ProjectLink::findByIndex(const juce::var& payload) const
{
    const auto index = numberField(payload, "index");
    if (!index)
        return {};
    // Compared as a whole number, so that no index beyond an int's range is ever converted.
    const double wanted = std::trunc(*index);
    std::string path;
    // An index of 2.7 was cut to 2 and gives the third tab; -1 or a number past the last tab
    // matches none.
    for (int i = 0; ReaProject* project = api.projectAt(i, path); ++i)
        if (static_cast<double>(i) == wanted)
            return {project, path, i};
    return {};
}

std::string ProjectLink::couplingId(ReaProject* project) const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return api.projectExtState(project, couplingSection, couplingKey);
}

bool ProjectLink::isCurrent(ReaProject* project) const
{
    std::string path;
    return project != nullptr && api.currentProject(path) == project;
}

juce::var ProjectLink::list() const
{
    juce::Array<juce::var> projects;
    std::string path;
    for (int i = 0; ReaProject* project = api.projectAt(i, path); ++i)
    {
        juce::DynamicObject::Ptr tab(new juce::DynamicObject());
        tab->setProperty("index", i);
        tab->setProperty("name", text(projectName(path)));
        tab->setProperty("path", text(path));
        tab->setProperty("current", isCurrent(project));
        tab->setProperty("couplingId", text(couplingId(project)));
        projects.add(juce::var(tab.get()));
    }
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("projects", projects);
    return juce::var(reply.get());
}

juce::var ProjectLink::snapshot(const juce::var& payload) const
{
    const Tab tab = find(payload);
    if (tab.project == nullptr)
        return errorReply("not-open");
    return build(tab.project, tab.path, tab.index);
}

juce::var ProjectLink::linkProject(const juce::var& payload) const
{
    const std::string coupling = textField(payload, couplingKey);
    if (coupling.empty())
        return errorReply("missing-coupling-id");
    const Tab tab = findByIndex(payload);
    if (tab.project == nullptr)
        return errorReply("not-open");
    std::string path;
    // Keeps a coupling id unique among the open tabs, since find stops at the first match. The tab
    // itself is left out of the check, so linking it again with the same id works. The check has
    // to come before the write.
    for (int i = 0; ReaProject* other = api.projectAt(i, path); ++i)
        if (i != tab.index && couplingId(other) == coupling)
            return errorReply("coupled-elsewhere");
    api.setProjectExtState(tab.project, couplingSection, couplingKey, coupling);
    // The id is stored in the project and lasts only if the project is saved, so REAPER must know
    // there is something to save.
    api.markProjectDirty(tab.project);
    return build(tab.project, tab.path, tab.index);
}

juce::var ProjectLink::unlinkProject(const juce::var& payload) const
{
    const Tab tab = find(payload);
    if (tab.project == nullptr)
        return errorReply("not-open");
    api.deleteProjectExtState(tab.project, couplingSection, couplingKey);
    // The removal, too, reaches the project file only with the next save.
    api.markProjectDirty(tab.project);
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    reply->setProperty("ok", true);
    return juce::var(reply.get());
}

juce::var ProjectLink::state(const juce::var& payload) const
{
    const Tab tab = find(payload);
    if (tab.project == nullptr)
        return errorReply("not-open");
    juce::DynamicObject::Ptr reply(new juce::DynamicObject());
    // The snapshot carries the same counter, so a different value here shows that the project has
    // changed since that snapshot.
    reply->setProperty("stateCount", api.projectStateChangeCount(tab.project));
    reply->setProperty("playState", api.playState(tab.project));
    return juce::var(reply.get());
}

std::string projectName(const std::string& path)
{
    // "/shows/Tour.v2.rpp" gives "Tour.v2": only the last extension goes. Without a slash the
    // whole path is taken as the file name, and ".rpp" stays ".rpp".
    const auto slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = file.find_last_of('.');
    // A name that only starts with a dot has no extension.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

ProjectLink::SyncSnapshot gma3SyncSnapshot(const ReaperApi& api)
{
    // The returned function holds the API by reference and must not be called after it is gone.
    return [&api](ReaProject* project, const std::string& path)
    { return sync::Gma3Snapshot(api).build(project, path); };
}
} // namespace tvrn::link
