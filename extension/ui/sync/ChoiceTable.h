#pragma once
// A question that comes with a list: a message, a table of text cells under headings, optionally a
// two-way choice per row with two buttons that set every row, and the answer buttons. Message
// thread only; modal.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace tvrn::ui::dialogs
{
struct TableRowChoice
{
    bool choosable = false;
    juce::String first;
    juce::String second;
    // False: the first option is chosen.
    bool chosen = false;
};

// A dialog's message laid out as attributed text in the dialog-body font, line spacing 2.0.
struct MessageBlock
{
    MessageBlock() = default;
    // extraHeight is added below a non-empty text.
    MessageBlock(const juce::String& text, int width, int extraHeight);

    juce::TextLayout layout;
    int height = 0;
};

class ChoiceTable : public juce::Component
{
public:
    ChoiceTable(const juce::String& message, const std::vector<juce::String>& columns,
                const std::vector<std::vector<juce::String>>& rows, std::vector<TableRowChoice>* choices,
                const juce::String& allFirst, const juce::String& allSecond);

    void paint(juce::Graphics& g) override;
    void resized() override;

    int tableWidth() const { return width; }
    const juce::String& messageText() const { return shownMessage; }
    int choiceWidth() const { return choiceColumn; }
    const std::vector<int>& columnWidths() const { return columns; }

private:
    void setAll(bool second);
    void layoutCells(const juce::OwnedArray<juce::Label>& cells, int y) const;

    juce::String shownMessage;
    MessageBlock message;
    std::vector<int> columns;
    juce::OwnedArray<juce::Label> headings;
    std::vector<std::unique_ptr<juce::OwnedArray<juce::Label>>> rowCells;
    juce::OwnedArray<juce::TextButton> rowButtons;
    std::vector<int> buttonRows;
    juce::TextButton allFirstButton;
    juce::TextButton allSecondButton;
    int choiceColumn = 0;
    int width = 0;
    // The body goes after the viewport that shows it.
    juce::Component body;
    juce::Viewport viewport;
    std::vector<TableRowChoice>* choices;
};

// A label as the tables show their cells: the text in the dialog-body font, never squeezed, left
// and vertically centred, its text as tooltip.
std::unique_ptr<juce::Label> makeCell(const juce::String& text, juce::Colour colour);

// The 0-based index of the button that closed the dialog, -1 when it was closed otherwise. With no
// rows the plain question is asked. The last button also answers Escape; choices are changed in place.
int askChoiceWithTable(const juce::String& title, const juce::String& message,
                       const std::vector<juce::String>& columns,
                       const std::vector<std::vector<juce::String>>& rows,
                       const std::vector<juce::String>& buttons, std::vector<TableRowChoice>* choices,
                       const juce::String& allFirst, const juce::String& allSecond);
} // namespace tvrn::ui::dialogs
