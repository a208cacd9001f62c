#pragma once
// The timeline editor's project requests: REAPER's open project tabs, the coupling of a tab to a
// document of the editor (an id stored in the project), a project's change counter and play state,
// and the link's snapshot of a project. Keeps no state between requests. Reads and writes REAPER:
// message thread only.

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>

namespace tvrn::link
{
inline constexpr const char* couplingSection = "TVRN_EDITOR_LINK";
inline constexpr const char* couplingKey = "couplingId";

class ProjectLink
{
public:
    // An open project tab; no project and index -1 when none matched.
    struct Tab
    {
        ReaProject* project = nullptr;
        std::string path;
        int index = -1;
    };

    // The grandMA3 sync snapshot of a project and its path, embedded in the link's snapshot as "tvrn".
    using SyncSnapshot = std::function<juce::var(ReaProject* project, const std::string& path)>;

    ProjectLink(const ReaperApi& api, SyncSnapshot syncSnapshot);

    // "project.list", "project.snapshot", "project.link", "project.unlink" and "project.state"; any
    // other type answers {"error": "unknown-type"}.
    juce::var handle(const std::string& type, const juce::var& payload) const;
    // The first tab whose coupling id is the payload's "couplingId"; without one, the tab at the
    // payload's "index".
    Tab find(const juce::var& payload) const;
    // The link's snapshot of the project.
    juce::var build(ReaProject* project, const std::string& path, int index) const;
    // Empty when the project is not coupled.
    std::string couplingId(ReaProject* project) const;

private:
    juce::var list() const;
    juce::var snapshot(const juce::var& payload) const;
    juce::var linkProject(const juce::var& payload) const;
    juce::var unlinkProject(const juce::var& payload) const;
    juce::var state(const juce::var& payload) const;
    Tab findByIndex(const juce::var& payload) const;
    bool isCurrent(ReaProject* project) const;

    void addMarkersAndRegions(ReaProject* project, juce::DynamicObject& snapshot) const;
    juce::var tempo(ReaProject* project) const;
    juce::var mediaTracks(ReaProject* project) const;
    juce::var clips(MediaTrack* track) const;
    juce::var clip(MediaItem* item, MediaItem_Take* active) const;
    juce::var takes(MediaItem* item, MediaItem_Take* active) const;

    const ReaperApi& api;
    SyncSnapshot syncSnapshot;
};

// The file name of the path without its folder and extension; empty for an empty path.
std::string projectName(const std::string& path);

// The grandMA3 sync snapshot the link embeds outside tests.
ProjectLink::SyncSnapshot gma3SyncSnapshot(const ReaperApi& api);

// The GUID REAPER gives the marker or region at that enumeration index; empty when it gives none.
std::string markerGuid(const ReaperApi& api, ReaProject* project, int index);
} // namespace tvrn::link
