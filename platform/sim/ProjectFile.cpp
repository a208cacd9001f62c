/*
 * Moves a simulator's state to and from a ProjectDocument, the plain copy that is parsed from and
 * written as text. Saving captures the tabs, global state, preferences and installed effects, then
 * asks the document for its text. Loading parses first, reserves the GUIDs found in the text, and
 * then builds new tabs beside the old ones before closing the old ones. GUIDs must be reserved
 * before TabBuilder hands out new ones.
 */
#include "sim/ProjectFile.h"

#include "sim/JsonFields.h"
#include "sim/ProjectDocument.h"
#include "sim/SimReaper.h"

namespace tvrn::sim
{
namespace
{
// The take's own source comes first and its parents follow, the order sourceJson and sourceOf
// count on. A null source gives an empty chain.
SourceChain chainOf(const SimSource* source)
{
    SourceChain chain;
    for (; source != nullptr; source = source->parent)
        chain.push_back({source->file, source->type});
    return chain;
}

ItemDocument captureItem(const SimItem& item)
{
    ItemDocument doc;
    doc.data = item.data();
    doc.activeTake = static_cast<int>(item.value("I_CURTAKE").value_or(0.0));
    for (int i = 0; i < item.takeCount(); ++i)
    {
        const SimTake* take = item.take(i);
        TakeDocument t{take->data(), chainOf(take->source())};
        // The copied data points to a source object of the running simulator. The chain describes
        // it by value instead, so the document does not refer to that object.
        t.data.source = nullptr;
        doc.takes.push_back(std::move(t));
    }
    return doc;
}

TrackDocument captureTrack(const SimTrack& track)
{
    TrackDocument doc{track.data(), {}};
    for (int i = 0; i < track.itemCount(); ++i)
        doc.items.push_back(captureItem(*track.item(i)));
    return doc;
}

// A master track as every new project has it is left out of the file.
bool isPlainMaster(const TrackData& data)
{
    // The GUID is taken over before comparing, so a master that differs from a new one by its GUID
    // alone counts as plain, and that GUID is not saved.
    TrackData plain;
    plain.guid = data.guid;
    return data == plain;
}

// Copies one project into a document, walking tracks, items and takes in order, so their indexes
// stay the same in the file.
TabDocument captureTab(SimProject& project)
{
    TabDocument tab;
    tab.path = project.path();
    tab.dirty = project.isDirty();
    tab.settings = project.settings();
    tab.bpm = project.tempo().baseBpm();
    tab.numerator = project.tempo().baseNumerator();
    tab.denominator = project.tempo().baseDenominator();
    tab.tempo = project.tempo().all();
    tab.markers = project.markers().all();
    for (int i = 0; i < project.trackCount(); ++i)
        tab.tracks.push_back(captureTrack(*project.track(i)));
    if (!isPlainMaster(project.master().data()))
        tab.master = captureTrack(project.master());
    tab.extState = project.extState();
    return tab;
}

// The GUIDs the file gives, so that those handed out to the objects it names none for differ.
void reserveGuids(const TabDocument& tab, GuidSource& guids)
{
    // newGuid marks an object the file gave no GUID for; its guid field is nothing to reserve.
    auto reserveTrack = [&guids](const TrackDocument& track)
    {
        if (!track.newGuid)
            guids.reserve(track.data.guid);
        for (const auto& item : track.items)
        {
            if (!item.newGuid)
                guids.reserve(item.data.guid);
            for (const auto& take : item.takes)
                if (!take.newGuid)
                    guids.reserve(take.data.guid);
        }
    };
    for (const auto& track : tab.tracks)
        reserveTrack(track);
    if (tab.master)
        reserveTrack(*tab.master);
    for (const auto& marker : tab.markers)
        if (const auto guid = parseGuid(marker.guid))
            guids.reserve(*guid);
}

// Fills a new tab from a checked document; objects the file named no GUID for get one now.
class TabBuilder
{
public:
    explicit TabBuilder(SimReaper& simulator) : sim(simulator) {}

    // Changes tab as it goes, giving its objects GUIDs and sources before they are copied into the
    // snapshot. Settings and base tempo are set directly; tracks, markers and tempo points go in
    // together through restore.
    void build(SimProject& project, TabDocument& tab)
    {
        project.settings() = tab.settings;
        project.tempo().setBase(tab.bpm, tab.numerator, tab.denominator);
        ProjectSnapshot content;
        for (auto& track : tab.tracks)
            content.tracks.push_back(snapshotOf(track));
        // Without a master in the file the new project's own is put back, since the snapshot needs
        // one.
        content.master = tab.master ? snapshotOf(*tab.master) : project.master().snapshot();
        content.markers = tab.markers;
        content.tempo = tab.tempo;
        content.selectionStart = tab.settings.selectionStart;
        content.selectionEnd = tab.settings.selectionEnd;
        project.restore(content);
        project.extState() = tab.extState;
        // The flag is set last, so the file's value stands whatever the steps above did to it.
        project.setDirty(tab.dirty);
    }

private:
    template <typename Data> void identify(Data& data, bool wanted)
    {
        if (wanted)
            data.guid = sim.world().guids.next();
    }

    // The GUID has to be assigned before track.data is copied into the snapshot, or the copy would
    // lack it. The same holds for items below, and for a take's GUID and source.
    TrackSnapshot snapshotOf(TrackDocument& track)
    {
        identify(track.data, track.newGuid);
        TrackSnapshot snapshot{track.data, {}};
        for (auto& item : track.items)
            snapshot.items.push_back(snapshotOf(item));
        return snapshot;
    }

    ItemSnapshot snapshotOf(ItemDocument& item)
    {
        identify(item.data, item.newGuid);
        ItemSnapshot snapshot{item.data, {}, item.activeTake};
        for (auto& take : item.takes)
        {
            identify(take.data, take.newGuid);
            take.data.source = sourceOf(take.source);
            snapshot.takes.push_back(take.data);
        }
        return snapshot;
    }

    // Creates the sources from the last parent forwards, because create takes the parent as an
    // argument. For a section of a.wav it makes the a.wav source with a null parent, then the
    // section with that source as its parent. An empty chain gives null.
    SimSource* sourceOf(const SourceChain& chain)
    {
        SimSource* source = nullptr;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            source = sim.sources().create(it->file, it->type, source);
        return source;
    }

    SimReaper& sim;
};
} // namespace

// parse comes before any change to the simulator, so text it rejects with a ProjectFileError
// leaves the state as it was. Exceptions of other types pass through to the caller.
bool ProjectFile::load(std::string_view text, std::string& error)
{
    try
    {
        auto document = ProjectDocument::parse(text);
        // Records, keys and chunks of the file may hold GUIDs of the generator's own sequence (a
        // file the simulator saved): none is handed out again.
        sim.world().guids.reserveAllIn(text);
        apply(std::move(document));
        return true;
    }
    catch (const ProjectFileError& e)
    {
        error = e.what();
        return false;
    }
}

std::optional<std::string> ProjectFile::save(std::string& error) const
{
    try
    {
        return capture().text();
    }
    catch (const ProjectFileError& e)
    {
        error = e.what();
        return std::nullopt;
    }
}

ProjectDocument ProjectFile::capture() const
{
    ProjectDocument doc;
    auto& tabs = sim.projects();
    for (int i = 0; i < tabs.count(); ++i)
        doc.tabs.push_back(captureTab(*tabs.at(i)));
    doc.activeTab = tabs.activeIndex();
    doc.globalExtState = sim.globalExtState().persistedValues();
    for (const auto& name : sim.host().configNames())
        doc.preferences.emplace_back(name, sim.host().configInt(name));
    doc.installed = sim.world().effects.installed();
    return doc;
}

void ProjectFile::apply(ProjectDocument document)
{
    // Nothing here can fail: the document was checked whole when it was read.
    auto& tabs = sim.projects();
    // The old tabs are noted before new ones are added, since afterwards both kinds share one
    // list.
    std::vector<const SimProject*> previous;
    for (int i = 0; i < tabs.count(); ++i)
        previous.push_back(tabs.at(i));
    // This loop runs over the whole document before anything is built; otherwise an object in the
    // first tab could be handed a GUID that the second tab names.
    for (const auto& tab : document.tabs)
        reserveGuids(tab, sim.world().guids);
    TabBuilder builder(sim);
    std::vector<SimProject*> made;
    for (auto& tab : document.tabs)
    {
        // The tabs own their projects through unique_ptr, so the pointers in made stay valid while
        // the list grows.
        made.push_back(&tabs.add(tab.path));
        builder.build(*made.back(), tab);
    }
    // made follows the order of the document's tabs, so activeTab indexes it directly and must lie
    // within it. Selecting before closing keeps the choice: with two old tabs and activeTab 1,
    // current is 3 and drops to 1 as the old ones go.
    tabs.select(made[static_cast<std::size_t>(document.activeTab)]);
    // Closing comes after adding, because closing the last remaining tab would create an extra
    // empty one.
    for (const auto* project : previous)
        tabs.close(project);
    sim.globalExtState().startWith(std::move(document.globalExtState));
    // Preferences the file does not name keep their present values.
    for (const auto& [name, value] : document.preferences)
        sim.host().configInt(name) = value;
    for (auto& effect : document.installed)
        if (effect.type == "JS")
            sim.installEffect(std::move(effect.name), std::move(effect.file));
        else
            sim.installPlugin(std::move(effect.type), std::move(effect.name));
}
} // namespace tvrn::sim
