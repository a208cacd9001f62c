/*
 * Paints the held texts as list rows and passes selection changes on to a callback, if one is set.
 */
#include "ui/tools/ListModel.h"

#include "ui/Theme.h"

namespace tvrn::ui::dialogs
{
void ListModel::paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected)
{
    // A ListBox may ask for rows past the end of the list.
    if (row < 0 || row >= rows.size())
        return;
    if (selected)
        g.fillAll(theme::highlight);
    g.setColour(selected ? theme::highlightedText : theme::text);
    g.setFont(theme::fonts::body());
    g.drawText(rows[row], 6, 0, width - 8, height, juce::Justification::centredLeft, true);
}

void ListModel::selectedRowsChanged(int lastRowSelected)
{
    if (onSelectionChanged)
        onSelectionChanged(lastRowSelected);
}
} // namespace tvrn::ui::dialogs
