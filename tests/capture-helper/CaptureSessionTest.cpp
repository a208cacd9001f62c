/*
 * Runs a CaptureSession against a scripted audio device, a sink that keeps what it is sent, and a
 * clock the tests move by hand. A test describes the device first, opens it, lets blocks through
 * with allow, then closes and compares JSON lines, audio blocks and device counters. The session
 * writes to the sink in passes of its own, so a test has to wait before it looks: waitDelivered
 * shows that the device handed its blocks over, the sink's waits that something came out at the
 * other end.
 */
#include "CaptureSession.h"
#include "shared/JsonLine.h"
#include "support/RecordingSink.h"
#include "support/TestDeviceType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace tvrn
{
namespace
{
using test::AudioBlock;
using test::RecordingSink;
using test::TestDeviceControl;
using test::TestDeviceSetup;

// Nanoseconds. A full second leaves room to step back by one block, as the callback-clock case
// does when it expects 990000000.
constexpr std::int64_t startClock = 1'000'000'000;
constexpr std::int64_t ms = 1'000'000;

// Fields not set here keep the test device's defaults. The listing test spells them out for "Mic":
// rates 1000 and 48000, buffer sizes 10 and 1000, default 10.
TestDeviceSetup setup(juce::String name, juce::StringArray inputs = {"L", "R"})
{
    TestDeviceSetup s;
    s.name = std::move(name);
    s.inputs = std::move(inputs);
    return s;
}

std::string line(const juce::var& v)
{
    return json::toLine(v);
}

class CaptureSessionTest : public ::testing::Test
{
protected:
    CaptureSessionTest() { control.types = {{"Test", {setup("Desk")}}}; }

    CaptureSession& session()
    {
        // Built on first use, so a test can still replace control.types after the fixture is
        // constructed. The lambda loads now on every call, which is why moving now in the middle
        // of a test moves the session's clock as well.
        if (!captureSession)
            captureSession =
                std::make_unique<CaptureSession>(sink, control.factory(), [this] { return now.load(); });
        return *captureSession;
    }

    // An empty error string means success, and the "opened" message comes back through the out
    // parameter. Tests that expect a failure call session().open directly, as this helper would
    // report the error as a test failure.
    juce::var open(CaptureSession::Options options)
    {
        if (options.device.isEmpty())
            options.device = "Desk";
        juce::var opened;
        EXPECT_EQ(session().open(options, opened), "");
        return opened;
    }

    void startRecording()
    {
        // Counted before the request, so that older messages cannot satisfy the wait. In the test
        // that opens "Fewer" and then "NullFirst", the first round has already left its own
        // recording messages in the sink when the second one starts.
        const auto before = sink.messages("recording").size();
        session().setRecording(true);
        ASSERT_TRUE(sink.waitForMessage("recording", before + 1));
    }

    // Delivers blocks one at a time, each drained into its own audio block before the next.
    void deliverEach(int blocks, std::uint64_t framesPerBlock)
    {
        // The awaited index counts from the device's first block, not from this call: after three
        // blocks of 10 frames, one more waits for audio up to 40. So earlier blocks must have had
        // the same size, and recording must be on, or no audio arrives. A failed ASSERT leaves
        // this helper but not the test that called it.
        for (int i = 0; i < blocks; ++i)
        {
            const auto done = control.delivered() + 1;
            control.allow(1);
            ASSERT_TRUE(control.waitDelivered(done));
            ASSERT_TRUE(sink.waitForAudioUntil(static_cast<std::uint64_t>(done) * framesPerBlock));
        }
    }

    juce::var close()
    {
        // Closing drains what is still queued and sends the final recording message, so the sink's
        // problems are read afterwards to take those frames in as well.
        auto closed = session().close();
        EXPECT_EQ(sink.problems(), "");
        return closed;
    }

    // The session holds on to the sink and to a clock that reads now, and its device comes from
    // control. Members are destroyed in reverse order, so captureSession must stay last for these
    // three to outlive it.
    TestDeviceControl control;
    RecordingSink sink;
    // Atomic because tests move it while the session is running and may be reading it.
    std::atomic<std::int64_t> now{startClock};
    std::unique_ptr<CaptureSession> captureSession;
};

// "Broken" cannot be created, yet it stays in the list with just its name and default flag, as
// there is no device to ask for inputs or rates. The default is decided per type: "Desk" for First
// and "Mic" for Second.
TEST_F(CaptureSessionTest, ListsEveryInputDeviceAndWhatACreatedDeviceOffers)
{
    auto desk = setup("Desk");
    desk.sampleRates = {44100.0, 48000.0};
    desk.bufferSizes = {64, 128};
    desk.bufferSize = 128;
    auto broken = setup("Broken");
    broken.creatable = false;
    control.types = {{"First", {desk, broken}}, {"Second", {setup("Mic", {"Mono"})}}};

    EXPECT_EQ(line(session().listDevices()),
              R"({"type":"devices","devices":[)"
              R"({"deviceType":"First","name":"Desk","default":true,"inputs":2,"channelNames":["L","R"],)"
              R"("sampleRates":[44100.0,48000.0],"bufferSizes":[64,128],"defaultBufferSize":128},)"
              R"({"deviceType":"First","name":"Broken","default":false},)"
              R"({"deviceType":"Second","name":"Mic","default":true,"inputs":1,"channelNames":["Mono"],)"
              R"("sampleRates":[1000.0,48000.0],"bufferSizes":[10,1000],"defaultBufferSize":10}]})");
}

struct OpenFailure
{
    const char* label;
    const char* deviceType;
    const char* device;
    // Empty means no choice, which opens all the inputs the device has.
    std::vector<int> channels;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failing case
// instead of the bytes of the struct.
void PrintTo(const OpenFailure& c, std::ostream* os)
{
    *os << c.label;
}

class CaptureSessionOpenFailureTest : public CaptureSessionTest,
                                      public ::testing::WithParamInterface<OpenFailure>
{
};

// A failed open must leave no trace: the out parameter stays void, a following close has nothing
// to report, and opens stays at 0 even for "Busy", where the refusal comes from the device itself.
TEST_P(CaptureSessionOpenFailureTest, ReportsTheErrorAndKeepsNothingOpen)
{
    auto silent = setup("Silent", {});
    auto busy = setup("Busy");
    busy.openError = "device busy";
    auto broken = setup("Broken");
    broken.creatable = false;
    control.types = {{"Test", {setup("Desk"), silent, busy, broken}}};

    CaptureSession::Options options;
    options.deviceType = GetParam().deviceType;
    options.device = GetParam().device;
    options.channels = GetParam().channels;
    juce::var opened;
    EXPECT_EQ(session().open(options, opened).toStdString(), GetParam().error);
    EXPECT_TRUE(opened.isVoid());
    EXPECT_FALSE(session().isOpen());
    EXPECT_TRUE(session().close().isVoid());
    EXPECT_EQ(control.opens, 0);
}

// With no type given, a name that no type lists fails in the lookup, and the empty type leaves two
// spaces before the slash. With a known type given, the same name gets past the lookup and fails
// when the device is created. Channel numbers start at 0, so 2 is the first one outside a
// two-input "Desk".
INSTANTIATE_TEST_SUITE_P(
    Errors, CaptureSessionOpenFailureTest,
    ::testing::Values(
        OpenFailure{"UnknownType", "Nope", "Desk", {}, "device type or device not found: Nope / Desk"},
        OpenFailure{"UnlistedDevice", "", "Missing", {}, "device type or device not found:  / Missing"},
        OpenFailure{"TypeWithoutTheDevice", "Test", "Missing", {}, "cannot create device: Missing"},
        OpenFailure{"NotCreatable", "", "Broken", {}, "cannot create device: Broken"},
        OpenFailure{"ChannelBeyondTheDevice", "", "Desk", {5}, "no input channels"},
        OpenFailure{"ChannelEqualToTheChannelCount", "", "Desk", {2}, "no input channels"},
        OpenFailure{"NegativeChannel", "", "Desk", {-1}, "no input channels"},
        OpenFailure{"DeviceWithoutInputs", "", "Silent", {}, "no input channels"},
        OpenFailure{"DeviceRefuses", "", "Busy", {}, "device busy"}),
    [](const auto& c) { return std::string(c.param.label); });

TEST_F(CaptureSessionTest, OpensTheChosenChannelsAndDescribesTheDevice)
{
    control.types = {{"First", {setup("Other")}}, {"Second", {setup("Desk", {"A", "B", "C"})}}};
    CaptureSession::Options options;
    options.sampleRate = 48000.0;
    options.bufferSize = 1000;
    // Comes out as channels 0 and 2: the repeated 2 counts once, 7 is beyond the three inputs and
    // is dropped, and the result follows the device's order, not the request's. As a bit mask that
    // is 101.
    options.channels = {2, 0, 2, 7};
    options.s24 = false;
    // The "opened" message repeats the requested 5, although levels come no faster than every 10
    // ms, as the interval cases further down show.
    options.levelIntervalMs = 5;

    EXPECT_EQ(line(open(options)),
              R"({"type":"opened","deviceType":"Second","device":"Desk","sampleRate":48000.0,)"
              R"("bufferSize":1000,"channels":2,"channelNames":[[0,"A"],[2,"C"]],)"
              R"("inputLatencyFrames":3,"format":"f32","levelIntervalMs":5,)"
              R"("xrunsSupported":false})");
    EXPECT_EQ(control.openedInputs.toString(2), "101");
    EXPECT_TRUE(control.openedOutputs.isZero());
    EXPECT_EQ(control.requestedRate, 48000.0);
    EXPECT_EQ(control.requestedBufferSize, 1000);
}

TEST_F(CaptureSessionTest, OpeningAgainClosesTheOpenDeviceFirst)
{
    open({});
    // These two blocks belong to the first opening. The closing figures below still say 0
    // callbacks and 0 frames, so the counters have to start afresh when the device is opened
    // again.
    control.allow(2);
    ASSERT_TRUE(control.waitDelivered(2));
    open({});
    EXPECT_EQ(control.opens, 2);
    EXPECT_EQ(control.closes, 1);
    // Closing hands its summary back to the caller. The implicit close during a second open has
    // nobody to give it to, and it must not turn up in the sink either.
    EXPECT_TRUE(sink.messages("closed").empty());
    EXPECT_EQ(line(close()), R"({"type":"closed","callbacks":0,"frames":0,"overflowFrames":0,"gaps":0,)"
                             R"("gapMs":0.0,"recordedFrames":0,"xruns":-1})");
}

TEST_F(CaptureSessionTest, ClosingWithoutCallbacksReportsZerosAndTheDeviceOverrunCount)
{
    auto counting = setup("Desk");
    // The summary passes on the device's own count, so 3 shows up although no callback ran. A
    // device that keeps no count reports -1 instead, with xrunsSupported false.
    counting.initialXruns = 3;
    control.types = {{"Test", {counting}}};
    EXPECT_EQ(open({})["xrunsSupported"], juce::var(true));
    EXPECT_EQ(line(close()), R"({"type":"closed","callbacks":0,"frames":0,"overflowFrames":0,"gaps":0,)"
                             R"("gapMs":0.0,"recordedFrames":0,"xruns":3})");
    EXPECT_EQ(control.closes, 1);
}

// Values whose 24-bit forms are known: clipped both ways to +-8388607, ties to even, NaN as silence.
struct Int24Case
{
    float x;
    std::int32_t v;
};
const Int24Case int24Cases[] = {
    {0.0f, 0},         {0.5f, 4194304},   {-0.5f, -4194304},
    {1.0f, 8388607},   {-1.0f, -8388607}, {1.5f, 8388607},
    {-1.5f, -8388607}, {0.25f, 2097152},  {std::numeric_limits<float>::quiet_NaN(), 0}};
constexpr std::uint64_t int24CaseCount = std::size(int24Cases);

// Channel 1 runs four entries ahead of channel 0, so swapped channels show up: frame 0 is 0.0 on
// the first and -1.0 on the second. The table has nine entries and a block ten frames, so each
// block also starts at a different entry than the one before. The format test repeats this index
// formula for its expected values, so the two must change together.
float tableSignal(std::uint64_t frame, int channel)
{
    return int24Cases[(frame + static_cast<std::uint64_t>(channel) * 4) % int24CaseCount].x;
}

struct FormatCase
{
    const char* label;
    bool s24;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.label;
}

class CaptureSessionFormatTest : public CaptureSessionTest, public ::testing::WithParamInterface<FormatCase>
{
};

TEST_P(CaptureSessionFormatTest, RecordsConsecutiveBlocksInTheChosenSampleForm)
{
    control.signal = tableSignal;
    CaptureSession::Options options;
    options.s24 = GetParam().s24;
    open(options);
    startRecording();
    deliverEach(3, 10);
    // After three blocks drained singly, four come at once and closing has to drain whatever is
    // left. How these are split into audio blocks is left open; the loop below asks only that the
    // indexes run on without a hole up to 7 * 10 = 70.
    control.allow(4);
    ASSERT_TRUE(control.waitDelivered(7));
    const auto closed = close();

    const auto blocks = sink.audioBlocks();
    ASSERT_FALSE(blocks.empty());
    std::uint64_t expectedIndex = 0;
    for (const auto& block : blocks)
    {
        EXPECT_EQ(block.firstIndex, expectedIndex);
        EXPECT_EQ(block.channels, 2);
        EXPECT_EQ(block.format, GetParam().s24 ? 2 : 1);
        EXPECT_EQ(block.reserved, 0);
        for (std::uint32_t f = 0; f < block.frames; ++f)
            for (int c = 0; c < 2; ++c)
            {
                const auto frame = block.firstIndex + f;
                const auto& expected =
                    int24Cases[(frame + static_cast<std::uint64_t>(c) * 4) % int24CaseCount];
                // Samples are interleaved by frame: frame 3, channel 1 is at 3 * 2 + 1 = 7.
                const auto i = static_cast<std::size_t>(f) * 2 + static_cast<std::size_t>(c);
                // The float form must pass samples through untouched, 1.5 and NaN included, so it
                // is compared byte by byte; NaN would never compare equal to itself. The 24-bit
                // form is where clipping and silence for NaN apply.
                if (GetParam().s24)
                    EXPECT_EQ(block.ints[i], expected.v) << "frame " << frame << " channel " << c;
                else
                    EXPECT_EQ(std::memcmp(&block.floats[i], &expected.x, sizeof(float)), 0)
                        << "frame " << frame;
            }
        expectedIndex += block.frames;
    }
    EXPECT_EQ(expectedIndex, 70u);
    EXPECT_EQ(closed["recordedFrames"], juce::var(70));
    EXPECT_EQ(closed["frames"], juce::var(70));
    EXPECT_EQ(closed["callbacks"], juce::var(7));
}

INSTANTIATE_TEST_SUITE_P(Formats, CaptureSessionFormatTest,
                         ::testing::Values(FormatCase{"Int24", true}, FormatCase{"Float32", false}),
                         [](const auto& c) { return std::string(c.param.label); });

TEST_F(CaptureSessionTest, RecordingStartsAtThePassBoundaryAndClosingDrainsTheRest)
{
    open({});
    control.allow(2);
    ASSERT_TRUE(control.waitDelivered(2));
    // The levels message proves that a pass ran after both blocks were in. Without that wait,
    // recording might start before the 20 frames were taken in, and the expected sampleIndex of 20
    // would depend on timing.
    now += 50 * ms;
    ASSERT_TRUE(sink.waitForMessage("levels"));
    startRecording();
    control.allow(3);
    ASSERT_TRUE(control.waitDelivered(5));
    const auto closed = close();

    const auto recording = sink.messages("recording");
    ASSERT_EQ(recording.size(), 2u);
    EXPECT_EQ(line(recording[0]), R"({"type":"recording","on":true,"sampleIndex":20})");
    EXPECT_EQ(line(recording[1]), R"({"type":"recording","on":false,"sampleIndex":50})");
    // The "off" message must follow the last audio: three blocks after index 20 end at 50, and
    // nothing may be sent after it.
    EXPECT_EQ(sink.frames().back().text(), line(recording[1]));
    const auto blocks = sink.audioBlocks();
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().firstIndex, 20u);
    EXPECT_EQ(blocks.back().firstIndex + blocks.back().frames, 50u);
    EXPECT_EQ(closed["recordedFrames"], juce::var(30));
}

// One row of the host time table. hostTime gives the device's stamp for a block, or is null for a
// device that never stamps. The length of blockHostNs also decides how many blocks are delivered,
// and an empty gap means that no gap message is expected.
struct HostTimeCase
{
    const char* label;
    std::int64_t clockNow;
    TestDeviceControl::HostTime hostTime;
    std::string timing;
    std::vector<std::int64_t> blockHostNs;
    std::string gap;
};

void PrintTo(const HostTimeCase& c, std::ostream* os)
{
    *os << c.label;
}

constexpr std::uint64_t base = 5'000'000'000;

class CaptureSessionHostTimeTest : public CaptureSessionTest,
                                   public ::testing::WithParamInterface<HostTimeCase>
{
};

// 1000 Hz, 10-frame blocks: one block is 10 ms.
TEST_P(CaptureSessionHostTimeTest, StampsEveryBlockAndReportsLateDeviceTimesAsGaps)
{
    now = GetParam().clockNow;
    control.hostTime = GetParam().hostTime;
    open({});
    startRecording();
    // Blocks go through singly so that each becomes an audio block with a host time of its own,
    // which the comparison with blockHostNs relies on.
    deliverEach(static_cast<int>(GetParam().blockHostNs.size()), 10);
    const auto closed = close();

    const auto timing = sink.messages("timing");
    ASSERT_EQ(timing.size(), 1u);
    EXPECT_EQ(line(timing[0]), GetParam().timing);
    std::vector<std::int64_t> hostNs;
    for (const auto& block : sink.audioBlocks())
        hostNs.push_back(block.hostNs);
    EXPECT_EQ(hostNs, GetParam().blockHostNs);
    const auto gaps = sink.messages("gap");
    EXPECT_EQ(gaps.empty() ? std::string() : line(gaps[0]), GetParam().gap);
    EXPECT_EQ(closed["gaps"], juce::var(static_cast<int>(gaps.size())));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, CaptureSessionHostTimeTest,
    ::testing::Values(
        HostTimeCase{"Device",
                     startClock,
                     [](int block, std::uint64_t)
                     { return base + static_cast<std::uint64_t>(block) * 10 * ms; },
                     R"({"type":"timing","hostTimeSource":"device","firstHostNs":"5000000000"})",
                     {5'000'000'000, 5'010'000'000, 5'020'000'000},
                     ""},
        HostTimeCase{"CallbackClock",
                     startClock,
                     nullptr,
                     R"({"type":"timing","hostTimeSource":"callback-clock","firstHostNs":"990000000"})",
                     {990'000'000, 990'000'000},
                     ""},
        HostTimeCase{"CallbackClockNeverNegative",
                     4 * ms,
                     nullptr,
                     R"({"type":"timing","hostTimeSource":"callback-clock","firstHostNs":"0"})",
                     {0},
                     ""},
        HostTimeCase{"ExtrapolatedAfterTheDeviceStopsStamping",
                     startClock,
                     [](int block, std::uint64_t) -> std::optional<std::uint64_t>
                     {
                         // No stamp and a stamp of 0 are treated alike: block 2 is dated 5010 + 10
                         // = 5020 ms and block 3 5030 ms, counting on from the last real stamp.
                         // The real stamp of block 4 fits that count, so there is no gap, and the
                         // timing message is not sent a second time.
                         if (block == 2)
                             return std::nullopt;
                         if (block == 3)
                             return 0;
                         return base + static_cast<std::uint64_t>(block) * 10 * ms;
                     },
                     R"({"type":"timing","hostTimeSource":"device","firstHostNs":"5000000000"})",
                     {5'000'000'000, 5'010'000'000, 5'020'000'000, 5'030'000'000, 5'040'000'000},
                     ""},
        HostTimeCase{"JitterBelowHalfABlock",
                     startClock,
                     [](int block, std::uint64_t) {
                         // 4 ms late is under the 5 ms that make half a block, so no gap is
                         // reported, but the block still carries the device's own time, 5024 ms.
                         return base + static_cast<std::uint64_t>(block) * 10 * ms +
                                (block == 2 ? 4 * ms : 0);
                     },
                     R"({"type":"timing","hostTimeSource":"device","firstHostNs":"5000000000"})",
                     {5'000'000'000, 5'010'000'000, 5'024'000'000},
                     ""},
        HostTimeCase{"LateByExactlyHalfABlock",
                     startClock,
                     [](int block, std::uint64_t) {
                         // Exactly 5 ms is still tolerated: a gap needs more than half a block.
                         return base + static_cast<std::uint64_t>(block) * 10 * ms +
                                (block == 2 ? 5 * ms : 0);
                     },
                     R"({"type":"timing","hostTimeSource":"device","firstHostNs":"5000000000"})",
                     {5'000'000'000, 5'010'000'000, 5'025'000'000},
                     ""},
        HostTimeCase{
            "DeviceSkipsTime",
            startClock,
            [](int block, std::uint64_t)
            { return base + static_cast<std::uint64_t>(block) * 10 * ms + (block >= 2 ? 25'500'000 : 0); },
            R"({"type":"timing","hostTimeSource":"device","firstHostNs":"5000000000"})",
            {5'000'000'000, 5'010'000'000, 5'045'500'000, 5'055'500'000},
            R"({"type":"gap","reason":"device","sampleIndex":20,"missingMs":25.5,"missingFrames":26})"}),
    [](const auto& c) { return std::string(c.param.label); });

// Gaps are found in what the device delivers, whether or not it is recorded.
TEST_F(CaptureSessionTest, ReportsGapsWhileNotRecording)
{
    control.hostTime = [](int block, std::uint64_t)
    { return base + static_cast<std::uint64_t>(block) * 10 * ms + (block >= 2 ? 25'500'000 : 0); };
    open({});
    // Allowed directly rather than through deliverEach, which would wait for audio that never
    // comes while recording is off.
    control.allow(3);
    ASSERT_TRUE(sink.waitForMessage("gap"));
    const auto closed = close();
    EXPECT_EQ(line(sink.messages("gap")[0]),
              R"({"type":"gap","reason":"device","sampleIndex":20,"missingMs":25.5,"missingFrames":26})");
    EXPECT_EQ(closed["gaps"], juce::var(1));
    EXPECT_TRUE(sink.audioBlocks().empty());
}

TEST_F(CaptureSessionTest, AStalledConsumerDropsWholeBlocksAndReportsThemAsAnOverflowGap)
{
    auto slow = setup("Desk", {"Mono"});
    slow.bufferSize = 1000;
    control.types = {{"Test", {slow}}};
    open({}); // 1000 Hz, one channel: the ring holds ten blocks
    startRecording();
    sink.stallNext();
    control.allow(1);
    ASSERT_TRUE(sink.waitUntilStalled());
    // The first block has left the ring by the time the sink stalls. Of these fifteen, ten fill
    // the ring and five are dropped, so 11 blocks survive and the gap starts at index 11000.
    control.allow(15);
    ASSERT_TRUE(control.waitDelivered(16));
    sink.release();
    ASSERT_TRUE(sink.waitForAudioUntil(11000));
    // The loss is reported once a block gets through again. This one starts at 16000, which makes
    // the gap 16000 - 11000 = 5000 frames, or 5000 ms at 1000 Hz. Waiting for 11000 first makes
    // sure the ring has room for it.
    control.allow(1);
    ASSERT_TRUE(sink.waitForMessage("gap"));
    const auto closed = close();

    const auto gaps = sink.messages("gap");
    ASSERT_EQ(gaps.size(), 1u);
    EXPECT_EQ(
        line(gaps[0]),
        R"({"type":"gap","reason":"overflow","sampleIndex":11000,"missingMs":5000.0,"missingFrames":5000})");
    EXPECT_EQ(line(closed),
              R"({"type":"closed","callbacks":17,"frames":17000,"overflowFrames":5000,"gaps":1,)"
              R"("gapMs":5000.0,"recordedFrames":12000,"xruns":-1})");
    // No audio block spans the gap.
    for (const auto& block : sink.audioBlocks())
        EXPECT_TRUE(block.firstIndex + block.frames <= 11000 || block.firstIndex >= 16000);
}

TEST_F(CaptureSessionTest, TheSampleRingStaysBoundedForADeviceWithHundredsOfInputs)
{
    juce::StringArray many;
    for (int i = 0; i < 256; ++i)
        many.add("In " + juce::String(i + 1));
    auto wide = setup("Wide", many);
    wide.sampleRate = 48000.0;
    wide.bufferSize = 4096;
    control.types = {{"Test", {wide}}};
    CaptureSession::Options options;
    options.device = "Wide";
    open(options);

    // Ten seconds would be 480000 frames; the bounded ring holds 2^24 samples = 16 blocks here.
    sink.stallNext();
    control.allow(1);
    ASSERT_TRUE(sink.waitUntilStalled());
    // One block is already out of the ring, sixteen of these fit (2^24 / (256 * 4096) = 16) and
    // four are dropped. The frames figure still counts all 21, dropped ones included.
    control.allow(20);
    ASSERT_TRUE(control.waitDelivered(21));
    sink.release();
    const auto closed = close();
    EXPECT_EQ(closed["overflowFrames"], juce::var(4 * 4096));
    EXPECT_EQ(closed["frames"], juce::var(21 * 4096));
}

TEST_F(CaptureSessionTest, TheAnchorRingHolds16384BlocksBeforeBlocksAreDropped)
{
    auto tiny = setup("Desk", {"Mono"});
    tiny.sampleRate = 48000.0;
    tiny.bufferSize = 1;
    control.types = {{"Test", {tiny}}};
    open({}); // the sample ring holds 480000 one-frame blocks: the anchors run out first

    sink.stallNext();
    control.allow(1);
    ASSERT_TRUE(sink.waitUntilStalled());
    // Each block uses up one anchor however short it is. With the first block already taken, 16384
    // fit and the remaining five are dropped, though the sample ring has plenty of room left.
    control.allow(16384 + 5);
    ASSERT_TRUE(control.waitDelivered(16384 + 6));
    sink.release();
    const auto closed = close();
    EXPECT_EQ(closed["overflowFrames"], juce::var(5));
    EXPECT_EQ(closed["frames"], juce::var(16384 + 6));
}

TEST_F(CaptureSessionTest, LevelsPerChannelThenOverrunsWhenTheDeviceCountGrows)
{
    auto counting = setup("Desk");
    counting.initialXruns = 0;
    control.types = {{"Test", {counting}}};
    // Channel 1 alternates between 0.3 and -0.4: its peak is the largest magnitude, 0.4, and its
    // RMS is sqrt((0.09 + 0.16) / 2) = 0.35355, sent as 0.3536. Blocks have an even number of
    // frames, so every interval gives the same figures.
    control.signal = [](std::uint64_t frame, int channel)
    { return channel == 0 ? 0.5f : (frame % 2 == 0 ? 0.3f : -0.4f); };
    open({});
    startRecording();
    deliverEach(3, 10);
    now += 50 * ms;
    ASSERT_TRUE(sink.waitForMessage("levels"));
    EXPECT_EQ(line(sink.messages("levels")[0]),
              R"({"type":"levels","sampleIndex":30,"peak":[0.5,0.4],"rms":[0.5,0.3536]})");
    EXPECT_TRUE(sink.messages("xrun").empty());

    // The next block's audio goes out in a later pass than those levels, so the writer has read the count
    // that came with them: the grown count belongs to the next interval.
    deliverEach(1, 10);
    control.xruns = 2;
    now += 50 * ms;
    ASSERT_TRUE(sink.waitForMessage("xrun"));
    deliverEach(1, 10);
    now += 50 * ms;
    // Waiting for a third levels message gives a repeated xrun the chance to appear. The count
    // stays at 2, and only growth is reported, so the list below has a single xrun, right after
    // the levels of its interval.
    ASSERT_TRUE(sink.waitForMessage("levels", 3));
    const auto closed = close();

    std::vector<std::string> reports;
    for (const auto& frame : sink.frames())
        if (frame.messageType() == "levels" || frame.messageType() == "xrun")
            reports.push_back(frame.text());
    EXPECT_EQ(reports, (std::vector<std::string>{
                           R"({"type":"levels","sampleIndex":30,"peak":[0.5,0.4],"rms":[0.5,0.3536]})",
                           R"({"type":"levels","sampleIndex":40,"peak":[0.5,0.4],"rms":[0.5,0.3536]})",
                           R"({"type":"xrun","count":2})",
                           R"({"type":"levels","sampleIndex":50,"peak":[0.5,0.4],"rms":[0.5,0.3536]})"}));
    EXPECT_EQ(closed["xruns"], juce::var(2));
}

// Requests below 10 ms are raised to 10; larger ones are kept.
struct IntervalCase
{
    int requestedMs;
    int effectiveMs;
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << c.requestedMs << " ms";
}

class CaptureSessionLevelIntervalTest : public CaptureSessionTest,
                                        public ::testing::WithParamInterface<IntervalCase>
{
};

TEST_P(CaptureSessionLevelIntervalTest, LevelsComeOnceTheIntervalHasPassed)
{
    CaptureSession::Options options;
    options.levelIntervalMs = GetParam().requestedMs;
    open(options);
    startRecording();
    deliverEach(1, 10);
    // Stops one millisecond short of the interval, so that the next step of 1 ms alone has to set
    // the levels off.
    now += (GetParam().effectiveMs - 1) * ms;
    // Two more drained blocks prove at least one whole pass ran after the clock moved.
    deliverEach(2, 10);
    EXPECT_TRUE(sink.messages("levels").empty());
    now += ms;
    ASSERT_TRUE(sink.waitForMessage("levels"));
    // The levels cover everything drained since recording began, three blocks of 10 frames, not
    // just what came after the interval ran out.
    EXPECT_EQ(sink.messages("levels")[0]["sampleIndex"], juce::var(30));
}

INSTANTIATE_TEST_SUITE_P(Intervals, CaptureSessionLevelIntervalTest,
                         ::testing::Values(IntervalCase{0, 10}, IntervalCase{5, 10}, IntervalCase{10, 10},
                                           IntervalCase{1000, 1000}),
                         [](const auto& c) { return "Requested" + std::to_string(c.param.requestedMs); });

TEST_F(CaptureSessionTest, LevelsCountANaNSampleAsSilence)
{
    // The NaN counts as 0 but still counts as a sample: nine of 0.5 among ten give sqrt(9 * 0.25 /
    // 10) = 0.4743, not 0.5.
    control.signal = [](std::uint64_t frame, int)
    { return frame == 3 ? std::numeric_limits<float>::quiet_NaN() : 0.5f; };
    open({});
    startRecording();
    deliverEach(1, 10);
    now += 50 * ms;
    ASSERT_TRUE(sink.waitForMessage("levels"));
    EXPECT_EQ(line(sink.messages("levels")[0]),
              R"({"type":"levels","sampleIndex":10,"peak":[0.5,0.5],"rms":[0.4743,0.4743]})");
}

TEST_F(CaptureSessionTest, ChannelsTheDeviceDoesNotHandOverAreRecordedAsSilence)
{
    auto fewer = setup("Fewer");
    // "Fewer" passes one channel pointer too few, so channel 1 is missing; "NullFirst" passes a
    // null pointer for channel 0. In both cases the missing channel must come out as 0.0 and the
    // other one must stay in its own place.
    fewer.pointers = TestDeviceSetup::Pointers::oneFewer;
    auto nullFirst = setup("NullFirst");
    nullFirst.pointers = TestDeviceSetup::Pointers::nullFirst;
    control.types = {{"Test", {fewer, nullFirst}}};
    control.signal = [](std::uint64_t, int channel) { return channel == 0 ? 0.5f : -0.25f; };
    for (const auto* name : {"Fewer", "NullFirst"})
    {
        CaptureSession::Options options;
        options.device = name;
        options.s24 = false;
        open(options);
        startRecording();
        const auto before = control.delivered();
        control.allow(1);
        ASSERT_TRUE(control.waitDelivered(before + 1));
        close();
    }
    // The sink outlives both openings, so its audio holds one block from each device, in the order
    // they were opened.
    std::vector<std::pair<float, float>> firstFrames;
    for (const auto& block : sink.audioBlocks())
        firstFrames.emplace_back(block.floats[0], block.floats[1]);
    EXPECT_EQ(firstFrames, (std::vector<std::pair<float, float>>{{0.5f, 0.0f}, {0.0f, -0.25f}}));
}

TEST_F(CaptureSessionTest, DeviceErrorsAreSentWithoutIdAndTheSessionStaysOpen)
{
    open({});
    ASSERT_NE(control.callback, nullptr);
    // Called on the test's own thread, with the sink read straight afterwards and no wait. The
    // error therefore has to reach the sink before audioDeviceError returns, not in a later pass.
    control.callback->audioDeviceError("stream lost");
    EXPECT_EQ(sink.frames().back().text(), R"({"type":"error","message":"device: stream lost"})");
    EXPECT_TRUE(session().isOpen());
}
} // namespace
} // namespace tvrn
