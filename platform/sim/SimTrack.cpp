/*
 * Implements a track: its values and strings, the items it owns, its effects, and the text chunk
 * that carries name, selection and effects. Items are meant to lie in position order, which
 * addItem and placeItem keep, while appendItem and adoptItem add at the end and leave the order to
 * a later sortItems or placeItem. Effects live by value inside the track's data, so they are
 * copied with it into snapshots. Items are separate heap objects that can pass between tracks and
 * keep their address.
 */
#include "sim/SimTrack.h"

#include "sim/ChunkText.h"
#include "sim/SimProject.h"

#include <algorithm>
#include <cstdlib>

namespace tvrn::sim
{
const ValueLayout& trackValues()
{
    static const ValueLayout layout{
        {"I_FOLDERDEPTH", 0.0}, {"I_FOLDERCOMPACT", 0.0}, {"B_SHOWINTCP", 1.0}, {"B_SHOWINMIXER", 1.0},
        {"I_CUSTOMCOLOR", 0.0}, {"I_SELECTED", 0.0},      {"D_VOL", 1.0},       {"D_PAN", 0.0},
        {"B_MUTE", 0.0},        {"I_SOLO", 0.0},          {"I_RECARM", 0.0},    {"I_HEIGHTOVERRIDE", 0.0},
        {"B_HEIGHTLOCK", 0.0},  {"B_MAINSEND", 1.0}};
    return layout;
}

SimTrack::SimTrack(World& w, SimProject& project, TrackData data, bool isMaster)
    : LiveObject(w.liveness, Kind::track), world(w), owner(project), state(std::move(data)), master(isMaster)
{
}

SimTrack::~SimTrack() = default;

std::optional<std::string> SimTrack::string(std::string_view key) const
{
    return guidOrString(state.guid, state.strings, key);
}

bool SimTrack::setString(std::string_view key, std::string_view value)
{
    // REAPER takes a GUID text for "GUID"; one it cannot read is refused here.
    return setGuidOrString(state.guid, state.strings, key, value);
}

std::optional<double> SimTrack::value(std::string_view key) const
{
    // Computed from the list on each read: the first track gives 1, the master -1, and a track not
    // in its project's list 0.
    if (key == "IP_TRACKNUMBER")
        return master ? -1.0 : owner.indexOf(this) + 1.0;
    return state.values.get(key);
}

bool SimTrack::setValue(std::string_view key, double value)
{
    return state.values.set(key, value);
}

SimItem* SimTrack::item(int index) const
{
    return index < 0 || index >= itemCount() ? nullptr : items[static_cast<std::size_t>(index)].get();
}

SimItem* SimTrack::addItem(double position, double length)
{
    ItemData data;
    data.guid = world.guids.next();
    data.values.set("D_POSITION", position);
    data.values.set("D_LENGTH", length);
    // The new item goes before the first one that starts later, thus behind those with the same
    // start. Into starts 0, 4, 8 a new 4 lands between 4 and 8.
    const auto after = std::find_if(items.begin(), items.end(),
                                    [position](const auto& it) { return it->position() > position; });
    auto* made = items.insert(after, std::make_unique<SimItem>(world, *this, std::move(data)))->get();
    return made;
}

SimItem* SimTrack::appendItem()
{
    ItemData data;
    data.guid = world.guids.next();
    // The position keeps its default, so the item may be out of order until it is given one and
    // placed.
    items.push_back(std::make_unique<SimItem>(world, *this, std::move(data)));
    return items.back().get();
}

void SimTrack::sortItems()
{
    const auto earlier = [](const auto& a, const auto& b) { return a->position() < b->position(); };
    // A stable sort keeps items with equal starts in their present order.
    if (!std::is_sorted(items.begin(), items.end(), earlier))
        std::stable_sort(items.begin(), items.end(), earlier);
}

void SimTrack::placeItem(const SimItem* it)
{
    const int index = indexOf(it);
    if (index < 0)
        return;
    const double position = it->position();
    const auto at = items.begin() + index;
    // Equal starts count as in order, so an item level with a neighbour is not moved past it.
    const bool afterPrevious = at == items.begin() || (*(at - 1))->position() <= position;
    const bool beforeNext = at + 1 == items.end() || (*(at + 1))->position() >= position;
    if (afterPrevious && beforeNext)
        return;
    // The search below relies on the other items being sorted. If the second of 0, 2, 4, 6 is
    // changed to 5, it is taken out and put before 6, giving 0, 4, 5, 6.
    auto moved = std::move(*at);
    items.erase(at);
    const auto place = std::find_if(items.begin(), items.end(),
                                    [position](const auto& other) { return other->position() > position; });
    items.insert(place, std::move(moved));
}

bool SimTrack::removeItem(const SimItem* it)
{
    auto released = releaseItem(it);
    if (released == nullptr)
        return false;
    world.graveyard.bury(std::move(released));
    return true;
}

std::unique_ptr<SimItem> SimTrack::releaseItem(const SimItem* it)
{
    const int index = indexOf(it);
    if (index < 0)
        return nullptr;
    // Ownership passes to the caller, and the emptied slot is erased so that no null stays in the
    // list.
    auto released = std::move(items[static_cast<std::size_t>(index)]);
    items.erase(items.begin() + index);
    return released;
}

void SimTrack::adoptItem(std::unique_ptr<SimItem> it)
{
    // The item must not be null. It is told of its new track before it joins the list.
    it->moveTo(*this);
    items.push_back(std::move(it));
}

int SimTrack::indexOf(const SimItem* it) const
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == it)
            return static_cast<int>(i);
    return -1;
}

Effect* SimTrack::effect(int index)
{
    // The pointer leads into a vector, so adding or removing an effect can make it invalid.
    return index < 0 || index >= effectCount() ? nullptr : &state.effects[static_cast<std::size_t>(index)];
}

int SimTrack::addEffect(std::string name, int position, std::string type)
{
    Effect fx;
    fx.name = std::move(name);
    fx.type = std::move(type);
    // These lines are kept as text and written after the effect's block in the chunk; the FXID
    // line gets a fresh GUID.
    fx.trailer = {"FLOATPOS 0 0 0 0", "FXID " + guidText(world.guids.next()), "WAK 0 0"};
    // With two effects, positions -1, 2 and 5 all append at index 2, while 0 inserts in front.
    const int index = position < 0 || position > effectCount() ? effectCount() : position;
    state.effects.insert(state.effects.begin() + index, std::move(fx));
    return index;
}

bool SimTrack::removeEffect(int index)
{
    if (effect(index) == nullptr)
        return false;
    state.effects.erase(state.effects.begin() + index);
    return true;
}

int SimTrack::findEffect(std::string_view name) const
{
    // An exact match, and the first of several effects with the same name wins.
    for (std::size_t i = 0; i < state.effects.size(); ++i)
        if (state.effects[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int SimTrack::findEffect(const AskedEffect& asked) const
{
    for (int i = 0; i < effectCount(); ++i)
        if (asked.matches(effectType(i), state.effects[static_cast<std::size_t>(i)].name))
            return i;
    return -1;
}

std::string SimTrack::effectType(int index) const
{
    if (index < 0 || index >= effectCount())
        return {};
    const auto& fx = state.effects[static_cast<std::size_t>(index)];
    // A type given to addEffect wins; without one, the world's effect list is asked by name.
    return fx.type.empty() ? world.effects.typeOf(fx.name) : fx.type;
}

std::string SimTrack::stateChunk() const
{
    std::string chunk = "<TRACK\n";
    chunk += "NAME " + chunkQuoted(name()) + "\n";
    chunk += "TRACKID " + guid() + "\n";
    // Read without a test, so I_SELECTED has to stay among the keys in trackValues.
    chunk += "SEL " + chunkNumber(*state.values.get("I_SELECTED")) + "\n";
    chunk += "<FXCHAIN\nSHOW 0\nLASTSEL 0\nDOCKED 0\n";
    for (const auto& fx : state.effects)
    {
        // The block names the effect's file, not its name; applyStateChunk turns it back with
        // nameOf.
        chunk += "BYPASS 0 0 0\n<JS " + chunkQuoted(world.effects.fileOf(fx.name)) + " \"\"\n";
        std::string params;
        for (const double p : fx.params)
            params += (params.empty() ? "" : " ") + chunkNumber(p);
        // An effect without parameters gives an empty line, which reads back as no parameters.
        chunk += params + "\n>\n";
        for (const auto& line : fx.trailer)
            chunk += line + "\n";
    }
    // The first bracket closes the effect chain, the second the track.
    return chunk + ">\n>\n";
}

bool SimTrack::applyStateChunk(std::string_view chunk)
{
    const auto lines = chunkLines(chunk);
    // Refused before anything is changed.
    if (lines.empty() || lines.front().substr(0, 6) != "<TRACK")
        return false;
    // Effects are gathered here and replace the track's at the end, whereas name and selection are
    // set as their lines are read. A chunk without a chain therefore leaves the track with no
    // effects.
    std::vector<Effect> effects;
    enum class Where
    {
        track,
        chain,
        effect,
        trailer
    } where = Where::track;
    for (std::size_t i = 1; i < lines.size(); ++i)
    {
        const auto line = lines[i];
        const auto fields = chunkFields(line);
        if (where == Where::track)
        {
            // Other lines at this level are skipped, TRACKID among them, so the track keeps its
            // own GUID.
            if (line.substr(0, 8) == "<FXCHAIN")
                where = Where::chain;
            else if (fields.size() >= 2 && fields[0] == "NAME")
                state.strings.set("P_NAME", fields[1]);
            else if (fields.size() >= 2 && fields[0] == "SEL")
                state.values.set("I_SELECTED", std::strtod(fields[1].c_str(), nullptr));
            continue;
        }
        if (where == Where::effect)
        {
            if (line == ">")
                where = Where::trailer;
            else
            {
                // Each line inside the block replaces the parameters read before it. An effect
                // exists by now, because this state is entered only after one was added.
                effects.back().params.clear();
                for (const auto& f : fields)
                    effects.back().params.push_back(std::strtod(f.c_str(), nullptr));
            }
            continue;
        }
        // Outside an effect's block, a lone bracket ends the chain.
        if (line == ">")
        {
            where = Where::track;
            continue;
        }
        // Before the first effect, lines such as SHOW and DOCKED are dropped. After a block, lines
        // other than BYPASS are kept as that effect's trailer until the next block opens.
        if (!line.empty() && line.front() == '<' && fields.size() >= 2)
        {
            effects.push_back(Effect{world.effects.nameOf(fields[1]), {}, {}, {}});
            where = Where::effect;
        }
        else if (where == Where::trailer && !(fields.size() > 0 && fields[0] == "BYPASS"))
            effects.back().trailer.emplace_back(line);
    }
    state.effects = std::move(effects);
    return true;
}

TrackSnapshot SimTrack::snapshot() const
{
    TrackSnapshot s{state, {}};
    s.items.reserve(items.size());
    for (const auto& it : items)
        s.items.push_back(it->snapshot());
    return s;
}

void SimTrack::restoreSettings(const TrackData& data)
{
    // The assignment replaces the whole state, so the present effects are set aside first; undo
    // restores them as a part of their own.
    auto effects = std::move(state.effects);
    state = data;
    state.effects = std::move(effects);
}

void SimTrack::restoreEffects(const std::vector<Effect>& effects)
{
    state.effects = effects;
}

void SimTrack::restoreItems(const std::vector<ItemSnapshot>& snapshot,
                            std::vector<std::unique_ptr<SimItem>>& pool)
{
    // Items that still exist keep their handles, as in REAPER; the others come back new.
    for (const auto& is : snapshot)
    {
        // Slots already used are null and are skipped. What remains in the pool is left to the
        // caller.
        auto it = std::find_if(pool.begin(), pool.end(),
                               [&](const auto& existing)
                               { return existing && existing->data().guid == is.data.guid; });
        std::unique_ptr<SimItem> item;
        if (it != pool.end())
            item = std::move(*it);
        else
            item = std::make_unique<SimItem>(world, *this, is.data);
        // A pooled item may come from another track, so its owner is set in either case. Items are
        // appended in snapshot order, so the track should have been emptied with releaseAllItems
        // first.
        item->moveTo(*this);
        item->restore(is);
        items.push_back(std::move(item));
    }
}

std::vector<std::unique_ptr<SimItem>> SimTrack::releaseAllItems()
{
    auto released = std::move(items);
    // Makes sure the list is empty after the move, ready for restoreItems to fill.
    items.clear();
    return released;
}

void SimTrack::retire()
{
    LiveObject::retire();
    for (auto& it : items)
        it->retire();
}

} // namespace tvrn::sim
