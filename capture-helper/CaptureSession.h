#pragma once

#include "CaptureAnchor.h"
#include "CaptureWriter.h"
#include "FrameOutput.h"
#include "MessageOutput.h"
#include "SpscRing.h"
#include "WakeSignal.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace tvrn
{
// Owns the helper's one input device. Thread contracts: open, close, listDevices and setRecording on the
// main thread; the device callback is the only producer of both rings, the writer thread their only
// consumer.
class CaptureSession : public juce::AudioIODeviceCallback
{
public:
    struct Options
    {
        juce::String deviceType;
        juce::String device;
        double sampleRate = 0.0;
        int bufferSize = 0;
        std::vector<int> channels;
        bool s24 = true;
        int levelIntervalMs = 50;
    };

    using Anchor = CaptureAnchor;
    using DeviceTypes = juce::OwnedArray<juce::AudioIODeviceType>;
    using DeviceTypeFactory = std::function<void(DeviceTypes&)>;
    using Clock = std::function<std::int64_t()>;

    static constexpr std::size_t anchorCapacity = 16384;
    // The writer's passes are at least this far apart; between them it sleeps until there is work.
    static constexpr std::chrono::milliseconds passInterval{5};
    // Ten seconds of audio, but never more than 64 MiB: a device reporting hundreds of inputs would
    // otherwise take half a gigabyte or more. Such a device overflows sooner, reported as a gap.
    static constexpr std::size_t maxRingSamples = std::size_t{1} << 24;

    explicit CaptureSession(FrameSink& sink, DeviceTypeFactory createTypes = systemDeviceTypes(),
                            Clock clock = defaultClock());
    ~CaptureSession() override;

    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    static DeviceTypeFactory systemDeviceTypes();
    static Clock defaultClock();

    juce::var listDevices();
    juce::AudioIODeviceType* findType(const juce::String& name);
    juce::String open(const Options& options, juce::var& result);
    void setRecording(bool on);
    bool isOpen() const { return device != nullptr; }
    // The "closed" message, or void when no device was open.
    juce::var close();

    void audioDeviceIOCallbackWithContext(const float* const* inputs, int inputCount, float* const* outputs,
                                          int outputCount, int frames,
                                          const juce::AudioIODeviceCallbackContext& context) override;
    void audioDeviceAboutToStart(juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}
    void audioDeviceError(const juce::String& text) override;

private:
    juce::var describeDevice(juce::AudioIODeviceType& type, const juce::String& name, bool isDefault);
    juce::String openDevice(juce::AudioIODeviceType& type);
    juce::BigInteger inputChannelSet() const;
    void prepareRings();
    void resetStatistics();
    void startWriter();
    juce::var openedMessage(const juce::AudioIODeviceType& type) const;
    juce::var closedMessage(int xruns) const;
    Anchor stampBlock(std::uint32_t frames, const juce::AudioIODeviceCallbackContext& context);
    void writerLoop();
    void waitForWork();
    void drainRings();

    MessageOutput messages;
    Clock clock;
    DeviceTypes deviceTypes;
    std::unique_ptr<juce::AudioIODevice> device;
    Options options;
    juce::BigInteger openInputs;
    int openChannelCount = 0;
    double actualSampleRate = 48000.0;
    std::unique_ptr<SpscRing<float>> samples;
    std::unique_ptr<SpscRing<Anchor>> anchors;

    // Owned by the device thread while the device runs.
    std::uint64_t frameCounter = 0;
    std::int64_t lastDeviceHostNs = 0;
    std::uint64_t lastDeviceFrame = 0;
    bool deviceTimeKnown = false;

    std::atomic<std::uint64_t> callbacks{0};
    std::atomic<std::uint64_t> overflowFrames{0};
    std::atomic<bool> recording{false};
    std::atomic<bool> running{false};
    // Raised by the callback after each stored block and by the main thread after a change of the two
    // flags above; the writer waits on it.
    WakeSignal wake;

    // Owned by the writer thread while it runs; read on the main thread after joining it.
    std::unique_ptr<CaptureWriter> writer;
    std::vector<float> drained;
    std::thread writerThread;
    int xrunBaseline = -1;
};
} // namespace tvrn
