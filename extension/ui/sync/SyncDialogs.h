#pragma once
// The grandMA3 Sync window's form dialogs: the console timecodes to import, the pairing key and the
// first-sync question. Message thread only; modal.

#include "sync/ImportableTimecode.h"
#include "ui/sync/ChoiceTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
// The console's timecodes with a tick each.
class TimecodeImportTable : public juce::Component
{
public:
    static constexpr int columns[6] = {52, 200, 64, 96, 52, 160};

    explicit TimecodeImportTable(const std::vector<sync::ImportableTimecode>& timecodes);

    void paint(juce::Graphics& g) override;
    void resized() override;

    // The keys of the ticks that are on and can be changed, in list order.
    std::vector<std::string> chosenKeys() const;

private:
    struct Row
    {
        std::string key;
        juce::ToggleButton tick;
        juce::OwnedArray<juce::Label> cells;
        std::unique_ptr<juce::Label> note;
    };

    MessageBlock message;
    juce::OwnedArray<juce::Label> headings;
    std::vector<std::unique_ptr<Row>> rows;
    juce::Component body;
    juce::Viewport viewport;
};

// Which side a first sync takes over, and whether automatic sync follows.
class StartSyncChoices : public juce::Component
{
public:
    StartSyncChoices(bool automatic, const juce::String& showName);

    void paint(juce::Graphics& g) override;
    void resized() override;

    bool fromConsole() const { return directions[1]->getToggleState(); }
    bool automatic() const { return automaticToggle.getToggleState(); }

private:
    MessageBlock message;
    juce::OwnedArray<juce::ToggleButton> directions;
    juce::ToggleButton automaticToggle;
};

struct StartSyncAnswer
{
    bool fromConsole = false;
    bool automatic = false;
};

// Nothing when cancelled; otherwise the ticked keys that can be imported, possibly none.
std::optional<std::vector<std::string>>
showImportTimecodesDialog(const std::vector<sync::ImportableTimecode>& timecodes);
juce::String describeSharedTracks(const sync::ImportableTimecode& timecode);
// Nothing on Cancel, else the text trimmed (possibly empty).
std::optional<std::string> askPairingKey(const std::string& current, bool newKey);
// Nothing for Later, Escape or a closed window.
std::optional<StartSyncAnswer> showStartSyncDialog(bool automatic, const juce::String& showName);
} // namespace tvrn::ui::dialogs
