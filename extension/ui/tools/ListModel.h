#pragma once
// The rows of a tool window's list: one text per row, drawn in the theme, and the list's selection
// handed to the window. Message thread only.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tvrn::ui::dialogs
{
class ListModel : public juce::ListBoxModel
{
public:
    // The row the user selected last, -1 when none.
    std::function<void(int lastRowSelected)> onSelectionChanged;
    juce::StringArray rows;

    int getNumRows() override { return rows.size(); }
    void paintListBoxItem(int row, juce::Graphics& g, int width, int height, bool selected) override;
    void selectedRowsChanged(int lastRowSelected) override;
};
} // namespace tvrn::ui::dialogs
