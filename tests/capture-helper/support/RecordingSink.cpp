/*
 * Records the frames it is handed and lets test threads wait until the record meets a condition.
 * One mutex guards the frames, the first JSON problem and the stall flags, and one condition
 * variable announces changes to them. To play a blocked reader, a test calls stallNext, waits in
 * waitUntilStalled until a sender is held inside frame, and frees it with release.
 */
#include "RecordingSink.h"

namespace tvrn::test
{
void RecordingSink::frame(output::FrameType type, const std::uint8_t* bytes, std::size_t length)
{
    DecodedFrame frame;
    frame.type = static_cast<std::uint8_t>(type);
    frame.payload.assign(bytes, bytes + length);
    std::unique_lock<std::mutex> lock(mutex);
    if (stallRequested)
    {
        // Clearing the request first means that one sender is held per stallNext. The wait gives
        // up the mutex, so other threads can still query the record, but the held frame is not in
        // it until release.
        stallRequested = false;
        stalled = true;
        changed.notify_all();
        changed.wait(lock, [this] { return !stalled; });
    }
    if (frame.isJson() && problem.empty())
        problem = jsonPayloadProblem(frame);
    received.push_back(std::move(frame));
    changed.notify_all();
}

RecordingSink::Frames RecordingSink::frames() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return received;
}

std::vector<juce::var> RecordingSink::messages(const juce::String& type) const
{
    std::vector<juce::var> found;
    // frames() returns a copy, so the parsing runs without holding up senders.
    for (const auto& frame : frames())
        if (frame.messageType() == type)
            found.push_back(frame.json());
    return found;
}

std::vector<AudioBlock> RecordingSink::audioBlocks() const
{
    std::vector<AudioBlock> blocks;
    for (const auto& frame : frames())
        if (frame.isAudio())
            blocks.push_back(decodeAudioBlock(frame.payload));
    return blocks;
}

std::string RecordingSink::problems() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return problem;
}

// The condition runs with the mutex held, so it must use the frames it is given; calling frames()
// or messages() from it would lock the same mutex twice. It is tested at once and after each
// change, until patience runs out.
bool RecordingSink::waitFor(const std::function<bool(const Frames&)>& condition) const
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, patience, [&] { return condition(received); });
}

bool RecordingSink::waitForMessage(const juce::String& type, std::size_t count) const
{
    return waitFor(
        [&](const Frames& frames)
        {
            // Counting starts at the first recorded frame, so messages that came before the call
            // count too.
            std::size_t seen = 0;
            for (auto const& frame : frames)
                if (frame.messageType() == type)
                    ++seen;
            return seen >= count;
        });
}

bool RecordingSink::waitForAudioUntil(std::uint64_t endIndex) const
{
    return waitFor(
        [&](const Frames& frames)
        {
            for (auto const& frame : frames)
                if (frame.isAudio())
                {
                    auto const block = decodeAudioBlock(frame.payload);
                    // One block reaching the end is enough: a block at 960 with 480 frames
                    // satisfies an endIndex of 1440. Coverage of earlier frames rests on blocks
                    // arriving in order.
                    if (block.firstIndex + block.frames >= endIndex)
                        return true;
                }
            return false;
        });
}

void RecordingSink::stallNext()
{
    std::lock_guard<std::mutex> lock(mutex);
    stallRequested = true;
}

bool RecordingSink::waitUntilStalled() const
{
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, patience, [this] { return stalled; });
}

void RecordingSink::release()
{
    std::lock_guard<std::mutex> lock(mutex);
    stalled = false;
    // A request that no sender has met yet is cancelled as well.
    stallRequested = false;
    changed.notify_all();
}
} // namespace tvrn::test
