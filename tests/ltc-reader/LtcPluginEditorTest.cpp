/*
 * Checks the reader's window in two ways: the texts are compared as strings built straight from
 * the processor, and the drawing is checked pixel by pixel on a snapshot of the editor. The
 * fixture makes a processor and its editor, and its helpers push synthetic LTC or silence through
 * processBlock in host-sized blocks. A test that sets a channel mode or announces a frame rate
 * does so before playing the signal that depends on it, then reads the readout and the picture.
 * The pixel helpers search fixed rows of the 620 by 236 layout, so moving a part of the editor
 * means moving those rectangles and coordinates too.
 */
#include "LtcPluginEditor.h"
#include "LtcPluginProcessor.h"
#include "LtcReadout.h"
#include "LtcTimecode.h"
#include "shared/ThemeColours.h"
#include "support/GalleryImage.h"
#include "support/LtcReferenceSignal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace tvrn::ltc;
using namespace tvrn::ltc::testing;
namespace brand = tvrn::ui::theme::brand;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;

bool near(juce::Colour actual, juce::Colour expected, int tolerance)
{
    // The 8-bit channels widen to int before the subtraction, so a darker actual value gives a
    // negative difference and does not wrap. Alpha is not compared.
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(actual.getRed(), expected.getRed()) && close(actual.getGreen(), expected.getGreen()) &&
           close(actual.getBlue(), expected.getBlue());
}

void expectPixel(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 2)
{
    const auto actual = image.getPixelAt(x, y);
    EXPECT_TRUE(near(actual, expected, tolerance))
        << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString(false) << ", expected "
        << expected.toDisplayString(false);
}

// The pixel of an area that stands out most from the background.
juce::Colour brightestIn(const juce::Image& image, juce::Rectangle<int> area)
{
    // Starts from the corner pixel, so the background is the answer when nothing brighter is
    // drawn. Glyph edges are blends with the background, so the brightest pixel is the one closest
    // to the pure text colour.
    juce::Colour best = image.getPixelAt(area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt(x, y).getPerceivedBrightness() > best.getPerceivedBrightness())
                best = image.getPixelAt(x, y);
    return best;
}

bool holds(const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (near(image.getPixelAt(x, y), colour, tolerance))
                return true;
    return false;
}

// Columns of a row where anything but the background is drawn.
juce::Range<int> drawnColumns(const juce::Image& image, juce::Rectangle<int> area)
{
    // -1 marks that no drawn column has been found yet. Tolerance 8 lets faint blends with ink
    // pass as background.
    int first = -1;
    int last = -1;
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (!near(image.getPixelAt(x, y), brand::ink, 8))
            {
                first = first < 0 ? x : first;
                last = x;
                // One drawn pixel is enough for a column, so the rest of its rows are skipped.
                break;
            }
    // The end is exclusive: drawn columns 30 to 34 give the range 30 to 35. A blank area gives an
    // empty range, which callers must check before using its start.
    return first < 0 ? juce::Range<int>() : juce::Range<int>(first, last + 1);
}

// The widest run of blank columns between the first and the last drawn one.
int widestGap(const juce::Image& image, juce::Rectangle<int> area)
{
    const auto drawn = drawnColumns(image, area);
    int widest = 0;
    int gap = 0;
    for (int x = drawn.getStart(); x < drawn.getEnd(); ++x)
    {
        // Looks at one column by shrinking the area to a single pixel of width. A drawn column
        // resets the run; a blank one extends it. Margins outside the first and last drawn column
        // never count, and a blank area returns 0.
        gap = drawnColumns(image, area.withLeft(x).withWidth(1)).isEmpty() ? gap + 1 : 0;
        widest = std::max(widest, gap);
    }
    return widest;
}

// White at 140/255, about 55 percent, laid over ink, giving the opaque colour a snapshot holds.
// The cast picks the 8-bit overload; the other one takes a float from 0 to 1.
const juce::Colour dimmedDigits =
    brand::ink.overlaidWith(brand::white.withAlpha(static_cast<juce::uint8>(0x8c)));
// The three rows stack without a gap: 62 + 30 = 92 and 92 + 107 = 199. Each runs from x 22 to 598,
// so its middle is x 310.
const juce::Rectangle<int> badgeRow{22, 62, 576, 30};
const juce::Rectangle<int> timecodeRow{22, 92, 576, 107};
const juce::Rectangle<int> statusRow{22, 199, 576, 18};

// The editor over a processor fed with reference LTC block by block, as a host would.
class EditorTest : public ::testing::Test
{
protected:
    EditorTest()
    {
        // Port 0 lets the system pick a free port, so parallel runs do not collide. The bind has
        // to come first, because the processor is given the resulting port number.
        EXPECT_TRUE(extension.bindToPort(0, "127.0.0.1"));
        processor = std::make_unique<LtcPluginProcessor>(
            LtcPluginProcessor::Options{extension.getBoundPort(), [] { return 0.0; }});
        processor->prepareToPlay(sampleRate, blockSize);
        // createEditor hands over ownership through a base pointer, so the cast result goes
        // straight into the unique_ptr.
        editor.reset(dynamic_cast<LtcPluginEditor*>(processor->createEditor()));
    }

    // The editor must go before its processor: JUCE asserts in the processor's destructor that no
    // editor is still open.
    ~EditorTest() override { editor.reset(); }

    void chooseChannel(int mode)
    {
        auto* parameter = processor->parameters().getParameter("channel");
        // The host-facing setter takes a normalised value, so the plain mode (0 auto, 1 left, 2
        // right) is converted first.
        parameter->setValueNotifyingHost(parameter->convertTo0to1(static_cast<float>(mode)));
    }

    // Plays frames of LTC starting at the time given on one channel of a buffer of that many
    // channels, up to half a frame after the last one ends, so that frame is the one published.
    void playLtc(int channel, int channels, int frames, LtcFormat format = {},
                 std::vector<int> start = {1, 11, 11, 9})
    {
        LtcReferenceSignal ltc(sampleRate, format);
        ltc.setTime(start[0], start[1], start[2], start[3]);
        // One frame more than asked for is generated, so there is signal left for the half frame
        // played after the last wanted one.
        ltc.appendFrames(frames + 1, -10.0);
        // Half a frame at 29.97 fps is 48000 / 29.97 / 2, cut to 800 samples. With the default
        // start, four frames carry 9, 10, 11 and 12, so the reading ends at 01:11:11:12.
        const auto end = ltc.frames()[static_cast<std::size_t>(frames - 1)].endSample +
                         static_cast<std::size_t>(sampleRate / format.framesPerSecond / 2.0);
        play(ltc.samples(), channel, channels, end);
    }

    void playSilence(double seconds, int channels = 2)
    {
        play(std::vector<float>(static_cast<std::size_t>(seconds * sampleRate)), 0, channels);
    }

    void play(const std::vector<float>& samples, int channel, int channels, std::size_t end = SIZE_MAX)
    {
        juce::AudioBuffer<float> buffer(channels, blockSize);
        juce::MidiBuffer midi;
        // The default end is clamped to the sample count, so leaving it out plays everything.
        end = std::min(end, samples.size());
        for (std::size_t position = 0; position < end; position += blockSize)
        {
            const auto count = static_cast<int>(std::min<std::size_t>(blockSize, end - position));
            // The last block may be shorter than 480 samples. The storage is reused between
            // blocks, so it has to be cleared, or channels other than the one copied to would
            // carry leftovers.
            buffer.setSize(channels, count, false, false, true);
            buffer.clear();
            buffer.copyFrom(channel, 0, samples.data() + position, count);
            processor->processBlock(buffer, midi);
        }
    }

    void announceRate(const char* answer)
    {
        // The processor takes rates only from the port it sends to: answer from there.
        ASSERT_GT(
            extension.write("127.0.0.1", processor->localPort(), answer, static_cast<int>(strlen(answer))),
            0);
        // Called directly, so the answer is taken in without waiting for a running timer. The
        // assertion above leaves only this helper when it fails; the calling test goes on.
        processor->timerCallback();
    }

    LtcReadout readout() const { return LtcReadout::of(*processor); }

    // Scale 1 makes image pixels equal editor coordinates, which the fixed positions in the tests
    // rely on.
    juce::Image snapshot() { return editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f); }

    template <typename Child> Child* child() const
    {
        // Searches direct children only, so the label that a combo box holds inside itself is not
        // mistaken for the editor's own.
        for (auto* c : editor->getChildren())
            if (auto* found = dynamic_cast<Child*>(c))
                return found;
        return nullptr;
    }

    // The picture of a state, into the gallery; green badge and white digits while locked, else a
    // red badge over dimmed digits.
    void expectPicture(const char* galleryName, bool locked)
    {
        const auto image = snapshot();
        // Written before the checks, so a failing state still leaves its picture to look at.
        tvrn::testing::writeGalleryImage(image, galleryName);
        expectBadge(image, locked ? LtcPluginEditor::lockedColour : LtcPluginEditor::waitingColour);
        EXPECT_TRUE(near(brightestIn(image, timecodeRow), locked ? brand::white : dimmedDigits, 2));
    }

    // The badge's dot and text in one colour, the row centred on the content's middle.
    static void expectBadge(const juce::Image& image, juce::Colour colour)
    {
        const auto drawn = drawnColumns(image, badgeRow);
        ASSERT_FALSE(drawn.isEmpty());
        EXPECT_NEAR((drawn.getStart() + drawn.getEnd()) / 2.0, 310.0, 3.0);
        // Row 77 is the middle of the badge row (62 + 15). Ink at 71 and 82 limits the dot to at
        // most ten pixels of height in this column.
        expectPixel(image, drawn.getStart() + 4, 77, colour);
        expectPixel(image, drawn.getStart() + 4, 71, brand::ink);
        expectPixel(image, drawn.getStart() + 4, 82, brand::ink);
        // Starts 16 px in to get past the dot, so the colour must come from the text. The wide
        // tolerance allows for blended glyph edges.
        EXPECT_TRUE(holds(image, badgeRow.withLeft(drawn.getStart() + 16), colour, 24));
    }

    // Declared first and so destroyed last: the port stays open for as long as the processor
    // lives.
    juce::DatagramSocket extension{false};
    std::unique_ptr<LtcPluginProcessor> processor;
    std::unique_ptr<LtcPluginEditor> editor;
};
} // namespace

// ---------------------------------------------------------------------------------------------
// The texts.

TEST(LtcReadoutText, WritesTheReadingWithTwoDigitFieldsAndTheDropFrameSeparator)
{
    EXPECT_EQ(LtcReadout::timecodeText(0), "00:00:00:00");
    // The fifth field alone picks the separator: true gives a semicolon whether the sixth is true
    // or false.
    EXPECT_EQ(LtcReadout::timecodeText(LtcTimecode{1, 2, 3, 4, false, true}.pack()), "01:02:03:04");
    EXPECT_EQ(LtcReadout::timecodeText(LtcTimecode{23, 59, 59, 29, true, true}.pack()), "23:59:59;29");
    EXPECT_EQ(LtcReadout::timecodeText(LtcTimecode{1, 0, 0, 2, true, false}.pack()), "01:00:00;02");
}

TEST(LtcReadoutText, NamesTheChannelReadForEachModeAndChoice)
{
    const struct
    {
        // An active value of -1 means no channel has been chosen yet. With one channel the text
        // ignores both mode and choice.
        int channelCount, mode, active;
        const char* status;
    } cases[] = {
        {1, 0, -1, "Mono input"},
        {1, 1, 0, "Mono input"},
        {1, 2, 0, "Mono input"},
        {2, 1, 0, "Reading the left channel"},
        {2, 2, 1, "Reading the right channel"},
        {2, 0, -1, "Auto: looking for timecode on both channels"},
        {2, 0, 0, "Auto: timecode found on the left channel"},
        {2, 0, 1, "Auto: timecode found on the right channel"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LtcReadout::statusText(c.channelCount, c.mode, c.active), c.status)
            << c.channelCount << " channels, mode " << c.mode << ", active " << c.active;
}

TEST(LtcReadoutText, WritesTheRateWithoutTrailingZeros)
{
    const struct
    {
        // Rounding to three decimals comes before trimming: 120.9999 becomes 121.000, then 121,
        // with the bare decimal point dropped as well.
        double rate;
        const char* note;
    } cases[] = {
        {25.0, "25 fps, set in the Tavrin Clock view"},
        {30.0, "30 fps, set in the Tavrin Clock view"},
        {29.97, "29.97 fps, set in the Tavrin Clock view"},
        {23.976, "23.976 fps, set in the Tavrin Clock view"},
        {24.5, "24.5 fps, set in the Tavrin Clock view"},
        {120.9999, "121 fps, set in the Tavrin Clock view"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LtcReadout::rateNoteText(c.rate), c.note) << c.rate;
}

// ---------------------------------------------------------------------------------------------
// Layout and the fixed parts of the picture.

TEST_F(EditorTest, IsAFixedSizeWindowWithTheChannelChoiceAtTheRightOfTheHeader)
{
    EXPECT_EQ(editor->getWidth(), 620);
    EXPECT_EQ(editor->getHeight(), 236);
    EXPECT_FALSE(editor->isResizable());
    EXPECT_EQ(editor->getTimerInterval(), 40);
    auto* label = child<juce::Label>();
    auto* box = child<juce::ComboBox>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(box, nullptr);
    // The label ends at 422 + 64 = 486, where the box begins, and both are centred on y 31.
    EXPECT_EQ(label->getBounds(), juce::Rectangle<int>(422, 16, 64, 30));
    EXPECT_EQ(label->getText(), "Channel");
    EXPECT_EQ(label->getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(486, 18, 112, 26));
    ASSERT_EQ(box->getNumItems(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(box->getItemId(i), i + 1);
    EXPECT_EQ(box->getItemText(0), "Auto");
    EXPECT_EQ(box->getItemText(1), "Left");
    EXPECT_EQ(box->getItemText(2), "Right");
}

TEST_F(EditorTest, TheChannelBoxAndTheParameterFollowEachOther)
{
    auto* box = child<juce::ComboBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getSelectedId(), 1);
    // The synchronous notification makes the parameter change before the next line reads it. Id 3
    // must arrive as mode 2.
    box->setSelectedId(3, juce::sendNotificationSync);
    EXPECT_EQ(processor->parameters().getRawParameterValue("channel")->load(), 2.0f);
    chooseChannel(1);
    EXPECT_EQ(box->getSelectedId(), 2);
}

TEST_F(EditorTest, PaintsTheBrandFrame)
{
    const auto image = snapshot();
    // Ink around everything, the outline rule at y 54 and the orange strip along the bottom.
    for (const auto& [x, y] : {std::pair{2, 2}, {619, 100}, {2, 140}, {300, 53}, {300, 55}, {2, 232}})
        expectPixel(image, x, y, brand::ink);
    // Sampled from edge to edge to show the rule spans the full width; ink at y 53 and 55 above
    // shows it is one pixel thick.
    for (const int x : {0, 21, 310, 619})
        expectPixel(image, x, 54, brand::outline);
    for (const auto& [x, y] : {std::pair{0, 233}, {310, 234}, {619, 235}})
        expectPixel(image, x, y, brand::orange);
    // The mark: an orange tile 22 px square at (22, 20) with an ink "T" in it.
    expectPixel(image, 23, 31, brand::orange);
    expectPixel(image, 40, 38, brand::orange);
    expectPixel(image, 33, 34, brand::ink);
    expectPixel(image, 30, 26, brand::ink);
    // Just above and just below the tile, which covers y 20 to 41.
    expectPixel(image, 33, 19, brand::ink);
    expectPixel(image, 33, 43, brand::ink);
    // The title, white, from 10 px after the mark.
    EXPECT_TRUE(near(brightestIn(image, {54, 20, 120, 22}), brand::white, 2));
    expectPixel(image, 49, 31, brand::ink);
    // The channel box in the palette: surface inside the outline, an orange arrow.
    expectPixel(image, 500, 21, brand::surface);
    expectPixel(image, 540, 18, brand::outline);
    EXPECT_TRUE(
        holds(image, {570, 18, 28, 26}, brand::surface.overlaidWith(brand::orange.withAlpha(0.9f)), 12));
    // Both status texts in the muted colour.
    EXPECT_TRUE(holds(image, statusRow.withWidth(150), brand::mutedText, 24));
    // The status text is looked for at the left end of the row and the rate note at the right, so
    // neither can stand in for the other.
    EXPECT_TRUE(holds(image, statusRow.withLeft(450), brand::mutedText, 24));
}

// ---------------------------------------------------------------------------------------------
// Each state of the reading.

TEST_F(EditorTest, WithoutSignalWaitsInRedWithDimmedZeros)
{
    const auto shown = readout();
    EXPECT_FALSE(shown.locked);
    EXPECT_EQ(shown.badge, "WAITING FOR LTC");
    EXPECT_EQ(shown.timecode, "00:00:00:00");
    EXPECT_EQ(shown.status, "Auto: looking for timecode on both channels");
    EXPECT_EQ(shown.rateNote, "25 fps, set in the Tavrin Clock view");
    expectPicture("ltc-reader-no-signal", false);
}

TEST_F(EditorTest, LockedShowsTheReadingInWhiteUnderAGreenBadge)
{
    chooseChannel(1);
    playLtc(0, 2, 4);
    const auto shown = readout();
    EXPECT_TRUE(shown.locked);
    EXPECT_EQ(shown.badge, "LTC LOCKED");
    EXPECT_EQ(shown.timecode, "01:11:11:12");
    EXPECT_EQ(shown.status, "Reading the left channel");
    expectPicture("ltc-reader-locked-left", true);
}

TEST_F(EditorTest, LostLockKeepsTheLastReadingDimmedUnderTheRedBadge)
{
    playLtc(0, 2, 4);
    ASSERT_TRUE(readout().locked);
    // 0.6 s is 28800 samples, or sixty blocks of silence, after which the lock must be gone while
    // the reading stays.
    playSilence(0.6);
    const auto shown = readout();
    EXPECT_FALSE(shown.locked);
    EXPECT_EQ(shown.badge, "WAITING FOR LTC");
    EXPECT_EQ(shown.timecode, "01:11:11:12");
    expectPicture("ltc-reader-lost-lock", false);
}

TEST_F(EditorTest, RightModeNamesTheRightChannel)
{
    chooseChannel(2);
    playLtc(1, 2, 3);
    EXPECT_EQ(readout().status, "Reading the right channel");
    EXPECT_TRUE(readout().locked);
    expectPicture("ltc-reader-right", true);
}

TEST_F(EditorTest, AutoNamesTheChannelOnceItHasChosenOne)
{
    // Two frames are too few for auto mode to settle on a channel; the next call starts the same
    // timecode again with four.
    playLtc(1, 2, 2);
    EXPECT_EQ(readout().status, "Auto: looking for timecode on both channels");
    EXPECT_FALSE(readout().locked);
    playLtc(1, 2, 4);
    EXPECT_EQ(readout().status, "Auto: timecode found on the right channel");
    EXPECT_TRUE(readout().locked);
    expectPicture("ltc-reader-auto-right", true);

    // The choice moves when the right channel falls silent and the left one carries LTC.
    playSilence(0.6);
    // A different hour proves the reading comes from the left channel and is not kept from the
    // right one.
    playLtc(0, 2, 4, {}, {2, 0, 0, 0});
    EXPECT_EQ(readout().status, "Auto: timecode found on the left channel");
    EXPECT_EQ(readout().timecode, "02:00:00:03");
    expectPicture("ltc-reader-auto-left", true);
}

TEST_F(EditorTest, AMonoInputSaysSoWhateverTheMode)
{
    // One processor goes through the three modes. Mode 2 comes first and names a right channel
    // that a mono buffer does not have, yet it must still lock.
    for (const int mode : {2, 1, 0})
    {
        chooseChannel(mode);
        playLtc(0, 1, 4);
        EXPECT_EQ(readout().status, "Mono input") << mode;
        EXPECT_TRUE(readout().locked) << mode;
    }
    expectPicture("ltc-reader-mono", true);
}

TEST_F(EditorTest, DropFrameLtcAtTheAnnouncedRateShowsASemicolonAndTheRate)
{
    announceRate("TVRN_FPS/2 29.970000");
    EXPECT_EQ(readout().rateNote, "29.97 fps, set in the Tavrin Clock view");
    chooseChannel(1);
    // The four frames are 01:00:59;28, 01:00:59;29, 01:01:00;02 and 01:01:00;03.
    playLtc(0, 2, 4, {29.97, true}, {1, 0, 59, 28});
    // 01:00:59;29 is followed by 01:01:00;02: the first two frames of the minute are dropped.
    EXPECT_EQ(readout().timecode, "01:01:00;03");
    expectPicture("ltc-reader-drop-frame", true);
}

TEST_F(EditorTest, TheDigitsKeepTheirPlacesWhenTheReadingChanges)
{
    chooseChannel(1);
    playLtc(0, 2, 3);
    ASSERT_EQ(readout().timecode, "01:11:11:11");
    const auto before = snapshot();
    // The LTC starts again a frame back: the first frame after the splice may go unread.
    playLtc(0, 2, 2, {}, {1, 11, 11, 11});
    ASSERT_EQ(readout().timecode, "01:11:11:12");
    const auto after = snapshot();

    // Only the last digit's cell changes; a proportional layout would shift the whole reading.
    int firstChange = timecodeRow.getRight();
    for (int y = timecodeRow.getY(); y < timecodeRow.getBottom(); ++y)
        for (int x = timecodeRow.getX(); x < timecodeRow.getRight(); ++x)
            if (before.getPixelAt(x, y) != after.getPixelAt(x, y))
                firstChange = std::min(firstChange, x);
    const auto drawn = drawnColumns(after, timecodeRow);
    ASSERT_FALSE(drawn.isEmpty());
    // With identical pictures firstChange would stay at the row's right edge, 598, and fail here,
    // so an unchanged display cannot pass.
    EXPECT_LT(firstChange, drawn.getEnd());
    // The last cell is a digit cell out of 8 digit and 3 half-width cells.
    EXPECT_GT(firstChange, drawn.getEnd() - drawn.getLength() / 9);
    // The separators are drawn between the pairs, though wider than their half cells.
    EXPECT_LT(widestGap(after, timecodeRow), drawn.getLength() / 30);
}
