/*
 * Records SIGTERM or SIGINT in one process-wide atomic, which ordinary code then polls through the
 * static readers. The constructor installs the handler and the destructor puts back what it
 * replaced.
 */
#include "host/QuitSignal.h"

#include <atomic>

namespace tvrn::sim
{
namespace
{
// Set in the handler: a lock-free atomic is safe there.
std::atomic<int> received{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onQuitSignal(int signal)
{
    // A later signal overwrites an earlier one, and nothing sets the value back to 0, so a request
    // outlasts the instance.
    received.store(signal);
}
} // namespace

QuitSignal::QuitSignal()
{
    struct sigaction action
    {
    };
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, &previousTerm);
    ::sigaction(SIGINT, &action, &previousInt);
}

QuitSignal::~QuitSignal()
{
    ::sigaction(SIGTERM, &previousTerm, nullptr);
    ::sigaction(SIGINT, &previousInt, nullptr);
}

bool QuitSignal::requested()
{
    return received.load() != 0;
}

int QuitSignal::which()
{
    return received.load();
}
} // namespace tvrn::sim
