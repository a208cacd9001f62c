/*
 * Defines the row type shared by all levels of the snapshot tree: group headings, timecodes,
 * sequences, cues, detail lines and tombstones. There is no kind field; what a row is follows from
 * which of its strings are filled, and the write buttons test those strings before they act.
 */
#pragma once
// One row of the Diagnostics window's snapshot tree. A row carries copies of the identifiers and
// values the window's write buttons need, so a handler never looks the row up in the project again.
// Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>

namespace tvrn::ui
{
class SnapshotTreeItem : public juce::TreeViewItem
{
public:
    // The guids decide what the row is: none for headings and detail lines, a track guid for a
    // sequence, both for a cue.
    explicit SnapshotTreeItem(juce::String label, bool header = false, std::string trackGuid = {},
                              std::string itemGuid = {}, std::string cueName = {},
                              std::optional<double> cueNumber = {}, std::optional<double> fadeTime = {});

    // Completes a sequence row. The name must be set for isSequenceRow to hold.
    void setSequenceMetadata(std::string name, std::optional<double> number, std::optional<double> page,
                             std::optional<double> executor, std::string timecodeGuid);
    void setOwnTimecode(std::string guid, std::string name, std::optional<double> number,
                        std::optional<double> fps);
    // The key is the REAPER track guid of the deleted track; the setter below takes a timecode
    // guid instead. A row gets one or the other.
    void setOwnTombstone(std::string key);
    void setOwnTimecodeTombstone(std::string key);

    // The string getters return references into the row, so a caller that may outlive the row has
    // to copy them.
    const juce::String& label() const { return text; }
    bool isHeader() const { return header; }
    const std::string& trackGuid() const { return track; }
    const std::string& itemGuid() const { return item; }
    const std::string& cueName() const { return cue; }
    std::optional<double> cueNumber() const { return number; }
    std::optional<double> fadeTime() const { return fade; }
    const std::string& sequenceName() const { return sequence; }
    std::optional<double> sequenceNumber() const { return sequenceNum; }
    std::optional<double> page() const { return sequencePage; }
    std::optional<double> executor() const { return sequenceExecutor; }
    const std::string& sequenceTimecodeGuid() const { return sequenceTimecode; }
    const std::string& ownTimecodeGuid() const { return timecodeGuid; }
    const std::string& ownTimecodeName() const { return timecodeName; }
    std::optional<double> ownTimecodeNumber() const { return timecodeNumber; }
    std::optional<double> ownTimecodeFps() const { return timecodeFps; }
    const std::string& ownTombstone() const { return tombstone; }
    const std::string& ownTimecodeTombstone() const { return timecodeTombstone; }

    // A sequence has a track and a name but no item; a cue has an item.
    bool isSequenceRow() const { return !track.empty() && item.empty() && !sequence.empty(); }
    // Cue rows also have a track guid, so this test, not the track, separates them from sequences.
    bool isCueRow() const { return !item.empty(); }

    bool mightContainSubItems() override;
    juce::String getUniqueName() const override;
    void paintItem(juce::Graphics& g, int width, int height) override;

private:
    juce::String text;
    // Affects only the font; sequence rows set it as well as group headings.
    bool header;
    // On a cue row this is the track that holds the cue.
    std::string track;
    std::string item;
    std::string cue;
    std::optional<double> number;
    std::optional<double> fade;
    // The bare name, kept apart from the label, which mixes it with number, type and event count.
    std::string sequence;
    std::optional<double> sequenceNum;
    std::optional<double> sequencePage;
    std::optional<double> sequenceExecutor;
    // The guid of the timecode the sequence refers to, empty if it has none. It does not make the
    // row a timecode row.
    std::string sequenceTimecode;
    // Filled only on a row that is a timecode itself.
    std::string timecodeGuid;
    std::string timecodeName;
    std::optional<double> timecodeNumber;
    std::optional<double> timecodeFps;
    std::string tombstone;
    std::string timecodeTombstone;
};
} // namespace tvrn::ui
