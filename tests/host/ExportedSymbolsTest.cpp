#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

// The shipped module must export ReaperPluginEntry and nothing else of ours.
TEST(ExportedSymbols, ModuleExportsOnlyTheEntry)
{
    juce::ChildProcess nm;
    ASSERT_TRUE(nm.start(juce::StringArray{"nm", "-D", "--defined-only", TVRN_MODULE_PATH}));
    const auto output = nm.readAllProcessOutput();
    ASSERT_EQ(nm.getExitCode(), 0u) << output;

    juce::StringArray names;
    for (const auto& line : juce::StringArray::fromLines(output.trim()))
        names.add(juce::StringArray::fromTokens(line, " ", "").strings.getLast());
    names.removeEmptyStrings();
    EXPECT_EQ(names, juce::StringArray{"ReaperPluginEntry"}) << output;
}
