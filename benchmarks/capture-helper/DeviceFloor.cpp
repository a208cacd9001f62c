// What an input device costs with no work of ours: the helper's device types, one device opened as the
// helper opens it, and a callback that only counts. It reads command lines as the helper does, so
// scripts/capture-load.sh measures it in the helper's place: an "open" command (its "device",
// "sampleRate" and "bufferSize") opens the device and answers a line holding "opened"; "quit" or the end
// of input ends it. The open's steps go to standard error with their times.
#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

namespace
{
class CountingCallback : public juce::AudioIODeviceCallback
{
public:
    void audioDeviceIOCallbackWithContext(const float* const*, int, float* const*, int, int,
                                          const juce::AudioIODeviceCallbackContext&) override
    {
        callbacks.fetch_add(1, std::memory_order_relaxed);
    }
    void audioDeviceAboutToStart(juce::AudioIODevice*) override {}
    void audioDeviceStopped() override {}

    std::atomic<std::uint64_t> callbacks{0};
};

class Stopwatch
{
public:
    void step(const char* what)
    {
        const auto now = std::chrono::steady_clock::now();
        std::fprintf(stderr, "%-28s %7.1f ms\n", what,
                     std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

struct Request
{
    juce::String device;
    double sampleRate = 0.0;
    int bufferSize = 0;
};

Request readOpen(const std::string& line)
{
    const auto command = juce::JSON::parse(juce::String::fromUTF8(line.c_str()));
    return {command["device"].toString(), static_cast<double>(command["sampleRate"]),
            static_cast<int>(command["bufferSize"])};
}

std::unique_ptr<juce::AudioIODevice> openDevice(juce::OwnedArray<juce::AudioIODeviceType>& types,
                                                const Request& request)
{
    Stopwatch watch;
    {
        juce::AudioDeviceManager manager;
        manager.createAudioDeviceTypes(types);
    }
    watch.step("device types");
    for (auto* type : types)
    {
        type->scanForDevices();
        if (!type->getDeviceNames(true).contains(request.device))
            continue;
        watch.step("scan");
        std::unique_ptr<juce::AudioIODevice> device(type->createDevice({}, request.device));
        watch.step("create");
        juce::BigInteger inputs;
        inputs.setRange(0, device->getInputChannelNames().size(), true);
        const auto error = device->open(inputs, {}, request.sampleRate, request.bufferSize);
        watch.step("open (first block read)");
        if (error.isNotEmpty())
        {
            std::fprintf(stderr, "open failed: %s\n", error.toRawUTF8());
            return nullptr;
        }
        std::fprintf(stderr, "buffer size %d, rate %.0f, input latency %d\n",
                     device->getCurrentBufferSizeSamples(), device->getCurrentSampleRate(),
                     device->getInputLatencyInSamples());
        return device;
    }
    std::fprintf(stderr, "no device named %s\n", request.device.toRawUTF8());
    return nullptr;
}
} // namespace

int main()
{
    juce::ScopedJuceInitialiser_GUI toolkit;
    juce::OwnedArray<juce::AudioIODeviceType> types;
    std::unique_ptr<juce::AudioIODevice> device;
    CountingCallback callback;
    std::string line;
    while (std::getline(std::cin, line) && line.find("quit") == std::string::npos)
    {
        if (line.find("open") == std::string::npos || device != nullptr)
            continue;
        device = openDevice(types, readOpen(line));
        if (device == nullptr)
            return 1;
        device->start(&callback);
        std::cout << "\"opened\"" << std::endl;
    }
    if (device != nullptr)
    {
        device->stop();
        std::fprintf(stderr, "callbacks: %llu\n", static_cast<unsigned long long>(callback.callbacks.load()));
        device->close();
    }
    return 0;
}
