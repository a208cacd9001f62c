/*
 * Checks the helpers that put combo boxes into an alert window and read the choice back, with the
 * selection set in code instead of by a user. Item ids start at 1, so an id stands for the list
 * entry one place below it, and id 0 is JUCE's value for nothing selected. The guid list that
 * addTimecodeChoice returns must be handed on to selectedTimecodeGuid, because it holds the item
 * order with an empty entry for "none" in front. Regions have no such entry, so
 * resolveRegionChoice works on the same list that filled the box.
 */
#include "ui/DialogFields.h"
#include "ui/PluginLookAndFeel.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
// A message box used as a form; never shown.
struct DialogFieldsTest : ::testing::Test
{
    juce::AlertWindow form{"Edit Cue List", {}, juce::MessageBoxIconType::NoIcon};
    // The third entry has no number, which the item text shows as "-".
    const std::vector<Timecode> timecodes{
        {"{AAAA}", 1.0, "Intro", {}, {}, {}, {}},
        {"{BBBB}", 2.5, "Main show", {}, {}, {}, {}},
        {"{CCCC}", std::nullopt, "Spare", {}, {}, {}, {}},
    };

    // Call this after the box has been added to the form; the lookup goes by component name.
    juce::ComboBox& box(const char* name)
    {
        auto* b = form.getComboBoxComponent(name);
        EXPECT_NE(b, nullptr);
        return *b;
    }
};

TEST_F(DialogFieldsTest, TimecodeChoiceListsNoneThenEachTimecode)
{
    // "{BBBB}" is at index 2 of the returned list, behind the empty entry and "{AAAA}", so its
    // item has id 3.
    const auto guids = addTimecodeChoice(form, timecodes, "{BBBB}");
    EXPECT_EQ(guids, (std::vector<std::string>{"", "{AAAA}", "{BBBB}", "{CCCC}"}));
    auto& combo = box("timecode");
    ASSERT_EQ(combo.getNumItems(), 4);
    EXPECT_EQ(combo.getItemText(0), "No timecode");
    EXPECT_EQ(combo.getItemText(1), juce::String::fromUTF8("1 \xc2\xb7 Intro"));
    EXPECT_EQ(combo.getItemText(2), juce::String::fromUTF8("2.5 \xc2\xb7 Main show"));
    EXPECT_EQ(combo.getItemText(3), juce::String::fromUTF8("- \xc2\xb7 Spare"));
    EXPECT_EQ(combo.getSelectedId(), 3);
    EXPECT_EQ(selectedTimecodeGuid(form, guids), "{BBBB}");
}

TEST_F(DialogFieldsTest, AnUnknownOrEmptyCurrentTimecodeSelectsNone)
{
    const auto guids = addTimecodeChoice(form, timecodes, "{GONE}");
    EXPECT_EQ(box("timecode").getSelectedId(), 1);
    EXPECT_EQ(selectedTimecodeGuid(form, guids), "");

    // A second window is used because form already holds a box named "timecode".
    juce::AlertWindow other("Other", {}, juce::MessageBoxIconType::NoIcon);
    addTimecodeChoice(other, timecodes, "");
    EXPECT_EQ(other.getComboBoxComponent("timecode")->getSelectedId(), 1);
}

TEST_F(DialogFieldsTest, SelectedTimecodeOutsideTheListIsNone)
{
    const auto guids = addTimecodeChoice(form, timecodes, "{AAAA}");
    auto& combo = box("timecode");
    // Id 9 would mean index 8, but guids has four entries, so the reader must check the range
    // before it indexes.
    combo.addItem("extra", 9);
    combo.setSelectedId(9, juce::dontSendNotification);
    EXPECT_EQ(selectedTimecodeGuid(form, guids), "");
    combo.setSelectedId(0, juce::dontSendNotification);
    EXPECT_EQ(selectedTimecodeGuid(form, guids), "");
}

TEST_F(DialogFieldsTest, WithoutATimecodeBoxTheFirstGuidIsTaken)
{
    // A missing box counts as item 1, which is index 0; with an empty list even that index is out
    // of range and the result is empty.
    EXPECT_EQ(selectedTimecodeGuid(form, {"{FIRST}", "{SECOND}"}), "{FIRST}");
    EXPECT_EQ(selectedTimecodeGuid(form, {}), "");
}

TEST_F(DialogFieldsTest, RegionChoiceOffersEachRegionOrSaysThereAreNone)
{
    const std::vector<RegionInfo> regions{{"Verse", 0.0, 10.0, 1}, {"Chorus", 10.0, 20.0, 2}};
    addRegionChoice(form, regions);
    auto& combo = box("region");
    EXPECT_EQ(combo.getNumItems(), 2);
    EXPECT_EQ(combo.getItemText(1), "Chorus");
    EXPECT_EQ(combo.getSelectedId(), 1);
    // Id 2 resolves to regions[1], the Chorus entry starting at 10.0.
    combo.setSelectedId(2, juce::dontSendNotification);
    const auto chosen = resolveRegionChoice(form, regions);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Chorus");
    EXPECT_EQ(chosen->start, 10.0);
    EXPECT_EQ(chosen->number, 2);

    juce::AlertWindow empty("Empty", {}, juce::MessageBoxIconType::NoIcon);
    addRegionChoice(empty, {});
    // The placeholder is an item in the box with no region behind it, so resolving must still give
    // nothing.
    EXPECT_EQ(empty.getComboBoxComponent("region")->getItemText(0), "No regions available");
    EXPECT_FALSE(resolveRegionChoice(empty, {}));
}

TEST_F(DialogFieldsTest, RegionOutsideTheListOrMissingBox)
{
    const std::vector<RegionInfo> regions{{"Verse", 0.0, 10.0, 1}};
    EXPECT_EQ(resolveRegionChoice(form, regions)->name, "Verse"); // no box: item 1
    addRegionChoice(form, regions);
    box("region").setSelectedId(0, juce::dontSendNotification);
    EXPECT_FALSE(resolveRegionChoice(form, regions));
}

TEST_F(DialogFieldsTest, GenericChoiceNumbersItsItemsAndSelectsTheGivenOne)
{
    addChoice(form, "type", "Type", {"Cue list", "Flash", "Temp"}, 2);
    auto& combo = box("type");
    EXPECT_EQ(selectedChoiceId(form, "type"), 2);
    EXPECT_EQ(combo.getText(), "Flash");
    // getItemId takes a zero-based index, so index 2 is the third item, with id 3.
    EXPECT_EQ(combo.getItemId(2), 3);
    EXPECT_EQ(selectedChoiceId(form, "missing"), 1);
}
} // namespace
} // namespace tvrn::ui
