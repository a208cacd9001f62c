#pragma once
// A TCP server on one loopback address for the fake peers: every connection runs on a thread of its
// own with the handler. Test-only, like everything in this folder.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tvrn::fakes
{
namespace detail
{
struct ServerState;
} // namespace detail

// One accepted connection as a handler sees it. Every wait ends when the server stops.
class PeerConnection
{
public:
    PeerConnection(int socket, std::shared_ptr<detail::ServerState> server);

    // The next line without its "\n" (a "\r" before it stays); none once the peer closed, the server
    // stops or a line grows past 64 MiB.
    std::optional<std::string> readLine();
    // One send call per call, so that pieces reach the peer apart.
    bool write(std::string_view bytes);
    // Waits for the server's release(), or for its stop.
    void waitForRelease();
    // Waits for the given time, or for the server's stop.
    void pause(int ms);
    // Waits until the peer closes (whatever it sends is dropped), or for the server's stop.
    void waitUntilPeerLeaves();
    // Waits until the peer has sent something (it is connected and writing); false when the server
    // stops first.
    bool waitForBytes() { return readable(); }
    // The connection then ends with a reset instead of a close when the handler returns.
    void reset();
    // Ends the connection in both directions now: a pending readLine returns none. Any thread.
    void hangUp();

private:
    // Waits until the socket is readable; false when the server stops first.
    bool readable();

    int socket;
    std::shared_ptr<detail::ServerState> server;
    std::string pending;
};

class LineServer
{
public:
    using Handler = std::function<void(PeerConnection&)>;

    // Binds address:port (port 0: any free one) and starts accepting; throws std::runtime_error when
    // the address cannot be bound.
    LineServer(const std::string& address, int port, Handler handler);
    ~LineServer();
    LineServer(const LineServer&) = delete;
    LineServer& operator=(const LineServer&) = delete;

    const std::string& address() const { return boundAddress; }
    int port() const { return boundPort; }
    // Connections accepted so far.
    int connections() const;
    // Lets every held reply go, now and from now on.
    void release();
    // Closes the listener (later connects are refused) and ends every open connection; waits for the
    // handlers, so never call it from one.
    void stop();

private:
    std::string boundAddress;
    int boundPort = 0;
    std::shared_ptr<detail::ServerState> state;
};
} // namespace tvrn::fakes
