#pragma once
// The Tavrin console plug-in's control channel ("tvrn-gma3-control"): one text command per
// connection, the pairing key appended, one JSON reply line. Every failure is an English message;
// the pairing key never appears in one.

#include "sync/LineClient.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tvrn::sync
{
// Pauses before each connect retry of REFRESH and SYNC in a sync operation.
inline const std::vector<int> connectRetryDelaysMs{500, 1000, 2000};

// What the client needs of the network and of time; tests replace them to count attempts and to
// pause without waiting.
struct ControlTransport
{
    using Exchange = std::function<LineExchange(const std::string& host, int port, const std::string& line,
                                                int timeoutMs, const std::atomic<bool>* cancel,
                                                const std::function<void()>& onWait, int waitAfterMs)>;
    Exchange exchange;
    // The millisecond counter.
    std::function<std::uint32_t()> now;
    std::function<void(int ms)> pause;
};

// exchangeLine, juce::Time's millisecond counter and a sleep of the calling thread.
ControlTransport systemControlTransport();

class Gma3ControlClient
{
public:
    // The key is kept trimmed of white space at both ends; empty means no key.
    Gma3ControlClient(std::string host, int port, std::vector<int> retryDelaysMs, std::string key,
                      ControlTransport transport = systemControlTransport());

    // Blocks the calling thread; the cancel flag is only read and onWait runs on this thread.
    ControlResponse send(const std::string& command, int timeoutMs, const std::atomic<bool>* cancel,
                         const std::function<void()>& onWait, int waitAfterMs) const;
    // Waits on the client's cancel flag.
    ControlResponse refresh() const;
    ControlResponse sync(const std::string& batchId, const std::atomic<bool>* cancel,
                         const std::function<void()>& onWait) const;
    ControlResponse setKey(const std::string& newKey) const;
    // "STATUS", "RESTART" or "STOP" only.
    ControlResponse listener(const std::string& command) const;

    std::string host;
    int port = 0;
    std::vector<int> retryDelaysMs;
    std::string key;
    ControlTransport transport;
    // The job's cancel flag, or null: REFRESH, which a job sends before its request, ends with it.
    const std::atomic<bool>* cancelFlag = nullptr;
    // Why there is no key although one may be stored (the credential store could not be read).
    std::string keyProblem;
};

// 1 to 32 ASCII letters or digits: anything else could split or change the command line.
bool isValidPairingKey(std::string_view key);
// The key as it is kept: without white space at either end.
std::string trimmedPairingKey(const std::string& key);

// What the console plug-in's reply line to a command says. The command is named as shown to the
// user; every occurrence of a secret in text that came from the peer is masked. A key that could not be
// read (keyProblem, the store's reason) is not "no key entered" when the console asks for one.
ControlResponse controlResponseFromReply(const std::string& shownCommand, const std::string& replyLine,
                                         bool hasKey, const std::vector<std::string>& secrets,
                                         const std::string& keyProblem = {});
} // namespace tvrn::sync
