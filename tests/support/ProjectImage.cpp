/*
 * Turns a simulated project into text that tests can compare and read. Objects are written from
 * one snapshot, so the text describes a single moment, and small writers nest by indentation: a
 * track writes its tables, effects and items, an item its takes. The full image puts the extension
 * state after the object image. Two further helpers read the live tracks instead, one for the
 * folder structure and one for header slots that lag behind their track.
 */
#include "support/ProjectImage.h"

#include <cstdio>
#include <map>
#include <sstream>
#include <string_view>

namespace tvrn::testing
{
namespace
{
// Seventeen significant digits tell any two different finite doubles apart, so a change in the
// last bit shows up in the image: 0.1 becomes 0.10000000000000001. The longest such text has 24
// characters and fits the buffer.
std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

bool isSelection(std::string_view key)
{
    return key == "I_SELECTED" || key == "B_UISEL";
}

// Entries come out in the order the tables enumerate them. Texts are not escaped, so a note with
// line breaks spans several lines of the image.
void writeTables(std::ostringstream& out, const std::string& indent, const sim::ValueTable& values,
                 const sim::StringTable& strings)
{
    for (const auto& [key, value] : values.entries())
        if (!isSelection(key))
            out << indent << key << " = " << number(value) << "\n";
    for (const auto& [key, value] : strings.entries())
        out << indent << key << " = \"" << value << "\"\n";
}

void writeItem(std::ostringstream& out, const sim::ItemSnapshot& item)
{
    out << "  item " << sim::guidText(item.data.guid) << " active take " << item.activeTake << "\n";
    writeTables(out, "    ", item.data.values, item.data.strings);
    out << "    IMGRESOURCEFLAGS " << item.data.imageResourceFlags << "\n";
    for (const auto& take : item.takes)
    {
        // A source counts only as present (1) or absent (0); its address would differ between two
        // runs.
        out << "    take " << sim::guidText(take.guid) << " source " << (take.source != nullptr) << "\n";
        writeTables(out, "      ", take.values, take.strings);
    }
}

void writeTrack(std::ostringstream& out, const std::string& title, const sim::TrackSnapshot& track)
{
    out << title << " " << sim::guidText(track.data.guid) << "\n";
    writeTables(out, "  ", track.data.values, track.data.strings);
    for (const auto& fx : track.data.effects)
    {
        out << "  effect \"" << fx.name << "\"";
        for (const double p : fx.params)
            out << " " << number(p);
        out << "\n";
        for (const auto& line : fx.trailer)
            out << "    " << line << "\n";
    }
    for (const auto& item : track.items)
        writeItem(out, item);
}
} // namespace

// Depths 1, 0, -1, 0 on TC 1, A, B, Other open a folder after TC 1 and close it after B. Each
// track must hold I_FOLDERDEPTH, as the value is dereferenced unchecked.
std::string trackNesting(sim::SimProject& project)
{
    std::string text;
    int open = 0;
    const auto add = [&text](const std::string& word) { text += (text.empty() ? "" : " ") + word; };
    for (int i = 0; i < project.trackCount(); ++i)
    {
        auto* track = project.track(i);
        add(track->name());
        const int depth = static_cast<int>(*track->value("I_FOLDERDEPTH"));
        if (depth >= 1)
        {
            add("{");
            ++open;
        }
        // A depth of -2 closes two folders, but never more than are open: -3 inside one folder
        // writes a single brace.
        for (int closing = depth; closing < 0 && open > 0; ++closing, --open)
            add("}");
    }
    // Folders still open after the last track are closed here, so the braces balance.
    for (; open > 0; --open)
        add("}");
    return text;
}

std::string staleHeaderSlots(sim::SimProject& project)
{
    std::string stale;
    for (int i = 0; i < project.trackCount(); ++i)
    {
        auto* track = project.track(i);
        for (int fx = 0; fx < track->effectCount(); ++fx)
            if (track->effect(fx)->name == "TVRN Header" && track->effect(fx)->params[0] != i)
                stale +=
                    (stale.empty() ? "" : ", ") + track->name() + ": " + number(track->effect(fx)->params[0]);
    }
    return stale;
}

std::string projectImage(sim::SimProject& project)
{
    std::ostringstream out;
    out << objectImage(project);
    // Enumeration order is REAPER's business; the records are compared by section and key, both
    // without case, as REAPER compares them.
    auto& ext = project.extState();
    // Sorted maps make the order of enumeration irrelevant. Names that differ only in case share
    // one entry, where the last one read wins.
    std::map<std::string, std::map<std::string, std::string>> sections;
    for (const auto& section : ext.sections())
        for (const auto& key : ext.keys(section))
            sections[sim::ProjectExtState::folded(section)][sim::ProjectExtState::folded(key)] =
                ext.get(section, key).value_or("");
    for (const auto& [section, keys] : sections)
        for (const auto& [key, value] : keys)
            out << "ext " << section << " " << key << " = " << value << "\n";
    return out.str();
}

std::string objectImage(sim::SimProject& project)
{
    const auto snapshot = project.snapshot();
    std::ostringstream out;
    // The index is part of the title, so a moved track changes the image even when its own data
    // stays the same.
    for (std::size_t i = 0; i < snapshot.tracks.size(); ++i)
        writeTrack(out, "track " + std::to_string(i), snapshot.tracks[i]);
    writeTrack(out, "master", snapshot.master);
    for (const auto& m : snapshot.markers)
        out << (m.isRegion ? "region " : "marker ") << m.number << " " << number(m.position) << " "
            << number(m.end) << " \"" << m.name << "\" " << m.color << "\n";
    for (const auto& t : snapshot.tempo)
        out << "tempo " << number(t.time) << " " << number(t.bpm) << " " << t.numerator << "/"
            << t.denominator << " " << t.linear << " " << t.flags << "\n";
    return out.str();
}
} // namespace tvrn::testing
