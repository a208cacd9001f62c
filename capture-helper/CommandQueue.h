#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>

namespace tvrn
{
// Command lines between the standard-input reader and the main loop. The reader queues every complete
// line of one read together, so lines written at once are taken in one batch.
class CommandQueue
{
public:
    // Reader thread.
    void feed(const char* bytes, std::size_t length);
    // End of input or a read error: queues an unterminated last line, then marks the input closed.
    void finish();
    // Reads a file descriptor until it ends, then finishes.
    void readUntilEnd(int fd);

    // Main thread. Sleeps until a line is queued or the input has ended, or at most for timeout;
    // answers whether one of the two happened.
    bool waitForLines(std::chrono::milliseconds timeout);
    std::deque<std::string> takeAll();
    // Input has ended and every line has been taken.
    bool exhausted();

private:
    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<std::string> queue;
    std::atomic<bool> inputClosed{false};
    std::string partial;
};
} // namespace tvrn
