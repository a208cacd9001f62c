/*
 * Checks the queue that turns raw input bytes into lines and passes them from a reading thread to
 * the main one. Bytes go in through feed or readUntilEnd, complete lines come out in order through
 * takeAll, and finish marks the end of input. The tests also cover how a waiting thread is woken
 * by either event.
 */
#include "CommandQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

namespace tvrn
{
namespace
{
using Lines = std::deque<std::string>;

void feed(CommandQueue& queue, const std::string& text)
{
    queue.feed(text.data(), text.size());
}

TEST(CommandQueueTest, QueuesCompleteLinesAndKeepsThePartialOne)
{
    CommandQueue queue;
    feed(queue, "{\"cmd\":\"list\"}\n{\"cmd\":");
    EXPECT_EQ(queue.takeAll(), (Lines{"{\"cmd\":\"list\"}"}));
    EXPECT_TRUE(queue.takeAll().empty());
    // Completes the line begun above. The carriage return stays part of it, and the bare newline
    // after it yields an empty line, so whoever takes the lines must deal with both.
    feed(queue, "\"close\"}\r\n\n");
    EXPECT_EQ(queue.takeAll(), (Lines{"{\"cmd\":\"close\"}\r", ""}));
}

TEST(CommandQueueTest, IsExhaustedOnlyAfterTheEndAndTheLastTake)
{
    CommandQueue queue;
    feed(queue, "a\nunterminated");
    EXPECT_FALSE(queue.exhausted());
    queue.finish();
    // The end alone is not enough: "a" is still queued, and finishing has turned the unterminated
    // rest into a last line.
    EXPECT_FALSE(queue.exhausted());
    EXPECT_EQ(queue.takeAll(), (Lines{"a", "unterminated"}));
    EXPECT_TRUE(queue.exhausted());
}

TEST(CommandQueueTest, ReadsADescriptorToItsEnd)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string const text = "one\ntwo\nthree";
    ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // With the write end closed, the reader meets end of file after the text instead of blocking
    // for more.
    close(fds[1]);
    CommandQueue queue;
    queue.readUntilEnd(fds[0]);
    close(fds[0]);
    EXPECT_EQ(queue.takeAll(), (Lines{"one", "two", "three"}));
    EXPECT_TRUE(queue.exhausted());
}
TEST(CommandQueueTest, TheMainThreadSleepsUntilALineOrTheEndComes)
{
    using std::chrono::milliseconds;
    CommandQueue queue;
    EXPECT_FALSE(queue.waitForLines(milliseconds(0))) << "nothing queued";
    feed(queue, "partial");
    EXPECT_FALSE(queue.waitForLines(milliseconds(0))) << "no complete line";

    std::thread reader([&queue] { feed(queue, " line\n"); });
    // The minute is only an upper bound; the wait returns as soon as the line is complete.
    EXPECT_TRUE(queue.waitForLines(milliseconds(60000)));
    reader.join();
    EXPECT_EQ(queue.takeAll(), (Lines{"partial line"}));

    std::thread ending([&queue] { queue.finish(); });
    EXPECT_TRUE(queue.waitForLines(milliseconds(60000)));
    ending.join();
    EXPECT_TRUE(queue.exhausted());
    EXPECT_TRUE(queue.waitForLines(milliseconds(0))) << "the end stays";
}
} // namespace
} // namespace tvrn
