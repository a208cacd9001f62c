// The sequence chooser's entries over small projects.

#include "capture/SequenceChoices.h"

#include <gtest/gtest.h>

namespace tvrn::capture
{
namespace
{
// An absent type makes an untyped track, and an empty tc puts the track at the top level.
SequenceTrack track(const std::string& guid, const std::string& name, std::optional<TrackType> type,
                    const std::string& tc = {})
{
    SequenceTrack t;
    t.guid = guid;
    t.name = name;
    t.type = type;
    t.tc = tc;
    return t;
}

Timecode timecode(const std::string& guid, std::optional<double> number, const std::string& name)
{
    Timecode t;
    t.guid = guid;
    t.number = number;
    t.name = name;
    return t;
}

// One line per entry: "item id text guid L" (L when labelled), "heading text" or "separator".
std::vector<std::string> lines(const std::vector<SequenceChoice>& choices)
{
    std::vector<std::string> out;
    for (const auto& c : choices)
    {
        // Separators and headings should carry no GUID and no item id, and separators no text.
        // Whatever they do carry is added to the line, with ! for an id, so a stray value breaks
        // the comparison instead of passing unseen.
        if (c.kind == SequenceChoice::separator)
            out.push_back("separator" + c.text.toStdString() + c.trackGuid + (c.itemId != 0 ? "!" : ""));
        else if (c.kind == SequenceChoice::heading)
            out.push_back("heading " + c.text.toStdString() + c.trackGuid + (c.itemId != 0 ? "!" : ""));
        else
            out.push_back("item " + std::to_string(c.itemId) + " '" + c.text.toStdString() + "' " +
                          c.trackGuid + (c.labelled ? " L" : ""));
    }
    return out;
}

// These two open every list, even for a project without sequences, and take ids 1 and 2, so the
// project's own tracks start at 3. The selected sequence is labelled because it may turn out to be
// a cue list.
const std::vector<std::string> fixed{"item 1 '(no sequence)' ", "item 2 'Selected sequence' @selected L"};

// Works on a copy, so the shared fixed lines stay as they are for the next case.
std::vector<std::string> withFixed(std::vector<std::string> rest)
{
    auto all = fixed;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
}

// Headings appear only when tracks fall into two or more groups, the top level being one of them;
// with a single group the list stays flat and unindented. Separators and headings use up no ids,
// so the numbering of tracks runs on across groups.
TEST(SequenceChoicesTest, ListsTheProjectsSequencesFlatOrGroupedByTimecode)
{
    using T = TrackType;
    struct Case
    {
        const char* what;
        std::vector<Timecode> timecodes;
        std::vector<SequenceTrack> tracks;
        std::vector<std::string> expected;
    };
    // A tc that names no known timecode, like {GONE}, counts as top level. Only cue lists and
    // video tracks are labelled. A heading is number and name, either alone, or "(unnamed)" with
    // neither. Groups go by number, those without one last, and ties keep the project's order, as
    // do tracks inside a group; 3.1234567 is shown rounded as 3.123457.
    const std::vector<Case> cases{
        {"no sequence tracks", {timecode("{TC}", 1, "Show")}, {}, fixed},
        {"top level only: flat",
         {},
         {track("{A}", "Lights", T::CueList), track("{B}", "", T::Flash), track("{C}", "Clip", T::Video),
          track("{D}", "Cmds", T::Command), track("{E}", "Untyped", std::nullopt)},
         withFixed({"item 3 'Lights' {A} L", "item 4 '(unnamed)' {B}", "item 5 'Clip' {C} L",
                    "item 6 'Cmds' {D}", "item 7 'Untyped' {E}"})},
        {"one timecode only: flat, no heading",
         {timecode("{TC}", 1, "Show")},
         {track("{A}", "Lights", T::CueList, "{TC}"), track("{B}", "Spots", T::Temp, "{TC}")},
         withFixed({"item 3 'Lights' {A} L", "item 4 'Spots' {B}"})},
        {"one top-level track and one timecode group: both headed, top level first",
         {timecode("{TC}", 1, "Show")},
         {track("{A}", "Lights", T::CueList, "{TC}"), track("{B}", "Loose", T::GoPlus, "{GONE}")},
         withFixed({"separator", "heading Top Level", "item 3 '    Loose' {B}", "separator",
                    "heading 1 - Show", "item 4 '    Lights' {A} L"})},
        {"a timecode without tracks has no heading",
         {timecode("{X}", 5, "Empty"), timecode("{TC}", 2.5, "")},
         {track("{A}", "Lights", T::CueList, "{TC}"), track("{B}", "Loose", T::Top)},
         withFixed({"separator", "heading Top Level", "item 3 '    Loose' {B}", "separator", "heading 2.5",
                    "item 4 '    Lights' {A} L"})},
        {"timecodes in number order, an unnumbered one last, ids running across groups",
         {timecode("{U}", std::nullopt, ""), timecode("{T10}", 10, "Ten"), timecode("{T2}", 2, ""),
          timecode("{N}", std::nullopt, "Named")},
         {track("{a}", "u1", T::CueList, "{U}"), track("{b}", "t10", T::CueList, "{T10}"),
          track("{c}", "t2a", T::TopRelease, "{T2}"), track("{d}", "t2b", T::CueList, "{T2}"),
          track("{e}", "u2", T::CueList, "{U}"), track("{f}", "n", T::CueList, "{N}")},
         withFixed({"separator", "heading 2", "item 3 '    t2a' {c}", "item 4 '    t2b' {d} L", "separator",
                    "heading 10 - Ten", "item 5 '    t10' {b} L", "separator", "heading (unnamed)",
                    "item 6 '    u1' {a} L", "item 7 '    u2' {e} L", "separator", "heading Named",
                    "item 8 '    n' {f} L"})},
        {"equal numbers keep their order; numbers keep up to 6 decimals",
         {timecode("{B}", 3.1234567, "B"), timecode("{A}", 3.1234567, "A"), timecode("{C}", -1, "")},
         {track("{1}", "a", T::CueList, "{A}"), track("{2}", "b", T::CueList, "{B}"),
          track("{3}", "c", T::CueList, "{C}")},
         withFixed({"separator", "heading -1", "item 3 '    c' {3} L", "separator", "heading 3.123457 - B",
                    "item 4 '    b' {2} L", "separator", "heading 3.123457 - A", "item 5 '    a' {1} L"})},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The choices are built from the snapshot alone, so filling these two lists is enough and
        // no simulated REAPER is needed.
        ProjectSnapshot project;
        project.timecodes = c.timecodes;
        project.tracks = c.tracks;
        EXPECT_EQ(lines(buildSequenceChoices(project)), c.expected);
    }
}
} // namespace
} // namespace tvrn::capture
