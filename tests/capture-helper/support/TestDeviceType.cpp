/*
 * Provides simulated JUCE input devices whose audio blocks are released one by one by the test.
 * TestDeviceControl hands out a factory for the device types, and these create a TestDevice from a
 * matching setup. A started device runs its own thread: it waits for a turn, fills its buffers,
 * calls the audio callback and reports the block as finished. All devices share the one control,
 * which carries the block counts, the recorded open requests and the functions that supply signal
 * and host time.
 */
#include "TestDeviceType.h"

#include <thread>

namespace tvrn::test
{
namespace
{
class TestDevice : public juce::AudioIODevice
{
public:
    TestDevice(TestDeviceSetup s, const juce::String& type, TestDeviceControl& c)
        : juce::AudioIODevice(s.name, type), setup(std::move(s)), control(&c)
    {
    }
    // The thread uses this object's members and must be joined before they go; destroying a
    // std::thread that is still joinable would end the program.
    ~TestDevice() override { close(); }

    juce::StringArray getOutputChannelNames() override { return {}; }
    juce::StringArray getInputChannelNames() override { return setup.inputs; }
    juce::Array<double> getAvailableSampleRates() override { return setup.sampleRates; }
    juce::Array<int> getAvailableBufferSizes() override { return setup.bufferSizes; }
    int getDefaultBufferSize() override { return setup.bufferSize; }

    juce::String open(const juce::BigInteger& inputs, const juce::BigInteger& outputs, double rate,
                      int bufferSize) override
    {
        // The request is recorded before the error check, so a test can also inspect an open that
        // was refused.
        control->openedInputs = inputs;
        control->openedOutputs = outputs;
        control->requestedRate = rate;
        control->requestedBufferSize = bufferSize;
        if (setup.openError.isNotEmpty())
            return setup.openError;
        active = inputs;
        // A rate or buffer size of zero or less selects the setup's own value.
        currentRate = rate > 0 ? rate : setup.sampleRate;
        currentBuffer = bufferSize > 0 ? bufferSize : setup.bufferSize;
        control->xruns = setup.initialXruns;
        isOpenNow = true;
        ++control->opens;
        return {};
    }
    void close() override
    {
        // The callback thread ends before the device counts as closed. The isOpenNow check keeps a
        // second close, such as the destructor's, from being counted again.
        stop();
        if (isOpenNow)
            ++control->closes;
        isOpenNow = false;
    }
    bool isOpen() override { return isOpenNow; }
    void start(juce::AudioIODeviceCallback* cb) override
    {
        control->callback = cb;
        // Cleared before the thread starts, or a device restarted after stop would leave its loop
        // at once.
        stopping = false;
        thread = std::thread([this, cb] { run(cb); });
    }
    void stop() override
    {
        if (!thread.joinable())
            return;
        // The flag must be set before the wake-up, because the sleeping thread looks at it only
        // when notified. A block already under way is completed first, so stop must not be called
        // from the audio callback, where the thread would join itself.
        stopping = true;
        control->wake();
        thread.join();
    }
    bool isPlaying() override { return thread.joinable(); }
    juce::String getLastError() override { return {}; }
    int getCurrentBufferSizeSamples() override { return currentBuffer; }
    double getCurrentSampleRate() override { return currentRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return {}; }
    juce::BigInteger getActiveInputChannels() const override { return active; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return setup.inputLatency; }
    int getXRunCount() const noexcept override { return control->xruns.load(); }

private:
    void run(juce::AudioIODeviceCallback* cb)
    {
        // Holds the device's channel numbers for the active inputs: with inputs 0 and 2 active it
        // is {0, 2}, and the callback gets them as its channels 0 and 1.
        std::vector<int> channels;
        for (int i = 0; i < setup.inputs.size(); ++i)
            if (active[i])
                channels.push_back(i);
        std::vector<std::vector<float>> buffers(channels.size(),
                                                std::vector<float>(static_cast<std::size_t>(currentBuffer)));
        std::vector<const float*> pointers;
        for (const auto& b : buffers)
            pointers.push_back(b.data());
        // These two setups hand the callback a malformed channel list, one pointer short or with a
        // null in front, while the buffers behind it stay complete.
        if (setup.pointers == TestDeviceSetup::Pointers::oneFewer && !pointers.empty())
            pointers.pop_back();
        if (setup.pointers == TestDeviceSetup::Pointers::nullFirst && !pointers.empty())
            pointers.front() = nullptr;
        // The block number restarts at 0 with each start, but `frame` is a member and runs on
        // across a stop and restart.
        for (int block = 0; control->waitForTurn(stopping); ++block)
        {
            // The signal gets the running frame index and the device's channel number, not the
            // position among active channels. Without a signal the block is silent.
            for (std::size_t c = 0; c < channels.size(); ++c)
                for (int i = 0; i < currentBuffer; ++i)
                    buffers[c][static_cast<std::size_t>(i)] =
                        control->signal ? control->signal(frame + static_cast<std::uint64_t>(i), channels[c])
                                        : 0.0f;
            const auto host = control->hostTime ? control->hostTime(block, frame) : std::nullopt;
            std::uint64_t hostNs = host.value_or(0);
            juce::AudioIODeviceCallbackContext context;
            // The pointer refers to a local variable and is valid only during this callback; null
            // tells the callback that the block has no host time.
            context.hostTimeNs = host ? &hostNs : nullptr;
            cb->audioDeviceIOCallbackWithContext(pointers.data(), static_cast<int>(pointers.size()), nullptr,
                                                 0, currentBuffer, context);
            frame += static_cast<std::uint64_t>(currentBuffer);
            // Reported after the callback has returned, so a test that waited for the block can
            // rely on its effects being complete.
            control->finishedBlock();
        }
    }

    TestDeviceSetup setup;
    TestDeviceControl* control;
    juce::BigInteger active;
    double currentRate = 0.0;
    int currentBuffer = 0;
    bool isOpenNow = false;
    // Atomic because stop() writes it without holding the control's mutex, under which the audio
    // thread reads it.
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::uint64_t frame = 0;
};

class TestDeviceType : public juce::AudioIODeviceType
{
public:
    TestDeviceType(const juce::String& name, std::vector<TestDeviceSetup> s, TestDeviceControl& c)
        : juce::AudioIODeviceType(name), setups(std::move(s)), control(c)
    {
    }

    void scanForDevices() override {}
    juce::StringArray getDeviceNames(bool wantInputNames) const override
    {
        // The devices have inputs only, so a request for output names gets an empty list.
        juce::StringArray names;
        if (wantInputNames)
            for (const auto& setup : setups)
                names.add(setup.name);
        return names;
    }
    int getDefaultDeviceIndex(bool) const override { return 0; }
    int getIndexOfDevice(juce::AudioIODevice* device, bool) const override
    {
        return device == nullptr ? -1 : getDeviceNames(true).indexOf(device->getName());
    }
    bool hasSeparateInputsAndOutputs() const override { return true; }
    // The caller owns the returned device. A setup that is not creatable stays in the list of
    // names but gives null here, like an unknown name.
    juce::AudioIODevice* createDevice(const juce::String&, const juce::String& inputName) override
    {
        for (const auto& setup : setups)
            if (setup.name == inputName && setup.creatable)
                return new TestDevice(setup, getTypeName(), control);
        return nullptr;
    }

private:
    std::vector<TestDeviceSetup> setups;
    TestDeviceControl& control;
};
} // namespace

std::function<void(juce::OwnedArray<juce::AudioIODeviceType>&)> TestDeviceControl::factory()
{
    // The control must outlive the session that owns these types.
    return [this](juce::OwnedArray<juce::AudioIODeviceType>& out)
    {
        for (auto const& [name, setups] : types)
            out.add(new TestDeviceType(name, setups, *this));
    };
}

void TestDeviceControl::allow(int blocks)
{
    std::lock_guard<std::mutex> lock(mutex);
    // The allowance is a running total: allow(3) followed by allow(2) lets five blocks through in
    // all, whether or not the first three have run.
    allowed += blocks;
    changed.notify_all();
}

// Compares with the total over all devices of this control, not with blocks since the call. False
// means that patience ran out.
bool TestDeviceControl::waitDelivered(int blocks) const
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, patience, [&] { return deliveredBlocks >= blocks; });
}

int TestDeviceControl::delivered() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return deliveredBlocks;
}

bool TestDeviceControl::waitForTurn(const std::atomic<bool>& stopping)
{
    std::unique_lock<std::mutex> lock(mutex);
    // With 5 blocks allowed and 3 delivered, two more turns pass without waiting. A stop wins over
    // any turns left.
    changed.wait(lock, [&] { return stopping.load() || allowed > deliveredBlocks; });
    return !stopping.load();
}

void TestDeviceControl::finishedBlock()
{
    std::lock_guard<std::mutex> lock(mutex);
    ++deliveredBlocks;
    changed.notify_all();
}

void TestDeviceControl::wake()
{
    // Taking the mutex keeps the notification from falling between the waiter's check of
    // `stopping` and its going to sleep, where it would be lost and stop() would hang in join.
    std::lock_guard<std::mutex> lock(mutex);
    changed.notify_all();
}
} // namespace tvrn::test
