#pragma once
// The Timecode window's content: the project's timecodes in a list and the chosen one's name, number
// and frame rate in a form. "+" creates a timecode numbered after the others (901 at least), "-"
// deletes the chosen one through the Delete Timecodes dialog; Return or leaving the name or number
// field, or choosing a frame rate, writes the form. A rate the choice does not offer (29.97 from a
// console) is shown as it is stored and kept: only choosing a rate writes one. The list is read at
// opening and after "+" and "-" only. Message thread only.

#include "model/ProjectReader.h"
#include "model/ProjectSnapshot.h"
#include "model/ProjectWriter.h"
#include "model/WriteResult.h"
#include "ui/tools/ListModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tvrn::ui::dialogs
{
class TimecodeContent : public juce::Component
{
public:
    using ResultCallback = std::function<void(const WriteResult&)>;

    static constexpr int width = 620;
    static constexpr int height = 240;
    static constexpr std::array<double, 5> framerates{24.0, 25.0, 30.0, 50.0, 60.0};
    static constexpr const char* newTimecodeName = "Timecode";
    static constexpr double newTimecodeRate = 25.0;
    static constexpr double firstNewNumber = 901.0;

    TimecodeContent(ProjectReader& reader, ProjectWriter& writer, ResultCallback onResult);
    ~TimecodeContent() override;

    void reload();
    void add();
    void remove();
    void resized() override;

    juce::ListBox& timecodeList() { return list; }
    const juce::StringArray& rowTexts() const { return model.rows; }
    const std::string& selectedGuid() const { return selected; }

private:
    void rowSelected(int row);
    void showFramerate(std::optional<double> fps);
    // Without a rate the stored one stays.
    void commit(std::optional<double> fps);
    void report(const WriteResult& result);

    ProjectReader& reader;
    ProjectWriter& writer;
    ResultCallback onResult;
    ListModel model;
    juce::ListBox list;
    std::vector<Timecode> timecodes;
    std::string selected;
    juce::Label nameLabel, numberLabel, framerateLabel;
    juce::TextEditor name, number;
    juce::ComboBox framerate;
    juce::TextButton addButton, removeButton;
};
} // namespace tvrn::ui::dialogs
