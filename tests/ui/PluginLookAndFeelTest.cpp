/*
 * Renders controls styled by the shared look and feel into in-memory images and compares chosen
 * pixels with the palette in theme. GalleryTest builds a Gallery for each parameter value, takes
 * one snapshot before the test body runs, and addresses its pixels relative to a control. The tick
 * box and tooltip tests skip the component tree and call the look and feel's drawing methods
 * directly on an image of their own. The remaining tests query fonts, colours and tooltip bounds
 * without drawing. Pixel positions follow from the sizes set here, so a change of layout or font
 * height moves the points that are probed.
 */
#include "ui/PluginLookAndFeel.h"
#include "support/GalleryImage.h"
#include "ui/FormLayout.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tvrn::ui
{
namespace
{
// Compares channel by channel, alpha included, so the tolerance is the largest difference allowed
// in any one channel and not a sum. On failure both colours are printed with their alpha.
void expectColour(juce::Colour actual, juce::Colour expected, int tolerance, const std::string& what)
{
    // The 8-bit channels arrive as int, so a difference such as 3 - 5 is -2 and does not wrap
    // round.
    const auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    EXPECT_TRUE(near(actual.getRed(), expected.getRed()) && near(actual.getGreen(), expected.getGreen()) &&
                near(actual.getBlue(), expected.getBlue()) && near(actual.getAlpha(), expected.getAlpha()))
        << what << " is " << actual.toDisplayString(true) << ", expected " << expected.toDisplayString(true);
}

// Expected colours are opaque; blended ones are computed the way the renderer blends them.
void expectPixel(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 1)
{
    expectColour(image.getPixelAt(x, y), expected, tolerance,
                 "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")");
}

using testing::textColourOf;
using testing::writeGalleryImage;

// Gives the expected value for a translucent fill. With an opaque colour below, the result is
// opaque too, which is what a snapshot pixel holds.
juce::Colour over(juce::Colour below, juce::Colour above)
{
    return below.overlaidWith(above);
}

// Every themed control at a known place on a window-coloured panel.
class Gallery : public juce::Component
{
public:
    explicit Gallery(bool dialogContent)
    {
        // The mark makes the controls take the 14 px dialog font instead of the 12 px body font,
        // which also changes the size of the tick boxes. This is the only difference between the
        // two galleries.
        if (dialogContent)
            markAsDialogContent(*this);
        // Set on the parent only: the children have no look and feel of their own and pick this
        // one up when place() adds them.
        setLookAndFeel(&sharedLookAndFeel());

        button.setButtonText("Apply");
        toggledButton.setButtonText("On");
        toggledButton.setToggleState(true, juce::dontSendNotification);
        disabledButton.setButtonText("Off");
        disabledButton.setEnabled(false);
        tick.setButtonText("Ticked");
        tick.setToggleState(true, juce::dontSendNotification);
        untick.setButtonText("Not ticked");
        radio.setButtonText("Radio");
        // A group id other than 0 is what makes this toggle button draw as a radio button. No
        // other control here uses group 7, so ticking it unticks nothing.
        radio.setRadioGroupId(7);
        radio.setToggleState(true, juce::dontSendNotification);
        disabledTick.setButtonText("Disabled");
        disabledTick.setToggleState(true, juce::dontSendNotification);
        disabledTick.setEnabled(false);
        // The second argument is the id of the first item, so "Cue list" gets 1 and "Flash" gets
        // 2. JUCE keeps id 0 for "nothing selected".
        combo.addItemList({"Cue list", "Flash"}, 1);
        combo.setSelectedId(1, juce::dontSendNotification);
        disabledCombo.addItemList({"Cue list"}, 1);
        disabledCombo.setEnabled(false);
        styleFormEditor(editor, *this);
        editor.setText("12.5");
        styleFormEditor(lockedEditor, *this);
        lockedEditor.setText("locked");
        lockedEditor.setReadOnly(true);
        // Read-only and disabled together make the locked state. The next editor is read-only but
        // stays enabled, and the tests expect the two to look different.
        lockedEditor.setEnabled(false);
        styleFormEditor(readOnlyEditor, *this);
        readOnlyEditor.setText("read only");
        readOnlyEditor.setReadOnly(true);
        label.setText("Cue Number", juce::dontSendNotification);
        styleFormLabel(label);
        header.setText("Cue List", juce::dontSendNotification);
        styleSectionHeader(header);

        // Rows are 24 px high with 10 px between them, so they start at 10, 44, 78, 112 and 146.
        // Tests take positions from the controls themselves, but several offsets inside a control
        // depend on these widths and heights.
        place(button, 10, 10, 100, 24);
        place(toggledButton, 120, 10, 100, 24);
        place(disabledButton, 230, 10, 100, 24);
        place(tick, 10, 44, 100, 24);
        place(untick, 120, 44, 100, 24);
        place(radio, 230, 44, 100, 24);
        place(disabledTick, 340, 44, 100, 24);
        place(combo, 10, 78, 150, 24);
        place(disabledCombo, 170, 78, 150, 24);
        place(editor, 10, 112, 150, 24);
        place(lockedEditor, 170, 112, 150, 24);
        place(readOnlyEditor, 330, 112, 150, 24);
        place(label, 10, 146, 100, 24);
        place(header, 120, 146, 200, 24);
        setSize(490, 200);
    }

    // The look and feel is shared and not owned by the gallery, so the gallery lets go of it
    // before its own parts are destroyed.
    ~Gallery() override { setLookAndFeel(nullptr); }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(theme::windowBackground);
        // The rule is drawn in the middle of its rectangle: 176 + 10 / 2 puts the line at y = 181,
        // the row that RulesAreOneSeparatorLine reads.
        drawHorizontalRule(g, {10, 176, 470, 10});
    }

    // A scale of 1.0 makes one image pixel equal one component unit, so component coordinates can
    // be used directly as pixel positions. No window has to be on screen.
    juce::Image snapshot() { return createComponentSnapshot(getLocalBounds(), true, 1.0f); }

    juce::TextButton button, toggledButton, disabledButton;
    juce::ToggleButton tick, untick, radio, disabledTick;
    juce::ComboBox combo, disabledCombo;
    juce::TextEditor editor, lockedEditor, readOnlyEditor;
    juce::Label label, header;

private:
    // Positions are relative to the gallery because each control becomes its direct child.
    // expectAt() relies on this when it adds getX() and getY() to an offset.
    void place(juce::Component& c, int x, int y, int w, int h)
    {
        addAndMakeVisible(c);
        c.setBounds(x, y, w, h);
    }
};

// The parameter is false for panel content and true for dialog content.
struct GalleryTest : ::testing::TestWithParam<bool>
{
    Gallery gallery{GetParam()};
    // Must stay below gallery, since members are initialised in the order of their declaration.
    // The picture is taken once, so changing a control in a test body does not change the image.
    juce::Image image = gallery.snapshot();

    // A pixel of the snapshot, addressed relative to one control.
    void expectAt(const juce::Component& c, int x, int y, juce::Colour expected, int tolerance = 1)
    {
        expectPixel(image, c.getX() + x, c.getY() + y, expected, tolerance);
    }
};

TEST_P(GalleryTest, WritesItsPicture)
{
    // Each parameter value has its own file name, so the second run does not overwrite the picture
    // of the first.
    writeGalleryImage(image, GetParam() ? "gallery-dialog" : "gallery-panel");
    EXPECT_TRUE(juce::File(TVRN_UI_GALLERY_DIR)
                    .getChildFile(GetParam() ? "gallery-dialog.png" : "gallery-panel.png")
                    .existsAsFile());
}

TEST_P(GalleryTest, ButtonsFillWithTheirStateAndKeepTheirOutline)
{
    // The point (4, 4) lies inside the outline and away from the centred text. The point (0, 12)
    // is halfway down the left edge of a 24 px high button, clear of the corners.
    expectAt(gallery.button, 4, 4, theme::buttonBackground);
    expectAt(gallery.button, 0, 12, theme::controlOutline);
    expectAt(gallery.toggledButton, 4, 4, theme::buttonBackgroundDown);
    // The disabled fill has 40 % opacity, so the window colour shows through it. The outline keeps
    // its full colour, as the check after this one requires.
    expectAt(gallery.disabledButton, 4, 4,
             over(theme::windowBackground, theme::buttonBackground.withAlpha(0.4f)));
    expectAt(gallery.disabledButton, 0, 12, theme::controlOutline);
}

TEST_P(GalleryTest, RadioButtonShowsACentredDotInTheAccentColour)
{
    // Repeats the size rule for tick boxes: 1.15 times the font height, at most the 24 px of the
    // control. A dialog gives 1.15 * 14 = 16.1 and a panel 1.15 * 12 = 13.8, so the centre falls
    // in column 10 or 8.
    const auto t = std::min(24.0f, 1.15f * (GetParam() ? 14.0f : 12.0f));
    const auto centre = juce::Point<float>(2.0f + t / 2.0f, 12.0f);
    expectAt(gallery.radio, static_cast<int>(centre.x), static_cast<int>(centre.y), theme::accent);
    // Inside the circle, outside the dot.
    expectAt(gallery.radio, static_cast<int>(centre.x), static_cast<int>(centre.y - t * 0.38f),
             theme::editorBackground, 2);
}

TEST_P(GalleryTest, ComboBoxesDrawTheirArrowButtonFadedWhenDisabled)
{
    expectAt(gallery.combo, 5, 2, theme::editorBackground);
    expectAt(gallery.combo, 0, 12, theme::controlOutline);
    // The box is 150 px wide, so x = 136 is on the arrow button at the right end and x = 141 is on
    // the arrow itself.
    expectAt(gallery.combo, 136, 3, theme::buttonBackground);
    expectAt(gallery.combo, 141, 10, theme::text);

    // The arrow button lies on the field's own fill, so the faded colour is blended over the
    // editor background and not over the window as for a text button.
    expectAt(gallery.disabledCombo, 136, 3,
             over(theme::editorBackground, theme::buttonBackground.withAlpha(0.4f)));
    expectAt(gallery.disabledCombo, 141, 10, theme::disabledText);
}

TEST_P(GalleryTest, LockedEditorsHaveNoOutlineButReadOnlyOnesDo)
{
    expectAt(gallery.editor, 3, 3, theme::editorBackground);
    expectAt(gallery.editor, 0, 12, theme::controlOutline);
    expectAt(gallery.readOnlyEditor, 0, 12, theme::controlOutline);
    // Where the other editors have their outline, the locked one shows its plain fill right up to
    // the edge.
    expectAt(gallery.lockedEditor, 0, 12, theme::editorBackground);
}

// The gallery fills its editors before they join it, as forms do.
TEST_P(GalleryTest, EditorTextIsThePalettesTextColourAndDimmedWhenDisabled)
{
    expectColour(textColourOf(gallery.editor), theme::text, 1, "editor text");
    expectColour(textColourOf(gallery.readOnlyEditor), theme::text, 1, "read-only editor text");
    // This editor received its text while still enabled, so disabling it has to recolour text that
    // is already there and not just text added later.
    expectColour(textColourOf(gallery.lockedEditor), theme::disabledText, 1,
                 "disabled read-only editor text");
}

TEST_P(GalleryTest, RulesAreOneSeparatorLine)
{
    expectPixel(image, 100, 181, theme::separator);
    expectPixel(image, 100, 180, theme::windowBackground);
    expectPixel(image, 100, 182, theme::windowBackground);
}

// The lambda supplies the last part of the test name, Panel or Dialog. Googletest requires these
// names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(PanelAndDialog, GalleryTest, ::testing::Values(false, true),
                         [](const auto& p) { return p.param ? "Dialog" : "Panel"; });

// The tick box drawn large enough that whole pixels lie on its marks.
juce::Image drawTickBoxAt100(bool radio, bool ticked, bool enabled)
{
    // Serves only to carry the group id that selects the round form. The ticked and enabled states
    // are passed to drawTickBox() as arguments and are not set on the button.
    juce::ToggleButton button;
    if (radio)
        button.setRadioGroupId(1);
    // Half a pixel in, so that the 1 px outline covers whole pixels.
    juce::Image image(juce::Image::ARGB, 102, 102, true);
    // Ends with the function, so the drawing is finished before a caller reads a pixel.
    juce::Graphics g(image);
    g.fillAll(theme::windowBackground);
    // With the left edge at 0.5, a 1 px line centred on it spans 0 to 1 and fills column 0
    // completely. The right edge at 100.5 fills column 100 in the same way.
    sharedLookAndFeel().drawTickBox(g, button, 0.5f, 0.5f, 100.0f, 100.0f, ticked, enabled, false, false);
    return image;
}

TEST(TickBoxTest, CheckBoxIsARoundedSquareWithATick)
{
    const auto image = drawTickBoxAt100(false, true, true);
    writeGalleryImage(image, "tickbox-check");
    expectPixel(image, 46, 74, theme::accent); // the tick's corner
    // The tick leaves the middle of the box free, whereas the radio dot covers it, so this pixel
    // tells the two marks apart.
    expectPixel(image, 50, 50, theme::editorBackground);
    expectPixel(image, 2, 2, theme::editorBackground); // a square keeps its corners
    expectPixel(image, 0, 50, theme::controlOutline);
}

TEST(TickBoxTest, RadioIsACircleWithACentredDot)
{
    const auto image = drawTickBoxAt100(true, true, true);
    writeGalleryImage(image, "tickbox-radio");
    expectPixel(image, 50, 50, theme::accent);
    expectPixel(image, 50, 20, theme::editorBackground);
    // The pixel is about 66 px from the centre while the circle's radius is 50, so the background
    // painted beforehand must still be there.
    expectPixel(image, 3, 3, theme::windowBackground); // outside the circle
}

TEST(TickBoxTest, DisabledMarksUseTheDisabledColour)
{
    const auto check = drawTickBoxAt100(false, true, false);
    expectPixel(check, 46, 74, theme::disabledText);
    // The outline changes colour along with the mark, unlike that of a disabled text button, which
    // stays as it is.
    expectPixel(check, 0, 50, theme::disabledText);
    const auto radio = drawTickBoxAt100(true, true, false);
    expectPixel(radio, 50, 50, theme::disabledText);
}

TEST(TickBoxTest, UntickedBoxIsEmpty)
{
    const auto image = drawTickBoxAt100(false, false, true);
    expectPixel(image, 46, 74, theme::editorBackground);
}

TEST(TooltipTest, DrawsAnOutlinedBoxInTheEditorColourAtItsComputedSize)
{
    auto& lf = sharedLookAndFeel();
    const juce::String text = "The console's number of this cue. A number that does not fit between the cues "
                              "around it is changed to keep the cue list in ascending order.";
    // Only the width and height matter here. The image is made exactly that large, so the test
    // fails if measuring and drawing disagree about the size.
    const auto size = lf.getTooltipBounds(text, {100, 100}, {0, 0, 1000, 800});
    const int w = size.getWidth();
    const int h = size.getHeight();
    juce::Image image(juce::Image::ARGB, w, h, true);
    {
        // The inner block ends the Graphics before the image is saved and read.
        juce::Graphics g(image);
        lf.drawTooltip(g, text, w, h);
    }
    writeGalleryImage(image, "tooltip");
    expectPixel(image, 0, 0, theme::controlOutline);
    expectPixel(image, w - 1, h - 1, theme::controlOutline);
    expectPixel(image, 3, 3, theme::editorBackground);
    // The text fills the box inside its margin of 6 px and no more.
    EXPECT_GT(testing::brightestPixel(image.getClippedImage({6, 6, w - 12, h - 12})).getBrightness(),
              theme::controlOutline.getBrightness());
    // Each strip is 4 px thick and starts just inside the 1 px outline, so it lies wholly within
    // the margin. Text that ran into it would be brighter than the fill and would become the
    // brightest pixel.
    EXPECT_EQ(testing::brightestPixel(image.getClippedImage({1, 1, w - 2, 4})), theme::editorBackground);
    EXPECT_EQ(testing::brightestPixel(image.getClippedImage({1, h - 5, w - 2, 4})), theme::editorBackground);
    EXPECT_EQ(testing::brightestPixel(image.getClippedImage({w - 5, 1, 4, h - 2})), theme::editorBackground);
}

TEST(TooltipTest, OpensTowardsTheRoomyCornerAndStaysInsideTheArea)
{
    const juce::Rectangle<int> area{0, 0, 1000, 800};
    auto& lf = sharedLookAndFeel();

    // Right of and below the pointer the gap is 12 px across and 18 px down: 100 + 12 = 112 and
    // 100 + 18 = 118.
    const auto topLeft = lf.getTooltipBounds("Cue number", {100, 100}, area);
    EXPECT_EQ(topLeft.getX(), 112);
    EXPECT_EQ(topLeft.getY(), 118);

    // Near the far corner the box opens left and up instead, with its right edge 12 px and its
    // bottom edge 6 px from the pointer.
    const auto bottomRight = lf.getTooltipBounds("Cue number", {990, 790}, area);
    EXPECT_EQ(bottomRight.getRight(), 990 - 12);
    EXPECT_EQ(bottomRight.getBottom(), 790 - 6);

    // Near the corner the box is pushed back in; in a tiny area it is cut to the area.
    EXPECT_TRUE(area.contains(lf.getTooltipBounds("Cue number", {999, 5}, area)));
    const juce::Rectangle<int> tiny{50, 50, 20, 10};
    EXPECT_EQ(lf.getTooltipBounds("A long tooltip text that cannot fit", {55, 55}, tiny), tiny);
}

TEST(TooltipTest, LongTextsWrapAtThreeHundredEightyPixels)
{
    const auto text = juce::String::repeatedString("word ", 200);
    const auto bounds = sharedLookAndFeel().getTooltipBounds(text, {0, 0}, {0, 0, 2000, 2000});
    // 380 px of text plus the 6 px margin on both sides gives at most 392. The area is 2000 px
    // wide, so the limit comes from the wrapping and not from the area.
    EXPECT_LE(bounds.getWidth(), 380 + 12);
    EXPECT_GT(bounds.getHeight(), 5 * 11);
}

struct FontChoiceTest : ::testing::Test
{
    juce::Component panel;
    juce::Component dialog;
    juce::Label label;
    juce::TextButton button;
    juce::ComboBox combo;

    FontChoiceTest() { markAsDialogContent(dialog); }
};

TEST_F(FontChoiceTest, PanelsUseTheBodyFontAndDialogsTheDialogFont)
{
    auto& lf = sharedLookAndFeel();
    for (auto* c : std::initializer_list<juce::Component*>{&label, &button, &combo})
        panel.addChildComponent(c);
    // The look and feel chooses by the control's place in the component tree, so the control needs
    // a parent before it is asked.
    EXPECT_EQ(lf.getLabelFont(label).getHeight(), 12.0f);
    EXPECT_EQ(lf.getTextButtonFont(button, 24).getHeight(), 12.0f);
    EXPECT_EQ(lf.getComboBoxFont(combo).getHeight(), 12.0f);

    juce::Component row; // a dialog's grandchild still counts as dialog content
    dialog.addChildComponent(row);
    // A component has one parent at a time, so adding the controls to the row also takes them out
    // of the panel.
    for (auto* c : std::initializer_list<juce::Component*>{&label, &button, &combo})
        row.addChildComponent(c);
    EXPECT_EQ(lf.getLabelFont(label).getHeight(), 14.0f);
    EXPECT_EQ(lf.getTextButtonFont(button, 24).getHeight(), 14.0f);
    EXPECT_EQ(lf.getComboBoxFont(combo).getHeight(), 14.0f);
    // The row is local and is destroyed before the fixture's controls, so it gives them up first.
    row.removeAllChildren();
}

TEST_F(FontChoiceTest, ALabelWhoseFontWasSetKeepsIt)
{
    dialog.addChildComponent(label);
    styleSectionHeader(label);
    // The heading style's 16 px wins over the 14 px that an unstyled label would get in a dialog.
    EXPECT_EQ(sharedLookAndFeel().getLabelFont(label).getHeight(), 16.0f);
}

TEST(FontSetTest, MessageBoxAndMenuFonts)
{
    auto& lf = sharedLookAndFeel();
    EXPECT_EQ(lf.getPopupMenuFont().getHeight(), 13.0f);
    EXPECT_EQ(lf.getAlertWindowTitleFont().getHeight(), 16.0f);
    EXPECT_EQ(lf.getAlertWindowMessageFont().getHeight(), 14.0f);
    EXPECT_EQ(lf.getAlertWindowFont().getHeight(), 12.0f);
    EXPECT_TRUE(theme::fonts::clock().isBold());
    EXPECT_EQ(theme::fonts::clock().getHeight(), 34.0f);
    EXPECT_EQ(theme::fonts::clock().getTypefaceName(), juce::Font::getDefaultMonospacedFontName());
    EXPECT_EQ(theme::fonts::monospaced(20.0f).getHeight(), 20.0f);
    EXPECT_EQ(theme::fonts::smallText().getHeight(), 11.0f);
}

TEST(PaletteTest, SuccessAndSelectionShareThePrimaryColour)
{
    EXPECT_EQ(theme::accent, theme::primary);
    EXPECT_EQ(theme::highlight, theme::primary);
    EXPECT_EQ(sharedLookAndFeel().findColour(juce::ProgressBar::foregroundColourId), theme::accent);
    EXPECT_EQ(sharedLookAndFeel().findColour(juce::TextEditor::shadowColourId),
              juce::Colours::transparentBlack);
    // Compares addresses: every call must return the same object, since controls keep using it
    // after the call that set it.
    EXPECT_EQ(&sharedLookAndFeel(), &sharedLookAndFeel());
}
} // namespace
} // namespace tvrn::ui
