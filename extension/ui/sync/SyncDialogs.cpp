/*
 * Builds and runs three modal questions, each of which returns an empty optional unless it closed
 * with result 1, the confirming button. The import table and the first-sync choices live on the
 * caller's stack, are lent to a ThemedAlert and are taken out again before their state is read.
 * Both make their children first and call setSize last, because that call runs resized() on what
 * has been built. Names held as std::string are converted with fromUTF8 before they are shown.
 */
#include "ui/sync/SyncDialogs.h"

#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/FormLayout.h"
#include "ui/ScreenPlacement.h"
#include "ui/Theme.h"
#include "ui/ThemedAlert.h"

#include <sstream>

namespace tvrn::ui::dialogs
{
using i18n::StrId;
using i18n::tr;

namespace
{
constexpr int tableWidth = 656;
// The six column widths add up to 624 (52 + 200 + 64 + 96 + 52 + 160); with the 32 pixels of the
// tick column they fill tableWidth, 656.
constexpr int headingsWidth = 624;
constexpr int rowHeight = 26;
constexpr int noteRowHeight = 46;
constexpr int visibleBodyHeight = 320;
constexpr int startWidth = 580;

// At most six significant digits, no trailing zeros: 12.0 reads 12.
juce::String streamNumber(double value)
{
    // The stream's default format also goes over to an exponent: 1234567.0 would read 1.23457e+06.
    std::ostringstream text;
    text << value;
    return juce::String(text.str());
}

int rowHeightOf(bool withNote)
{
    return withNote ? noteRowHeight : rowHeight;
}
} // namespace

juce::String describeSharedTracks(const sync::ImportableTimecode& timecode)
{
    juce::StringArray names;
    for (const auto& name : timecode.sharedWith)
        names.add("\"" + juce::String::fromUTF8(name.c_str()) + "\"");
    // The names go in last, so a timecode whose own name contains %shared% is shown as it is.
    return tr(StrId::gma3ImportShared)
        .replace("%shared%", juce::String(timecode.sharedCount))
        .replace("%timecodes%", names.joinIntoString(", "));
}

TimecodeImportTable::TimecodeImportTable(const std::vector<sync::ImportableTimecode>& timecodes)
    : message(tr(StrId::gma3ImportPrompt), tableWidth, 14)
{
    for (auto id :
         {StrId::gma3ImportColumnNumber, StrId::gma3ImportColumnTimecode, StrId::gma3ImportColumnTracks,
          StrId::gma3ImportColumnInReaper, StrId::gma3ImportColumnNew, StrId::gma3ImportColumnOwner})
        addAndMakeVisible(headings.add(makeCell(tr(id), theme::mutedText).release()));
    int bodyHeight = 0;
    for (const auto& timecode : timecodes)
    {
        auto row = std::make_unique<Row>();
        row->key = timecode.key;
        // A linked timecode shows as ticked but locked; one that is not linked starts off and can
        // be ticked only with something to import. With importableCount 0 it stays off and locked.
        row->tick.setToggleState(timecode.linked, juce::dontSendNotification);
        row->tick.setEnabled(!timecode.linked && timecode.importableCount > 0);
        body.addAndMakeVisible(row->tick);
        auto present = juce::String(timecode.presentCount);
        if (timecode.linked)
            present << " " << tr(StrId::gma3ImportInProject);
        const auto owner = juce::String::fromUTF8(timecode.ownerName.c_str());
        const juce::String texts[] = {timecode.number ? streamNumber(*timecode.number) : juce::String("-"),
                                      juce::String::fromUTF8(timecode.name.c_str()),
                                      juce::String(timecode.trackCount),
                                      present,
                                      juce::String(timecode.importableCount),
                                      owner.isEmpty() ? juce::String("-") : owner};
        // Cell i belongs to columns[i] and to the heading of the same index, so texts, headings
        // and columns must keep one order. Index 5 is the owner, muted when it is only a dash.
        for (int i = 0; i < 6; ++i)
        {
            const auto colour = i == 5 && owner.isEmpty() ? theme::mutedText : theme::text;
            body.addAndMakeVisible(row->cells.add(makeCell(texts[i], colour).release()));
        }
        if (owner.isNotEmpty())
            row->cells[5]->setTooltip(tr(StrId::gma3ImportOwnerTooltip));
        // note stays null for the other rows; that null is what the height sum here and the layout
        // in resized() go by, so both must use rowHeightOf.
        if (!timecode.linked && timecode.sharedCount > 0)
        {
            row->note = makeCell(describeSharedTracks(timecode), theme::brand::orange);
            body.addAndMakeVisible(*row->note);
        }
        bodyHeight += rowHeightOf(row->note != nullptr);
        rows.push_back(std::move(row));
    }
    body.setSize(tableWidth, bodyHeight);
    // false leaves ownership with this table: body is a member and must not be deleted by the
    // viewport.
    viewport.setViewedComponent(&body, false);
    viewport.setScrollBarsShown(true, false);
    addAndMakeVisible(viewport);
    // The scroll bar gets width of its own, so it does not cover the owner column. 38 is the 12
    // above the headings plus their 26.
    setSize(tableWidth + viewport.getScrollBarThickness(),
            std::min(bodyHeight, visibleBodyHeight) + message.height + 38);
}

void TimecodeImportTable::resized()
{
    int x = 32;
    for (int i = 0; i < headings.size(); ++i)
    {
        const int width = std::min(columns[i], std::max(0, headingsWidth - (x - 32)));
        headings[i]->setBounds(x, message.height + 12, width, rowHeight);
        x += width;
    }
    viewport.setBounds(0, message.height + 38, getWidth(), std::max(0, getHeight() - message.height - 38));
    int y = 0;
    for (const auto& row : rows)
    {
        row->tick.setBounds(0, y, 32, rowHeight);
        int cellX = 32;
        for (int i = 0; i < row->cells.size(); ++i)
        {
            row->cells[i]->setBounds(cellX, y, columns[i], rowHeight);
            cellX += columns[i];
        }
        if (row->note)
            row->note->setBounds(84, y + rowHeight, 572, 20);
        y += rowHeightOf(row->note != nullptr);
    }
}

void TimecodeImportTable::paint(juce::Graphics& g)
{
    message.layout.draw(g, juce::Rectangle<float>(0.0f, 12.0f, static_cast<float>(tableWidth),
                                                  static_cast<float>(message.height)));
    g.setColour(theme::controlOutline);
    g.fillRect(0, message.height + 37, tableWidth, 1);
}

// The isEnabled() test leaves out linked rows, whose ticks are on as well but locked.
std::vector<std::string> TimecodeImportTable::chosenKeys() const
{
    std::vector<std::string> keys;
    for (const auto& row : rows)
        if (row->tick.isEnabled() && row->tick.getToggleState())
            keys.push_back(row->key);
    return keys;
}

std::optional<std::vector<std::string>>
showImportTimecodesDialog(const std::vector<sync::ImportableTimecode>& timecodes)
{
    TimecodeImportTable table(timecodes);
    markAsDialogContent(table);
    ThemedAlert window(StrId::gma3ImportTitle);
    window.addCustomComponent(&table);
    addConfirmCancel(window, StrId::gma3ImportConfirm);
    const int result = runConnectionDialog(window);
    // Takes the table out while both still exist; the table was declared before the window and
    // outlives it, so its ticks can still be read below.
    window.removeCustomComponent(0);
    if (result != 1)
        return std::nullopt;
    return table.chosenKeys();
}

std::optional<std::string> askPairingKey(const std::string& current, bool newKey)
{
    ThemedAlert window(StrId::gma3SyncPairingKeyTitle);
    window.setMessage(tr(newKey ? StrId::gma3SyncPairingKeyNewMessage : StrId::gma3SyncPairingKeyMessage));
    window.addTextEditor("key", juce::String::fromUTF8(current.c_str()), tr(StrId::gma3SyncPairingKeyField),
                         true);
    addConfirmCancel(window, StrId::commonOk);
    if (auto* field = window.getTextEditor("key"))
        field->setWantsKeyboardFocus(true);
    juce::Component::SafePointer<juce::TextEditor> field(window.getTextEditor("key"));
    // The field can take focus only once it is on screen, and runOnReaperScreen below blocks until
    // the window closes. The call is therefore queued first; the SafePointer turns null if the
    // field is gone by the time it runs.
    juce::MessageManager::callAsync(
        [field]
        {
            if (field != nullptr && field->isShowing())
                field->grabKeyboardFocus();
        });
    if (runOnReaperScreen(window) != 1)
        return std::nullopt;
    return window.getTextEditorContents("key").trim().toStdString();
}

StartSyncChoices::StartSyncChoices(bool automatic, const juce::String& showName)
    : message(showName.isNotEmpty() ? tr(StrId::gma3SyncStartMessageNamed).replace("%show%", showName)
                                    : tr(StrId::gma3SyncStartMessage),
              startWidth, 14)
{
    for (auto id : {StrId::gma3SyncStartReaper, StrId::gma3SyncStartConsole})
    {
        auto* toggle = directions.add(new juce::ToggleButton(tr(id)));
        // Toggles of one group under the same parent exclude each other, so turning the console on
        // turns REAPER off. fromConsole() reads index 1, which ties it to the order of the list
        // above.
        toggle->setRadioGroupId(4712);
        toggle->setClickingTogglesState(true);
        addAndMakeVisible(toggle);
    }
    directions[0]->setToggleState(true, juce::dontSendNotification);
    automaticToggle.setButtonText(tr(StrId::gma3SyncStartAutomaticAfter));
    automaticToggle.setToggleState(automatic, juce::dontSendNotification);
    addAndMakeVisible(automaticToggle);
    // Two toggles of 24, a gap of 10 and the automatic toggle of 24 make 82.
    setSize(startWidth, message.height + 82);
}

void StartSyncChoices::resized()
{
    int y = message.height;
    for (auto* toggle : directions)
    {
        toggle->setBounds(0, y, getWidth(), 24);
        y += 24;
    }
    automaticToggle.setBounds(0, y + 10, getWidth(), 24);
}

void StartSyncChoices::paint(juce::Graphics& g)
{
    message.layout.draw(g, juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(startWidth),
                                                  static_cast<float>(message.height)));
}

std::optional<StartSyncAnswer> showStartSyncDialog(bool automatic, const juce::String& showName)
{
    StartSyncChoices choices(automatic, showName);
    markAsDialogContent(choices);
    ThemedAlert window(StrId::gma3SyncStartTitle);
    window.addCustomComponent(&choices);
    window.addButton(tr(StrId::gma3SyncStartConfirm), 1, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton(tr(StrId::gma3SyncStartLater), 0, juce::KeyPress(juce::KeyPress::escapeKey));
    const int result = runConnectionDialog(window);
    window.removeCustomComponent(0);
    if (result != 1)
        return std::nullopt;
    return StartSyncAnswer{choices.fromConsole(), choices.automatic()};
}
} // namespace tvrn::ui::dialogs
