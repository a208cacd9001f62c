/*
 * Opens one input device and carries its audio from the device callback to a writer thread through
 * two rings, one of interleaved samples and one of anchors that describe the blocks. The callback
 * stamps a block, stores it and raises the wake signal; the writer loop drains whole blocks into
 * the CaptureWriter and sleeps until there is more to do. Opening builds rings, counters and
 * writer before the device starts, and closing runs the other way: device, writer thread, closing
 * totals, then release.
 */
#include "CaptureSession.h"

#include "HostClock.h"
#include "shared/JsonLine.h"

#include <algorithm>
#include <chrono>

namespace tvrn
{
namespace
{
using message::count;
using message::set;

// Copies the values into a var array, the form in which a list can be put into a message.
template <typename T> juce::var arrayOf(const juce::Array<T>& values)
{
    juce::Array<juce::var> items;
    for (const auto& v : values)
        items.add(v);
    return items;
}
} // namespace

CaptureSession::CaptureSession(FrameSink& sink, DeviceTypeFactory createTypes, Clock c)
    : messages(sink), clock(std::move(c))
{
    createTypes(deviceTypes);
}

CaptureSession::~CaptureSession()
{
    // The writer thread must be joined before its std::thread member is destroyed, or the program
    // would terminate. The closing message is dropped here.
    close();
}

CaptureSession::DeviceTypeFactory CaptureSession::systemDeviceTypes()
{
    return [](DeviceTypes& types)
    {
        // The manager is needed just to build the list; the types it creates belong to the
        // caller's array and outlive it.
        juce::AudioDeviceManager manager;
        manager.createAudioDeviceTypes(types);
    };
}

// The session stamps blocks without a device time with this clock, and the writer schedules its
// levels by it, so a replacement must also count nanoseconds.
CaptureSession::Clock CaptureSession::defaultClock()
{
    return [] { return hostclock::nowNs(); };
}

juce::var CaptureSession::listDevices()
{
    juce::Array<juce::var> entries;
    for (auto* type : deviceTypes)
    {
        // JUCE requires a scan before names or default indexes are asked for; repeating it here
        // also picks up devices plugged in since the last call.
        type->scanForDevices();
        const auto names = type->getDeviceNames(true);
        const auto defaultIndex = type->getDefaultDeviceIndex(true);
        for (int i = 0; i < names.size(); ++i)
            entries.add(describeDevice(*type, names[i], i == defaultIndex));
    }
    auto message = MessageOutput::make("devices");
    set(message, "devices", entries);
    return message;
}

juce::var CaptureSession::describeDevice(juce::AudioIODeviceType& type, const juce::String& name,
                                         bool isDefault)
{
    auto entry = juce::var(new juce::DynamicObject());
    set(entry, "deviceType", type.getTypeName());
    set(entry, "name", name);
    set(entry, "default", isDefault);
    // The device is created to be queried, not opened, and goes away with this scope. If creation
    // fails, the entry keeps its type, name and default flag and lacks the capability fields.
    std::unique_ptr<juce::AudioIODevice> probe(type.createDevice({}, name));
    if (probe != nullptr)
    {
        const auto channelNames = probe->getInputChannelNames();
        set(entry, "inputs", channelNames.size());
        set(entry, "channelNames", arrayOf(channelNames.strings));
        set(entry, "sampleRates", arrayOf(probe->getAvailableSampleRates()));
        set(entry, "bufferSizes", arrayOf(probe->getAvailableBufferSizes()));
        set(entry, "defaultBufferSize", probe->getDefaultBufferSize());
    }
    return entry;
}

// With a name, the type is returned without checking that it has the device, so a missing device
// shows up later in openDevice. With an empty name, the first type that lists options.device as an
// input wins, which is why open stores the options before calling this.
juce::AudioIODeviceType* CaptureSession::findType(const juce::String& name)
{
    for (auto* type : deviceTypes)
    {
        if (name.isNotEmpty() && name != type->getTypeName())
            continue;
        type->scanForDevices();
        if (name.isNotEmpty() || type->getDeviceNames(true).contains(options.device))
            return type;
    }
    return nullptr;
}

juce::String CaptureSession::open(const Options& newOptions, juce::var& result)
{
    // A session still running is ended first, because the code below replaces the rings and
    // options its threads use.
    close();
    options = newOptions;
    auto* type = findType(options.deviceType);
    if (type == nullptr)
        return "device type or device not found: " + options.deviceType + " / " + options.device;
    const auto error = openDevice(*type);
    if (error.isNotEmpty())
        return error;

    // The device may settle on another rate than the one requested. Ring size, extrapolated times
    // and gap lengths all depend on the real one, so it is read before any of them is set up.
    actualSampleRate = device->getCurrentSampleRate();
    prepareRings();
    resetStatistics();
    result = openedMessage(*type);
    startWriter();
    // Started last: from here on the callback may run, and it uses the rings and counters without
    // any check that they exist.
    device->start(this);
    return {};
}

void CaptureSession::setRecording(bool on)
{
    recording.store(on);
    // Without the signal, a writer waiting with no levels due would not notice the change until
    // the next block arrived.
    wake.raise();
}

void CaptureSession::resetStatistics()
{
    frameCounter = 0;
    lastDeviceHostNs = 0;
    lastDeviceFrame = 0;
    deviceTimeKnown = false;
    callbacks = 0;
    overflowFrames = 0;
    // Needs the open device. The count at this point becomes the baseline, so the writer reports
    // xruns only once the count rises above it; a negative value is announced as "not supported"
    // in the opened message.
    xrunBaseline = device->getXRunCount();
    recording = false;
}

void CaptureSession::startWriter()
{
    writer = std::make_unique<CaptureWriter>(
        CaptureWriter::Settings{openChannelCount, actualSampleRate, options.s24, options.levelIntervalMs},
        messages, clock, [this] { return device->getXRunCount(); }, xrunBaseline);
    // Set before the thread starts, since a first pass that read false would end the loop at once.
    running = true;
    writerThread = std::thread([this] { writerLoop(); });
}

juce::String CaptureSession::openDevice(juce::AudioIODeviceType& type)
{
    device.reset(type.createDevice({}, options.device));
    if (device == nullptr)
        return "cannot create device: " + options.device;
    openInputs = inputChannelSet();
    if (openInputs.isZero())
    {
        // Each failure path clears the device, so isOpen reports false and a later close returns
        // void.
        device.reset();
        return "no input channels";
    }
    const auto error = device->open(openInputs, {}, options.sampleRate, options.bufferSize);
    if (error.isNotEmpty())
    {
        device.reset();
        return error;
    }
    openChannelCount = openInputs.countNumberOfSetBits();
    return {};
}

// An empty request means all inputs. Otherwise indexes outside the device's range are skipped, and
// order and duplicates are lost in the bit set: {3, 1, 1, 9} on four inputs opens inputs 1 and 3.
// A request with no usable index gives an empty set, which openDevice rejects.
juce::BigInteger CaptureSession::inputChannelSet() const
{
    const auto available = device->getInputChannelNames().size();
    juce::BigInteger set;
    if (options.channels.empty())
    {
        set.setRange(0, available, true);
        return set;
    }
    for (auto index : options.channels)
        if (index >= 0 && index < available)
            set.setBit(index);
    return set;
}

void CaptureSession::prepareRings()
{
    // Two channels at 48000 Hz need 960000 samples. Sixty-four channels would need 30720000, so
    // the cap of 16777216 applies and the ring holds about 5.5 seconds.
    const auto tenSeconds = actualSampleRate * openChannelCount * 10.0;
    const auto capacity = std::clamp(tenSeconds, 0.0, static_cast<double>(maxRingSamples));
    samples = std::make_unique<SpscRing<float>>(static_cast<std::size_t>(capacity));
    anchors = std::make_unique<SpscRing<Anchor>>(anchorCapacity);
}

juce::var CaptureSession::openedMessage(const juce::AudioIODeviceType& type) const
{
    const auto names = device->getInputChannelNames();
    juce::Array<juce::var> channelNames;
    // Each entry pairs the device's own input index with its name, because the opened channels may
    // be a subset: inputs 1 and 3 are listed as such, not as 0 and 1.
    for (int i = 0; i < names.size(); ++i)
        if (openInputs[i])
            channelNames.add(juce::Array<juce::var>{i, names[i]});
    auto message = MessageOutput::make("opened");
    set(message, "deviceType", type.getTypeName());
    set(message, "device", options.device);
    set(message, "sampleRate", actualSampleRate);
    set(message, "bufferSize", device->getCurrentBufferSizeSamples());
    set(message, "channels", openChannelCount);
    set(message, "channelNames", channelNames);
    set(message, "inputLatencyFrames", device->getInputLatencyInSamples());
    set(message, "format", options.s24 ? "s24" : "f32");
    set(message, "levelIntervalMs", options.levelIntervalMs);
    set(message, "xrunsSupported", xrunBaseline >= 0);
    return message;
}

juce::var CaptureSession::close()
{
    if (device == nullptr)
        return {};
    // The device stops first, so the writer drains everything the callback stored.
    device->stop();
    running = false;
    // Wakes a writer that may be waiting without a timeout; otherwise the join below could block
    // forever.
    wake.raise();
    if (writerThread.joinable())
        writerThread.join();
    // Both the xrun count and the totals are read while device and writer still exist, and after
    // the join, so the writer's plain fields can be read from this thread.
    const auto xruns = device->getXRunCount();
    auto message = closedMessage(xruns);
    device->close();
    device.reset();
    writer.reset();
    return message;
}

juce::var CaptureSession::closedMessage(int xruns) const
{
    auto message = MessageOutput::make("closed");
    set(message, "callbacks", count(callbacks.load()));
    set(message, "frames", count(frameCounter));
    set(message, "overflowFrames", count(overflowFrames.load()));
    set(message, "gaps", count(writer->gaps()));
    set(message, "gapMs", json::round4(writer->gapMs()));
    set(message, "recordedFrames", count(writer->recordedFrames()));
    set(message, "xruns", xruns);
    return message;
}

void CaptureSession::audioDeviceIOCallbackWithContext(const float* const* inputs, int inputCount,
                                                      float* const*, int, int numFrames,
                                                      const juce::AudioIODeviceCallbackContext& context)
{
    callbacks.fetch_add(1);
    const auto frames = static_cast<std::uint32_t>(std::max(numFrames, 0));
    const auto anchor = stampBlock(frames, context);
    // Advances even when the block is dropped below. The next stored anchor then skips the lost
    // frames, and that jump is how the writer detects an overflow.
    frameCounter += frames;

    const auto channels = static_cast<std::size_t>(openChannelCount);
    // Both rings are checked before either is written, so a block is stored whole or not at all
    // and samples stay matched to their anchors.
    if (!samples->hasRoomFor(frames * channels) || !anchors->hasRoomFor(1))
    {
        overflowFrames.fetch_add(frames);
        return;
    }
    // Channels the device does not deliver, or delivers as null, are filled with zeros so that a
    // frame always has openChannelCount samples.
    const auto delivered = std::min(channels, static_cast<std::size_t>(std::max(inputCount, 0)));
    auto slots = samples->pendingCursor();
    for (std::size_t i = 0; i < frames; ++i)
        for (std::size_t j = 0; j < channels; ++j)
            slots.put(j < delivered && inputs[j] != nullptr ? inputs[j][i] : 0.0f);
    // Samples are published before their anchor. The writer starts from the anchor, so it must
    // find the samples already there.
    samples->publishWrite(frames * channels);
    anchors->pending(0) = anchor;
    anchors->publishWrite(1);
    wake.raise();
}

CaptureSession::Anchor CaptureSession::stampBlock(std::uint32_t frames,
                                                  const juce::AudioIODeviceCallbackContext& context)
{
    Anchor anchor{frameCounter, 0, frames, HostTimeSource::callbackClock};
    if (context.hostTimeNs != nullptr && *context.hostTimeNs != 0)
    {
        anchor.hostNs = static_cast<std::int64_t>(*context.hostTimeNs);
        anchor.source = HostTimeSource::device;
        lastDeviceHostNs = anchor.hostNs;
        lastDeviceFrame = frameCounter;
        deviceTimeKnown = true;
    }
    else if (deviceTimeKnown)
    {
        // Counts on from the last real device time: 480 frames later at 48000 Hz adds 10000000 ns.
        const auto elapsed = static_cast<double>(frameCounter - lastDeviceFrame) * 1e9 / actualSampleRate;
        anchor.hostNs = lastDeviceHostNs + static_cast<std::int64_t>(elapsed);
        anchor.source = HostTimeSource::deviceExtrapolated;
    }
    else
    {
        // The callback comes after the block was captured, so its duration is subtracted to
        // estimate when the first frame was taken. The result is kept from going below zero.
        const auto blockNs = static_cast<std::int64_t>(static_cast<double>(frames) * 1e9 / actualSampleRate);
        anchor.hostNs = std::max<std::int64_t>(clock() - blockNs, 0);
    }
    return anchor;
}

void CaptureSession::audioDeviceError(const juce::String& text)
{
    // Reports the error and leaves the session open; closing is up to the owner.
    messages.send(MessageOutput::error("device: " + text));
}

// A pass that finds no block, no changed flag and no levels due sends nothing, so the writer sleeps
// through those: on a machine where every wake-up costs tens of microseconds, waking every few
// milliseconds for nothing costs more than the audio itself.
void CaptureSession::writerLoop()
{
    for (;;)
    {
        const auto passStart = std::chrono::steady_clock::now();
        // Read before draining. Since close stops the device before clearing the flag, a pass that
        // sees false also drains the last stored block; reading it afterwards could miss blocks
        // stored in between.
        const auto runningNow = running.load();
        drainRings();
        // On the last pass this is false, so a recording still on gets its "off" message before
        // the loop ends.
        writer->endPass(recording.load() && runningNow);
        if (!runningNow)
            break;
        waitForWork();
        // Lets short blocks gather into one pass: 64 frames at 48000 Hz arrive every 1.3 ms, so a
        // pass takes three or four.
        std::this_thread::sleep_until(passStart + passInterval);
    }
    writer->flushPendingAudio();
}

void CaptureSession::waitForWork()
{
    if (const auto due = writer->nsUntilLevelsDue())
        wake.waitFor(std::chrono::nanoseconds(*due));
    else
        wake.wait();
}

void CaptureSession::drainRings()
{
    const auto channels = static_cast<std::size_t>(openChannelCount);
    // The count is taken once, so blocks arriving meanwhile wait for the next pass and endPass is
    // reached even under a steady stream.
    for (auto waiting = anchors->available(); waiting > 0; --waiting)
    {
        const auto anchor = anchors->waiting(0);
        const auto sampleCount = static_cast<std::size_t>(anchor.frames) * channels;
        drained.resize(sampleCount);
        samples->copyWaiting(sampleCount, drained.data());
        // The samples are already copied, so their room is given back before the slower encoding
        // and sending in take.
        samples->publishRead(sampleCount);
        anchors->publishRead(1);
        writer->take(anchor, drained.data());
    }
}
} // namespace tvrn
