/*
 * Shows a modal question above a scrolling table in which a row can carry a button that flips
 * between two options. The ChoiceTable constructor measures the texts to settle the column widths
 * and the total size, then builds cells and buttons; its closing setSize() runs resized(), which
 * places them by those numbers. The choices vector belongs to the caller, is written at the moment
 * of a click, and must outlive the table. Flips therefore remain in it whichever button ends the
 * dialog.
 */
#include "ui/sync/ChoiceTable.h"

#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/StatusLine.h"
#include "ui/Theme.h"

namespace tvrn::ui::dialogs
{
namespace
{
constexpr int rowHeight = 26;
// Shows 12 whole rows of 26 and a part of the next, so a longer table scrolls.
constexpr int visibleBodyHeight = 320;

int textWidth(const juce::String& text)
{
    return juce::roundToInt(theme::fonts::dialogBody().getStringWidthFloat(text));
}

// An alert window in the shared look-and-feel with a title of the caller's.
class TableWindow : public juce::AlertWindow
{
public:
    explicit TableWindow(const juce::String& title)
        : juce::AlertWindow(title, {}, juce::MessageBoxIconType::NoIcon, nullptr)
    {
        setLookAndFeel(&sharedLookAndFeel());
    }
    ~TableWindow() override { setLookAndFeel(nullptr); }
};
} // namespace

MessageBlock::MessageBlock(const juce::String& text, int width, int extraHeight)
{
    if (text.isEmpty())
        return;
    juce::AttributedString attributed;
    attributed.setJustification(juce::Justification::topLeft);
    attributed.setLineSpacing(2.0f);
    attributed.append(text, theme::fonts::dialogBody(), theme::text);
    layout.createLayout(attributed, static_cast<float>(width));
    // Rounded up so the last line is not cut: a layout of 33.2 with 14 extra gives 48.
    height = static_cast<int>(std::ceil(layout.getHeight())) + extraHeight;
}

std::unique_ptr<juce::Label> makeCell(const juce::String& text, juce::Colour colour)
{
    auto cell = std::make_unique<juce::Label>();
    cell->setText(text, juce::dontSendNotification);
    cell->setFont(theme::fonts::dialogBody());
    cell->getProperties().set(fontSetProperty, true);
    cell->setColour(juce::Label::textColourId, colour);
    cell->setMinimumHorizontalScale(1.0f);
    cell->setJustificationType(juce::Justification::centredLeft);
    cell->setBorderSize({});
    // Gives the full text where a capped column cuts it.
    cell->setTooltip(text);
    return cell;
}

ChoiceTable::ChoiceTable(const juce::String& text, const std::vector<juce::String>& headingTexts,
                         const std::vector<std::vector<juce::String>>& rows,
                         std::vector<TableRowChoice>* rowChoices, const juce::String& allFirst,
                         const juce::String& allSecond)
    : choices(rowChoices)
{
    shownMessage = text;
    for (const auto& heading : headingTexts)
        columns.push_back(textWidth(heading) + 18);
    // A row with a single cell is left out, since layoutCells() lets it run across all columns.
    for (const auto& row : rows)
        if (row.size() >= 2)
            for (std::size_t i = 0; i < columns.size() && i < row.size(); ++i)
                columns[i] = std::max(columns[i], textWidth(row[i]) + 18);
    int sum = 0;
    for (auto& column : columns)
    {
        // A text 20 pixels wide asks for 38 and gets 70; one of 400 gets 300.
        column = juce::jlimit(70, 300, column);
        sum += column;
    }
    // Wide enough for both captions, so a flip does not outgrow the button. With no choosable row
    // the column stays 0, which also keeps the set-all buttons away.
    if (choices != nullptr)
        for (const auto& choice : *choices)
            if (choice.choosable)
                choiceColumn =
                    std::max({choiceColumn, textWidth(choice.first) + 42, textWidth(choice.second) + 42});
    const bool setAllButtons = choiceColumn > 0 && allFirst.isNotEmpty();
    if (setAllButtons)
        choiceColumn = std::max(choiceColumn, textWidth(allFirst) + textWidth(allSecond) + 76);
    width = std::max(520, sum + choiceColumn);
    // Needs the final width, because the text wraps to it.
    message = MessageBlock(sentenceCase(text), width, 14);

    for (const auto& heading : headingTexts)
        addAndMakeVisible(headings.add(makeCell(heading, theme::mutedText).release()));
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        auto cells = std::make_unique<juce::OwnedArray<juce::Label>>();
        // Cells go into the scrolled body, whereas the headings are children of the table itself
        // and stay put.
        for (const auto& cell : rows[r])
            body.addAndMakeVisible(cells->add(makeCell(cell, theme::text).release()));
        rowCells.push_back(std::move(cells));
        if (choices == nullptr || r >= choices->size() || !(*choices)[r].choosable)
            continue;
        auto* button = rowButtons.add(new juce::TextButton());
        auto& choice = (*choices)[r];
        button->setLookAndFeel(&sharedLookAndFeel());
        button->setButtonText(choice.chosen ? choice.second : choice.first);
        button->setTooltip(choice.first + " / " + choice.second);
        // Looks the choice up by index at the click, so the caller's vector must not shrink while
        // the table lives.
        button->onClick = [this, r, button]
        {
            auto& flipped = (*choices)[r];
            flipped.chosen = !flipped.chosen;
            button->setButtonText(flipped.chosen ? flipped.second : flipped.first);
        };
        // Maps a button to its row: with rows 0 and 3 choosable, buttonRows is {0, 3} and button 1
        // belongs to row 3.
        buttonRows.push_back(static_cast<int>(r));
        body.addAndMakeVisible(button);
    }
    if (setAllButtons)
    {
        allFirstButton.setButtonText(allFirst);
        allSecondButton.setButtonText(allSecond);
        for (auto* button : {&allFirstButton, &allSecondButton})
        {
            button->setLookAndFeel(&sharedLookAndFeel());
            addAndMakeVisible(*button);
        }
        allFirstButton.onClick = [this] { setAll(false); };
        allSecondButton.onClick = [this] { setAll(true); };
    }

    const int bodyHeight = static_cast<int>(rows.size()) * rowHeight;
    body.setSize(width, bodyHeight);
    // False keeps the viewport from deleting body, which is a member.
    viewport.setViewedComponent(&body, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
    // Runs resized(), so it comes last. The scroll bar's width is added beside the table, and the
    // 38 is the heading band. 5 rows show 130 pixels, 20 rows are held to 320.
    setSize(width + viewport.getScrollBarThickness(),
            message.height + std::min(bodyHeight, visibleBodyHeight) + 38);
}

// Reached from the set-all buttons, which are wired just when a choosable row exists, so choices
// is not null here.
void ChoiceTable::setAll(bool second)
{
    for (std::size_t i = 0; i < buttonRows.size(); ++i)
    {
        auto& choice = (*choices)[static_cast<std::size_t>(buttonRows[i])];
        choice.chosen = second;
        rowButtons[static_cast<int>(i)]->setButtonText(second ? choice.second : choice.first);
    }
}

void ChoiceTable::layoutCells(const juce::OwnedArray<juce::Label>& cells, int y) const
{
    const int span = width - choiceColumn;
    if (cells.size() == 1)
    {
        cells[0]->setBounds(0, y, span, rowHeight);
        return;
    }
    int x = 0;
    for (int i = 0; i < cells.size(); ++i)
    {
        if (i >= static_cast<int>(columns.size()))
        {
            // More cells than columns: only as many as there are columns show.
            cells[i]->setBounds(0, y, 0, 0);
            continue;
        }
        const int cellWidth = std::min(columns[static_cast<std::size_t>(i)], std::max(0, span - x));
        cells[i]->setBounds(x, y, cellWidth, rowHeight);
        x += cellWidth;
    }
}

void ChoiceTable::resized()
{
    layoutCells(headings, message.height + 12);
    const int choiceX = width - choiceColumn;
    const int half = choiceColumn / 2;
    // A choice column of 200 gives a first button 97 wide, and a second one that starts at 103 and
    // is 94 wide.
    allFirstButton.setBounds(choiceX, message.height + 14, std::max(0, half - 3), 22);
    allSecondButton.setBounds(choiceX + half + 3, message.height + 14,
                              std::max(0, choiceColumn - half - 3 - 3), 22);
    viewport.setBounds(0, message.height + 38, getWidth(), std::max(0, getHeight() - message.height - 38));
    // Row positions count from the top of body, not of the table, hence no message height.
    for (std::size_t r = 0; r < rowCells.size(); ++r)
        layoutCells(*rowCells[r], static_cast<int>(r) * rowHeight);
    for (std::size_t i = 0; i < buttonRows.size(); ++i)
        rowButtons[static_cast<int>(i)]->setBounds(choiceX, buttonRows[i] * rowHeight + 2, choiceColumn, 22);
}

void ChoiceTable::paint(juce::Graphics& g)
{
    // Text starting at 12 ends about 2 pixels above message.height, because that height includes
    // 14 extra.
    message.layout.draw(g, juce::Rectangle<float>(0.0f, 12.0f, static_cast<float>(width),
                                                  static_cast<float>(message.height)));
    g.setColour(theme::controlOutline);
    g.fillRect(0, message.height + 37, width, 1);
}

int askChoiceWithTable(const juce::String& title, const juce::String& text,
                       const std::vector<juce::String>& columns,
                       const std::vector<std::vector<juce::String>>& rows,
                       const std::vector<juce::String>& buttons, std::vector<TableRowChoice>* choices,
                       const juce::String& allFirst, const juce::String& allSecond)
{
    if (rows.empty())
        return askChoice(title, text, buttons);
    ChoiceTable table(text, columns, rows, choices, allFirst, allSecond);
    markAsDialogContent(table);
    TableWindow window(title);
    window.addCustomComponent(&table);
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        // Button ids run from 1 to leave 0 for a dialog closed otherwise; the return below takes
        // the 1 off again, so 0 becomes -1.
        const auto escape =
            i + 1 == buttons.size() ? juce::KeyPress(juce::KeyPress::escapeKey) : juce::KeyPress();
        window.addButton(buttons[i], static_cast<int>(i) + 1, escape);
    }
    const int result = runConnectionDialog(window);
    window.removeCustomComponent(0);
    return result - 1;
}
} // namespace tvrn::ui::dialogs
