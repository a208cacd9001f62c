// Console discovery: the addresses of an interface worth probing, the STATUS reply of a running console
// plug-in, and the parallel probe against fake consoles on loopback addresses of their own.

#include "sync/ConsoleDiscovery.h"

#include "fakes/FakeConsolePlugin.h"
#include "fakes/Reply.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tvrn::sync
{
namespace
{
using fakes::FakeConsolePlugin;
using fakes::jsonObject;
using fakes::Reply;
using Texts = std::vector<std::string>;

std::string loopback(int host)
{
    return "127.0.0." + std::to_string(host);
}

// Both ends are included, so loopbacks(2, 9) gives eight hosts; a last below first gives an empty
// list.
Texts loopbacks(int first, int last)
{
    Texts hosts;
    for (int host = first; host <= last; ++host)
        hosts.push_back(loopback(host));
    return hosts;
}

TEST(ScanRange, TheBlockAroundTheInterfaceWithinTheHostLimit)
{
    struct Case
    {
        std::string address;
        int prefix;
        int maxHosts;
        // Prefix of the block really probed. It is longer than the interface's own prefix when the
        // host limit forces a smaller block, and truncated is then true.
        int scanned;
        bool truncated;
        std::size_t count;
        std::string first;
        std::string last;
    };
    const std::vector<Case> cases{
        {"192.168.1.23", 24, 254, 24, false, 254, "192.168.1.1", "192.168.1.254"},
        {"10.1.2.3", 8, 254, 24, true, 254, "10.1.2.1", "10.1.2.254"},
        // One host more than a /24 holds: the /23 stays whole.
        {"10.1.2.3", 16, 510, 23, true, 510, "10.1.2.1", "10.1.3.254"},
        {"10.1.2.3", 16, 509, 24, true, 254, "10.1.2.1", "10.1.2.254"},
        {"172.16.5.6", 30, 254, 30, false, 2, "172.16.5.5", "172.16.5.6"},
        {"172.16.5.6", 24, 0, 30, true, 2, "172.16.5.5", "172.16.5.6"},
        {"172.16.5.6", 24, -7, 30, true, 2, "172.16.5.5", "172.16.5.6"},
        {"10.0.0.1", 1, 2, 30, true, 2, "10.0.0.1", "10.0.0.2"},
        {"0255.01.0.1", 29, 254, 29, false, 6, "255.1.0.1", "255.1.0.6"},
    };
    for (const auto& c : cases)
    {
        const auto range = scanRange({"en0", c.address, {}, c.prefix}, c.maxHosts);
        const auto label = c.address + "/" + std::to_string(c.prefix) + " max " + std::to_string(c.maxHosts);
        EXPECT_EQ(range.prefix, c.scanned) << label;
        EXPECT_EQ(range.truncated, c.truncated) << label;
        // Asserted, not expected: front() and back() below are undefined on an empty list.
        ASSERT_EQ(range.hosts.size(), c.count) << label;
        EXPECT_EQ(range.hosts.front(), c.first) << label;
        EXPECT_EQ(range.hosts.back(), c.last) << label;
        EXPECT_EQ(range.first, c.first) << label;
        EXPECT_EQ(range.last, c.last) << label;
        // isScannable takes the same interface and limit as scanRange and must agree with it; the
        // table of refused addresses checks the opposite answer.
        EXPECT_TRUE(isScannable({"en0", c.address, {}, c.prefix}, c.maxHosts)) << label;
    }
    const auto block = scanRange({"en0", "192.168.1.23", {}, 24}, 254).hosts;
    EXPECT_EQ(block[22], "192.168.1.23") << "the interface's own address is probed too";
    // Index i holds host i + 1, so the list is ascending without gaps. Index 0 was checked by the
    // first case of the table, which has the same address and limit.
    for (std::size_t i = 1; i < block.size(); ++i)
        EXPECT_EQ(block[i], "192.168.1." + std::to_string(i + 1));
}

TEST(ScanRange, NothingForAnAddressOrPrefixThatIsNotIpv4)
{
    struct Case
    {
        std::string address;
        int prefix;
    };
    // The first two have a valid address, but a /31 or /32 leaves no host between the network and
    // broadcast addresses. The rest break the prefix range or the form of four plain decimal
    // octets up to 255: a sign, a space, an empty or extra part, or a number too long for an int.
    const std::vector<Case> cases{
        {"192.168.1.23", 31},
        {"192.168.1.23", 32},
        {"192.168.1.23", 0},
        {"192.168.1.23", -1},
        {"192.168.1.256", 24},
        {"192.168..23", 24},
        {"+192.168.1.23", 24},
        {"192.168.1.-3", 24},
        {"1.2.3.4.5", 24},
        {"1.2.3", 24},
        {"", 24},
        {"1.2.3.4.", 24},
        {".1.2.3", 24},
        {"1.2.3.4 ", 24},
        {"fe80::1", 24},
        {"1.2.3.99999999999999999999", 24},
    };
    for (const auto& c : cases)
    {
        const auto range = scanRange({"en0", c.address, {}, c.prefix}, 254);
        const auto label = c.address + "/" + std::to_string(c.prefix);
        // A refused range stays at its defaults throughout, so a prefix of 0 marks it as well as
        // the empty host list does.
        EXPECT_TRUE(range.hosts.empty()) << label;
        EXPECT_EQ(range.prefix, 0) << label;
        EXPECT_FALSE(range.truncated) << label;
        EXPECT_TRUE(range.first.empty() && range.last.empty()) << label;
        EXPECT_FALSE(isScannable({"en0", c.address, {}, c.prefix}, 254)) << label;
    }
}

TEST(ParseStatusReply, OnlyARunningConsolePluginIsAConsole)
{
    // Members only, without braces, so that the cases below can wrap them in an array, leave the
    // object unclosed, or append further members.
    const std::string running =
        R"("protocol": "tvrn-gma3-control", "status": "success", "listener": "running")";
    // The three values must match exactly, case included, and as text: a status of true is not
    // "success". The last entries hold the right members in the wrong frame, such as an array, an
    // open object or an object with text after it, or hold no JSON at all.
    const std::vector<std::string> refused{
        R"({"protocol": "tvrn-gma3-control", "status": "success", "listener": "stopped"})",
        R"({"protocol": "tvrn-gma3-control", "status": "success", "listener": "Running"})",
        R"({"protocol": "tvrn-gma3-control", "status": "success"})",
        R"({"protocol": "TVRN-GMA3-CONTROL", "status": "success", "listener": "running"})",
        R"({"protocol": "tvrn-gma3-sync", "status": "success", "listener": "running"})",
        R"({"status": "success", "listener": "running"})",
        R"({"protocol": "tvrn-gma3-control", "status": "error", "listener": "running"})",
        R"({"protocol": "tvrn-gma3-control", "status": true, "listener": "running"})",
        "[" + std::string("{") + running + "}]",
        "{" + running,
        "{" + running + "} trailing",
        "not json",
        "",
    };
    for (const auto& reply : refused)
    {
        // Filled beforehand so that a write on the failing path would show: a refused reply must
        // leave the caller's console as it was.
        DiscoveredConsole console{"kept", 7, "g", "h", "s", "u"};
        EXPECT_FALSE(parseStatusReply(reply, "10.0.0.9", 9766, console)) << reply;
        EXPECT_EQ(console.address, "kept") << reply;
        EXPECT_EQ(console.port, 7) << reply;
        EXPECT_EQ(console.showName, "s") << reply;
    }

    DiscoveredConsole console;
    // Address and port come from the arguments, since the reply carries neither; the four
    // descriptive texts come from the reply.
    ASSERT_TRUE(parseStatusReply("{" + running + R"(, "showGUID": "G-1", "host": "onPC", "showName": "Tour",
                                    "userName": "admin"})",
                                 "10.0.0.9", 9766, console));
    EXPECT_EQ(console.address, "10.0.0.9");
    EXPECT_EQ(console.port, 9766);
    EXPECT_EQ(console.showGUID, "G-1");
    EXPECT_EQ(console.host, "onPC");
    EXPECT_EQ(console.showName, "Tour");
    EXPECT_EQ(console.userName, "admin");

    // Filled beforehand again, now to show that success overwrites old texts even when the reply
    // has none: host goes from "h" to empty. Numbers and booleans are turned into text, so 12
    // becomes "12".
    DiscoveredConsole other{"x", 1, "g", "h", "s", "u"};
    ASSERT_TRUE(parseStatusReply("{" + running + R"(, "showGUID": null, "showName": 12, "userName": true})",
                                 "10.0.0.8", 1, other));
    EXPECT_EQ(other.showGUID, "") << "null is no text";
    EXPECT_EQ(other.host, "") << "a missing member is empty";
    EXPECT_EQ(other.showName, "12");
    EXPECT_EQ(other.userName, "true");
}

// Fake consoles on several loopback addresses, all on one port as the probe expects.
class ConsoleDiscoveryTest : public ::testing::Test
{
protected:
    // Timeout handed to discoverConsoles by discover(); the time limit of the silent-host test is
    // derived from it.
    static constexpr int timeoutMs = 300;

    // Binds a console on each host; when another process holds the port on one of them, starts over
    // on a new port.
    void consolesOn(const Texts& hosts)
    {
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            // Dropping the consoles bound so far frees their port and makes optionsFor ask for
            // port 0 again. Without this, each retry would meet the same occupied port.
            consoles.clear();
            try
            {
                for (const auto& host : hosts)
                    consoles.push_back(std::make_unique<FakeConsolePlugin>(optionsFor(host)));
                return;
            }
            catch (const std::runtime_error&)
            {
            }
        }
        // FAIL() returns from the enclosing function without a value, so this helper has to stay
        // void.
        FAIL() << "no port was free on every host";
    }

    FakeConsolePlugin::Options optionsFor(const std::string& host) const
    {
        FakeConsolePlugin::Options options;
        options.address = host;
        // Depends on the consoles bound so far: the first gets port 0, by socket convention any
        // free port, and the later ones take the port it was given. The options must therefore be
        // built one by one, each after the previous console is stored.
        options.port = consoles.empty() ? 0 : consoles.front()->port();
        options.key = "Key123";
        options.showGUID = "G-" + host;
        options.host = "console " + host;
        options.showName = "Show " + host;
        return options;
    }

    // Needs consolesOn first; front() on an empty list is undefined.
    int port() const { return consoles.front()->port(); }

    // Maps the last octet to an index, so the consoles must have been bound from host 2 upwards
    // without gaps: on(5) is consoles[3]. A host outside that range makes at() throw.
    FakeConsolePlugin& on(int host) { return *consoles.at(static_cast<std::size_t>(host - 2)); }

    std::vector<DiscoveredConsole> discover(const Texts& hosts)
    {
        return discoverConsoles(hosts, port(), timeoutMs, cancel,
                                [this](DiscoveryProgress report)
                                {
                                    // Probes report from several threads, so appending needs the
                                    // lock. The tests read reports without it, once the search has
                                    // returned. Reports add up over the searches of one test.
                                    const std::lock_guard<std::mutex> lock(reportsMutex);
                                    reports.push_back(report);
                                });
    }

    Texts addresses(const std::vector<DiscoveredConsole>& found) const
    {
        Texts texts;
        for (const auto& console : found)
            texts.push_back(console.address);
        return texts;
    }

    std::vector<std::unique_ptr<FakeConsolePlugin>> consoles;
    // Atomic because a test raises it from another thread while the probes read it.
    std::atomic<bool> cancel{false};
    std::mutex reportsMutex;
    std::vector<DiscoveryProgress> reports;
};

TEST_F(ConsoleDiscoveryTest, FindsTheConsolesOnHostsTwoToNineInHostOrder)
{
    consolesOn(loopbacks(2, 9));
    // Nothing listens on the last four: their connects are refused.
    Texts hosts = loopbacks(50, 53);
    const auto consolesToo = loopbacks(2, 9);
    // The order becomes 50, 51, 9 down to 2, 52, 53. With the consoles reversed and refused hosts
    // on both sides, a result sorted by address would differ from one that follows the list.
    hosts.insert(hosts.begin() + 2, consolesToo.rbegin(), consolesToo.rend());

    const auto found = discover(hosts);
    EXPECT_EQ(addresses(found), (Texts{"127.0.0.9", "127.0.0.8", "127.0.0.7", "127.0.0.6", "127.0.0.5",
                                       "127.0.0.4", "127.0.0.3", "127.0.0.2"}));
    ASSERT_EQ(found.size(), 8u);
    // The last one found is host 2, because the consoles were listed in reverse.
    EXPECT_EQ(found[7].port, port());
    EXPECT_EQ(found[7].showGUID, "G-127.0.0.2");
    EXPECT_EQ(found[7].host, "console 127.0.0.2");
    EXPECT_EQ(found[7].showName, "Show 127.0.0.2");
    // optionsFor sets no user name, so this one is the fake's own.
    EXPECT_EQ(found[7].userName, "administrator");
    for (int host = 2; host <= 9; ++host)
        EXPECT_EQ(on(host).lines(), Texts{"STATUS"}) << "the probe carries no pairing key";

    ASSERT_EQ(reports.size(), hosts.size());
    std::vector<int> finished;
    for (const auto& report : reports)
    {
        EXPECT_EQ(report.total, 12);
        finished.push_back(report.finished);
    }
    // Threads may deliver their reports in any order; only the set of counts is fixed, so it is
    // sorted before comparing.
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
        << "each probe reports once, with a count of its own";
}

TEST_F(ConsoleDiscoveryTest, HostsThatAreSilentOrSpeakAnotherProtocolAreLeftOut)
{
    consolesOn(loopbacks(2, 9));
    // Host 2 keeps its normal answer and must be the only one found. The others fail in different
    // ways: silence, a well-formed reply with a wrong value, unreadable data, a reply cut short, a
    // reset connection, and a line that is not JSON.
    on(3).script("STATUS", Reply::never());
    on(4).script("STATUS",
                 Reply::json(jsonObject(
                     {{"protocol", "tvrn-gma3-sync"}, {"status", "success"}, {"listener", "running"}})));
    on(5).script("STATUS",
                 Reply::json(jsonObject(
                     {{"protocol", "tvrn-gma3-control"}, {"status", "success"}, {"listener", "stopped"}})));
    on(6).script("STATUS", Reply::garbage());
    on(7).script("STATUS", Reply::closeEarly(R"({"protocol": "tvrn-gma3-control")"));
    on(8).script("STATUS", Reply::resetConnection());
    on(9).script("STATUS", Reply::line("HTTP/1.1 400 Bad Request"));

    const auto started = std::chrono::steady_clock::now();
    const auto found = discover(loopbacks(2, 9));
    const auto tookMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    EXPECT_EQ(addresses(found), Texts{"127.0.0.2"});
    // The limit is 10 * 300 = 3000 ms, against a single wait of about 300 ms for host 3.
    EXPECT_LT(tookMs, 10 * timeoutMs)
        << "the silent host is probed in parallel and given up after its timeout";
    // Hosts left out of the result still count as finished: eight hosts, eight reports.
    EXPECT_EQ(reports.size(), 8u);
}

TEST_F(ConsoleDiscoveryTest, UnreachableHostsGiveAnEmptyListWithTheWholeProgress)
{
    // This console is not among the probed hosts; it is there because discover() takes its port
    // from the first console.
    consolesOn({loopback(2)});
    // More hosts than threads: each thread probes more than one.
    const auto hosts = loopbacks(50, 149);
    const auto found = discover(hosts);
    EXPECT_TRUE(found.empty());
    ASSERT_EQ(reports.size(), 100u);
    // Exactly one report may say 100 of 100. If a thread raised the shared count and read it back
    // in two steps, two threads could both see 100.
    int atTotal = 0;
    for (const auto& report : reports)
        atTotal += report.finished == 100 ? 1 : 0;
    EXPECT_EQ(atTotal, 1);
}

TEST_F(ConsoleDiscoveryTest, NoHostsOrACancelledSearchProbesNothing)
{
    consolesOn({loopback(2)});
    EXPECT_TRUE(discover({}).empty());
    // Raised before the search starts, so no connection may be opened at all, not even one that is
    // dropped at once.
    cancel = true;
    EXPECT_TRUE(discover({loopback(2), loopback(2)}).empty());
    EXPECT_EQ(on(2).connections(), 0);
    EXPECT_TRUE(reports.empty());
    cancel = false;
    // Called directly because discover() passes a progress function of its own. The flag had to be
    // lowered first, or this search would find nothing either.
    EXPECT_EQ(addresses(discoverConsoles({loopback(2)}, port(), timeoutMs, cancel, {})), Texts{"127.0.0.2"})
        << "no progress function is needed";
}

TEST_F(ConsoleDiscoveryTest, ACancelEndsTheProbesThatWaitOnSilentHosts)
{
    consolesOn(loopbacks(2, 3));
    on(2).script("STATUS", Reply::never());
    on(3).script("STATUS", Reply::never());
    // Waits until both consoles have received their STATUS line, so the cancel meets probes that
    // are already waiting for a reply rather than still connecting.
    std::thread canceller(
        [this]
        {
            on(2).waitForLines(1);
            on(3).waitForLines(1);
            cancel = true;
        });
    const auto started = std::chrono::steady_clock::now();
    // With a timeout of 60 s, a return within the 5 s checked below can only come from the cancel.
    const auto found = discoverConsoles(loopbacks(2, 3), port(), 60000, cancel, {});
    // Joined before the thread object goes out of scope; destroying a joinable std::thread ends
    // the program.
    canceller.join();
    EXPECT_TRUE(found.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}
} // namespace
} // namespace tvrn::sync
