/*
 * Sends one text command to the console plug-in and turns its reply line, or the failure to get
 * one, into a ControlResponse. The public commands check their argument first and then go through
 * send, which appends the pairing key, runs the exchange, repeats quick connect failures for some
 * commands and hands the reply to controlResponseFromReply. Network and time are reached only
 * through the ControlTransport, so the retry logic runs unchanged on replaced functions. Text from
 * the peer is masked before it goes into an error message, while the payload is passed on as
 * received.
 */
#include "sync/Gma3ControlClient.h"

#include "shared/PeerText.h"
#include "sync/PeerJson.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <utility>

namespace tvrn::sync
{
namespace
{
// A connect failure that took this long or longer is not retried, so a host that lets connects
// time out does not cost that wait once per retry.
constexpr std::uint32_t fastConnectFailureMs = 2000;
// Upper bound of one pause, and so of how long a cancel goes unnoticed between two attempts.
constexpr int pauseStepMs = 50;
constexpr int refreshTimeoutMs = 30000;
constexpr int syncTimeoutMs = 600000;
constexpr int syncWaitAfterMs = 5000;
constexpr int shortTimeoutMs = 3000;
constexpr std::size_t maximumKeyLength = 32;
constexpr std::string_view setKeyCommand = "SETKEY ";
constexpr const char* statusCommand = "STATUS";
constexpr const char* masked = "***";

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

bool contains(const std::string& text, std::string_view part)
{
    return text.find(part) != std::string::npos;
}

// Other commands get a single attempt, whatever retryDelaysMs holds. The blank in "SYNC " keeps a
// longer word that starts with SYNC from matching.
bool retriesConnects(const std::string& command)
{
    return command == "REFRESH" || startsWith(command, "SYNC ");
}

// The command as a message may name it: SETKEY without the new key.
std::string shownCommand(const std::string& command)
{
    return startsWith(command, setKeyCommand) ? std::string("SETKEY") : command;
}

// Empty secrets are skipped, because find would match them at each position and fill the text with
// asterisks. The search goes on 3 characters further, the length of the mask, so inserted text is
// not searched again.
std::string masking(std::string text, const std::vector<std::string>& secrets)
{
    for (const auto& secret : secrets)
    {
        if (secret.empty())
            continue;
        for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
            text.replace(at, secret.size(), masked);
    }
    return text;
}

// A batch id goes into the command line: blanks or control bytes in it would change the command.
bool isUsableBatchId(const std::string& batchId)
{
    return std::none_of(batchId.begin(), batchId.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

ControlResponse refusal(std::string error)
{
    return {false, {}, std::move(error)};
}
} // namespace

ControlTransport systemControlTransport()
{
    return {exchangeLine, [] { return juce::Time::getMillisecondCounter(); },
            [](int ms) { juce::Thread::sleep(ms); }};
}

Gma3ControlClient::Gma3ControlClient(std::string consoleHost, int consolePort, std::vector<int> retryDelays,
                                     std::string pairingKey, ControlTransport controlTransport)
    : host(std::move(consoleHost)), port(consolePort), retryDelaysMs(std::move(retryDelays)),
      key(trimmedPairingKey(pairingKey)), transport(std::move(controlTransport))
{
}

// Makes one attempt, then for REFRESH and SYNC up to one more per entry of retryDelaysMs: with
// 500, 1000 and 2000 that is at most four attempts and 3.5 seconds of pauses. A failed exchange
// comes back with an empty payload.
ControlResponse Gma3ControlClient::send(const std::string& command, int timeoutMs,
                                        const std::atomic<bool>* cancel, const std::function<void()>& onWait,
                                        int waitAfterMs) const
{
    const std::string endpoint = host + ":" + std::to_string(port);
    // STATUS goes out without the key, so a malformed stored key does not stop it. With key
    // "abc1", REFRESH becomes "REFRESH KEY=abc1".
    const bool carriesKey = !key.empty() && command != statusCommand;
    if (carriesKey && !isValidPairingKey(key))
        return refusal("the stored pairing key is not 1-32 letters or digits - enter the key shown in the "
                       "plug-in's start window at the console");
    const std::string line = carriesKey ? command + " KEY=" + key : command;
    // Compared with the exchange's error as a whole, so this wording must stay identical to the
    // one the transport uses. If the two differ, nothing is retried.
    const std::string connectFailure = "connect " + endpoint + " failed";
    const auto cancelled = [cancel] { return cancel != nullptr && cancel->load(); };

    bool fastConnectFailure = false;
    const auto attempt = [&]
    {
        const auto t0 = transport.now();
        auto exchange = transport.exchange(host, port, line, timeoutMs, cancel, onWait, waitAfterMs);
        // The unsigned difference stays right when the millisecond counter wraps: from 4294967290
        // to 10 it gives 16. Other failures, such as a lost reply, do not count, since the console
        // may already have acted on the command.
        fastConnectFailure =
            !exchange.ok && exchange.error == connectFailure && transport.now() - t0 < fastConnectFailureMs;
        return exchange;
    };

    LineExchange exchange = attempt();
    if (retriesConnects(command))
    {
        for (const int delay : retryDelaysMs)
        {
            if (exchange.ok || !fastConnectFailure || cancelled())
                break;
            // Sleeps in slices so that a cancel is seen early: a delay of 120 becomes pauses of
            // 50, 50 and 20.
            for (int left = delay; left > 0 && !cancelled(); left -= pauseStepMs)
                transport.pause(std::min(left, pauseStepMs));
            if (cancelled())
                break;
            exchange = attempt();
        }
        // A cancel replaces the error of the last attempt, but a reply that did arrive is kept
        // even when the flag is set by then.
        if (!exchange.ok && cancelled())
            exchange.error = "cancelled while waiting for " + endpoint;
    }

    if (!exchange.ok)
        return refusal("grandMA3 listener: " + exchange.error);
    // A SETKEY reply could echo either key, so the new one is masked along with the one in use.
    std::vector<std::string> secrets{key};
    if (startsWith(command, setKeyCommand))
        secrets.push_back(command.substr(setKeyCommand.size()));
    return controlResponseFromReply(shownCommand(command), exchange.reply, !key.empty(), secrets, keyProblem);
}

ControlResponse Gma3ControlClient::refresh() const
{
    return send("REFRESH", refreshTimeoutMs, cancelFlag, {}, 0);
}

ControlResponse Gma3ControlClient::sync(const std::string& batchId, const std::atomic<bool>* cancel,
                                        const std::function<void()>& onWait) const
{
    // Both checks come before any traffic, because the id is placed unquoted in the command line.
    if (batchId.empty())
        return refusal("SYNC requires a batch id");
    if (!isUsableBatchId(batchId))
        return refusal("SYNC requires a batch id without blanks or control characters");
    // The reply may take up to ten minutes; the 5000 ms passed with onWait is the wait after which
    // the transport may report a slow console.
    auto response = send("SYNC " + batchId, syncTimeoutMs, cancel, onWait, syncWaitAfterMs);
    if (!response.ok)
        return response;
    // A success reply counts only if it names the batch that was asked for. On a mismatch the
    // payload is still returned with ok false, so the caller can look at it.
    const std::string answered = memberText(response.payload, "batchId");
    if (answered != batchId)
        return {false, response.payload,
                "grandMA3 returned mismatched batchId " + quotePeerText(masking(answered, {key})) + " for " +
                    batchId};
    return response;
}

// The client's own key does not change, even on success: later commands from this object still
// carry the old one. The timeout is short and no cancel flag is passed.
ControlResponse Gma3ControlClient::setKey(const std::string& newKey) const
{
    if (!isValidPairingKey(newKey))
        return refusal("invalid pairing key (1-32 letters or digits)");
    return send(std::string(setKeyCommand) + newKey, shortTimeoutMs, nullptr, {}, 0);
}

ControlResponse Gma3ControlClient::listener(const std::string& command) const
{
    if (command != statusCommand && command != "RESTART" && command != "STOP")
        return refusal("invalid listener command " + command);
    return send(command, shortTimeoutMs, nullptr, {}, 0);
}

bool isValidPairingKey(std::string_view key)
{
    return !key.empty() && key.size() <= maximumKeyLength &&
           std::all_of(key.begin(), key.end(),
                       [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                       });
}

// Blanks inside the key stay, so "ab 12" is kept as it is and then refused by isValidPairingKey
// when a command is sent.
std::string trimmedPairingKey(const std::string& key)
{
    return juce::String(key).trim().toStdString();
}

ControlResponse controlResponseFromReply(const std::string& command, const std::string& replyLine,
                                         bool hasKey, const std::vector<std::string>& secrets,
                                         const std::string& keyProblem)
{
    const auto reply = peerObject(replyLine);
    if (!reply)
        return refusal("grandMA3 listener replied with something that is not a JSON object: " +
                       quotePeerText(masking(replyLine, secrets)));
    // Only the exact text "success" counts; a reply object with a missing or different status is
    // treated as a refusal.
    if (memberText(*reply, "status") == "success")
        return {true, *reply, {}};

    const std::string reason = quotePeerText(masking(memberText(*reply, "error"), secrets));
    ControlResponse response{false, *reply, {}};
    // The cases go from special to general. An unreadable key store is named before "no key
    // entered", which would send the user to type a key that may already be stored. The "connect
    // ... failed" text comes from the console's side and concerns its own way to the app, not this
    // client's connection.
    if (reason == "unauthorized" && !hasKey && !keyProblem.empty())
        response.error = "the console needs the pairing key, and " + keyProblem;
    else if (reason == "unauthorized")
        response.error = std::string("the console refused the pairing key (") +
                         (hasKey ? "wrong key" : "no key entered") +
                         ") - enter the key shown in the plug-in's start window at the console";
    else if (contains(reason, "connect ") && contains(reason, "failed"))
        response.error = "the console could not reach the Tavrin app - is it running? (" + reason + ")";
    else
        response.error = "grandMA3 listener refused " + command + ": " + reason;
    return response;
}
} // namespace tvrn::sync
