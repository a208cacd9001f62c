// On a display (its box is a window): the capture-label editor answered through the dialog seam and scripted
// file choosers: what it stores, what it writes to and reads from files, and when it opens again.

#include "ui/about/CueLabelEditor.h"

#include "model/CueLabels.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedFileChoosers.h"
#include "support/SimFixture.h"

#include <gtest/gtest.h>

namespace tvrn::testing
{
namespace
{
using Labels = std::vector<juce::String>;
using ui::dialogs::showCueLabelEditor;

// Answers the capture-label editor from a queue and compares the stored labels, the files and the
// text shown at each opening. One call of showCueLabelEditor may open several editors: 2 imports,
// 3 exports, and after either a new editor opens, while 0 or 1 ends the call. Each opening uses up
// one queued answer, so tests with an import or export queue a further one. The call returns true
// when it ends with OK and false when it ends with Cancel, even if an import has stored labels in
// between.
juce::TextEditor& editorOf(juce::Component& box)
{
    auto* alert = dynamic_cast<juce::AlertWindow*>(&box);
    EXPECT_NE(alert, nullptr);
    auto* editor = dynamic_cast<juce::TextEditor*>(alert->getCustomComponent(0));
    EXPECT_NE(editor, nullptr);
    return *editor;
}

class CueLabelEditorTest : public SimFixture
{
protected:
    ScriptedDialogs dialogs;
    ScriptedFileChoosers choosers;
    PreferencesStore store{api};
    juce::File folder = juce::File::createTempFile("labels");
    std::vector<juce::String> shownTexts;

    // The temporary path is only a name until this makes it a folder.
    void SetUp() override { ASSERT_TRUE(folder.createDirectory()); }
    void TearDown() override { folder.deleteRecursively(); }

    // The next editor gets text typed into it (unless null) and is answered with result; what it
    // showed when it opened is noted.
    void answer(int result, const char* typed = nullptr)
    {
        // The pointer in typed is kept until the editor opens, so it must point to text that lasts
        // that long, as a string literal does.
        dialogs.answerWith(
            [this, result, typed](juce::Component& box)
            {
                auto& editor = editorOf(box);
                // Noted before any typing, so it is what the editor itself offered.
                shownTexts.push_back(editor.getText());
                if (typed != nullptr)
                    editor.setText(typed);
                return result;
            });
    }

    juce::File file(const char* name) const { return folder.getChildFile(name); }
};

TEST_F(CueLabelEditorTest, OpensOnTheStoredLabelsOrTheDefaults)
{
    answer(0);
    EXPECT_FALSE(showCueLabelEditor(store, choosers));
    ASSERT_EQ(shownTexts.size(), 1u);
    EXPECT_EQ(shownTexts[0], cueLabels::format(cueLabels::defaults()));
    EXPECT_EQ(dialogs.modalRuns().size(), 1u);
}

TEST_F(CueLabelEditorTest, OkStoresTheTypedLabelsTrimmedWithoutBlanksOrRepeats)
{
    answer(1, "  Intro \n\nVerse\nIntro\n Chorus\n\n");
    EXPECT_TRUE(showCueLabelEditor(store, choosers));
    // The second Intro and the blank lines are dropped, and the labels keep the order in which
    // they first appeared.
    EXPECT_EQ(cueLabelList(store), (Labels{"Intro", "Verse", "Chorus"}));
}

TEST_F(CueLabelEditorTest, CancelStoresNothing)
{
    setCueLabelList(store, {"A"});
    answer(0, "B\nC");
    EXPECT_FALSE(showCueLabelEditor(store, choosers));
    EXPECT_EQ(cueLabelList(store), Labels{"A"});
}

TEST_F(CueLabelEditorTest, AnEmptyListIsStoredAndTheNextEditorShowsTheDefaults)
{
    setCueLabelList(store, {"A"});
    answer(1, "");
    EXPECT_TRUE(showCueLabelEditor(store, choosers));
    answer(0);
    EXPECT_FALSE(showCueLabelEditor(store, choosers));
    // A stored empty list opens as the defaults, not as a blank editor.
    EXPECT_EQ(shownTexts.back(), cueLabels::format(cueLabels::defaults()));
}

TEST_F(CueLabelEditorTest, ExportWritesTheEditedTextInCrLfWithoutStoringItAndOpensAgain)
{
    setCueLabelList(store, {"A"});
    choosers.answer = file("labels.txt");
    answer(3, "Intro\n\nIntro\nVerse ");
    // Nothing is typed this time, so OK stores what the second editor shows, the old label.
    answer(1);
    EXPECT_TRUE(showCueLabelEditor(store, choosers));
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file("labels.txt").loadFileAsData(bytes));
    // The repeat, the blank line and the trailing space are cleaned away as for storing, and no
    // line break follows the last label.
    EXPECT_EQ(bytes.toString(), "Intro\r\nVerse");
    ASSERT_EQ(choosers.asked.size(), 1u);
    EXPECT_EQ(choosers.asked[0].title, "Export...");
    EXPECT_EQ(choosers.asked[0].start.getFileName(), "TVRN Capture Labels.txt");
    EXPECT_EQ(choosers.asked[0].patterns, "*.txt");
    // The second editor shows what was stored, not what was exported.
    ASSERT_EQ(shownTexts.size(), 2u);
    EXPECT_EQ(shownTexts[1], "A");
    EXPECT_EQ(cueLabelList(store), Labels{"A"});
}

TEST_F(CueLabelEditorTest, AnExportThatCannotBeWrittenSaysSoAndStoresNothing)
{
    setCueLabelList(store, {"A"});
    // The parent folder does not exist, so the file cannot be created.
    const auto unwritable = file("missing-folder").getChildFile("labels.txt");
    choosers.answer = unwritable;
    answer(3, "B");
    dialogs.answer(0); // the notice
    // Editor and notice take their answers from the same queue, so the order must be editor,
    // notice, editor.
    answer(0);
    EXPECT_FALSE(showCueLabelEditor(store, choosers));
    ASSERT_EQ(dialogs.questions().size(), 1u);
    EXPECT_EQ(dialogs.questions()[0].message, "Could not write " + unwritable.getFullPathName());
    EXPECT_EQ(shownTexts.size(), 2u);
    EXPECT_EQ(cueLabelList(store), Labels{"A"});
}

TEST_F(CueLabelEditorTest, ImportStoresTheCleanedFileAndTheNextEditorShowsIt)
{
    struct Case
    {
        const char* what;
        const char* content;
        Labels stored;
    };
    const std::vector<Case> cases{
        {"LF and repeats", "Drop\nBuild\nDrop\n\n", {"Drop", "Build"}},
        {"CR LF", "Solo\r\nBreak\r\n", {"Solo", "Break"}},
        {"an empty file changes nothing", "", {"A"}},
        {"only blank lines change nothing", "\n \n", {"A"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts again from A, so a file without labels can be seen to leave the list
        // alone.
        setCueLabelList(store, {"A"});
        shownTexts.clear();
        // The null line ending keeps the content's own line breaks; otherwise the LF and CR LF
        // cases would test the same bytes.
        ASSERT_TRUE(file("in.txt").replaceWithText(c.content, false, false, nullptr));
        choosers.answer = file("in.txt");
        answer(2);
        // Cancelling the second editor does not take the import back, because the labels were
        // stored when the file was read.
        answer(0);
        EXPECT_FALSE(showCueLabelEditor(store, choosers));
        EXPECT_EQ(cueLabelList(store), c.stored);
        ASSERT_EQ(shownTexts.size(), 2u);
        EXPECT_EQ(shownTexts[1], cueLabels::format(c.stored));
    }
    EXPECT_EQ(choosers.asked.back().title, "Import...");
    EXPECT_EQ(choosers.asked.back().patterns, "*.txt");
}

TEST_F(CueLabelEditorTest, ACancelledChooserLeadsBackToANewEditor)
{
    // No file is set for the chooser, so the import and the export both end without one. Two
    // choosers and three editors follow.
    answer(2);
    answer(3);
    answer(0);
    EXPECT_FALSE(showCueLabelEditor(store, choosers));
    EXPECT_EQ(shownTexts.size(), 3u);
    EXPECT_EQ(choosers.asked.size(), 2u);
}
} // namespace
} // namespace tvrn::testing
