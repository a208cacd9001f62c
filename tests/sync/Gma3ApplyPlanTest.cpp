/*
 * Checks how a console payload is turned into a plan, without REAPER: JSON text goes in, and the
 * resulting plan is compared as one block of text. The helpers parse a case's text, hand the value
 * to planGma3Apply and print each list of the plan in a fixed order, with the errors last. A field
 * that was wrongly filled, an entry too many or a missing error therefore shows up in the same
 * comparison. The cases also settle which incomplete entries are reported, which are reduced to
 * their usable fields and which are passed over in silence.
 */
#include "sync/Gma3ApplyPlan.h"

#include "shared/JsonLine.h"
#include "shared/JsonParse.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>

namespace tvrn::sync
{
namespace
{
// Prints a missing value as "-", so that it cannot be mistaken for 0. Fifteen significant digits
// keep short decimals as written: 1.25 prints as 1.25, and 2.0 as 2.
std::string number(const std::optional<double>& value)
{
    if (!value)
        return "-";
    std::ostringstream text;
    text << std::setprecision(15) << *value;
    return text.str();
}

// One line per entry, in the plan's member order, so that a case states the whole outcome.
std::string describe(const Gma3ApplyPlan& plan)
{
    std::ostringstream out;
    // Page and executor are printed one by one, and the timecode as number/GUID/address/name, so
    // "tc=-///" is a binding without a timecode.
    for (const auto& b : plan.trackBindings)
        out << "bind " << b.reaperTrackGUID << " num=" << number(b.sequenceNumber)
            << " page=" << number(b.page) << " exec=" << number(b.executor)
            << " tc=" << number(b.gma3TimecodeNumber) << "/" << b.gma3TimecodeGUID << "/"
            << b.gma3TimecodeAddress << "/" << b.gma3TimecodeName
            << " events=" << json::toLine(b.sequenceEvents) << "\n";
    for (const auto& r : plan.trackRenames)
        out << "rename " << r.reaperTrackGUID << " '" << r.name << "' " << r.gma3SequenceGUID << "\n";
    // Position and duration are joined by a plus sign, so "1+2" starts at 1 and lasts 2.
    for (const auto& u : plan.cueUpdates)
        out << "update " << u.reaperItemGUID << " " << number(u.position) << "+" << number(u.duration)
            << " cue=" << number(u.cueNumber) << " fade=" << number(u.fadeTime) << " '" << u.name << "' "
            << u.cueEventAddress << "/" << u.cueAddress << "/" << u.cueGUID << "\n";
    for (const auto& d : plan.itemDeletions)
        out << "delete " << d.reaperItemGUID << "\n";
    // The cue number's flag picks the word and the value follows separately, so an item without a
    // number reads "nocue=-" and a flag that disagrees with its value would show.
    for (const auto& c : plan.itemCreations)
        out << "create " << c.reaperTrackGUID << " " << number(c.position) << "+" << number(c.duration)
            << (c.hasCueNumber ? " cue=" : " nocue=") << number(c.cueNumber) << " '" << c.label
            << "' fade=" << number(c.fadeTime) << (c.command ? " command" : "")
            << " target=" << number(c.targetCueNumber) << " " << json::toLine(c.events) << "\n";
    // The binding is printed as the plan carries it, with numbers given as text still in quotes.
    for (const auto& e : plan.eventBindings)
        out << "event " << e.reaperItemGUID << " " << e.role << " " << json::toLine(e.binding) << "\n";
    for (const auto& t : plan.itemTimings)
        out << "timing " << t.reaperItemGUID << " trigger=" << number(t.triggerTime)
            << " start=" << number(t.startTime) << " end=" << number(t.endTime)
            << " release=" << number(t.releaseDuration) << "\n";
    // Errors come after the other entries wherever they arose, so the expected text of a case does
    // not follow the order of its input.
    for (const auto& error : plan.errors)
        out << "error: " << error << "\n";
    return out.str();
}

// Text that does not parse is passed on as a string value instead of ending the test. That is how
// the case "plan" reaches the planner as something other than an object.
std::string parsedPlan(const std::string& json)
{
    juce::var value;
    if (parseJson(juce::String::fromUTF8(json.data(), static_cast<int>(json.size())), value).failed())
        value = juce::var(juce::String(json));
    return describe(planGma3Apply(value));
}

// One row of a table: what it shows, the payload, and the text that describe must give for it. An
// empty description stands for a plan without entries and without errors.
struct Case
{
    const char* what;
    std::string plan;
    std::string described;
};

// Uses a check that does not stop the test, so one run reports each row that fails, with its label
// and payload.
void expectAll(const std::vector<Case>& cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(parsedPlan(c.plan), c.described) << c.what << "\n" << c.plan;
}

// Places comma-separated entries in the list of that name under "reaperMutations", so the cases
// need to spell out only the entries.
std::string mutations(const std::string& key, const std::string& entries)
{
    return R"({"reaperMutations": {")" + key + R"(": [)" + entries + "]}}";
}
} // namespace

TEST(Gma3ApplyPlanTest, WhatIsNoPlanIsAnEmptyPlan)
{
    // A list of the wrong type and an unknown key are skipped without an error. Errors are kept
    // for entries within a list the planner knows, as the next test shows.
    expectAll({
        {"empty object", "{}", ""},
        {"an array", "[1, 2]", ""},
        {"a text", "plan", ""},
        {"lists of other types", R"({"gma3TrackBindings": {}, "reaperMutations": [], "cueEvents": 3,
                                     "sequenceEvents": []})",
         ""},
        {"unknown keys", R"({"other": [1], "reaperMutations": {"renameAll": [{}]}})", ""},
    });
}

TEST(Gma3ApplyPlanTest, TrackBindings)
{
    // Both tracks have a value under "sequenceEvents", but only the one for {T} is an array. The
    // entry {"x": 1} has neither item nor role, so besides being copied to the track's binding it
    // also yields an error as an event.
    const std::string events = R"(, "sequenceEvents": {"{T}": [{"x": 1}], "{U}": {"x": 2}})";
    // Only a missing REAPER track GUID rejects a binding; an entry that is no object, such as 5,
    // counts as one without a GUID. Other faults cost only the fields concerned. Numbers may come
    // as text or as booleans, so "3" reads as 3 and true as 1. Page and executor are kept as a
    // pair, so page 2 with executor "x" loses both. The timecode needs both its GUID and its
    // number, while its address and name may be missing.
    expectAll({
        {"no GUID", R"({"gma3TrackBindings": [{"sequenceNumber": 1}, 5, {"reaperTrackGUID": ""}]})",
         "error: track binding without a REAPER track GUID\n"
         "error: track binding without a REAPER track GUID\n"
         "error: track binding without a REAPER track GUID\n"},
        {"numbers read as numbers",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "sequenceNumber": "3", "page": 1, "executor": true}]})",
         "bind {T} num=3 page=1 exec=1 tc=-/// events=[]\n"},
        {"a page without an executor keeps neither",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "page": 2, "executor": "x"}]})",
         "bind {T} num=- page=- exec=- tc=-/// events=[]\n"},
        {"a timecode number without its GUID keeps no timecode",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "gma3TimecodeGUID": "", "gma3TimecodeNumber": 4,
             "gma3TimecodeAddress": "A", "gma3TimecodeName": "N"}]})",
         "bind {T} num=- page=- exec=- tc=-/// events=[]\n"},
        {"a timecode GUID without its number keeps no timecode",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "gma3TimecodeGUID": "G", "gma3TimecodeNumber": "x"}]})",
         "bind {T} num=- page=- exec=- tc=-/// events=[]\n"},
        {"the whole timecode",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "gma3TimecodeGUID": "G", "gma3TimecodeNumber": 4,
             "gma3TimecodeAddress": "A", "gma3TimecodeName": "N"}]})",
         "bind {T} num=- page=- exec=- tc=4/G/A/N events=[]\n"},
        {"a name that is no text",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}", "gma3TimecodeGUID": "G", "gma3TimecodeNumber": 4,
             "gma3TimecodeName": 12}]})",
         "bind {T} num=- page=- exec=- tc=4/G// events=[]\n"},
        {"the track's sequence events, when an array",
         R"({"gma3TrackBindings": [{"reaperTrackGUID": "{T}"}, {"reaperTrackGUID": "{U}"}])" + events + "}",
         "bind {T} num=- page=- exec=- tc=-/// events=[{\"x\":1}]\n"
         "bind {U} num=- page=- exec=- tc=-/// events=[]\n"
         "error: sequence event binding without an item or role\n"},
    });
}

TEST(Gma3ApplyPlanTest, Renames)
{
    // A rename needs a track GUID, a sequence GUID and a name that is text and not empty; the
    // number 5 is not converted. The error quotes the track GUID, so without one the message has
    // two spaces in a row, and an entry that is no object reads the same way.
    expectAll({
        {"complete",
         mutations("renameTracks", R"({"reaperTrackGUID": "{T}", "name": "Main", "gma3SequenceGUID": "S"})"),
         "rename {T} 'Main' S\n"},
        {"no name", mutations("renameTracks", R"({"reaperTrackGUID": "{T}", "gma3SequenceGUID": "S"})"),
         "error: rename for {T} is incomplete\n"},
        {"a name that is a number",
         mutations("renameTracks", R"({"reaperTrackGUID": "{T}", "name": 5, "gma3SequenceGUID": "S"})"),
         "error: rename for {T} is incomplete\n"},
        {"an empty name",
         mutations("renameTracks", R"({"reaperTrackGUID": "{T}", "name": "", "gma3SequenceGUID": "S"})"),
         "error: rename for {T} is incomplete\n"},
        {"no sequence", mutations("renameTracks", R"({"reaperTrackGUID": "{T}", "name": "Main"})"),
         "error: rename for {T} is incomplete\n"},
        {"no track", mutations("renameTracks", R"({"name": "Main", "gma3SequenceGUID": "S"}, "x")"),
         "error: rename for  is incomplete\nerror: rename for  is incomplete\n"},
    });
}

TEST(Gma3ApplyPlanTest, CueUpdates)
{
    // Holds the fields an update must have. The cue GUID is left out because it is optional, as
    // the first case shows.
    const std::string complete = R"("reaperItemGUID": "{I}", "position": 1, "duration": 2, "cueNumber": 3,
                                    "fadeTime": 0.5, "name": "Go", "cueEventAddress": "E", "cueAddress": "C")";
    // Appends the extra fields behind the complete ones, so a case changes a field by naming it a
    // second time. This relies on the parser keeping the last value of a repeated key: with
    // "duration": 2 followed by "duration": -0.5, the planner sees -0.5.
    const auto update = [&](const std::string& extra)
    { return mutations("updateCues", "{" + complete + extra + "}"); };
    // An update is taken whole or rejected whole, with a single error however the entry falls
    // short. A duration of 0 and an empty name are valid, whereas a negative duration, a null
    // field or a name that is a number is not. Numbers given as text still count, so "1.25"
    // becomes 1.25.
    expectAll({
        {"complete, without a cue GUID", update(""), "update {I} 1+2 cue=3 fade=0.5 'Go' E/C/\n"},
        {"with a cue GUID and numbers as text",
         update(R"(, "cueGUID": "G", "position": "1.25", "duration": 0, "name": "")"),
         "update {I} 1.25+0 cue=3 fade=0.5 '' E/C/G\n"},
        {"a name that is a number", update(R"(, "name": 7)"), "error: cue update for {I} is incomplete\n"},
        {"a negative duration", update(R"(, "duration": -0.5)"), "error: cue update for {I} is incomplete\n"},
        {"no fade time", update(R"(, "fadeTime": null)"), "error: cue update for {I} is incomplete\n"},
        {"a cue number that is no number", update(R"(, "cueNumber": "three")"),
         "error: cue update for {I} is incomplete\n"},
        {"no event address", update(R"(, "cueEventAddress": null)"),
         "error: cue update for {I} is incomplete\n"},
        {"a cue address that is no text", update(R"(, "cueAddress": [])"),
         "error: cue update for {I} is incomplete\n"},
        {"no item", update(R"(, "reaperItemGUID": "")"), "error: cue update for  is incomplete\n"},
    });
}

TEST(Gma3ApplyPlanTest, Deletions)
{
    // Each entry is judged by itself: the first is planned although the two after it are reported,
    // and an empty GUID counts the same as a missing one.
    expectAll({
        {"an item and none",
         mutations("deleteItems", R"({"reaperItemGUID": "{I}"}, {"reaperItemGUID": ""}, {})"),
         "delete {I}\nerror: delete without a REAPER item GUID\nerror: delete without a REAPER item GUID\n"},
    });
}

// Follows the three kinds of new item apart: a cue, which has a cue number; a command item, marked
// by a boolean; and an item with neither, which is labelled by its token.
TEST(Gma3ApplyPlanTest, Creations)
{
    const auto create = [](const std::string& fields)
    { return mutations("createItems", "{" + fields + "}"); };
    // A missing duration becomes 5 s, while a negative one is an error. A cue takes its name as
    // label and a fade time of 0 when none can be read; a command item takes its name, or its
    // token when unnamed. Only a command item keeps its target cue. An event is made only where
    // its address is not empty. For items that are no command the start status is On and the end
    // status Off, with the item's own token and not endToken. A command item keeps the payload's
    // statuses and end token, and an empty status is left out.
    expectAll({
        {"no track", create(R"("position": 1)"), "error: create on  has no track or position\n"},
        {"no position", create(R"("reaperTrackGUID": "{T}", "position": "soon")"),
         "error: create on {T} has no track or position\n"},
        {"a negative duration", create(R"("reaperTrackGUID": "{T}", "position": 1, "duration": -1)"),
         "error: create on {T} has a negative duration\n"},
        {"no duration lasts 5 s; without a cue number the token labels it",
         create(R"("reaperTrackGUID": "{T}", "position": 1, "name": "Name", "token": "Flash", "fadeTime": 2,
                   "targetCueNumber": 4, "startEventAddress": "")"),
         "create {T} 1+5 nocue=- 'Flash' fade=- target=- {}\n"},
        {"a cue: its name, its fade time or 0",
         create(R"("reaperTrackGUID": "{T}", "position": 1, "duration": "2", "cueNumber": 3, "name": "Go",
                   "token": "T", "fadeTime": "x")"),
         "create {T} 1+2 cue=3 'Go' fade=0 target=- {}\n"},
        {"the text \"true\" is no command",
         create(
             R"("reaperTrackGUID": "{T}", "position": 0, "command": "true", "token": "Goto", "targetCueNumber": 2)"),
         "create {T} 0+5 nocue=- 'Goto' fade=- target=- {}\n"},
        {"a command item named, with its target",
         create(R"("reaperTrackGUID": "{T}", "position": 0, "command": true, "name": "Go 2", "token": "Goto",
                   "targetCueNumber": 2)"),
         "create {T} 0+5 nocue=- 'Go 2' fade=- command target=2 {}\n"},
        {"a command item unnamed",
         create(R"("reaperTrackGUID": "{T}", "position": 0, "command": true, "token": "Off")"),
         "create {T} 0+5 nocue=- 'Off' fade=- command target=- {}\n"},
        {"the events of a cue: On, Off with the token, no trigger status",
         create(R"("reaperTrackGUID": "{T}", "position": 0, "token": "Flash", "startEventAddress": "S",
                   "startTime": 1, "endEventAddress": "E", "endTime": "2", "endToken": "X", "endStatus": "Hold",
                   "triggerEventAddress": "R", "triggerStatus": "Fire", "cueEventAddress": "CE",
                   "cueAddress": "CA", "cueGUID": "CG")"),
         "create {T} 0+5 nocue=- 'Flash' fade=- target=- "
         R"({"action-start":{"role":"action-start","gma3EventAddress":"S","token":"Flash","status":"On","time":1.0},)"
         R"("action-end":{"role":"action-end","gma3EventAddress":"E","token":"Flash","status":"Off","time":2.0},)"
         R"("action-trigger":{"role":"action-trigger","gma3EventAddress":"R","token":"Flash"},)"
         R"("cue":{"role":"cue","gma3EventAddress":"CE","gma3CueAddress":"CA","gma3CueGUID":"CG"}})"
         "\n"},
        {"the events of a command item: its statuses and its end token",
         create(R"("reaperTrackGUID": "{T}", "position": 0, "command": true, "token": "Go+",
                   "startEventAddress": "S", "startStatus": "", "endEventAddress": "E", "endToken": "Off",
                   "endStatus": "Hold", "triggerEventAddress": "R", "triggerStatus": "Fire",
                   "cueEventAddress": "CE")"),
         "create {T} 0+5 nocue=- 'Go+' fade=- command target=- "
         R"({"action-start":{"role":"action-start","gma3EventAddress":"S","token":"Go+"},)"
         R"("action-end":{"role":"action-end","gma3EventAddress":"E","token":"Off","status":"Hold"},)"
         R"("action-trigger":{"role":"action-trigger","gma3EventAddress":"R","token":"Go+","status":"Fire"},)"
         R"("cue":{"role":"cue","gma3EventAddress":"CE","gma3CueAddress":""}})"
         "\n"},
    });
}

TEST(Gma3ApplyPlanTest, CueAndSequenceEvents)
{
    // Cue events need only an item, sequence events an item and a role. Each valid event is kept
    // as given, and its times are gathered into one timing per item: times 2 and then 4 for a
    // trigger leave 4. A release counts only on a trigger and only from 0 upwards, so -1 is
    // dropped while its event stays. An event that adds neither a time nor a release makes no
    // timing, but a time under a role spelled "Action-Start" makes one with no values.
    expectAll({
        {"cue events", R"({"cueEvents": [{"reaperItemGUID": "{I}", "gma3CueGUID": "G"}, {"role": "cue"}]})",
         "event {I} cue {\"reaperItemGUID\":\"{I}\",\"gma3CueGUID\":\"G\"}\n"
         "error: cue event binding without a REAPER item GUID\n"},
        {"a start and an end make one timing with both times",
         R"({"sequenceEvents": {"{T}": [{"reaperItemGUID": "{I}", "role": "action-start", "time": 1},
                                         {"reaperItemGUID": "{I}", "role": "action-end", "time": "3.5"}]}})",
         "event {I} action-start {\"reaperItemGUID\":\"{I}\",\"role\":\"action-start\",\"time\":1}\n"
         "event {I} action-end {\"reaperItemGUID\":\"{I}\",\"role\":\"action-end\",\"time\":\"3.5\"}\n"
         "timing {I} trigger=- start=1 end=3.5 release=-\n"},
        {"a negative release is ignored, the binding kept; a later time of a role wins",
         R"({"sequenceEvents": {"{T}": [{"reaperItemGUID": "{I}", "role": "action-trigger", "releaseDuration": -1},
                                         {"reaperItemGUID": "{I}", "role": "action-trigger", "time": 2},
                                         {"reaperItemGUID": "{I}", "role": "action-trigger", "time": 4,
                                          "releaseDuration": 0}]}})",
         "event {I} action-trigger "
         "{\"reaperItemGUID\":\"{I}\",\"role\":\"action-trigger\",\"releaseDuration\":-1}\n"
         "event {I} action-trigger {\"reaperItemGUID\":\"{I}\",\"role\":\"action-trigger\",\"time\":2}\n"
         "event {I} action-trigger "
         "{\"reaperItemGUID\":\"{I}\",\"role\":\"action-trigger\",\"time\":4,\"releaseDuration\":0}\n"
         "timing {I} trigger=4 start=- end=- release=0\n"},
        {"a release only on a trigger; another role with a time makes an empty timing; roles are exact",
         R"({"sequenceEvents": {"{T}": [{"reaperItemGUID": "{I}", "role": "action-start", "releaseDuration": 2},
                                         {"reaperItemGUID": "{J}", "role": "Action-Start", "time": 2},
                                         {"reaperItemGUID": "{K}", "role": "cue"}]}})",
         "event {I} action-start "
         "{\"reaperItemGUID\":\"{I}\",\"role\":\"action-start\",\"releaseDuration\":2}\n"
         "event {J} Action-Start {\"reaperItemGUID\":\"{J}\",\"role\":\"Action-Start\",\"time\":2}\n"
         "event {K} cue {\"reaperItemGUID\":\"{K}\",\"role\":\"cue\"}\n"
         "timing {J} trigger=- start=- end=- release=-\n"},
        {"no item or no role; tracks in their order; values that are no array skipped",
         R"({"sequenceEvents": {"{B}": [{"role": "cue"}, {"reaperItemGUID": "{I}"}], "{X}": {"a": 1},
                                "{A}": [{"reaperItemGUID": "{J}", "role": "cue"}]}})",
         "event {J} cue {\"reaperItemGUID\":\"{J}\",\"role\":\"cue\"}\n"
         "error: sequence event binding without an item or role\n"
         "error: sequence event binding without an item or role\n"},
    });
}

TEST(Gma3ApplyPlanTest, ErrorsKeepTheOrderOfParsing)
{
    // The sections stand here in the reverse of the order in which they are planned, each with one
    // empty entry. The errors can therefore only come out as listed if the planner follows its own
    // order and not that of the payload.
    const auto plan = planGma3Apply(parseJson(R"({
        "sequenceEvents": {"{T}": [{}]},
        "cueEvents": [{}],
        "reaperMutations": {"createItems": [{}], "deleteItems": [{}], "updateCues": [{}], "renameTracks": [{}]},
        "gma3TrackBindings": [{}]})"));
    // Compares the list itself and not the printed text: bindings first, then renames, updates,
    // deletions and creations, then cue events and sequence events. The doubled spaces are where
    // an empty GUID was put into the message.
    EXPECT_EQ(plan.errors,
              (std::vector<std::string>{
                  "track binding without a REAPER track GUID", "rename for  is incomplete",
                  "cue update for  is incomplete", "delete without a REAPER item GUID",
                  "create on  has no track or position", "cue event binding without a REAPER item GUID",
                  "sequence event binding without an item or role"}));
}
} // namespace tvrn::sync
