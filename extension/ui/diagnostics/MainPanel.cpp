/*
 * Shows one project snapshot as a tree and two texts, and keeps it current from a timer that
 * repairs first and refreshes afterwards. refresh takes the snapshot from the cache and compares
 * it with what was last drawn; invalidateSnapshotCache clears both the cache and that memory,
 * which is how a finished write gets drawn at once through showResult. The buttons come from one
 * table that also drives their layout, so the button list must keep the table's order. The
 * clipboard and the file choosers are reached only through the seams.
 */
#include "ui/diagnostics/MainPanel.h"

#include "model/CueListDataCodec.h"
#include "shared/Strings.h"
#include "ui/DialogFields.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/Theme.h"
#include "ui/diagnostics/DiagnosticsWindow.h"
#include "ui/diagnostics/JsonCompare.h"

#include <algorithm>
#include <climits>

namespace tvrn::ui
{
namespace
{
constexpr int timerMs = 500;
// The slower repairs run on every fourth tick.
constexpr int ticksBetweenSlowRepairs = 3;
constexpr int margin = 24;
constexpr int headerHeight = 42;
constexpr int titleWidth = 260;
constexpr int gap = 8;
constexpr int buttonRowHeight = 34;
// Must exceed the highest row in buttonSpecs, now 9, because buttonRows indexes by that number
// without a check.
constexpr int buttonRowCount = 10;
// Ten rows of 34 and nine gaps of 8 make 412 pixels.
constexpr int buttonBlockHeight = buttonRowCount * buttonRowHeight + (buttonRowCount - 1) * gap;
constexpr int accentBarHeight = 5;
// A width without limit; resized cuts it to what is left of the row.
constexpr int restOfRow = INT_MAX;

// One button's caption, handler and place. A null handler means addButtons attaches one by index
// afterwards.
struct ButtonSpec
{
    const char* caption;
    void (MainPanel::*run)();
    // Where the layout puts it: row from 0, maximum width.
    int row;
    int width;
};

// In the order the panel creates them.
const ButtonSpec buttonSpecs[] = {
    {"Copy Native JSON", nullptr, 0, 150},
    {"Copy Diagnostics", nullptr, 0, 140},
    {"Compare Lua Clipboard", &MainPanel::compareClipboard, 0, 175},
    {"Edit Sequence...", &MainPanel::editSelectedTrack, 1, 145},
    {"Edit Cue...", &MainPanel::editSelectedCue, 1, 110},
    {"Force Refresh", &MainPanel::forceRefresh, 1, 120},
    {"Create Cue...", &MainPanel::createCueOnSelectedTrack, 2, 120},
    {"Delete Cue...", &MainPanel::deleteSelectedCue, 2, 120},
    {"Renumber Cues...", &MainPanel::renumberCuesOnSelectedTrack, 2, 145},
    {"Create Sequence...", &MainPanel::createTrack, 3, 145},
    {"Delete Sequence...", &MainPanel::deleteSelectedTrack, 3, 145},
    {"Create Timecode...", &MainPanel::createTimecode, 4, 150},
    {"Edit Timecode...", &MainPanel::editSelectedTimecode, 4, 135},
    {"Delete Timecode...", &MainPanel::deleteSelectedTimecode, 4, 145},
    {"Clear Tombstone...", &MainPanel::clearSelectedTombstone, 5, 150},
    {"Clear All Tombstones...", &MainPanel::clearAllTombstones, 5, 175},
    {"Renumber List Numbers...", &MainPanel::renumberSelectedCueListNumbers, 6, 180},
    {"Set Page...", &MainPanel::setPageForSelectedSequences, 6, 100},
    {"Renumber Executors...", &MainPanel::renumberSelectedExecutors, 6, 170},
    {"Set Timecode...", &MainPanel::setTimecodeForSelectedSequences, 6, 130},
    {"Convert Markers to Cues...", &MainPanel::convertSelectedMarkersToCues, 7, 190},
    {"Convert Cues to Markers...", &MainPanel::convertSelectedCuesToMarkers, 7, 190},
    {"Move Markers...", &MainPanel::moveMarkers, 8, 150},
    {"Export .cueListData...", &MainPanel::exportCueListData, 9, 190},
    {"Import .cueListData...", &MainPanel::importCueListData, 9, 190},
};
// The status label closes the second row.
constexpr int statusRow = 1;

// Must run before the first text is set: a TextEditor applies its font and text colour to text
// added later, not to what it already holds.
void styleReadOnlyView(juce::TextEditor& editor, float size)
{
    editor.setMultiLine(true, true);
    editor.setReadOnly(true);
    editor.setScrollbarsShown(true);
    editor.setFont(juce::Font(size));
    editor.setColour(juce::TextEditor::backgroundColourId, theme::editorBackground);
    editor.setColour(juce::TextEditor::textColourId, theme::text);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
}

juce::String utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
}
} // namespace

MainPanel::MainPanel(ProjectReader& projectReader, ProjectWriter& projectWriter, Seams given)
    : reader(projectReader), writer(projectWriter), seams(std::move(given)),
      cache(projectReader.reaperApi(), projectReader)
{
    // The defaults fill only the seams the caller left empty, so the handlers can use both
    // pointers without a check.
    if (!seams.clipboard)
        seams.clipboard = std::make_shared<SystemClipboard>();
    if (!seams.fileChoosers)
        seams.fileChoosers = std::make_shared<NativeFileChoosers>();
    setLookAndFeel(&sharedLookAndFeel());

    title.setText("Tavrin", juce::dontSendNotification);
    title.setFont(juce::Font(24.0f, juce::Font::bold));
    title.setJustificationType(juce::Justification::centredLeft);
    title.getProperties().set("tvrnFontSet", true);
    subtitle.setText(juce::String::fromUTF8("Phase 1 \xc2\xb7 2026-07-24-phase2-track-style-1"),
                     juce::dontSendNotification);
    subtitle.setJustificationType(juce::Justification::centredRight);
    addAndMakeVisible(title);
    addAndMakeVisible(subtitle);

    styleReadOnlyView(diagnosticsView, 13.0f);
    styleReadOnlyView(canonicalView, 12.0f);
    tabs.setOutline(0);
    // The false keeps ownership here: the views are members of the panel, and the tabs must not
    // delete them.
    tabs.addTab("Browser", theme::panelBackground, &tree, false);
    tabs.addTab("Diagnostics", theme::panelBackground, &diagnosticsView, false);
    tabs.addTab("Canonical JSON", theme::panelBackground, &canonicalView, false);
    addAndMakeVisible(tabs);

    addButtons();

    status.setJustificationType(juce::Justification::centredLeft);
    status.setColour(juce::Label::textColourId, theme::mutedText);
    addAndMakeVisible(status);

    // Fills the views now instead of half a second later, at the first tick; the timer starts only
    // once everything it touches is built.
    refresh();
    startTimer(timerMs);
}

MainPanel::~MainPanel()
{
    stopTimer();
    setLookAndFeel(nullptr);
}

std::unique_ptr<juce::DocumentWindow> MainPanel::createWindow(ProjectReader& reader, ProjectWriter& writer,
                                                              std::function<void()> onClose)
{
    // The window takes ownership of the panel through setContentOwned, so nothing here deletes it.
    return std::make_unique<DiagnosticsWindow>(new MainPanel(reader, writer), std::move(onClose));
}

// Creates the buttons in table order, so index i means the same button in buttonList and in
// buttonSpecs. buttonRows relies on that.
void MainPanel::addButtons()
{
    for (const auto& spec : buttonSpecs)
    {
        auto button = std::make_unique<juce::TextButton>(spec.caption);
        button->setComponentID(spec.caption);
        if (spec.run != nullptr)
            button->onClick = [this, run = spec.run] { (this->*run)(); };
        addAndMakeVisible(*button);
        buttonList.push_back(std::move(button));
    }
    // These two handlers need arguments, which a plain member pointer in the table cannot carry.
    // They are tied to the table's first two entries: when those move, these indexes must move
    // too.
    buttonList[0]->onClick = [this] { copyView(canonicalView, "Native JSON copied"); };
    buttonList[1]->onClick = [this] { copyView(diagnosticsView, "Diagnostics copied"); };
}

juce::TextButton* MainPanel::button(const juce::String& caption) const
{
    // The whole caption must match, dots included: "Edit Cue..." is found, "Edit Cue" gives null.
    const auto found = std::find_if(buttonList.begin(), buttonList.end(),
                                    [&](const auto& b) { return b->getButtonText() == caption; });
    return found == buttonList.end() ? nullptr : found->get();
}

std::vector<std::vector<MainPanel::Control>> MainPanel::buttonRows() const
{
    std::vector<std::vector<Control>> rows(buttonRowCount);
    for (std::size_t i = 0; i < buttonList.size(); ++i)
        rows[static_cast<std::size_t>(buttonSpecs[i].row)].push_back(
            {buttonList[i].get(), buttonSpecs[i].width});
    // Added last, the label follows the buttons of its row: widths 145, 110 and 120 with three
    // gaps of 8 put it 399 pixels from the row's left edge. The cast is needed because this method
    // is const while the layout moves the label.
    rows[statusRow].push_back({const_cast<juce::Label*>(&status), restOfRow});
    return rows;
}

void MainPanel::paint(juce::Graphics& g)
{
    g.fillAll(theme::panelBackground);
    g.setColour(theme::accent);
    g.fillRect(0, 0, getWidth(), accentBarHeight);
}

// Header and button block take their fixed heights first and the tabs get the rest: a panel 728
// pixels high leaves them 728 - 48 - 42 - 8 - 412 - 8 = 210.
void MainPanel::resized()
{
    auto area = getLocalBounds().reduced(margin);
    auto header = area.removeFromTop(headerHeight);
    title.setBounds(header.removeFromLeft(std::min(titleWidth, header.getWidth())));
    subtitle.setBounds(header);
    area.removeFromTop(gap);
    auto block = area.removeFromBottom(buttonBlockHeight);
    area.removeFromBottom(gap);
    tabs.setBounds(area);

    bool firstRow = true;
    for (const auto& controls : buttonRows())
    {
        if (!firstRow)
            block.removeFromTop(gap);
        firstRow = false;
        auto row = block.removeFromTop(buttonRowHeight);
        bool first = true;
        for (const auto& control : controls)
        {
            if (!first)
                row.removeFromLeft(gap);
            first = false;
            // In a narrow panel the controls at the end of a row shrink, down to zero width,
            // instead of running past the edge.
            control.component->setBounds(row.removeFromLeft(std::min(control.maximumWidth, row.getWidth())));
        }
    }
}

void MainPanel::refresh()
{
    const auto current = cache.snapshot();
    const auto& snapshot = *current;
    auto canonical = canonicalJson(snapshot);
    // The JSON is built and compared on every call, so a difference that leaves identity and
    // change count alone is still drawn.
    if (snapshot.projectIdentity == cachedIdentity && snapshot.stateChangeCount == cachedChangeCount &&
        canonical == cachedCanonicalJson)
        return;
    cachedIdentity = snapshot.projectIdentity;
    cachedChangeCount = snapshot.stateChangeCount;
    cachedCanonicalJson = std::move(canonical);
    diagnosticsView.setText(utf8(formatSnapshot(snapshot)), false);
    canonicalView.setText(utf8(cachedCanonicalJson), false);
    tree.rebuild(snapshot);
}

void MainPanel::invalidateSnapshotCache()
{
    cache.invalidate();
    // The count of -1 and the empty JSON match no real snapshot, so the next refresh redraws even
    // when the content is the same.
    cachedChangeCount = -1;
    cachedCanonicalJson.clear();
}

void MainPanel::forceRefresh()
{
    cachedIdentity.clear();
    invalidateSnapshotCache();
    refresh();
    showHint("Native snapshot force-refreshed");
}

void MainPanel::timerCallback()
{
    // Repairs of a project that has not changed since the last tick would find nothing: at show
    // scale they cost a large part of a second on REAPER's main thread, so they wait for a change.
    const bool changed = !cache.isCurrent();
    // Remembers a change until a slow tick comes round: one seen on the first tick is still due on
    // the fourth. It starts out true, so the first slow tick repairs even a project that has not
    // changed.
    slowRepairsDue = slowRepairsDue || changed;
    // The counter reads 0, 1, 2 and then 3, so every fourth tick is slow, about two seconds apart.
    // It advances before the early return below, so quiet ticks count as well.
    const bool slowTick = tickCounter++ >= ticksBetweenSlowRepairs;
    if (slowTick)
        tickCounter = 0;
    const bool slowRepairs = slowTick && slowRepairsDue;
    if (!changed && !slowRepairs)
        return;
    const auto& reconciler = writer.reconciler;
    // Copies are repaired on each tick that saw a change, without waiting for the slow tick.
    const int copies = changed ? reconciler.reconcileObjectStateCopies() : 0;
    int cleaned = 0;
    int migrated = 0;
    if (slowRepairs)
    {
        slowRepairsDue = false;
        cleaned = reconciler.reconcileDeletedObjects(nullptr);
        migrated = reconciler.migrateTimecodeFolders(nullptr);
    }
    juce::StringArray parts;
    if (copies > 0)
        parts.add("Reconciled " + juce::String(copies) + " object metadata copies after undo/redo");
    if (cleaned > 0)
        parts.add("Cleaned " + juce::String(cleaned) + " orphaned TVRN entries");
    if (migrated > 0)
        parts.add("Migrated " + juce::String(migrated) + " timecode folder track(s)");
    // Without a repair the status keeps its earlier message. After one, the reset count makes
    // refresh redraw even if the JSON came out equal.
    if (!parts.isEmpty())
    {
        showHint(parts.joinIntoString("; "));
        cachedChangeCount = -1;
    }
    refresh();
}

void MainPanel::setStatus(const juce::String& text)
{
    status.setText(text, juce::dontSendNotification);
}

void MainPanel::setStatus(const juce::String& text, juce::Colour colour)
{
    status.setColour(juce::Label::textColourId, colour);
    setStatus(text);
}

// The cache is dropped after a failed write as well, so the views show the project as it then
// stands.
void MainPanel::showResult(const WriteResult& result)
{
    setStatus(utf8(result.message), result.ok ? theme::accent : theme::error);
    invalidateSnapshotCache();
    refresh();
}

void MainPanel::showError(const juce::String& message)
{
    setStatus(message, theme::error);
}

void MainPanel::showHint(const juce::String& message)
{
    setStatus(message);
}

// Copies the text as displayed; no new snapshot is taken for it.
void MainPanel::copyView(const juce::TextEditor& view, const juce::String& confirmation)
{
    seams.clipboard->copy(view.getText());
    showHint(confirmation);
}

// Compares against the JSON on display, as of the last refresh.
void MainPanel::compareClipboard()
{
    const auto comparison = compareSnapshotJson(seams.clipboard->text(), canonicalView.getText());
    if (!comparison.parsed)
        return showHint("Clipboard has no Lua snapshot JSON");
    if (comparison.matches)
        return setStatus("Lua/native snapshots match", theme::accent);
    // This replaces the Lua text on the clipboard, so it has to be copied there again before
    // another comparison.
    seams.clipboard->copy("Mismatch: " + comparison.detail);
    setStatus("Mismatch details copied to clipboard", theme::error);
}

void MainPanel::exportCueListData()
{
    // Encoded before the chooser opens, as the user last saw the project.
    const auto text = legacy::encodeCueListDataFile(reader.buildExportPayload());
    const auto file = seams.fileChoosers->chooseFileToSave(
        "Export .cueListData", fileChooserStartFolder(reader, "Export.cueListData"), "*.cueListData");
    if (!file)
        return;
    // Replaced through a temporary file beside it, which needs the folder to be there.
    if (file->getParentDirectory().isDirectory() && file->replaceWithData(text.data(), text.size()))
        setStatus("Exported to " + file->getFileName(), theme::accent);
    else
        setStatus("Could not write " + file->getFullPathName(), theme::error);
}

// Nothing is written to the project until the file has been read and decoded; each earlier failure
// ends in a status message, and a cancelled chooser changes nothing.
void MainPanel::importCueListData()
{
    const auto file = seams.fileChoosers->chooseFileToOpen(
        "Import .cueListData", fileChooserStartFolder(reader, {}), "*.cueListData");
    if (!file)
        return;
    juce::MemoryBlock bytes;
    if (!file->existsAsFile() || !file->loadFileAsData(bytes))
        return setStatus("Could not read " + file->getFullPathName(), theme::error);
    // Built from pointer and size, so a zero byte in the file does not cut the text short.
    const auto payload = legacy::decodeCueListDataFile(
        std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
    if (!payload)
        return setStatus(legacy::invalidWrappedFileMessage, theme::error);
    showResult(writer.importCueListData(*payload));
}
} // namespace tvrn::ui
