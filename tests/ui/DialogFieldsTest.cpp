/*
 * Checks which path a file chooser starts from, given the project's own path and a suggested file
 * name. The project path is set in the simulated REAPER and reaches the function through ReaperApi
 * and ProjectReader. A saved project gives its own folder, an unsaved one the user's documents
 * folder.
 */
#include "ui/DialogFields.h"
#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "sim/SimReaper.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// The random name gives each test a folder of its own, created before the test body and deleted
// with its contents afterwards.
struct StartFolderTest : ::testing::Test
{
    sim::SimReaper reaper;
    ReaperApi api{reaper.pluginInfo()};
    ProjectReader reader{api};
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("tvrn-start-folder-" + juce::Uuid().toString());

    StartFolderTest() { EXPECT_TRUE(folder.createDirectory()); }
    ~StartFolderTest() override { folder.deleteRecursively(); }
};

TEST_F(StartFolderTest, ASavedProjectStartsInItsOwnFolder)
{
    // Only the path is set and no project file is written, so the folder is worked out from the
    // path alone.
    reaper.activeProject().setPath(folder.getChildFile("Show.RPP").getFullPathName().toStdString());
    EXPECT_EQ(fileChooserStartFolder(reader, "Export.cueListData"),
              folder.getChildFile("Export.cueListData"));
    // With no file name the result is the folder itself.
    EXPECT_EQ(fileChooserStartFolder(reader, ""), folder);
}

TEST_F(StartFolderTest, AnUnsavedProjectStartsInTheDocumentsFolder)
{
    const auto documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // An empty path is how a project that was never saved looks.
    reaper.activeProject().setPath("");
    EXPECT_EQ(fileChooserStartFolder(reader, "Export.cueListData"),
              documents.getChildFile("Export.cueListData"));
    EXPECT_EQ(fileChooserStartFolder(reader, {}), documents);
}
} // namespace
} // namespace tvrn::ui
