/*
 * Holds one media item's state: a table of numbers, a table of strings, a guid, and the takes it
 * owns. Callers read and write by parameter name, as chunk text, or as a whole snapshot. The
 * selection is kept twice, in the value table and as a flag, so each path that writes the table
 * must end in noteSelection. Takes have stable addresses while the item owns them, but restore
 * replaces them with new objects.
 */
#include "sim/SimItem.h"

#include "sim/ChunkText.h"
#include "sim/SimTrack.h"

#include <algorithm>
#include <cstdlib>

namespace tvrn::sim
{
// The layout is built on first use and shared by every item's table. The chunk writer, position,
// length and noteSelection dereference their lookups unchecked, so the keys they name must stay in
// this list.
const ValueLayout& itemValues()
{
    static const ValueLayout layout{
        {"D_POSITION", 0.0},       {"D_LENGTH", 0.0},     {"I_CUSTOMCOLOR", 0.0}, {"B_UISEL", 0.0},
        {"C_LOCK", 0.0},           {"B_MUTE", 0.0},       {"D_VOL", 1.0},         {"D_SNAPOFFSET", 0.0},
        {"D_FADEINLEN", 0.0},      {"D_FADEOUTLEN", 0.0}, {"I_GROUPID", 0.0},     {"B_LOOPSRC", 1.0},
        {"C_BEATATTACHMODE", -1.0}};
    return layout;
}

SimItem::SimItem(World& w, SimTrack& track, ItemData data)
    : LiveObject(w.liveness, Kind::item), world(w), owner(&track), state(std::move(data))
{
    // The data handed in may already be marked selected, so the flag cannot just start as false.
    noteSelection();
}

SimItem::~SimItem() = default;

std::optional<std::string> SimItem::string(std::string_view key) const
{
    return guidOrString(state.guid, state.strings, key);
}

bool SimItem::setString(std::string_view key, std::string_view value)
{
    return setGuidOrString(state.guid, state.strings, key, value);
}

std::optional<double> SimItem::value(std::string_view key) const
{
    // The active take and the item number are worked out here and are not in the value table, so
    // they cannot go stale there.
    if (key == "I_CURTAKE")
        return active;
    if (key == "IP_ITEMNUMBER")
        return owner->indexOf(this);
    return state.values.get(key);
}

bool SimItem::setValue(std::string_view key, double value)
{
    // The value is cut to a whole number, so 1.9 picks take 1. An index out of range gives a null
    // take, which indexOf does not find, so the call fails and the active take stays.
    if (key == "I_CURTAKE")
        return setActiveTake(take(static_cast<int>(value)));
    const bool done = state.values.set(key, value);
    noteSelection();
    return done;
}

SimTake* SimItem::take(int index) const
{
    return index < 0 || index >= takeCount() ? nullptr : takes[static_cast<std::size_t>(index)].get();
}

SimTake* SimItem::addTake()
{
    TakeData data;
    data.guid = world.guids.next();
    // The active index is not changed, but as it starts at 0 the first take added to a new item is
    // active at once. The vector holds pointers, so its growth does not move existing takes.
    takes.push_back(std::make_unique<SimTake>(world, *this, std::move(data)));
    return takes.back().get();
}

bool SimItem::setActiveTake(const SimTake* t)
{
    const int index = indexOf(t);
    if (index < 0)
        return false;
    active = index;
    return true;
}

int SimItem::indexOf(const SimTake* t) const
{
    for (std::size_t i = 0; i < takes.size(); ++i)
        if (takes[i].get() == t)
            return static_cast<int>(i);
    return -1;
}

std::string SimItem::stateChunk() const
{
    const auto v = [this](const char* key) { return chunkNumber(*state.values.get(key)); };
    std::string chunk = "<ITEM\n";
    chunk += "POSITION " + v("D_POSITION") + "\n";
    chunk += "LENGTH " + v("D_LENGTH") + "\n";
    chunk += "SEL " + v("B_UISEL") + "\n";
    chunk += "LOCK " + v("C_LOCK") + "\n";
    chunk += "MUTE " + v("B_MUTE") + "\n";
    chunk += "COLOR " + v("I_CUSTOMCOLOR") + "\n";
    chunk += "IGUID " + guidText(state.guid) + "\n";
    if (!state.imageResourceFlags.empty())
        chunk += "IMGRESOURCEFLAGS " + state.imageResourceFlags + "\n";
    const auto notes = *state.strings.get("P_NOTES");
    if (!notes.empty())
    {
        chunk += "<NOTES\n";
        // Every notes line as it is, leading blanks included.
        for (std::size_t start = 0, end = 0; start <= notes.size(); start = end + 1)
        {
            // Without a further newline the end becomes the text's size, and the next start lies
            // past it and stops the loop. Notes of "a" and a final newline give two lines, "|a"
            // and "|".
            end = std::min(notes.find('\n', start), notes.size());
            chunk += "|" + notes.substr(start, end - start) + "\n";
        }
        chunk += ">\n";
    }
    for (const auto& t : takes)
        chunk += "NAME " + chunkQuoted(*t->string("P_NAME")) + "\n";
    return chunk + ">\n";
}

bool SimItem::applyStateChunk(std::string_view chunk)
{
    const auto lines = chunkLines(chunk);
    if (lines.empty() || lines.front().substr(0, 5) != "<ITEM")
        return false;
    static const std::pair<const char*, const char*> numbers[] = {
        {"POSITION", "D_POSITION"}, {"LENGTH", "D_LENGTH"}, {"SEL", "B_UISEL"},
        {"LOCK", "C_LOCK"},         {"MUTE", "B_MUTE"},     {"COLOR", "I_CUSTOMCOLOR"}};
    std::string notes;
    std::string imageFlags;
    bool inNotes = false;
    for (const auto line : lines)
    {
        if (inNotes)
        {
            // A note line that is itself ">" was written as "|>", so a bare ">" can only be the
            // end of the block.
            if (line == ">")
                inNotes = false;
            else if (!line.empty() && line.front() == '|')
                notes += (notes.empty() ? "" : "\n") + std::string(line.substr(1));
            continue;
        }
        if (line == "<NOTES")
        {
            inNotes = true;
            continue;
        }
        // The rest of the line is taken before it is split into fields, so its spacing survives.
        if (line.substr(0, 17) == "IMGRESOURCEFLAGS ")
            imageFlags = std::string(line.substr(17));
        const auto fields = chunkFields(line);
        if (fields.size() < 2)
            continue;
        for (const auto& [word, key] : numbers)
            if (fields[0] == word)
                state.values.set(key, std::strtod(fields[1].c_str(), nullptr));
        // A guid that does not parse leaves the present one in place.
        if (fields[0] == "IGUID")
            if (const auto guid = parseGuid(fields[1]))
                state.guid = *guid;
    }
    // Notes and image flags are replaced even when the chunk has none, which clears them. Numbers
    // differ: one the chunk does not mention keeps its value.
    state.strings.set("P_NOTES", notes);
    state.imageResourceFlags = imageFlags;
    // The loop wrote B_UISEL straight to the table, past setValue, so the flag must be refreshed
    // here.
    noteSelection();
    return true;
}

ItemSnapshot SimItem::snapshot() const
{
    ItemSnapshot s{state, {}, active};
    for (const auto& t : takes)
        s.takes.push_back(t->data());
    return s;
}

void SimItem::restore(const ItemSnapshot& s)
{
    state = s.data;
    noteSelection();
    // The old takes pass to the graveyard instead of being destroyed here. That leaves null
    // pointers in the vector, which must be cleared before the saved takes are added.
    for (auto& t : takes)
        world.graveyard.bury(std::move(t));
    takes.clear();
    for (const auto& data : s.takes)
        takes.push_back(std::make_unique<SimTake>(world, *this, data));
    // The index fits again because the takes were rebuilt in the snapshot's order.
    active = s.activeTake;
}

void SimItem::retire()
{
    LiveObject::retire();
    // The takes are retired with their item, as they belong to it.
    for (auto& t : takes)
        t->retire();
}

} // namespace tvrn::sim
