/*
 * Opens a listening socket with the smallest backlog and then fills it with its own connections,
 * without ever calling accept. The constructor does all the work, and the destructor closes the
 * fillers and the listener.
 */
#include "fakes/UnacceptedListener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace tvrn::fakes
{
namespace
{
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}
} // namespace

UnacceptedListener::UnacceptedListener()
{
    listener = ::socket(AF_INET, SOCK_STREAM, 0);
    auto address = loopback(0);
    socklen_t length = sizeof(address);
    // On failure port() stays 0 and no fillers are made; the destructor still closes the listener
    // if it was opened.
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 0) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    boundPort = ntohs(address.sin_port);
    // A backlog of 0 holds one finished handshake; a few more make sure it is full.
    const auto target = loopback(boundPort);
    for (int i = 0; i < 3; ++i)
    {
        // Non-blocking, because a connect that finds the backlog full would otherwise hang the
        // constructor. Its result is ignored, since an unfinished connect is expected here.
        const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
        ::fcntl(filler, F_SETFL, ::fcntl(filler, F_GETFL) | O_NONBLOCK);
        ::connect(filler, reinterpret_cast<const sockaddr*>(&target), sizeof(target));
        fillers.push_back(filler);
    }
    // Gives the handshakes time to settle before a client tries to connect.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

UnacceptedListener::~UnacceptedListener()
{
    for (const int filler : fillers)
        ::close(filler);
    if (listener >= 0)
        ::close(listener);
}
} // namespace tvrn::fakes
