/*
 * Accepts TCP connections on one thread and runs the handler for each on another, all sharing one
 * ServerState through a shared_ptr. Socket waits poll a wake pipe beside the socket, and timed or
 * held waits sleep on a condition variable, so stop() can end both kinds. Stopping follows a fixed
 * order: set the flag, shut the sockets down, wake the waiters, join the acceptor, then join the
 * workers. The mutex guards the flags, the counter, the open sockets and the worker list, and is
 * not held while a handler runs.
 */
#include "fakes/LineServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace tvrn::fakes
{
namespace
{
// 64 shifted left by 20 is 67,108,864 bytes. It is compared with what is buffered while no line
// end has been found.
constexpr std::size_t maximumLineBytes = 64u << 20;

#ifdef MSG_NOSIGNAL
// Writing to a peer that has left then fails with an error instead of raising SIGPIPE, which by
// default ends the process.
constexpr int sendFlags = MSG_NOSIGNAL;
#else
constexpr int sendFlags = 0;
#endif

struct Worker
{
    std::thread thread;
    // Set as the thread's last act, so a join after seeing it true waits only for the thread to
    // exit.
    std::shared_ptr<std::atomic<bool>> done;
};
} // namespace

namespace detail
{
struct ServerState
{
    int listener = -1;
    // Closing the write end wakes every poll of the server at once.
    int wakeRead = -1;
    int wakeWrite = -1;
    LineServer::Handler handler;

    std::mutex mutex;
    std::condition_variable changed;
    bool stopping = false;
    bool released = false;
    int accepted = 0;
    // Holds just the descriptors not yet closed, so stop() can shut them down.
    std::vector<int> openSockets;
    std::list<Worker> workers;
    std::thread acceptor;

    bool stopped()
    {
        const std::lock_guard lock(mutex);
        return stopping;
    }

    // Polls the socket for the events and the wake pipe; false when the server stops.
    bool waitFor(int socket, short events, int timeoutMs = -1)
    {
        pollfd fds[2] = {{socket, events, 0}, {wakeRead, POLLIN, 0}};
        for (;;)
        {
            const int ready = ::poll(fds, 2, timeoutMs);
            if (ready < 0 && errno == EINTR)
                continue;
            // A closed write end shows up as a hang-up on the pipe even though only POLLIN was
            // asked for, so any event there means stop. It wins over a ready socket. Errors on the
            // socket itself still return true, and the recv or send that follows reports them.
            return ready > 0 && fds[1].revents == 0;
        }
    }
};
} // namespace detail

namespace
{
void closeSocket(detail::ServerState& state, int socket)
{
    {
        // Taken off the list before the close. Once closed, the number can be given to a new
        // descriptor, and stop() would then shut down the wrong one.
        const std::lock_guard lock(state.mutex);
        state.openSockets.erase(std::remove(state.openSockets.begin(), state.openSockets.end(), socket),
                                state.openSockets.end());
    }
    ::close(socket);
}

// The caller holds the state's mutex. Threads still running are skipped, since joining one that
// needs that mutex would deadlock.
void reapFinished(std::list<Worker>& workers)
{
    for (auto it = workers.begin(); it != workers.end();)
    {
        if (!it->done->load())
        {
            ++it;
            continue;
        }
        it->thread.join();
        it = workers.erase(it);
    }
}

void acceptLoop(const std::shared_ptr<detail::ServerState>& state)
{
    while (state->waitFor(state->listener, POLLIN))
    {
        const int socket = ::accept(state->listener, nullptr, nullptr);
        if (socket < 0)
            continue;
        const int on = 1;
        // Each piece of a reply goes out when it is written.
        ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
#ifdef SO_NOSIGPIPE
        ::setsockopt(socket, SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof on);
#endif
        const std::lock_guard lock(state->mutex);
        // stop() may have run between the accept and this lock; its pass over the open sockets
        // would have missed this one.
        if (state->stopping)
        {
            ::close(socket);
            break;
        }
        ++state->accepted;
        state->openSockets.push_back(socket);
        reapFinished(state->workers);
        auto done = std::make_shared<std::atomic<bool>>(false);
        // The mutex is still held here, so even a handler that returns at once blocks in
        // closeSocket until its worker is on the list.
        std::thread thread(
            [state, socket, done]
            {
                PeerConnection connection(socket, state);
                state->handler(connection);
                closeSocket(*state, socket);
                done->store(true);
            });
        state->workers.push_back({std::move(thread), std::move(done)});
    }
}
} // namespace

PeerConnection::PeerConnection(int peerSocket, std::shared_ptr<detail::ServerState> serverState)
    : socket(peerSocket), server(std::move(serverState))
{
}

bool PeerConnection::readable()
{
    return server->waitFor(socket, POLLIN);
}

std::optional<std::string> PeerConnection::readLine()
{
    for (;;)
    {
        // Bytes past the line end stay buffered for the next call: "a\nb" returns "a" and keeps
        // "b".
        if (const auto end = pending.find('\n'); end != std::string::npos)
        {
            std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            return line;
        }
        if (pending.size() > maximumLineBytes || !readable())
            return std::nullopt;
        char chunk[4096];
        const auto got = ::recv(socket, chunk, sizeof chunk, 0);
        if (got <= 0)
            return std::nullopt;
        pending.append(chunk, static_cast<std::size_t>(got));
    }
}

bool PeerConnection::write(std::string_view bytes)
{
    while (!bytes.empty())
    {
        if (!server->waitFor(socket, POLLOUT))
            return false;
        const auto sent = ::send(socket, bytes.data(), bytes.size(), sendFlags);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // send may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

void PeerConnection::waitForRelease()
{
    std::unique_lock lock(server->mutex);
    // released is never set back, so later calls return at once.
    server->changed.wait(lock, [this] { return server->released || server->stopping; });
}

void PeerConnection::pause(int ms)
{
    std::unique_lock lock(server->mutex);
    server->changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return server->stopping; });
}

void PeerConnection::waitUntilPeerLeaves()
{
    char chunk[4096];
    while (readable() && ::recv(socket, chunk, sizeof chunk, 0) > 0)
    {
    }
}

void PeerConnection::reset()
{
    // Lingering switched on with zero seconds makes the later close drop unsent data and send a
    // reset. Nothing happens until closeSocket runs after the handler.
    const linger abortive{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

void PeerConnection::hangUp()
{
    ::shutdown(socket, SHUT_RDWR);
}

LineServer::LineServer(const std::string& address, int port, Handler handler)
    : boundAddress(address), state(std::make_shared<detail::ServerState>())
{
    state->handler = std::move(handler);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<std::uint16_t>(port));
    // Checked before any descriptor is opened, so this throw leaves nothing to close.
    if (::inet_pton(AF_INET, address.c_str(), &where.sin_addr) != 1)
        throw std::runtime_error("not an IPv4 address: " + address);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("no pipe for the fake peer");
    state->wakeRead = pipeEnds[0];
    state->wakeWrite = pipeEnds[1];
    state->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(state->listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    socklen_t length = sizeof where;
    if (::bind(state->listener, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
        ::listen(state->listener, SOMAXCONN) != 0 ||
        ::getsockname(state->listener, reinterpret_cast<sockaddr*>(&where), &length) != 0)
    {
        // Read before the close calls, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::close(state->listener);
        ::close(state->wakeRead);
        ::close(state->wakeWrite);
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + reason);
    }
    // getsockname has filled in the port really bound, which matters when 0 was asked for.
    boundPort = ntohs(where.sin_port);
    state->acceptor = std::thread([shared = state] { acceptLoop(shared); });
}

LineServer::~LineServer()
{
    stop();
}

int LineServer::connections() const
{
    const std::lock_guard lock(state->mutex);
    return state->accepted;
}

void LineServer::release()
{
    {
        const std::lock_guard lock(state->mutex);
        // Changed under the lock so that a waiter cannot test the flag, miss the change and then
        // sleep through the notification.
        state->released = true;
    }
    state->changed.notify_all();
}

void LineServer::stop()
{
    {
        const std::lock_guard lock(state->mutex);
        // A repeated call, such as the destructor's after an explicit stop, must not close the
        // descriptors or join the threads again.
        if (state->stopping)
            return;
        state->stopping = true;
        for (const int socket : state->openSockets)
            ::shutdown(socket, SHUT_RDWR);
    }
    state->changed.notify_all();
    ::close(state->wakeWrite);
    // Joined before the workers are collected, so none can be added after the swap.
    state->acceptor.join();
    ::close(state->listener);
    std::list<Worker> workers;
    {
        const std::lock_guard lock(state->mutex);
        // Moved out so that the joins run without the mutex, which each worker still needs in
        // closeSocket.
        workers.swap(state->workers);
    }
    // The pipe's read end is closed only after these joins, because handlers poll it until they
    // return.
    for (auto& worker : workers)
        worker.thread.join();
    ::close(state->wakeRead);
}
} // namespace tvrn::fakes
