#pragma once
// A clip of the timeline editor written onto a media item: its takes (each named by the GUID the
// editor chose, with its file, offset and name, one of them active), the active take's source, the
// item's place, length, gain and mute. Writes straight to REAPER inside the caller's undo block and
// stops at the first step REAPER refuses, leaving what it wrote before. Message thread only.
//
// A clip specification: "file", "position" (0), "length" (1), "offset" (0), "gain" (1), "muted",
// "takes" (a list of {"guid", "file", "offset" (0), "name"}) and "activeTake" (a take's GUID).

#include "host/ReaperApi.h"

#include <juce_core/juce_core.h>

#include <set>
#include <string>

namespace tvrn::link
{
class ClipWriter
{
public:
    ClipWriter(const ReaperApi& reaperApi, ReaProject* target) : api(reaperApi), project(target) {}

    // Empty when the clip was written, else why it stopped. With replaceSource the active take gets a
    // new source from "file". The takes of replaced, an item about to go, do not keep their GUIDs
    // from the new item's takes.
    std::string write(MediaItem* item, const juce::var& clip, bool replaceSource,
                      MediaItem* replaced = nullptr) const;

private:
    std::string writeTakes(MediaItem* item, const juce::var& clip, MediaItem* replaced) const;
    std::string writeTake(MediaItem* item, const juce::var& spec, MediaItem* replaced,
                          const std::set<MediaItem_Take*>& written, MediaItem_Take*& taken) const;
    // The take for a GUID no take of the item has: the item's one empty take, else a new one.
    MediaItem_Take* takeFor(MediaItem* item, const std::set<MediaItem_Take*>& written) const;
    MediaItem_Take* takeWithGuid(MediaItem* item, const std::string& guid) const;
    std::string openFile(MediaItem_Take* take, const std::string& file) const;

    const ReaperApi& api;
    ReaProject* project;
};
} // namespace tvrn::link
