/*
 * Checks the form layout helpers against exact pixel rectangles, and the styling helpers against
 * the state they leave in real JUCE components. The parameterised fixture runs each of its tests
 * twice, once with the parent form marked as dialog content and once without, and the expected
 * sizes are chosen by the same bool. The header and style tests further down build their own
 * components and take no parameter.
 */
#include "ui/FormLayout.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace tvrn::ui
{
namespace
{
struct FormLayoutTest : ::testing::TestWithParam<bool>
{
    juce::Component form;
    juce::Label label;
    juce::TextEditor field;

    FormLayoutTest()
    {
        // The mark goes on the parent alone. The tests then ask for metrics by label, so the
        // helpers have to find the mark through the parent.
        if (GetParam())
            markAsDialogContent(form);
        form.addChildComponent(label);
        form.addChildComponent(field);
    }

    bool dialog() const { return GetParam(); }
    int labelColumn() const { return dialog() ? 108 : 92; }
    int gap() const { return dialog() ? 6 : 5; }
    int rowHeight() const { return dialog() ? 22 : 19; }
};

TEST_P(FormLayoutTest, MetricsFollowTheDialogMark)
{
    EXPECT_EQ(usesDialogMetrics(label), dialog());
    EXPECT_EQ(formMetrics(label).labelWidth, labelColumn());
    EXPECT_EQ(formMetrics(label).gap, gap());
    EXPECT_EQ(formMetrics(label).rowHeight, rowHeight());
    styleFormEditor(field, form);
    EXPECT_EQ(field.getFont().getHeight(), dialog() ? 14.0f : 12.0f);
}

TEST_P(FormLayoutTest, RowGivesTheLabelItsColumnAndTheFieldTheRest)
{
    // In a panel the field starts at 10 + 92 + 5 = 107 and is 203 wide; in a dialog it starts at
    // 124 and is 186 wide.
    layoutFormRow({10, 20, 300, rowHeight()}, label, field);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(10, 20, labelColumn(), rowHeight()));
    EXPECT_EQ(field.getBounds(),
              juce::Rectangle<int>(10 + labelColumn() + gap(), 20, 300 - labelColumn() - gap(), rowHeight()));

    // A width passed by the caller replaces the label column, while the gap still follows the
    // mark: the field starts at 55 or 56.
    layoutFormRow({0, 0, 300, 19}, label, field, 50);
    EXPECT_EQ(label.getWidth(), 50);
    EXPECT_EQ(field.getX(), 50 + gap());
}

TEST_P(FormLayoutTest, FixedRowCapsTheFieldAndLeavesTheRestEmpty)
{
    layoutFormRowFixed({0, 0, 400, 19}, label, field, 60);
    EXPECT_EQ(field.getBounds(), juce::Rectangle<int>(labelColumn() + gap(), 0, 60, 19));
    // With only 30 pixels left after label and gap, the cap of 60 must not push the field past the
    // row.
    layoutFormRowFixed({0, 0, labelColumn() + gap() + 30, 19}, label, field, 60);
    EXPECT_EQ(field.getWidth(), 30);
}

TEST_P(FormLayoutTest, RowNarrowerThanTheLabelColumnLeavesTheFieldNoWidth)
{
    // 40 is less than both label columns, so the label takes the whole row and the field ends up
    // empty at the right edge, 5 + 40 = 45.
    layoutFormRow({5, 0, 40, 19}, label, field);
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(5, 0, 40, 19));
    EXPECT_EQ(field.getWidth(), 0);
    EXPECT_EQ(field.getX(), 45);
}

TEST_P(FormLayoutTest, NextRowTakesARowAndAGapOffTheArea)
{
    // The area is changed in place: a panel row takes 19 + 5, leaving y 34 and height 76, and a
    // dialog row takes 22 + 6, leaving y 38 and height 72.
    juce::Rectangle<int> area{10, 10, 200, 100};
    EXPECT_EQ(nextFormRow(label, area), juce::Rectangle<int>(10, 10, 200, rowHeight()));
    EXPECT_EQ(area, juce::Rectangle<int>(10, 10 + rowHeight() + gap(), 200, 100 - rowHeight() - gap()));
    EXPECT_EQ(nextFormRow(label, area, 40).getHeight(), 40);
}

TEST_P(FormLayoutTest, NextRowOnAShortAreaTakesAllOfIt)
{
    juce::Rectangle<int> area{0, 0, 200, 12};
    EXPECT_EQ(nextFormRow(label, area), juce::Rectangle<int>(0, 0, 200, 12));
    EXPECT_TRUE(area.isEmpty());
    // Two pixels remain after the row, fewer than either gap, so the height must stop at zero and
    // not go negative.
    juce::Rectangle<int> justOver{0, 0, 200, rowHeight() + 2};
    nextFormRow(label, justOver);
    EXPECT_EQ(justOver.getHeight(), 0);
}

INSTANTIATE_TEST_SUITE_P(PanelAndDialog, FormLayoutTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Dialog" : "Panel"; });

TEST(FormHeaderTest, TakesTheTopAndAGapAndAnswersTheBandBelow)
{
    juce::Label header;
    juce::Rectangle<int> area{0, 0, 300, 200};
    // The header takes 24 and the answered band 5, then another 5 goes before the content: 24 + 5
    // + 5 = 34, which leaves 166 of 200.
    EXPECT_EQ(layoutFormHeader(area, header), juce::Rectangle<int>(0, 24, 300, 5));
    EXPECT_EQ(header.getBounds(), juce::Rectangle<int>(0, 0, 300, 24));
    EXPECT_EQ(area, juce::Rectangle<int>(0, 34, 300, 166));

    // 28 - 24 leaves 4 for the band, so it shrinks and the area is used up.
    juce::Rectangle<int> shortArea{0, 0, 300, 28};
    EXPECT_EQ(layoutFormHeader(shortArea, header), juce::Rectangle<int>(0, 24, 300, 4));
    EXPECT_TRUE(shortArea.isEmpty());
}

TEST(FormStyleTest, LabelsAndHeadersTakeNoClicks)
{
    juce::Label label, header;
    styleFormLabel(label);
    styleSectionHeader(header);
    for (auto* l : {&label, &header})
    {
        // Both start as true so that the checks pass only if the call wrote false into them.
        bool self = true, children = true;
        l->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self);
        EXPECT_FALSE(children);
        EXPECT_EQ(l->findColour(juce::Label::textColourId), theme::text);
    }
    EXPECT_EQ(label.getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ(header.getJustificationType(), juce::Justification::centred);
    EXPECT_EQ(header.getFont().getHeight(), 16.0f);
    EXPECT_TRUE(header.getProperties().contains(fontSetProperty));
}

TEST(FormStyleTest, EditorIsOneLineAndReturnDoesNotBreakIt)
{
    juce::Component form;
    juce::TextEditor editor;
    // Set to the opposite first, so that the checks prove the styling switched both off and did
    // not merely find the defaults.
    editor.setMultiLine(true);
    editor.setReturnKeyStartsNewLine(true);
    styleFormEditor(editor, form);
    EXPECT_FALSE(editor.isMultiLine());
    EXPECT_FALSE(editor.getReturnKeyStartsNewLine());
    EXPECT_TRUE(editor.isPopupMenuEnabled());
    EXPECT_EQ(editor.getLeftIndent(), 6);
}

TEST(FormStyleTest, EditorTextTakesThePaletteColourDimmedWhileDisabled)
{
    juce::Component form;
    juce::TextEditor editor;
    styleFormEditor(editor, form);
    EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), theme::text);
    // The editor is not styled again here: the colour has to follow the enabled state by itself.
    editor.setEnabled(false);
    EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), theme::disabledText);
    editor.setEnabled(true);
    EXPECT_EQ(editor.findColour(juce::TextEditor::textColourId), theme::text);
}
} // namespace
} // namespace tvrn::ui
