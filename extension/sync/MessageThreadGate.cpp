/*
 * Hands a function to the message thread and blocks the asking thread until it has run, or until
 * the gate closes while it is still queued. run() and the posted lambda share a Call whose state,
 * guarded by the gate's mutex, settles whether it is run or abandoned. runOnMessageThread()
 * chooses between the thread's current gate, a direct call and a temporary gate that nobody
 * closes.
 */
#include "sync/MessageThreadGate.h"

#include <juce_events/juce_events.h>

#include <exception>

namespace tvrn::sync
{
namespace
{
thread_local MessageThreadGate* currentGate = nullptr;
} // namespace

struct MessageThreadGate::Call
{
    enum class State
    {
        pending,
        running,
        finished,
        abandoned
    };

    std::function<void()> function;
    State state = State::pending;
    std::exception_ptr failure;
};

bool MessageThreadGate::run(const std::function<void()>& function)
{
    auto call = std::make_shared<Call>();
    call->function = function;
    if (isClosed())
        return false;
    // Holds the gate and the call alive, as it may be served after run() has given up. The gate
    // must be owned by a shared_ptr for this.
    const auto serve = [self = shared_from_this(), call]
    {
        {
            const std::lock_guard lock(self->mutex);
            if (call->state != Call::State::pending)
                return;
            call->state = Call::State::running;
        }
        try
        {
            call->function();
        }
        catch (...)
        {
            // Kept for the asking thread instead of escaping into the message loop; it is written
            // before the state becomes finished, so the waiter can read it unlocked.
            call->failure = std::current_exception();
        }
        {
            const std::lock_guard lock(self->mutex);
            call->state = Call::State::finished;
        }
        self->changed.notify_all();
    };
    if (!juce::MessageManager::callAsync(serve))
        return false;

    std::unique_lock lock(mutex);
    // A call the message thread already runs is waited for: the shutdown cannot be under way then.
    changed.wait(
        lock, [&]
        { return call->state == Call::State::finished || (closed && call->state == Call::State::pending); });
    if (call->state != Call::State::finished)
    {
        // Set under the lock that serve takes first, so a call reported as false can no longer
        // start.
        call->state = Call::State::abandoned;
        return false;
    }
    lock.unlock();
    // What the function threw belongs to the job that asked.
    if (call->failure)
        std::rethrow_exception(call->failure);
    return true;
}

void MessageThreadGate::close()
{
    {
        const std::lock_guard lock(mutex);
        closed = true;
    }
    changed.notify_all();
}

bool MessageThreadGate::isClosed() const
{
    const std::lock_guard lock(mutex);
    return closed;
}

bool runOnMessageThread(const std::function<void()>& function)
{
    if (currentGate != nullptr)
        return currentGate->run(function);
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        function();
        return true;
    }
    return std::make_shared<MessageThreadGate>()->run(function);
}

void setCurrentMessageThreadGate(MessageThreadGate* gate)
{
    currentGate = gate;
}
} // namespace tvrn::sync
