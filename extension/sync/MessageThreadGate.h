#pragma once
// Synchronous calls from the sync worker onto the message thread that give up once the worker's
// shutdown has begun: the message thread then waits in the shutdown and could never serve them
// (JUCE's own synchronous call would wait for ever).

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tvrn::sync
{
class MessageThreadGate : public std::enable_shared_from_this<MessageThreadGate>
{
public:
    // Runs the function on the message thread and waits for it; false, without running it, when
    // the gate is closed before the message thread gets to it. Never call it on the message thread.
    bool run(const std::function<void()>& function);
    // Ends every wait at once; later calls fail at once.
    void close();
    bool isClosed() const;

private:
    struct Call;

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool closed = false;
};

// For a sync job's work: through the running job's gate. Elsewhere: on the message thread itself
// the function runs at once; on any other thread the call waits without giving up.
bool runOnMessageThread(const std::function<void()>& function);

// Makes the gate the one of the jobs on this thread (null: none); the sync worker sets it.
void setCurrentMessageThreadGate(MessageThreadGate* gate);
} // namespace tvrn::sync
