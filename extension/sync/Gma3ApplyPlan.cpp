/*
 * Turns the plan's JSON into typed change lists, without acting on them. planGma3Apply hands the
 * JSON to a PlanReader that serves for one read: it walks the lists in a fixed order, and a
 * handler per list checks an entry and appends either a typed change or an error text. Bindings,
 * cue events and sequence events come from the top level of the JSON; renames, cue updates,
 * deletions and creations come from "reaperMutations". The sequence events go last and feed two
 * results, the event bindings and the times gathered per item.
 */
#include "sync/Gma3ApplyPlan.h"

#include "model/LegacySchema.h"

#include <unordered_map>

namespace tvrn::sync
{
namespace
{
using legacy::numericProperty;
using legacy::objectProperty;
using legacy::stringProperty;

constexpr const char* reaperTrackGUID = "reaperTrackGUID";
constexpr const char* reaperItemGUID = "reaperItemGUID";
constexpr const char* startRole = "action-start";
constexpr const char* endRole = "action-end";
constexpr const char* triggerRole = "action-trigger";
constexpr const char* cueRole = "cue";

// A key that is missing or holds something other than an array gives an empty list, so an absent
// section of the plan is no error. The elements are juce::var handles, so objects in the list are
// shared with the JSON, not cloned.
std::vector<juce::var> listAt(const juce::var& object, const char* key)
{
    const juce::var value = objectProperty(object, key);
    if (auto* array = value.getArray())
        return std::vector<juce::var>(array->begin(), array->end());
    return {};
}

// Tells a real JSON string from a missing or differently typed value, which the text from
// stringProperty alone does not show. An empty string still counts as text.
bool isText(const juce::var& object, const char* key)
{
    return objectProperty(object, key).isString();
}

// The length is passed along and the bytes are read as UTF-8, so names outside ASCII survive the
// way into juce::String.
void setText(juce::DynamicObject& object, const char* key, const std::string& value)
{
    object.setProperty(key, juce::String::fromUTF8(value.data(), static_cast<int>(value.size())));
}

juce::var emptyArray()
{
    return juce::Array<juce::var>();
}

// The event binding of one role of a create entry; void when its event address is empty. A null
// status leaves "status" out.
juce::var creationEvent(const juce::var& entry, const char* addressKey, const char* role, const char* status,
                        const char* timeKey, const char* tokenKey)
{
    const auto address = stringProperty(entry, addressKey);
    if (address.empty())
        return {};
    // The object is reference counted: the var returned at the end takes ownership, so nothing may
    // leave the function between this line and that return.
    auto* event = new juce::DynamicObject();
    setText(*event, "role", role);
    setText(*event, "gma3EventAddress", address);
    // Optional values are written only when present, so a reader can tell "no token" from an empty
    // one.
    if (const auto token = stringProperty(entry, tokenKey); !token.empty())
        setText(*event, "token", token);
    if (status != nullptr && *status != '\0')
        setText(*event, "status", status);
    if (const auto time = numericProperty(entry, timeKey))
        event->setProperty("time", *time);
    return juce::var(event);
}

// The caller has already checked that the cue's event address is not empty. The cue address is
// written even when empty, whereas the cue GUID is left out then.
juce::var cueEvent(const juce::var& entry)
{
    auto* event = new juce::DynamicObject();
    setText(*event, "role", cueRole);
    setText(*event, "gma3EventAddress", stringProperty(entry, "cueEventAddress"));
    setText(*event, "gma3CueAddress", stringProperty(entry, "cueAddress"));
    if (const auto guid = stringProperty(entry, "cueGUID"); !guid.empty())
        setText(*event, "gma3CueGUID", guid);
    return juce::var(event);
}

class PlanReader
{
public:
    explicit PlanReader(const juce::var& source) : json(source) {}

    Gma3ApplyPlan read()
    {
        // Without "reaperMutations" the four lists below come out empty, and the bindings and
        // events are still read.
        const juce::var mutations = objectProperty(json, "reaperMutations");
        for (const auto& entry : listAt(json, "gma3TrackBindings"))
            trackBinding(entry);
        for (const auto& entry : listAt(mutations, "renameTracks"))
            rename(entry);
        for (const auto& entry : listAt(mutations, "updateCues"))
            cueUpdate(entry);
        for (const auto& entry : listAt(mutations, "deleteItems"))
            deletion(entry);
        for (const auto& entry : listAt(mutations, "createItems"))
            creation(entry);
        for (const auto& entry : listAt(json, "cueEvents"))
            cueEventBinding(entry);
        // Has to follow the cue events, since both append to eventBindings and the plan promises
        // that order. If an item has a "cue" binding in both sources, the one from the sequence
        // events stands later in the list.
        sequenceEvents();
        // The plan is a member, so it has to be moved explicitly; the reader is left without it
        // and can't be read a second time.
        return std::move(plan);
    }

private:
    void trackBinding(const juce::var& entry)
    {
        TrackBindingChange change;
        change.reaperTrackGUID = stringProperty(entry, reaperTrackGUID);
        if (change.reaperTrackGUID.empty())
            return fail("track binding without a REAPER track GUID");
        change.binding = entry;
        // "sequenceEvents" is an object keyed by track GUID. The same events are read again one by
        // one in sequenceEvents(), which also covers tracks that have no binding entry.
        const juce::var events =
            objectProperty(objectProperty(json, "sequenceEvents"), change.reaperTrackGUID);
        change.sequenceEvents = events.isArray() ? events : emptyArray();
        change.sequenceNumber = numericProperty(entry, "sequenceNumber");
        const auto page = numericProperty(entry, "page");
        const auto executor = numericProperty(entry, "executor");
        // Half a pair is dropped without rejecting the binding: page 2 without an executor leaves
        // both fields empty.
        if (page && executor)
        {
            change.page = page;
            change.executor = executor;
        }
        const auto timecodeGuid = stringProperty(entry, "gma3TimecodeGUID");
        const auto timecodeNumber = numericProperty(entry, "gma3TimecodeNumber");
        // Address and name are taken over only along with a complete GUID and number, so an
        // incomplete timecode never leaves stray texts behind.
        if (!timecodeGuid.empty() && timecodeNumber)
        {
            change.gma3TimecodeNumber = timecodeNumber;
            change.gma3TimecodeGUID = timecodeGuid;
            change.gma3TimecodeAddress = stringProperty(entry, "gma3TimecodeAddress");
            if (isText(entry, "gma3TimecodeName"))
                change.gma3TimecodeName = stringProperty(entry, "gma3TimecodeName");
        }
        plan.trackBindings.push_back(std::move(change));
    }

    void rename(const juce::var& entry)
    {
        TrackRename change{stringProperty(entry, reaperTrackGUID), stringProperty(entry, "name"),
                           stringProperty(entry, "gma3SequenceGUID")};
        // The sequence GUID is required as well as the track GUID, and the name has to be a
        // non-empty JSON string.
        if (change.reaperTrackGUID.empty() || change.gma3SequenceGUID.empty() || !entry.isObject() ||
            !isText(entry, "name") || change.name.empty())
            return fail("rename for " + change.reaperTrackGUID + " is incomplete");
        plan.trackRenames.push_back(std::move(change));
    }

    void cueUpdate(const juce::var& entry)
    {
        const auto guid = stringProperty(entry, reaperItemGUID);
        const auto position = numericProperty(entry, "position");
        const auto duration = numericProperty(entry, "duration");
        const auto cueNumber = numericProperty(entry, "cueNumber");
        const auto fadeTime = numericProperty(entry, "fadeTime");
        // The four numbers must be present, but only the duration has a lower limit: 0 passes,
        // -0.5 is refused. The two addresses must be strings and may be empty; the cue GUID is
        // optional and stays empty when missing.
        if (guid.empty() || !position || !duration || !cueNumber || !fadeTime || *duration < 0.0 ||
            !isText(entry, "name") || !isText(entry, "cueEventAddress") || !isText(entry, "cueAddress"))
            return fail("cue update for " + guid + " is incomplete");
        plan.cueUpdates.push_back({guid, *position, *duration, *cueNumber, *fadeTime,
                                   stringProperty(entry, "name"), stringProperty(entry, "cueEventAddress"),
                                   stringProperty(entry, "cueAddress"), stringProperty(entry, "cueGUID")});
    }

    void deletion(const juce::var& entry)
    {
        auto guid = stringProperty(entry, reaperItemGUID);
        if (guid.empty())
            return fail("delete without a REAPER item GUID");
        plan.itemDeletions.push_back({std::move(guid)});
    }

    void creation(const juce::var& entry)
    {
        ItemCreation item;
        item.reaperTrackGUID = stringProperty(entry, reaperTrackGUID);
        const auto position = numericProperty(entry, "position");
        if (item.reaperTrackGUID.empty() || !position)
            return fail("create on " + item.reaperTrackGUID + " has no track or position");
        const auto duration = numericProperty(entry, "duration");
        if (duration && *duration < 0.0)
            return fail("create on " + item.reaperTrackGUID + " has a negative duration");
        item.position = *position;
        // A create entry may leave out its duration and then gets 5.0; a given 0 is kept as 0.
        item.duration = duration.value_or(5.0);
        item.cueNumber = numericProperty(entry, "cueNumber");
        item.hasCueNumber = item.cueNumber.has_value();
        const juce::var command = objectProperty(entry, "command");
        // Only a JSON true makes the item a command; the number 1 or the text "true" does not. The
        // flag decides the target cue, the label and the event statuses below, so it is set before
        // them.
        item.command = command.isBool() && static_cast<bool>(command);
        if (item.command)
            item.targetCueNumber = numericProperty(entry, "targetCueNumber");
        const auto name = stringProperty(entry, "name");
        // A numbered cue takes its name even when that is empty. A command takes its name if it
        // has one, otherwise the token, and an item that is neither takes the token. So a command
        // with token "Go" and no name is labelled "Go".
        item.label =
            item.hasCueNumber || (item.command && !name.empty()) ? name : stringProperty(entry, "token");
        if (item.hasCueNumber)
            item.fadeTime = numericProperty(entry, "fadeTime").value_or(0.0);
        item.events = creationEvents(entry, item.command);
        plan.itemCreations.push_back(std::move(item));
    }

    static juce::var creationEvents(const juce::var& entry, bool command)
    {
        // A command brings its own statuses, and one it lacks is left out of the event. Other
        // items get the fixed "On" and "Off", and their trigger gets no status.
        const auto status = [&](const char* key, const char* otherwise)
        { return command ? stringProperty(entry, key) : std::string(otherwise != nullptr ? otherwise : ""); };
        // The statuses are held in named strings because creationEvent receives bare pointers from
        // c_str(), which are valid only while these strings live.
        const auto start = status("startStatus", "On");
        const auto end = status("endStatus", "Off");
        const auto trigger = status("triggerStatus", nullptr);
        auto* events = new juce::DynamicObject();
        const auto add = [events](const char* role, const juce::var& event)
        {
            // creationEvent answers void for a role without an event address, so that role gets no
            // key at all, not an empty object.
            if (!event.isVoid())
                events->setProperty(role, event);
        };
        add(startRole,
            creationEvent(entry, "startEventAddress", startRole, start.c_str(), "startTime", "token"));
        // A command can end with a different token than it starts with; for other items start and
        // end share one.
        add(endRole, creationEvent(entry, "endEventAddress", endRole, end.c_str(), "endTime",
                                   command ? "endToken" : "token"));
        add(triggerRole, creationEvent(entry, "triggerEventAddress", triggerRole, trigger.c_str(),
                                       "triggerTime", "token"));
        if (!stringProperty(entry, "cueEventAddress").empty())
            events->setProperty(cueRole, cueEvent(entry));
        return juce::var(events);
    }

    void cueEventBinding(const juce::var& entry)
    {
        auto guid = stringProperty(entry, reaperItemGUID);
        if (guid.empty())
            return fail("cue event binding without a REAPER item GUID");
        plan.eventBindings.push_back({std::move(guid), cueRole, entry});
    }

    void sequenceEvents()
    {
        auto* tracks = objectProperty(json, "sequenceEvents").getDynamicObject();
        if (tracks == nullptr)
            return;
        // The track GUIDs used as keys are not looked at here, as an event names its own item. A
        // value that isn't an array is passed over without an error.
        for (const auto& property : tracks->getProperties())
            if (auto* events = property.value.getArray())
                for (const auto& event : *events)
                    sequenceEvent(event);
    }

    void sequenceEvent(const juce::var& event)
    {
        const auto guid = stringProperty(event, reaperItemGUID);
        const auto role = stringProperty(event, "role");
        if (guid.empty() || role.empty())
            return fail("sequence event binding without an item or role");
        // The binding is kept for whatever role the event names; only the times below are limited
        // to the three action roles.
        plan.eventBindings.push_back({guid, role, event});
        const auto release = numericProperty(event, "releaseDuration");
        // A negative release is ignored while the event itself stays bound.
        if (role == triggerRole && release && *release >= 0.0)
            timing(guid).releaseDuration = release;
        if (const auto time = numericProperty(event, "time"))
        {
            // The reference points into plan.itemTimings and is valid only until another item is
            // added, so it is fetched anew per event and not stored. A later event of the same
            // item and role overwrites the time.
            auto& entry = timing(guid);
            if (role == startRole)
                entry.startTime = time;
            else if (role == endRole)
                entry.endTime = time;
            else if (role == triggerRole)
                entry.triggerTime = time;
        }
    }

    ItemTiming& timing(const std::string& guid)
    {
        // The map holds positions in the vector, since pointers would break when it grows. emplace
        // leaves a known GUID's position alone: for events of items A, B, A the positions are 0,
        // 1, 0, and A's start and end times meet in one entry.
        const auto [found, added] = timings.emplace(guid, plan.itemTimings.size());
        if (added)
            plan.itemTimings.push_back({guid, {}, {}, {}, {}});
        return plan.itemTimings[found->second];
    }

    // Only notes the error; the caller's return is what skips the entry, and reading goes on with
    // the next one.
    void fail(std::string error) { plan.errors.push_back(std::move(error)); }

    // Refers to the caller's JSON without keeping it alive, so the reader must not outlast it.
    const juce::var& json;
    Gma3ApplyPlan plan;
    std::unordered_map<std::string, std::size_t> timings;
};
} // namespace

Gma3ApplyPlan planGma3Apply(const juce::var& plan)
{
    if (!plan.isObject())
        return {};
    return PlanReader(plan).read();
}
} // namespace tvrn::sync
