/*
 * Runs the built helper against a private PulseAudio server and checks what it sends from opening
 * a device to quitting. Commands go in as JSON lines; the frames that come back are decoded and
 * kept in the fixture, so a test can wait for one message and later examine the whole session. One
 * test plays a computed signal and compares the recording with the same formula, the other checks
 * the options of the open command.
 */
#include "support/ChildProcess.h"
#include "support/PulseAudioServer.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <cmath>

namespace tvrn
{
namespace
{
using test::AudioBlock;
using test::ChildProcess;
using test::DecodedFrame;
using test::PulseAudioServer;

constexpr double rate = 48000.0;
constexpr int signalFrames = 96000; // two seconds
constexpr double pi = 3.14159265358979323846;
// 16-bit samples, written at 32767 and read back at 32768 to full scale.
constexpr double accuracy = 2e-4;
// About 21 ms at 48 kHz: the length of the stretch that must match before a position counts as
// found.
constexpr long window = 1024;

// Left a half-scale sweep from 500 Hz up to 1500 Hz, so that every stretch of it is found in one place
// only; right a quarter-scale 300 Hz sine.
double expectedSample(long frame, int channel)
{
    // The frequency is the derivative of the phase, 500 + 500 t, which gives 500 Hz at the start
    // and 1500 Hz after the two seconds.
    const auto t = static_cast<double>(frame) / rate;
    return channel == 0 ? 0.5 * std::sin(2 * pi * (500.0 * t + 250.0 * t * t))
                        : 0.25 * std::sin(2 * pi * 300.0 * t);
}

// Returns void because the ASSERT macros leave the function with a plain return.
void writeSignal(const juce::File& file)
{
    juce::AudioBuffer<float> buffer(2, signalFrames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < signalFrames; ++i)
            buffer.setSample(c, i, static_cast<float>(expectedSample(i, c)));
    // JUCE's file stream appends to an existing file, so one left by an earlier run must go first.
    file.deleteFile();
    juce::WavAudioFormat wav;
    // The writer owns the stream. Its destructor completes the WAV header and closes the file, so
    // the file is ready for playing once this function has returned.
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), rate, 2, 16, {}, 0));
    ASSERT_NE(writer, nullptr);
    ASSERT_TRUE(writer->writeFromAudioSampleBuffer(buffer, 0, signalFrames));
}

// The helper recording from a private PulseAudio server into which a known WAV file is played.
class HelperWithPulseAudioTest : public ::testing::Test
{
protected:
    HelperWithPulseAudioTest() : server(TVRN_TEST_WORK_DIR "/pulse") {}

    // A failed assertion here keeps the test body from running, so the tests may use the helper
    // without checking it again.
    void SetUp() override
    {
        ASSERT_EQ(server.problem(), "");
        helper = std::make_unique<ChildProcess>(std::vector<std::string>{TVRN_CAPTURE_HELPER_PATH},
                                                server.clientEnvironment(),
                                                TVRN_TEST_WORK_DIR "/pulse/helper.log");
        ASSERT_TRUE(helper->started());
    }

    // Reads frames until one satisfies the condition; every frame read is kept.
    const DecodedFrame* readUntil(const std::function<bool(const DecodedFrame&)>& condition)
    {
        // Starts at the next unread frame and does not look back at kept ones, so messages must be
        // awaited in the order they arrive. The pointer returned points into the vector and holds
        // only until the next frame is added.
        while (auto frame = helper->readFrame())
        {
            frames.push_back(std::move(*frame));
            if (condition(frames.back()))
                return &frames.back();
        }
        ADD_FAILURE() << "output ended or stalled; decoder: " << helper->decoder().error();
        return nullptr;
    }

    // On failure this gives a void var, whose members are void too, so the caller's comparisons
    // fail rather than crash.
    juce::var readMessage(const juce::String& type)
    {
        const auto* frame = readUntil([&](const DecodedFrame& f) { return f.messageType() == type; });
        return frame != nullptr ? frame->json() : juce::var();
    }

    // Looks only at frames already read and reads nothing itself; call it once the frames of
    // interest have been collected.
    std::vector<juce::var> messages(const juce::String& type) const
    {
        std::vector<juce::var> out;
        for (const auto& frame : frames)
            if (frame.messageType() == type)
                out.push_back(frame.json());
        return out;
    }

    // Declared before the helper and so destroyed after it: the server outlives the process that
    // records from it.
    PulseAudioServer server;
    std::unique_ptr<ChildProcess> helper;
    std::vector<DecodedFrame> frames;
};

// The left sweep peaks at 0.5, so 0.1 is passed soon after it starts and stays far above silence.
bool hasSignal(const juce::var& levels)
{
    return static_cast<double>(levels["peak"][0]) > 0.1;
}
// Both channels must be quiet, as the sweep ending does not by itself show that the right sine
// has.
bool isSilent(const juce::var& levels)
{
    return static_cast<double>(levels["peak"][0]) < 0.001 && static_cast<double>(levels["peak"][1]) < 0.001;
}

// The offset from file frames to recorded frames, found from a stretch in the middle of what was
// heard; nothing when the sweep is not there. The server may skip a few milliseconds of a stream's
// start, so the search does not rely on the first frames.
std::optional<long> findSignal(const std::vector<float>& left)
{
    // The first and last recorded frames that are clearly louder than silence; -1 means none has
    // been seen.
    long first = -1, last = -1;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > 0.01f)
        {
            first = first < 0 ? static_cast<long>(i) : first;
            last = static_cast<long>(i);
        }
    if (first < 0)
        return std::nullopt;
    const auto middle = (first + last) / 2;
    // Tries each place in the file as the source of the middle stretch. The inner loop stops at
    // the first sample that differs, so wrong places cost little.
    for (long frame = 0; frame + window < signalFrames; ++frame)
    {
        bool matches = true;
        for (long k = 0; k < window && matches; ++k)
            matches = std::abs(left[static_cast<std::size_t>(middle + k)] - expectedSample(frame + k, 0)) <
                      accuracy;
        // A recorded frame less this offset is its file frame. If the middle is 60000 and matches
        // file frame 47000, the offset is 13000, and recorded frame 13000 holds the file's first
        // sample.
        if (matches)
            return middle - frame;
    }
    return std::nullopt;
}

TEST_F(HelperWithPulseAudioTest, RecordsAPlayedSignalWithConsecutiveBlocksAndRightLevels)
{
    const auto wav = juce::File(TVRN_TEST_WORK_DIR "/pulse/signal.wav");
    writeSignal(wav);

    helper->write(R"({"cmd":"open","device":"PulseAudio Sound Server","sampleRate":48000,"channels":[0,1],)"
                  R"("levelIntervalMs":50,"id":"o"})"
                  "\n");
    const auto opened = readMessage("opened");
    ASSERT_EQ(opened["sampleRate"], juce::var(48000.0)) << juce::JSON::toString(opened, true);
    ASSERT_EQ(opened["channels"], juce::var(2));
    EXPECT_EQ(opened["deviceType"], juce::var("ALSA"));
    EXPECT_EQ(opened["id"], juce::var("o"));
    // Recording starts before the player does, so the beginning of the signal cannot be missed.
    helper->write("{\"cmd\":\"record\"}\n");
    ASSERT_EQ(readMessage("recording")["on"], juce::var(true));

    // Play in real time while reading on, so the helper never waits for us; stop once silence follows.
    ChildProcess player({"paplay", "-d", "ltc", wav.getFullPathName().toStdString()},
                        server.clientEnvironment(), TVRN_TEST_WORK_DIR "/pulse/paplay.log",
                        ChildProcess::Output::discarded);
    ASSERT_TRUE(player.started());
    // The signal must be seen before silence is awaited: the levels sent before playing starts are
    // silent as well and would end the wait too early.
    ASSERT_NE(
        readUntil([](const DecodedFrame& f) { return f.messageType() == "levels" && hasSignal(f.json()); }),
        nullptr);
    ASSERT_NE(
        readUntil([](const DecodedFrame& f) { return f.messageType() == "levels" && isSilent(f.json()); }),
        nullptr);
    EXPECT_EQ(player.waitForExit(), std::optional<int>(0));
    // Sent in one write and handled in order: recording stops, the device closes and reports its
    // totals, then the helper quits. The rest of the output is read to the end, so the checks
    // below cover the whole session.
    helper->write("{\"cmd\":\"record\",\"on\":false}\n{\"cmd\":\"close\",\"id\":2}\n{\"cmd\":\"quit\"}\n");
    for (auto& frame : helper->readToEnd())
        frames.push_back(std::move(frame));
    EXPECT_EQ(helper->decoder().error(), "");
    EXPECT_EQ(helper->decoder().buffered(), 0u);
    EXPECT_EQ(helper->waitForExit(), std::optional<int>(0));
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.back().text(), R"({"type":"bye"})");

    // Consecutive 24-bit stereo blocks stamped on the callback clock, the only time Linux devices give.
    const auto recording = messages("recording");
    ASSERT_EQ(recording.size(), 2u);
    // A var holds signed 64-bit integers, so the index passes through juce::int64 before it
    // becomes unsigned like the blocks' indices.
    const auto firstRecorded =
        static_cast<std::uint64_t>(static_cast<juce::int64>(recording[0]["sampleIndex"]));
    std::vector<float> left, right;
    // The first block must start at the index the "recording" message announced, and each later
    // one where the one before it ended.
    std::uint64_t nextIndex = firstRecorded;
    std::int64_t lastHostNs = 0;
    for (const auto& frame : frames)
    {
        if (!frame.isAudio())
            continue;
        const auto block = test::decodeAudioBlock(frame.payload);
        ASSERT_EQ(block.firstIndex, nextIndex);
        ASSERT_EQ(block.channels, 2);
        // Format 2 is the 24-bit form, the default here because the open command named none.
        ASSERT_EQ(block.format, 2);
        // Equal times are allowed, but time must not run backwards.
        EXPECT_GE(block.hostNs, lastHostNs);
        lastHostNs = block.hostNs;
        nextIndex += block.frames;
        for (std::uint32_t f = 0; f < block.frames; ++f)
        {
            left.push_back(static_cast<float>(block.sample(f, 0)));
            right.push_back(static_cast<float>(block.sample(f, 1)));
        }
    }
    // The message for stopping carries the index just past the last recorded frame, so the two
    // messages together bound the recording.
    EXPECT_EQ(recording[1]["sampleIndex"], juce::var(static_cast<juce::int64>(nextIndex)));
    const auto timing = messages("timing");
    ASSERT_EQ(timing.size(), 1u);
    EXPECT_EQ(timing[0]["hostTimeSource"], juce::var("callback-clock"));
    EXPECT_TRUE(messages("gap").empty());

    // One unbroken stretch of the file, sample for sample within 16-bit accuracy, left and right in place.
    const auto offset = findSignal(left);
    ASSERT_TRUE(offset.has_value());
    // The heard range is half open: heardFrom is its first frame, heardTo the one after its last.
    // Either channel counts, because the sines cross zero at different frames.
    long heardFrom = -1, heardTo = -1;
    for (std::size_t i = 0; i < left.size(); ++i)
        if (std::abs(left[i]) > 1e-4f || std::abs(right[i]) > 1e-4f)
        {
            heardFrom = heardFrom < 0 ? static_cast<long>(i) : heardFrom;
            heardTo = static_cast<long>(i) + 1;
        }
    // Nothing may be heard outside the file's own frames, and at least 86400 of the 96000 must
    // have arrived. That leaves room for a start the server skipped but not for a large loss.
    EXPECT_GE(heardFrom - *offset, 0);
    EXPECT_LE(heardTo - *offset, signalFrames);
    EXPECT_GE(heardTo - heardFrom, signalFrames * 9 / 10);
    // The largest error over the range is kept and compared once, so a bad recording gives one
    // failure instead of thousands.
    double worst = 0.0;
    for (long i = heardFrom; i < heardTo; ++i)
        for (int c = 0; c < 2; ++c)
        {
            const auto got = (c == 0 ? left : right)[static_cast<std::size_t>(i)];
            worst = std::max(worst, std::abs(got - expectedSample(i - *offset, c)));
        }
    EXPECT_LT(worst, accuracy);

    // Levels of every interval well inside the signal: peaks and RMS of both sines.
    const auto signalBegin = firstRecorded + static_cast<std::uint64_t>(heardFrom);
    const auto signalEnd = firstRecorded + static_cast<std::uint64_t>(heardTo);
    std::uint64_t intervalStart = 0;
    int inside = 0;
    for (const auto& levels : messages("levels"))
    {
        const auto end = static_cast<std::uint64_t>(static_cast<juce::int64>(levels["sampleIndex"]));
        // An interval counts only if it keeps 4800 frames, 100 ms, away from both ends of the
        // signal, since one that is partly silent would have a lower RMS. The margins are added
        // rather than subtracted, so the unsigned values cannot wrap below zero.
        if (intervalStart >= signalBegin + 4800 && end + 4800 <= signalEnd)
        {
            ++inside;
            EXPECT_NEAR(static_cast<double>(levels["peak"][0]), 0.5, 0.005);
            EXPECT_NEAR(static_cast<double>(levels["peak"][1]), 0.25, 0.005);
            // The RMS of a sine is its peak divided by the square root of two: about 0.354 on the
            // left and 0.177 on the right.
            EXPECT_NEAR(static_cast<double>(levels["rms"][0]), 0.5 / std::sqrt(2.0), 0.01);
            EXPECT_NEAR(static_cast<double>(levels["rms"][1]), 0.25 / std::sqrt(2.0), 0.01);
        }
        // Each message gives only the end of its interval, so its start is the end of the one
        // before, also when that one was not checked.
        intervalStart = end;
    }
    // Guards against the loop checking nothing. At 50 ms an interval is 2400 frames, so even the
    // shortest range accepted above, 86400 frames less both margins, holds about 32 of them.
    EXPECT_GE(inside, 10);

    const auto closed = messages("closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["overflowFrames"], juce::var(0));
    EXPECT_EQ(closed[0]["gaps"], juce::var(0));
    // The helper's own total must equal the number of frames that reached us.
    EXPECT_EQ(closed[0]["recordedFrames"], juce::var(static_cast<juce::int64>(left.size())));
    EXPECT_EQ(closed[0]["id"], juce::var(2));
}

// Names come in the order they were added to the object, so a comparison checks the order of
// members as well as their presence.
std::vector<std::string> memberNames(const juce::var& message)
{
    std::vector<std::string> names;
    for (const auto& member : message.getDynamicObject()->getProperties())
        names.push_back(member.name.toString().toStdString());
    return names;
}

TEST_F(HelperWithPulseAudioTest, OpenTakesEveryMemberOfTheCommandAndRecordsInTheChosenForm)
{
    const auto isAudio = [](const DecodedFrame& f) { return f.isAudio(); };
    helper->write(
        R"({"cmd":"open","deviceType":"ALSA","device":"PulseAudio Sound Server","sampleRate":44100,)"
        R"("bufferSize":1024,"format":"f32","levelIntervalMs":1000,"channels":[1],"id":1})"
        "\n"
        R"({"cmd":"record"})"
        "\n");
    const auto opened = readMessage("opened");
    ASSERT_TRUE(opened.isObject());
    EXPECT_EQ(memberNames(opened),
              (std::vector<std::string>{"type", "deviceType", "device", "sampleRate", "bufferSize",
                                        "channels", "channelNames", "inputLatencyFrames", "format",
                                        "levelIntervalMs", "xrunsSupported", "id"}));
    EXPECT_EQ(opened["deviceType"], juce::var("ALSA"));
    EXPECT_EQ(opened["device"], juce::var("PulseAudio Sound Server"));
    EXPECT_EQ(opened["sampleRate"], juce::var(44100.0));
    EXPECT_EQ(opened["bufferSize"], juce::var(1024));
    EXPECT_EQ(opened["channels"], juce::var(1));
    // Device channels count from 0 but their names from 1, so the chosen channel 1 is "channel 2".
    EXPECT_EQ(juce::JSON::toString(opened["channelNames"], true), R"([[1, "channel 2"]])");
    EXPECT_EQ(opened["format"], juce::var("f32"));
    EXPECT_EQ(opened["levelIntervalMs"], juce::var(1000));
    EXPECT_EQ(opened["id"], juce::var(1));
    const auto* floatBlock = readUntil(isAudio);
    ASSERT_NE(floatBlock, nullptr);
    // Decoded at once, because reading further frames may move the one pointed to.
    const auto first = test::decodeAudioBlock(floatBlock->payload);
    EXPECT_EQ(first.format, 1);
    EXPECT_EQ(first.channels, 1);

    // Any format but exactly "f32" is 24-bit; no channels means all of them.
    helper->write(R"({"cmd":"open","device":"PulseAudio Sound Server","format":"F32"})"
                  "\n"
                  R"({"cmd":"record"})"
                  "\n");
    // Audio of the first device may still be on its way; this wait reads past it, so the next
    // audio frame belongs to the new device.
    const auto reopened = readMessage("opened");
    EXPECT_EQ(reopened["format"], juce::var("s24"));
    EXPECT_EQ(reopened["channels"], juce::var(32));
    EXPECT_EQ(reopened["levelIntervalMs"], juce::var(50));
    const auto* intBlock = readUntil(isAudio);
    ASSERT_NE(intBlock, nullptr);
    const auto second = test::decodeAudioBlock(intBlock->payload);
    EXPECT_EQ(second.format, 2);
    EXPECT_EQ(second.channels, 32);

    helper->write("{\"cmd\":\"quit\"}\n");
    for (auto& frame : helper->readToEnd())
        frames.push_back(std::move(frame));
    EXPECT_EQ(helper->waitForExit(), std::optional<int>(0));
    // Opening again closed the first device without a "closed" message; it stopped recording first.
    EXPECT_TRUE(messages("closed").empty());
    // On and off for the first device, then on and off for the second, whose recording ends with
    // quitting.
    ASSERT_EQ(messages("recording").size(), 4u);
    EXPECT_EQ(messages("recording")[1]["on"], juce::var(false));
}
} // namespace
} // namespace tvrn
