/*
 * Runs the editor as a loop of modal boxes, one per pass, each filled from the stored labels. The
 * answer decides the pass: OK stores the edited text and ends the loop, Cancel ends it, and the
 * two file buttons do their work and go round again. Only the preferences carry labels from one
 * pass to the next, so an import stores its labels first and the next box then shows them. An
 * export writes the text as edited, without storing it.
 */
#include "ui/about/CueLabelEditor.h"

#include "model/CueLabels.h"
#include "shared/Strings.h"
#include "ui/Dialogs.h"
#include "ui/PluginLookAndFeel.h"
#include "ui/ScreenPlacement.h"
#include "ui/ThemedAlert.h"

namespace tvrn::ui::dialogs
{
namespace
{
using i18n::StrId;
using i18n::tr;

enum Answer
{
    cancelled = 0,
    confirmed = 1,
    importFile = 2,
    exportFile = 3,
};

constexpr const char* fileName = "TVRN Capture Labels.txt";
constexpr const char* filePatterns = "*.txt";

juce::File documents()
{
    return juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
}

// One editor: its answer and the labels its text held when it closed.
Answer runEditor(const PreferencesStore& store, std::vector<juce::String>& parsed)
{
    // The box only borrows this editor. Declared first, the editor outlives the box, and it is
    // taken out of the box before its text is read.
    juce::TextEditor editor;
    editor.setLookAndFeel(&sharedLookAndFeel());
    editor.setMultiLine(true, false);
    editor.setReturnKeyStartsNewLine(true);
    editor.setSize(300, 260);
    editor.setText(cueLabels::format(cueLabelList(store)), juce::dontSendNotification);

    ThemedAlert box(StrId::captureLabelsTitle);
    box.setMessage(tr(StrId::captureLabelsMessage));
    box.addCustomComponent(&editor);
    box.addButton(tr(StrId::captureLabelsImport), importFile);
    box.addButton(tr(StrId::captureLabelsExport), exportFile);
    addConfirmCancel(box, StrId::commonOk);
    const auto answer = runOnReaperScreen(box);
    box.removeCustomComponent(0);
    editor.setLookAndFeel(nullptr);
    parsed = cueLabels::parse(editor.getText());
    // Results 2 and 3 pass through and 1 confirms; whatever else the box returns, such as 0 or -1,
    // counts as cancelled and stores nothing.
    return answer >= importFile && answer <= exportFile ? static_cast<Answer>(answer)
           : answer == confirmed                        ? confirmed
                                                        : cancelled;
}

void exportLabels(const std::vector<juce::String>& labels, FileChoosers& choosers)
{
    const auto file = choosers.chooseFileToSave(tr(StrId::captureLabelsExport),
                                                documents().getChildFile(fileName), filePatterns);
    if (!file)
        return;
    // Plain text without a byte-order mark, CR LF line ends.
    if (!file->replaceWithText(cueLabels::format(labels), false, false, "\r\n"))
        askChoice(tr(StrId::captureLabelsTitle),
                  tr(StrId::captureLabelsCouldNotWrite) + file->getFullPathName(), {tr(StrId::commonOk)});
}

void importLabels(const PreferencesStore& store, FileChoosers& choosers)
{
    const auto file = choosers.chooseFileToOpen(tr(StrId::captureLabelsImport), documents(), filePatterns);
    if (!file)
        return;
    const auto labels = cueLabels::parse(file->loadFileAsString());
    // A file that yields no labels leaves the stored list as it was.
    if (!labels.empty())
        setCueLabelList(store, labels);
}
} // namespace

bool showCueLabelEditor(const PreferencesStore& store, FileChoosers& choosers)
{
    for (;;)
    {
        std::vector<juce::String> parsed;
        switch (runEditor(store, parsed))
        {
        case confirmed:
            setCueLabelList(store, parsed);
            return true;
        case exportFile:
            exportLabels(parsed, choosers);
            break;
        case importFile:
            importLabels(store, choosers);
            break;
        case cancelled:
            return false;
        }
    }
}

bool showCueLabelEditor(const PreferencesStore& store)
{
    NativeFileChoosers choosers;
    return showCueLabelEditor(store, choosers);
}
} // namespace tvrn::ui::dialogs
