/*
 * Draws the plug-in window and links its channel box to the processor's parameter. The constructor
 * sets up the controls, then starts a timer whose callback only asks for a repaint. Each paint
 * takes one fresh LtcReadout and lays out header, badge, digits and status row from it, so no copy
 * of the reading is kept between paints. contentArea is shared by resized and paint, which keeps
 * the child controls aligned with the painted header.
 */
#include "LtcPluginEditor.h"

#include "LtcPluginProcessor.h"
#include "LtcReadout.h"
#include "shared/Strings.h"
#include "shared/ThemeColours.h"

#include <algorithm>
#include <cmath>

namespace tvrn::ltc
{
namespace
{
namespace brand = ui::theme::brand;

constexpr int repaintMilliseconds = 40;
constexpr int sideMargin = 22;
constexpr int topMargin = 16;
constexpr int headerHeight = 30;
constexpr int channelBoxWidth = 112;
constexpr int channelLabelWidth = 64;
constexpr int markHeight = 22;
constexpr int stripHeight = 3;
constexpr int statusRowHeight = 18;
constexpr int badgeRowHeight = 30;
constexpr int dotSize = 8;
// Used for both the choice list and the attachment, so it has to match the ID under which the
// processor registers the parameter.
const char* const channelParameterId = "channel";

// The one place that builds a font: JUCE 8 wants juce::FontOptions here instead.
juce::Font makeFont(float height, int style)
{
    return juce::Font(height, style);
}

// Centred in the cell and never cut: drawText would drop a glyph wider than its cell, and the
// colon of a bold sans face is wider than half a digit.
void drawCentred(juce::Graphics& g, const juce::Font& font, const juce::String& text,
                 juce::Rectangle<float> cell)
{
    juce::GlyphArrangement glyphs;
    // The glyphs are first laid out at the origin; justifyGlyphs then moves them as a group to the
    // middle of the cell.
    glyphs.addLineOfText(font, text, 0.0f, 0.0f);
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), cell.getX(), cell.getY(), cell.getWidth(),
                         cell.getHeight(), juce::Justification::centred);
    glyphs.draw(g);
}

juce::LookAndFeel_V4::ColourScheme brandScheme()
{
    // The scheme is positional: window, widget and menu background, outline, default text, default
    // fill, highlighted text, highlighted fill, menu text. Swapping two entries compiles but
    // recolours the controls.
    return {brand::ink,    brand::surface, brand::surface, brand::outline, brand::white,
            brand::orange, brand::ink,     brand::orange,  brand::white};
}

// The product mark: a "T" cut out of an orange tile, drawn to fill a square box.
void drawMark(juce::Graphics& g, juce::Rectangle<float> box)
{
    const auto size = std::min(box.getWidth(), box.getHeight());
    const auto tile = box.withSizeKeepingCentre(size, size);
    g.setColour(brand::orange);
    g.fillRoundedRectangle(tile, size * 0.22f);
    // Maps fractions of the tile to pixels. The bar leaves 0.22 on each side of its 0.56 width and
    // the stem 0.42 on each side of its 0.16, so both stay centred at any size.
    const auto at = [&](float x, float y, float w, float h)
    { return juce::Rectangle<float>(tile.getX() + x * size, tile.getY() + y * size, w * size, h * size); };
    g.setColour(brand::ink);
    g.fillRect(at(0.22f, 0.22f, 0.56f, 0.16f));
    g.fillRect(at(0.42f, 0.22f, 0.16f, 0.56f));
}
} // namespace

const juce::Colour LtcPluginEditor::lockedColour{0xff33d184};
const juce::Colour LtcPluginEditor::waitingColour{0xfff26152};

LtcPluginEditor::LtcPluginEditor(LtcPluginProcessor& owner)
    : AudioProcessorEditor(owner), ltcProcessor(owner), brandLookAndFeel(brandScheme())
{
    brandLookAndFeel.setColour(juce::ComboBox::arrowColourId, brand::orange);
    brandLookAndFeel.setColour(juce::ComboBox::focusedOutlineColourId, brand::orange);
    setLookAndFeel(&brandLookAndFeel);

    channelLabel.setText(i18n::tr(i18n::StrId::ltcChannel), juce::dontSendNotification);
    channelLabel.setJustificationType(juce::Justification::centredRight);
    channelLabel.setFont(makeFont(12.5f, juce::Font::plain));
    channelLabel.setColour(juce::Label::textColourId, brand::mutedText);
    addAndMakeVisible(channelLabel);

    auto& parameters = ltcProcessor.parameters();
    // Item IDs start at 1 because JUCE reserves 0 for no selection. If the parameter is not a
    // choice, the box stays empty.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*>(parameters.getParameter(channelParameterId)))
        channelBox.addItemList(choice->choices, 1);
    addAndMakeVisible(channelBox);
    // Made after the items are added, because the attachment selects the item for the current
    // parameter value at once and an empty box has none to select.
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment>(
        parameters, channelParameterId, channelBox);

    setSize(editorWidth, editorHeight);
    startTimer(repaintMilliseconds);
}

LtcPluginEditor::~LtcPluginEditor()
{
    // The look-and-feel is a member and is destroyed before the base component, so the component
    // must let go of it first.
    setLookAndFeel(nullptr);
}

juce::Rectangle<int> LtcPluginEditor::contentArea() const
{
    // At 620 by 236 this is 576 by 204; the lower bound of 0 keeps a very small window from giving
    // negative sizes.
    return {sideMargin, topMargin, std::max(0, getWidth() - 2 * sideMargin),
            std::max(0, getHeight() - 2 * topMargin)};
}

void LtcPluginEditor::resized()
{
    auto header = contentArea().removeFromTop(headerHeight);
    // Each removeFromRight shrinks the header, so the box takes the right edge and the label lands
    // directly to its left: x 486 to 598, then 422 to 486.
    channelBox.setBounds(header.removeFromRight(channelBoxWidth).reduced(0, 2));
    channelLabel.setBounds(header.removeFromRight(channelLabelWidth));
}

void LtcPluginEditor::timerCallback()
{
    repaint();
}

void LtcPluginEditor::paint(juce::Graphics& g)
{
    g.fillAll(brand::ink);
    auto area = contentArea();
    area.removeFromBottom(stripHeight);
    const auto header = area.removeFromTop(headerHeight);

    const int titleX = paintMark(g, header);
    g.setColour(brand::white);
    g.setFont(makeFont(16.0f, juce::Font::bold));
    g.drawText(i18n::tr(i18n::StrId::ltcTitle), header.withLeft(titleX), juce::Justification::centredLeft,
               true);

    g.setColour(brand::outline);
    // At y 54 the line falls in the 16-pixel gap between the header's end at 46 and the badge
    // row's start at 62.
    g.fillRect(0, header.getHeight() + 24, getWidth(), 1);

    // Taken once per paint, so badge, digits and status row show the same lock state even if the
    // decoder publishes meanwhile.
    const auto readout = LtcReadout::of(ltcProcessor);
    const auto statusRow = area.removeFromBottom(statusRowHeight);
    g.setColour(brand::mutedText);
    g.setFont(makeFont(12.5f, juce::Font::plain));
    g.drawText(readout.status, statusRow, juce::Justification::centredLeft, true);
    g.drawText(readout.rateNote, statusRow, juce::Justification::centredRight, true);

    area.removeFromTop(16);
    paintBadge(g, area.removeFromTop(badgeRowHeight), readout.badge, readout.locked);
    // The digits get whatever the other rows leave, so this comes last: 204 less 3, 30, 18, 16 and
    // 30 leaves 107 pixels.
    paintTimecode(g, area, readout.timecode, readout.locked);

    g.setColour(brand::orange);
    g.fillRect(getLocalBounds().removeFromBottom(stripHeight));
}

int LtcPluginEditor::paintMark(juce::Graphics& g, juce::Rectangle<int> header) const
{
    // The mark is square: as wide as it is high, unless the content is narrower.
    const auto box = header.withWidth(std::min(markHeight, header.getWidth()))
                         .withSizeKeepingCentre(std::min(markHeight, header.getWidth()), markHeight);
    drawMark(g, box.toFloat());
    // The title starts 10 pixels after the mark; with the header at x 22 and a mark 22 wide, that
    // is 54.
    return box.getRight() + 10;
}

void LtcPluginEditor::paintBadge(juce::Graphics& g, juce::Rectangle<int> row, const juce::String& text,
                                 bool locked) const
{
    const auto font = makeFont(12.0f, juce::Font::bold);
    // The extra 16 pixels hold the 8-pixel dot and a gap of 8, so dot and text are centred as one.
    // A text 50.3 wide gives 67.
    const int width = static_cast<int>(std::ceil(font.getStringWidthFloat(text))) + 16;
    const int x = row.getX() + (row.getWidth() - width) / 2;
    g.setColour(locked ? lockedColour : waitingColour);
    g.fillEllipse(static_cast<float>(x), static_cast<float>(row.getY() + (row.getHeight() - dotSize) / 2),
                  static_cast<float>(dotSize), static_cast<float>(dotSize));
    g.setFont(font);
    g.drawText(text, juce::Rectangle<int>(x + 16, row.getY(), width - 16, row.getHeight()),
               juce::Justification::centredLeft, true);
}

void LtcPluginEditor::paintTimecode(juce::Graphics& g, juce::Rectangle<int> row, const juce::String& text,
                                    bool locked) const
{
    // Every digit gets the widest digit's cell, so the reading never moves sideways as it runs.
    const auto font = makeFont(68.0f, juce::Font::bold);
    float digitWidth = 0.0f;
    for (char digit = '0'; digit <= '9'; ++digit)
        digitWidth = std::max(digitWidth, font.getStringWidthFloat(juce::String::charToString(digit)));
    // Anything but a digit gets half a cell, so eight digits with three separators span 9.5 digit
    // widths.
    const auto cellWidth = [digitWidth](juce::juce_wchar c)
    { return juce::CharacterFunctions::isDigit(c) ? digitWidth : digitWidth / 2.0f; };

    float total = 0.0f;
    for (const auto c : text)
        total += cellWidth(c);
    auto x = static_cast<float>(row.getX()) + static_cast<float>(row.getWidth()) / 2.0f - total / 2.0f;

    // Without a lock the last reading stays visible, dimmed to about 55 percent opacity (140 of
    // 255).
    g.setColour(locked ? brand::white : brand::white.withAlpha(static_cast<juce::uint8>(0x8c)));
    g.setFont(font);
    for (const auto c : text)
    {
        const juce::Rectangle<float> cell(x, static_cast<float>(row.getY()), cellWidth(c),
                                          static_cast<float>(row.getHeight()));
        drawCentred(g, font, juce::String::charToString(c), cell);
        x += cellWidth(c);
    }
}
} // namespace tvrn::ltc
