/*
 * Fills a simulated project with tracks, items, markers and the records the extension stores about
 * them. Timecodes, tracks and cues are described in model types, encoded by the legacy schema and
 * written to the project's extended state, to the object itself, or to both. Tracks go in through
 * place, which keeps a tree of the tracks built here and sets all their folder depths again after
 * each insertion. A timecode must therefore be built before the sequences that are to land in its
 * folder, and a parent track before its children.
 */
#include "support/ProjectBuilder.h"

#include "model/LegacySchema.h"
#include "writers/TrackStyle.h"

#include <algorithm>
#include <functional>
#include <iomanip>
#include <sstream>
#include <stdexcept>

namespace tvrn::testing
{
namespace
{
juce::String text(const std::string& value)
{
    return juce::String::fromUTF8(value.data(), static_cast<int>(value.size()));
}

juce::DynamicObject::Ptr object()
{
    return new juce::DynamicObject();
}

// An empty value leaves the key out, so the record does not hold an empty string.
void setIfPresent(juce::DynamicObject& target, const char* key, const std::string& value)
{
    if (!value.empty())
        target.setProperty(key, text(value));
}

// Serves both live tracks and tombstones, which name these six fields alike. The result nests them
// one level down, under the gma3 key.
template <typename Binding> juce::var trackBinding(const Binding& binding)
{
    auto gma3 = object();
    setIfPresent(*gma3, legacy::keys::gma3TrackGUID, binding.gma3TrackGUID);
    setIfPresent(*gma3, legacy::keys::gma3TrackAddress, binding.gma3TrackAddress);
    setIfPresent(*gma3, legacy::keys::gma3SequenceGUID, binding.gma3SequenceGUID);
    setIfPresent(*gma3, legacy::keys::gma3SequenceAddress, binding.gma3SequenceAddress);
    setIfPresent(*gma3, legacy::keys::gma3TimecodeGUID, binding.gma3TimecodeGUID);
    setIfPresent(*gma3, legacy::keys::gma3TimecodeAddress, binding.gma3TimecodeAddress);
    auto sync = object();
    sync->setProperty(legacy::keys::gma3, gma3.get());
    // The var takes its own reference to the object, which therefore outlives the local pointer.
    return sync.get();
}

// One filled field out of the six is enough.
template <typename Binding> bool isBound(const Binding& binding)
{
    return !binding.gma3TrackGUID.empty() || !binding.gma3TrackAddress.empty() ||
           !binding.gma3SequenceGUID.empty() || !binding.gma3SequenceAddress.empty() ||
           !binding.gma3TimecodeGUID.empty() || !binding.gma3TimecodeAddress.empty();
}

// An unbound track gives an empty object without the sync key, not a sync object with nothing in
// it.
juce::var trackBase(const SequenceTrack& track)
{
    auto base = object();
    if (isBound(track))
        base->setProperty(legacy::keys::gma3Sync, trackBinding(track));
    return base.get();
}

// Nests the bindings as sync, events, then one object per key. A cue without events gives an empty
// object.
juce::var eventsBase(const CueEvent& cue)
{
    auto base = object();
    if (cue.gma3Events.empty())
        return base.get();
    auto events = object();
    for (const auto& [key, binding] : cue.gma3Events)
    {
        auto event = object();
        // Written even when empty, unlike the text fields below.
        event->setProperty(legacy::keys::role, text(binding.role));
        setIfPresent(*event, legacy::keys::gma3EventAddress, binding.gma3EventAddress);
        setIfPresent(*event, legacy::keys::gma3CueAddress, binding.gma3CueAddress);
        setIfPresent(*event, legacy::keys::gma3CueGUID, binding.gma3CueGUID);
        setIfPresent(*event, legacy::keys::token, binding.token);
        setIfPresent(*event, legacy::keys::status, binding.status);
        // Tests whether a time is present, so a time of 0 is written too.
        if (binding.time)
            event->setProperty(legacy::keys::time, *binding.time);
        events->setProperty(text(key), event.get());
    }
    auto sync = object();
    sync->setProperty(legacy::keys::events, events.get());
    base->setProperty(legacy::keys::gma3Sync, sync.get());
    return base.get();
}

// Stops the test while it builds its project, instead of letting it go on with a record that was
// not stored.
std::string required(const std::optional<std::string>& encoded)
{
    if (!encoded)
        throw std::logic_error("the record does not encode");
    return *encoded;
}

// Derives the identifiers from the name, so the name must be set first: "3" gives "trk-3", "seq-3"
// and "Sequence 3".
void bindToConsole(SequenceTrack& track)
{
    track.gma3TrackGUID = "trk-" + track.name;
    track.gma3SequenceGUID = "seq-" + track.name;
    track.gma3SequenceAddress = "Sequence " + track.name;
}

// Needs the cue's name and position set. The list is part of the GUID because cue names repeat
// from list to list: "Cue 2" in list "3" becomes "cue-3-Cue 2".
void bindToConsole(CueEvent& cue, const std::string& list)
{
    EventBinding go;
    go.role = "go";
    go.gma3CueGUID = "cue-" + list + "-" + cue.name;
    go.gma3CueAddress = "Cue " + cue.name;
    go.token = "Go+";
    go.status = "synced";
    go.time = cue.position;
    cue.gma3Events.emplace("go", go);
}

std::string numberText(double value)
{
    std::ostringstream out;
    // 15 significant digits keep a typed decimal as typed: 1.1 stays "1.1", where 17 would show
    // its binary rounding, and 1.0 becomes "1".
    out << std::setprecision(15) << value;
    return out.str();
}
} // namespace

// One track in the tree. A node owns its child nodes but only points to the track, which the
// simulated project created.
struct ProjectBuilder::Node
{
    sim::SimTrack* track = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    // A raw track keeps the folder depth it was built with.
    std::optional<double> fixedDepth;
};

ProjectBuilder::ProjectBuilder(sim::SimReaper& sim) : simulator(sim), target(sim.activeProject()) {}

// Defined here because destroying the nodes needs the complete Node type, which the header does
// not have.
ProjectBuilder::~ProjectBuilder() = default;

std::string ProjectBuilder::timecode(Timecode timecode, bool withFolder)
{
    // A GUID the caller chose is kept; otherwise the simulator's next one is used. The argument is
    // a copy, so the caller learns the GUID from the return value.
    if (timecode.guid.empty())
    {
        timecode.guid = sim::guidText(simulator.world().guids.next());
    }
    if (withFolder)
    {
        // The folder comes before the record is encoded, because the record carries the folder's
        // GUID. The entry in folders is what later lets a sequence find its parent by the
        // timecode's GUID.
        sim::SimTrack* folder = place(timecode.name, nullptr);
        timecode.folderTrackGUID = folder->guid();
        folders.emplace_back(timecode.guid, folder);
    }
    target.extState().set(legacy::timecodesSection, timecode.guid, timecodeRecordText(timecode));
    return timecode.guid;
}

std::string ProjectBuilder::timecode(const std::string& name, double number, const std::string& consoleGuid)
{
    Timecode made;
    made.name = name;
    made.number = number;
    made.gma3TimecodeGUID = consoleGuid;
    return timecode(made);
}

sim::SimTrack* ProjectBuilder::folderOf(const std::string& timecodeGuid) const
{
    for (const auto& [guid, folder] : folders)
        if (guid == timecodeGuid)
            return folder;
    // Reached for an unknown timecode and for one built without a folder; sequence then places the
    // track at the top level.
    return nullptr;
}

sim::SimTrack* ProjectBuilder::sequence(SequenceTrack track, Stored stored, sim::SimTrack* parent)
{
    // A parent that was passed in wins over the timecode's folder.
    if (parent == nullptr)
        parent = folderOf(track.tc);
    sim::SimTrack* made = place(track.name, parent);
    // The placed track's GUID replaces whatever the caller had set, so the record's key matches
    // the track.
    track.guid = made->guid();
    const std::string record = trackRecordText(track);
    // CentralAndCopy passes this test and the next, CentralOnly just this one, CopyOnly just the
    // next.
    if (stored == Stored::CentralAndCopy || stored == Stored::CentralOnly)
        target.extState().set(legacy::tracksSection, track.guid, record);
    if (stored == Stored::CentralAndCopy || stored == Stored::CopyOnly)
        made->setString(legacy::objectCopyKey, record);
    return made;
}

sim::SimTrack* ProjectBuilder::plainTrack(const std::string& name, sim::SimTrack* parent)
{
    return place(name, parent);
}

sim::SimItem* ProjectBuilder::cue(sim::SimTrack* track, CueEvent cue, Stored stored,
                                  std::optional<std::string> notes)
{
    // The item gets a length of at least 0.001: a cue with duration 0 still makes an item, while
    // the cue passed to the encoder keeps its 0.
    const double length = cue.duration < 0.001 ? 0.001 : cue.duration;
    sim::SimItem* item = track->addItem(cue.position, length);
    cue.guid = item->guid();
    // Notes that were passed in replace the generated ones, even when they are an empty string.
    item->setString("P_NOTES", notes.value_or(cueNotes(cue)));
    const std::string record = cueRecordText(cue, track->guid());
    if (stored == Stored::CentralAndCopy || stored == Stored::CentralOnly)
        target.extState().set(legacy::cuesSection, cue.guid, record);
    if (stored == Stored::CentralAndCopy || stored == Stored::CopyOnly)
        item->setString(legacy::objectCopyKey, record);
    return item;
}

sim::SimItem* ProjectBuilder::cue(sim::SimTrack* track, double position, std::optional<double> number,
                                  const std::string& name, std::vector<std::string> tags, double duration)
{
    CueEvent made;
    made.position = position;
    made.duration = duration;
    made.cueNumber = number;
    made.name = name;
    made.tags = std::move(tags);
    return cue(track, made);
}

sim::SimTrack* ProjectBuilder::cueList(TrackType type, const std::string& name,
                                       const std::string& sequenceGuid)
{
    SequenceTrack track;
    track.type = type;
    track.name = name;
    track.gma3SequenceGUID = sequenceGuid;
    return sequence(track);
}

sim::SimTrack* ProjectBuilder::cueListIn(const std::string& timecodeGuid, const std::string& name,
                                         std::optional<double> num, const std::string& sequenceGuid,
                                         sim::SimTrack* parent)
{
    SequenceTrack track;
    track.type = TrackType::CueList;
    track.name = name;
    track.num = num;
    track.tc = timecodeGuid;
    track.gma3SequenceGUID = sequenceGuid;
    // Joins both GUIDs, so one sequence used in two timecodes gets two different track GUIDs.
    // Without a sequence the list stays unbound.
    if (!sequenceGuid.empty())
        track.gma3TrackGUID = sequenceGuid + " in " + timecodeGuid;
    return sequence(track, Stored::CentralAndCopy, parent);
}

// Builds timecodes, their lists and the lists' cues with names and numbers that follow from the
// loop counters, so a test can work out what any of them is called.
void ProjectBuilder::show(const ShowShape& shape)
{
    for (int t = 0; t < shape.timecodes; ++t)
    {
        Timecode timecode;
        timecode.name = "Song " + std::to_string(t + 1);
        timecode.number = t + 1;
        timecode.fps = 25;
        // Needs this-> because the local variable hides the method of the same name.
        const auto timecodeGuid = this->timecode(timecode);
        for (int s = 0; s < shape.listsPerTimecode; ++s)
        {
            SequenceTrack list;
            list.type = TrackType::CueList;
            // Numbers run on across timecodes while exec starts at 101 in each: with three lists
            // per timecode, the first list of the second one is 1 * 3 + 0 + 1 = 4 on exec 101.
            list.num = t * shape.listsPerTimecode + s + 1;
            list.name = std::to_string(static_cast<int>(*list.num));
            list.page = 1;
            list.exec = 101 + s;
            list.tc = timecodeGuid;
            // After the name, which the identifiers are made from, and before sequence, which
            // encodes them into the record.
            if (shape.bound)
                bindToConsole(list);
            auto* made = sequence(list);
            for (int c = 0; c < shape.cuesPerList; ++c)
            {
                CueEvent one;
                // Cues start at 0, 2, 4 and last 2, so each ends where the next begins.
                one.position = 2.0 * c;
                one.duration = 2.0;
                one.cueNumber = c + 1;
                one.name = "Cue " + std::to_string(c + 1);
                if (shape.bound)
                    bindToConsole(one, list.name);
                cue(made, one);
            }
        }
    }
}

// A bare item: the builder gives it neither notes nor a record, so storedCue cannot read it.
sim::SimItem* ProjectBuilder::item(sim::SimTrack* track, double position, double length)
{
    return track->addItem(position, length);
}

// Told apart from a cue by its extension mark; it is locked, carries the name in its notes and
// gets no record.
sim::SimItem* ProjectBuilder::ghostItem(sim::SimTrack* folder, double position, double length,
                                        const std::string& name)
{
    sim::SimItem* item = folder->addItem(position, length);
    item->setString("P_EXT:TVRN_GHOST", "1");
    item->setString("P_NOTES", name);
    item->setValue("C_LOCK", 1);
    return item;
}

// Goes to the top level with the depth given here, which renumberDepths puts back after each later
// insertion.
sim::SimTrack* ProjectBuilder::track(const std::string& name, double folderDepth)
{
    return place(name, nullptr, folderDepth);
}

// Stores the same text on the track and centrally just as it comes, without an encoder, so a test
// can also plant records that no encoder would write.
sim::SimTrack* ProjectBuilder::recordedTrack(const std::string& name, const std::string& text)
{
    auto* made = track(name);
    made->setString(legacy::objectCopyKey, text);
    record(legacy::tracksSection, made->guid(), text);
    return made;
}

sim::SimItem* ProjectBuilder::recordedCue(sim::SimTrack* track, double position, double length,
                                          const std::string& text)
{
    auto* made = track->addItem(position, length);
    made->setString(legacy::objectCopyKey, text);
    record(legacy::cuesSection, made->guid(), text);
    return made;
}

void ProjectBuilder::record(const char* section, const std::string& key, const std::string& text)
{
    target.extState().set(section, key, text);
}

std::string ProjectBuilder::record(const char* section, const std::string& key)
{
    // A missing record and an empty one both answer an empty string.
    return target.extState().get(section, key).value_or("");
}

void ProjectBuilder::headerEffect(sim::SimTrack* track)
{
    simulator.installEffect(detail::headerEffectName, "ZOLV/TVRN Header");
    const int fx = track->addEffect(detail::headerEffectName);
    // Holds the track's index at this moment. A track inserted above it later does not update the
    // value, so the tracks should be built first.
    track->effect(fx)->params[0] = target.indexOf(track);
    track->effect(fx)->trailer.back() = "WAK 0 1";
}

int ProjectBuilder::marker(double position, const std::string& name, int number, int color)
{
    // A marker is stored as a range whose start and end are equal.
    return addMarker(false, position, position, name, number, color);
}

int ProjectBuilder::region(double start, double end, const std::string& name, int number, int color)
{
    return addMarker(true, start, end, name, number, color);
}

// Answers the number the project really gave, found by comparing the numbers before and after.
// Markers and regions are compared apart, since a marker 1 and a region 1 can stand side by side:
// with markers 1 and 2 taken and 3 appearing, the answer is 3.
int ProjectBuilder::addMarker(bool isRegion, double start, double end, const std::string& name, int number,
                              int color)
{
    auto& markers = target.markers();
    std::vector<int> taken;
    for (const auto& m : markers.all())
        if (m.isRegion == isRegion)
            taken.push_back(m.number);
    markers.add(isRegion, start, end, name, number, color);
    // The one number of this kind that was not there before.
    for (const auto& m : markers.all())
        if (m.isRegion == isRegion && std::find(taken.begin(), taken.end(), m.number) == taken.end())
            return m.number;
    // No new number appeared, so the requested one is answered.
    return number;
}

// Keyed by the GUID the track had in the project. Unlike a live track's record, this one has the
// sync object even when no binding is set; its inner object is then empty.
void ProjectBuilder::trackTombstone(const DeletedTrackTombstone& tombstone)
{
    juce::var record = trackBinding(tombstone);
    auto stored = object();
    if (tombstone.type)
        stored->setProperty(legacy::keys::type, static_cast<int>(*tombstone.type));
    stored->setProperty(legacy::keys::name, text(tombstone.name));
    stored->setProperty(legacy::keys::gma3Sync, record);
    stored->setProperty(legacy::keys::reaperTrackGUID, text(tombstone.reaperTrackGUID));
    target.extState().set(legacy::deletedTracksSection, tombstone.reaperTrackGUID,
                          legacy::recordText(juce::var(stored.get())));
}

// Here the two console fields sit directly in the sync object, without the inner level a track's
// binding has.
void ProjectBuilder::timecodeTombstone(const DeletedTimecodeTombstone& tombstone)
{
    auto sync = object();
    setIfPresent(*sync, legacy::keys::gma3TimecodeGUID, tombstone.gma3TimecodeGUID);
    setIfPresent(*sync, legacy::keys::gma3TimecodeAddress, tombstone.gma3TimecodeAddress);
    auto stored = object();
    stored->setProperty(legacy::keys::name, text(tombstone.name));
    if (tombstone.number)
        stored->setProperty(legacy::keys::number, *tombstone.number);
    stored->setProperty(legacy::keys::gma3Sync, sync.get());
    stored->setProperty(legacy::keys::timecodeGUID, text(tombstone.timecodeGUID));
    target.extState().set(legacy::deletedTimecodesSection, tombstone.timecodeGUID,
                          legacy::recordText(juce::var(stored.get())));
}

void ProjectBuilder::schemaVersion(const std::string& version)
{
    target.extState().set(legacy::projectSection, legacy::schemaVersionKey, version);
}

void ProjectBuilder::linkShow(const std::string& showGuid)
{
    auto sync = object();
    sync->setProperty("gma3ShowGUID", text(showGuid));
    target.extState().set("ZOLV_Tavrin_Preferences", "GMA3Sync", legacy::recordText(juce::var(sync.get())));
}

// The encoder gets the console bindings through the base object, next to the track itself.
std::string ProjectBuilder::trackRecordText(const SequenceTrack& track)
{
    return required(legacy::encodeTrackUpdate(trackBase(track), track));
}

std::string ProjectBuilder::cueRecordText(const CueEvent& cue, const std::string& trackGuid)
{
    return required(legacy::encodeCueUpdate(eventsBase(cue), cue, trackGuid, std::nullopt));
}

std::string ProjectBuilder::timecodeRecordText(const Timecode& timecode)
{
    auto base = object();
    // Either identifier is enough for a sync object; with neither, the base stays empty.
    if (!timecode.gma3TimecodeGUID.empty() || !timecode.gma3TimecodeAddress.empty())
    {
        auto sync = object();
        setIfPresent(*sync, legacy::keys::gma3TimecodeGUID, timecode.gma3TimecodeGUID);
        setIfPresent(*sync, legacy::keys::gma3TimecodeAddress, timecode.gma3TimecodeAddress);
        base->setProperty(legacy::keys::gma3Sync, sync.get());
    }
    return required(legacy::encodeTimecodeUpdate(juce::var(base.get()), timecode));
}

// Writes the name, then the number in brackets, and pads with lines of one space to three lines.
// "Intro" with 2.5 gives "Intro", "[Cue: 2.5]" and a space; a cue with neither gives an empty line
// and two spaces. Line breaks inside the name count towards the three.
std::string ProjectBuilder::cueNotes(const CueEvent& cue)
{
    std::string label = cue.name;
    if (cue.cueNumber)
        label += (label.empty() ? "" : "\n") + std::string("[Cue: ") + numberText(*cue.cueNumber) + "]";
    while (std::count(label.begin(), label.end(), '\n') < 2)
        label += "\n ";
    return label;
}

std::string ProjectBuilder::cueRecord(sim::SimItem* item)
{
    return record(legacy::cuesSection, item->guid());
}

// Reads the central record, not the copy on the item, but takes position and length from the item
// itself. Text that does not parse as an object ends in the exception.
CueEvent ProjectBuilder::storedCue(sim::SimItem* item)
{
    const auto stored = legacy::parseObject(cueRecord(item));
    if (!stored)
        throw std::logic_error("no central record for " + item->guid());
    return legacy::decodeCue(item->guid(), *stored, item->position(), item->length(), false);
}

// One entry per item in the track's order, empty where the cue has no number. An item without a
// central record throws.
std::vector<std::optional<double>> ProjectBuilder::storedNumbers(sim::SimTrack* track)
{
    std::vector<std::optional<double>> found;
    for (int i = 0; i < track->itemCount(); ++i)
        found.push_back(storedCue(track->item(i)).cueNumber);
    return found;
}

sim::SimTrack* ProjectBuilder::place(const std::string& name, sim::SimTrack* parent,
                                     std::optional<double> fixedDepth)
{
    Node* parentNode = parent == nullptr ? nullptr : nodeOf(parent);
    // Only tracks placed by this builder have a node; the position and depth of another parent's
    // children could not be worked out.
    if (parent != nullptr && parentNode == nullptr)
        throw std::logic_error("parent track not built here");
    auto node = std::make_unique<Node>();
    node->fixedDepth = fixedDepth;
    auto& siblings = parentNode == nullptr ? roots : parentNode->children;
    // The new track goes after everything built so far inside its parent.
    std::function<int(const Node&)> lastIndex = [&](const Node& n)
    { return n.children.empty() ? target.indexOf(n.track) : lastIndex(*n.children.back()); };
    // Used for the first track at the top level, which goes behind whatever the project already
    // holds.
    int index = target.trackCount();
    if (!siblings.empty())
        index = lastIndex(*siblings.back()) + 1;
    else if (parent != nullptr)
        index = target.indexOf(parent) + 1;
    node->track = target.insertTrack(index, name);
    sim::SimTrack* made = node->track;
    siblings.push_back(std::move(node));
    // The new track may now be the one that closes its folders, so the depths set earlier no
    // longer fit.
    renumberDepths();
    return made;
}

ProjectBuilder::Node* ProjectBuilder::nodeOf(const sim::SimTrack* track)
{
    // Searches depth first and compares addresses, so tracks of the same name are not mixed up.
    // Null means the track was not placed here.
    std::function<Node*(std::vector<std::unique_ptr<Node>>&)> find = [&](auto& nodes) -> Node*
    {
        for (auto& n : nodes)
        {
            if (n->track == track)
                return n.get();
            if (Node* inside = find(n->children))
                return inside;
        }
        return nullptr;
    };
    return find(roots);
}

// A folder opens with +1; the last track inside closes it with -1, added up when it closes several.
void ProjectBuilder::renumberDepths()
{
    std::vector<std::pair<sim::SimTrack*, int>> depths;
    std::function<void(const Node&)> visit = [&](const Node& n)
    {
        depths.emplace_back(n.track, n.children.empty() ? 0 : 1);
        for (const auto& child : n.children)
            visit(*child);
        // After the children have been visited, the last entry is the deepest last track, and each
        // folder ending there takes one off. A holding B holding C gives 1, 1 and -2, which add up
        // to 0.
        if (!n.children.empty())
            depths.back().second -= 1;
    };
    for (const auto& root : roots)
        visit(*root);
    for (const auto& [track, depth] : depths)
        track->setValue("I_FOLDERDEPTH", depth);
    // Comes last to override the computed depths. Looking at the roots is enough, because track is
    // what sets a fixed depth and it places at the top level.
    for (const auto& root : roots)
        if (root->fixedDepth)
            root->track->setValue("I_FOLDERDEPTH", *root->fixedDepth);
}
} // namespace tvrn::testing
