#include "support/ExportedSymbols.h"

#include <gtest/gtest.h>

// The shipped module must export ReaperPluginEntry and nothing else of ours.
TEST(ExportedSymbols, ModuleExportsOnlyTheEntry)
{
    std::string error;
    EXPECT_EQ(tvrn::testing::exportedSymbols(TVRN_MODULE_PATH, error),
              std::vector<std::string>{"ReaperPluginEntry"})
        << error;
}
