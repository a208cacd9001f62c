/*
 * Stores the values given to a row and draws it as a single line of text. The constructor covers
 * what cue rows need, and the setters add the data of the other kinds, which otherwise stays
 * empty.
 */
#include "ui/diagnostics/SnapshotTreeItem.h"

#include "ui/Theme.h"

namespace tvrn::ui
{
SnapshotTreeItem::SnapshotTreeItem(juce::String label, bool isHeaderRow, std::string trackGuid_,
                                   std::string itemGuid_, std::string cueName_,
                                   std::optional<double> cueNumber_, std::optional<double> fadeTime_)
    : text(std::move(label)), header(isHeaderRow), track(std::move(trackGuid_)), item(std::move(itemGuid_)),
      cue(std::move(cueName_)), number(cueNumber_), fade(fadeTime_)
{
}

void SnapshotTreeItem::setSequenceMetadata(std::string name, std::optional<double> num,
                                           std::optional<double> pg, std::optional<double> exec,
                                           std::string timecode)
{
    sequence = std::move(name);
    sequenceNum = num;
    sequencePage = pg;
    sequenceExecutor = exec;
    sequenceTimecode = std::move(timecode);
}

// For rows that are a timecode themselves; the timecode a sequence refers to goes through
// setSequenceMetadata instead.
void SnapshotTreeItem::setOwnTimecode(std::string guid, std::string name, std::optional<double> num,
                                      std::optional<double> fps)
{
    timecodeGuid = std::move(guid);
    timecodeName = std::move(name);
    timecodeNumber = num;
    timecodeFps = fps;
}

void SnapshotTreeItem::setOwnTombstone(std::string key)
{
    tombstone = std::move(key);
}

void SnapshotTreeItem::setOwnTimecodeTombstone(std::string key)
{
    timecodeTombstone = std::move(key);
}

// Rows without children get no open/close button.
bool SnapshotTreeItem::mightContainSubItems()
{
    return getNumSubItems() > 0;
}

// JUCE uses this name to tell items apart when it saves or restores openness. The label serves, so
// it changes whenever a shown value does.
juce::String SnapshotTreeItem::getUniqueName() const
{
    return text;
}

void SnapshotTreeItem::paintItem(juce::Graphics& g, int width, int height)
{
    // Selection shows only in the text colour, as no background is drawn here.
    g.setColour(isSelected() ? theme::accent : theme::text);
    g.setFont(header ? juce::Font(14.0f, juce::Font::bold) : juce::Font(13.0f));
    // The text starts 4 pixels in, the width shrinks by the same amount, and text that is too long
    // ends in an ellipsis.
    g.drawText(text, 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}
} // namespace tvrn::ui
