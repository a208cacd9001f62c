#pragma once
// The content of the simulator's project file (ProjectFile.md), checked whole before anything of it
// reaches a simulator: parse() refuses a file with a clear message, text() writes one.

#include "sim/EffectCatalogue.h"
#include "sim/GlobalExtState.h"
#include "sim/SimProject.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvrn::sim
{
struct SourceSpec
{
    std::string file;
    std::string type;

    bool operator==(const SourceSpec&) const = default;
};
// A take's source first, then its parents.
using SourceChain = std::vector<SourceSpec>;

struct TakeDocument
{
    // Its source stays null; the chain names it.
    TakeData data;
    SourceChain source;
    // The file named no GUID: the simulator hands one out.
    bool newGuid = false;
};

struct ItemDocument
{
    ItemData data;
    int activeTake = 0;
    std::vector<TakeDocument> takes;
    bool newGuid = false;
};

struct TrackDocument
{
    TrackData data;
    std::vector<ItemDocument> items;
    bool newGuid = false;
};

struct TabDocument
{
    std::string path;
    bool dirty = false;
    ProjectSettings settings;
    double bpm = 120.0;
    int numerator = 4;
    int denominator = 4;
    std::vector<TempoPoint> tempo;
    std::vector<Marker> markers;
    std::vector<TrackDocument> tracks;
    // None: the tab keeps the master track it was made with.
    std::optional<TrackDocument> master;
    ProjectExtState extState;
};

struct ProjectDocument
{
    static constexpr std::string_view format = "tvrn-sim-project";
    static constexpr int version = 1;
    // A take's source chain is never deeper than this (REAPER's section of a section of a file).
    static constexpr int maxSourceDepth = 8;

    std::vector<TabDocument> tabs;
    int activeTab = 0;
    GlobalExtState::Values globalExtState;
    std::vector<std::pair<std::string, int>> preferences;
    // What TrackFX_AddByName can add, in the order installed.
    std::vector<InstalledEffect> installed;

    // Throws ProjectFileError (sim/JsonFields.h) naming what is wrong and where.
    static ProjectDocument parse(std::string_view text);
    // Throws ProjectFileError for text JSON cannot carry (bytes that are not UTF-8).
    std::string text() const;
};
} // namespace tvrn::sim
