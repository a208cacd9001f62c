/*
 * Checks text edits on REAPER state chunks: recognising one complete block, setting an item's
 * image flags, and switching on the header effect's embedded interface. Whole strings are
 * compared, so a stray change to another line fails as well. Both edits return no value when
 * blocks are left open, which keeps a truncated chunk from being written back.
 */
#include "writers/StateChunk.h"

#include <gtest/gtest.h>

namespace tvrn::detail
{
namespace
{
// The flags name appears twice, as the item's own line and as a note in a nested block, so an edit
// that merely searches for the name is caught.
const std::string itemWithFlags = "<ITEM\n"
                                  "POSITION 1\n"
                                  "IMGRESOURCEFLAGS 0\n"
                                  "<NOTES\n"
                                  "|IMGRESOURCEFLAGS 7\n"
                                  ">\n"
                                  ">\n";

const std::string itemWithoutFlags = "<ITEM\n"
                                     "POSITION 1\n"
                                     "<NOTES\n"
                                     "|IMGRESOURCEFLAGS 7\n"
                                     ">\n"
                                     "<EXT\n"
                                     "TVRN \"{\\\"name\\\": \\\"IMGRESOURCEFLAGS 5\\\"}\"\n"
                                     ">\n"
                                     ">\n";

// headerWak must bring its own newline, so that "" leaves the header with no WAK line at all;
// laterWak gets its newline here.
std::string trackWithHeader(const std::string& headerWak, const std::string& laterWak = "WAK 0 0")
{
    return "<TRACK\n"
           "NAME \"Lights\"\n"
           "<FXCHAIN\n"
           "SHOW 0\n"
           "BYPASS 0 0 0\n"
           "<JS \"ZOLV/TVRN Header\" \"\"\n"
           "0.000000 - - -\n"
           ">\n"
           "FLOATPOS 0 0 0 0\n"
           "FXID {11111111-2222-3333-4444-555555555555}\n" +
           headerWak +
           "BYPASS 0 0 0\n"
           "<JS \"Other/Thing\" \"\"\n"
           ">\n"
           "FXID {66666666-2222-3333-4444-555555555555}\n" +
           laterWak +
           "\n"
           ">\n"
           ">\n";
}
} // namespace

TEST(StateChunk, WholeChunksAreOneClosedBlock)
{
    // Blank lines may follow the closed block, but not a second block, a stray closing mark or
    // more text. Cutting three characters removes the outer closing mark, so NOTES is closed while
    // ITEM stays open.
    const std::vector<std::pair<std::string, bool>> cases{
        {itemWithFlags, true},
        {"<ITEM\r\nPOSITION 1\r\n>\r\n", true},
        {"<ITEM\n>", true},
        {"<ITEM\n>\n\n  \n", true},
        {"", false},
        // Cut short by a buffer: blocks left open.
        {itemWithFlags.substr(0, itemWithFlags.size() - 3), false},
        {"<ITEM\nPOSITION 1\n", false},
        {"POSITION 1\n", false},
        {"<ITEM\n>\n>\n", false},
        {"<ITEM\n>\n<ITEM\n>\n", false},
        {"<ITEM\n>\nPOSITION 1\n", false},
    };
    for (const auto& [text, whole] : cases)
        EXPECT_EQ(StateChunk(text).isWhole(), whole) << text;
}

TEST(StateChunk, ItemImageFlagsChangeOnlyTheItemsOwnLine)
{
    EXPECT_EQ(withItemImageFlags(itemWithFlags), "<ITEM\n"
                                                 "POSITION 1\n"
                                                 "IMGRESOURCEFLAGS 2\n"
                                                 "<NOTES\n"
                                                 "|IMGRESOURCEFLAGS 7\n"
                                                 ">\n"
                                                 ">\n");
    // With no line of its own, the item gets one just before its closing mark; the nested
    // look-alikes do not count as present.
    EXPECT_EQ(withItemImageFlags(itemWithoutFlags),
              itemWithoutFlags.substr(0, itemWithoutFlags.size() - 2) + "IMGRESOURCEFLAGS 2\n>\n");
    // The whole line is replaced, so the extra value 1 goes, and the CRLF ending is kept.
    EXPECT_EQ(withItemImageFlags("<ITEM\r\nIMGRESOURCEFLAGS 3 1\r\n>\r\n"),
              "<ITEM\r\nIMGRESOURCEFLAGS 2\r\n>\r\n");
    // Written even when it already reads 2.
    EXPECT_EQ(withItemImageFlags("<ITEM\nIMGRESOURCEFLAGS 2\n>"), "<ITEM\nIMGRESOURCEFLAGS 2\n>");
    // Thirty characters end in the middle of the flags line.
    EXPECT_EQ(withItemImageFlags(itemWithFlags.substr(0, 30)), std::nullopt);
    EXPECT_EQ(withItemImageFlags(""), std::nullopt);
}

TEST(StateChunk, HeaderEmbeddedUiTouchesOnlyTheHeadersWakLine)
{
    EXPECT_EQ(withHeaderEmbeddedUi(trackWithHeader("WAK 0 0\n")), trackWithHeader("WAK 0 1\n"));
    // Only the second value is set to 1; the first is kept.
    EXPECT_EQ(withHeaderEmbeddedUi(trackWithHeader("WAK 1 2\n")), trackWithHeader("WAK 1 1\n"));
    // Already shown: nothing to write.
    EXPECT_EQ(withHeaderEmbeddedUi(trackWithHeader("WAK 0 1\n")), std::nullopt);
    // Without a WAK line of its own the next effect's line is left alone.
    EXPECT_EQ(withHeaderEmbeddedUi(trackWithHeader("")), std::nullopt);

    const std::string noHeader =
        "<TRACK\n<FXCHAIN\nBYPASS 0 0 0\n<JS \"Other/Thing\" \"\"\n>\nWAK 0 0\n>\n>\n";
    EXPECT_EQ(withHeaderEmbeddedUi(noHeader), std::nullopt);
    // The marker text inside a value is no effect block.
    const std::string quoted =
        "<TRACK\n<EXT\nTVRN \"<JS \\\"ZOLV/TVRN Header\\\"\"\n>\n<FXCHAIN\n<JS \"ZOLV/TVRN Header\" \"\"\n>\n"
        "WAK 0 0\n>\n>\n";
    EXPECT_EQ(withHeaderEmbeddedUi(quoted),
              "<TRACK\n<EXT\nTVRN \"<JS \\\"ZOLV/TVRN Header\\\"\"\n>\n<FXCHAIN\n"
              "<JS \"ZOLV/TVRN Header\" \"\"\n>\nWAK 0 1\n>\n>\n");
    const auto cut = trackWithHeader("WAK 0 0\n");
    // Cutting four characters leaves both FXCHAIN and TRACK open.
    EXPECT_EQ(withHeaderEmbeddedUi(cut.substr(0, cut.size() - 4)), std::nullopt);
}
} // namespace tvrn::detail
