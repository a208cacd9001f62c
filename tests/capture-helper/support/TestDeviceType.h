#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tvrn::test
{
struct TestDeviceSetup
{
    juce::String name;
    juce::StringArray inputs{"In 1", "In 2"};
    double sampleRate = 1000.0;
    int bufferSize = 10;
    int inputLatency = 3;
    juce::Array<double> sampleRates{1000.0, 48000.0};
    juce::Array<int> bufferSizes{10, 1000};
    bool creatable = true;
    juce::String openError;
    // -1: the device does not count overruns.
    int initialXruns = -1;
    // How the device hands over its active channels: all of them, one pointer fewer, or a null first one.
    enum class Pointers
    {
        all,
        oneFewer,
        nullFirst
    } pointers = Pointers::all;
};

// What the test scripts and observes of the devices: the signal, the host times, how many blocks
// the device thread may deliver, and what the session asked of the device.
class TestDeviceControl
{
public:
    using Signal = std::function<float(std::uint64_t frame, int channel)>;
    using HostTime = std::function<std::optional<std::uint64_t>(int block, std::uint64_t firstFrame)>;
    static constexpr std::chrono::seconds patience{20};

    // One device type per entry, each with its devices.
    std::vector<std::pair<juce::String, std::vector<TestDeviceSetup>>> types;
    Signal signal;
    HostTime hostTime;

    std::function<void(juce::OwnedArray<juce::AudioIODeviceType>&)> factory();

    void allow(int blocks);
    bool waitDelivered(int blocks) const;
    int delivered() const;

    std::atomic<int> xruns{-1};

    // Observed by the tests.
    juce::BigInteger openedInputs;
    juce::BigInteger openedOutputs;
    double requestedRate = -1.0;
    int requestedBufferSize = -1;
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    juce::AudioIODeviceCallback* callback = nullptr;

    // The device thread's side.
    bool waitForTurn(const std::atomic<bool>& stopping);
    void finishedBlock();
    void wake();

private:
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    int allowed = 0;
    int deliveredBlocks = 0;
};
} // namespace tvrn::test
