// The connect dialog's content against fake console plug-ins on 127.0.0.2 and up, given only a
// loopback interface of the test's own, never one of the machine's: the search lists the consoles
// in host order, leaves out what is not a running plug-in, keeps the user's selection over later
// batches, and checks a typed address.

#include "ui/sync/ConnectConsoleDialog.h"
#include "fakes/FakeConsolePlugin.h"
#include "fakes/Reply.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace tvrn::ui::dialogs
{
namespace
{
using fakes::FakeConsolePlugin;
using fakes::Reply;
using Texts = std::vector<std::string>;

// 127.0.0.0/25: 127.0.0.1 to .126, two batches of the search.
NetworkInterface testInterface()
{
    // The fields are the name, the address, the broadcast address and the prefix length. With 25
    // bits the hosts end at .126 and .127 is the broadcast address.
    return {"lo-test", "127.0.0.5", "127.0.0.127", 25};
}

// Make at least one console before calling open(): the first one settles the port that open()
// passes to the search.
class ConnectConsoleDialogTest : public ::testing::Test
{
protected:
    // A console plug-in at the address, on the port every fake of the test shares.
    FakeConsolePlugin& console(const std::string& address, const std::string& showName = "Show")
    {
        FakeConsolePlugin::Options options;
        options.address = address;
        options.port = port;
        options.showName = showName;
        options.userName = "";
        consoles.push_back(std::make_unique<FakeConsolePlugin>(options));
        // The first fake asks for port 0 and gets a free port from the system; later ones reuse
        // that number at their own addresses, as the search tries one port on all hosts.
        if (port == 0)
            port = consoles.back()->port();
        return *consoles.back();
    }

    std::unique_ptr<ConnectContent> open(std::vector<NetworkInterface> interfaces = {testInterface()})
    {
        // Without an argument the content gets the test interface; an empty list leaves it with
        // this computer alone.
        return std::make_unique<ConnectContent>(std::move(interfaces), 0, port);
    }

    static bool awaitScan(ConnectContent& content)
    {
        // Runs the message loop until the search ends, for at most 10 seconds; callers assert the
        // outcome so that a hanging search fails the test.
        return testing::runMessageLoopUntil([&] { return !content.isScanning(); }, 10000);
    }

    static Texts addresses(const ConnectContent& content)
    {
        Texts found;
        for (const auto& console : content.shown())
            found.push_back(console.address);
        return found;
    }

    // 0 until the first fake is made, then the port they all share.
    int port = 0;
    // Held by pointer, so the references console() returned stay valid while the vector grows.
    std::vector<std::unique_ptr<FakeConsolePlugin>> consoles;
};

// Nine is made first and must still come last. Three of the eight fakes drop out: .4 speaks
// another protocol, .5 reports a stopped listener and .6 does not answer, which leaves five rows.
TEST_F(ConnectConsoleDialogTest, TheSearchListsRunningPluginsInHostOrderAndLeavesOutTheRest)
{
    // Made out of order: the list follows the hosts.
    console("127.0.0.9", "Nine");
    console("127.0.0.2", "Two");
    console("127.0.0.3", "Three");
    console("127.0.0.4").script("STATUS", Reply::line(R"({"protocol": "other", "status": "success",
                                                        "listener": "running"})"));
    console("127.0.0.5").script("STATUS", Reply::line(R"({"protocol": "tvrn-gma3-control",
                                                        "status": "success", "listener": "stopped"})"));
    console("127.0.0.6").script("STATUS", Reply::never());
    console("127.0.0.7", "Seven");
    console("127.0.0.8", "Eight");
    auto content = open();
    // Checked before the message loop runs, so the search must have begun by the time the content
    // is built.
    EXPECT_TRUE(content->isScanning());
    EXPECT_EQ(content->status(), "Scanning network 127.0.0.2 - 127.0.0.126 ...");
    ASSERT_TRUE(awaitScan(*content));
    EXPECT_EQ(addresses(*content), (Texts{"127.0.0.2", "127.0.0.3", "127.0.0.7", "127.0.0.8", "127.0.0.9"}));
    EXPECT_EQ(content->status(), "Consoles found: 5");
    EXPECT_EQ(content->row(0).getButtonText(), "Two  -  127.0.0.2");
    EXPECT_EQ(content->selectedRow(), 0) << "the first console found is selected";
    EXPECT_TRUE(content->connectButton().isEnabled());

    // Rows count from 0, so row 3 is the fourth address in the list, 127.0.0.8. The handler is
    // called directly, which needs no mouse and no message loop.
    content->row(3).onClick();
    content->connect();
    ASSERT_TRUE(content->result().has_value());
    EXPECT_EQ(content->result()->address, "127.0.0.8");
    EXPECT_EQ(content->result()->showName, "Eight");
}

TEST_F(ConnectConsoleDialogTest, ThisComputerOnlyProbesOnlyTheLoopbackAddress)
{
    console("127.0.0.2");
    for (const auto& interfaces :
         {std::vector<NetworkInterface>{}, std::vector<NetworkInterface>{testInterface()}})
    {
        auto content = open(interfaces);
        if (!interfaces.empty())
        {
            // Sent synchronously so that the new search has replaced the first one before the
            // status is read.
            content->networkBox().setSelectedId(ConnectContent::thisComputerId, juce::sendNotificationSync);
        }
        EXPECT_EQ(content->networkBox().getSelectedId(), ConnectContent::thisComputerId);
        EXPECT_EQ(content->status(), "Scanning network this computer ...");
        ASSERT_TRUE(awaitScan(*content));
        EXPECT_TRUE(content->shown().empty());
        EXPECT_EQ(content->status(), "Consoles found: 0");
        EXPECT_FALSE(content->connectButton().isEnabled()) << "nothing to connect to yet";
    }
}

// The search adds rows while the user may already have chosen, so a new batch must neither move
// the selection nor fall back to the first row. The test acts between the batches, once with a row
// and once with a typed address.
TEST_F(ConnectConsoleDialogTest, ASelectionSurvivesLaterBatchesAndTypingAnAddressDeselectsTheRows)
{
    console("127.0.0.2");
    console("127.0.0.3");
    // In the second batch, behind a silent host that holds the first one for its whole limit.
    console("127.0.0.100");
    console("127.0.0.20").script("STATUS", Reply::never());
    // And the second batch is held as long, so that the first one's rows stand for a while.
    console("127.0.0.110").script("STATUS", Reply::never());
    for (const bool typing : {false, true})
    {
        SCOPED_TRACE(typing ? "typing" : "row chosen");
        auto content = open();
        // Two rows mean that the first batch, .2 and .3, has arrived, while .100 is still to come.
        ASSERT_TRUE(testing::runMessageLoopUntil([&] { return content->shown().size() == 2; }, 10000));
        ASSERT_TRUE(content->isScanning()) << "the second batch is still to come";
        if (typing)
        {
            // The change message is asked for, because it is what turns on the toggle for another
            // address. It may arrive later, hence the wait.
            content->addressEditor().setText("127.0.0.1", true);
            ASSERT_TRUE(testing::runMessageLoopUntil(
                [&] { return content->otherAddressToggle().getToggleState(); }, 5000));
            EXPECT_EQ(content->selectedRow(), -1);
            EXPECT_TRUE(content->otherAddressToggle().getToggleState());
        }
        else
            content->row(1).onClick();
        ASSERT_TRUE(awaitScan(*content));
        EXPECT_EQ(addresses(*content), (Texts{"127.0.0.2", "127.0.0.3", "127.0.0.100"}));
        EXPECT_EQ(content->selectedRow(), typing ? -1 : 1);
        EXPECT_EQ(content->otherAddressToggle().getToggleState(), typing);
    }
}

// A malformed address is refused at once, while a well-formed one starts a check that ends with a
// console or a message.
TEST_F(ConnectConsoleDialogTest, ATypedAddressIsCheckedAndTakenInPlainDottedDecimal)
{
    console("127.0.0.10", "Ten");
    struct Case
    {
        const char* typed;
        // The console chosen, or the message shown.
        std::string address;
        juce::String message;
    };
    // Spaces around the address are dropped, and leading zeros do not make a part octal: 010 is
    // read as 10, not 8. A part above 255, a missing or empty part and a part of four digits are
    // all refused.
    const Case cases[] = {
        {"127.0.0.10", "127.0.0.10", ""},
        {" 127.0.0.010 ", "127.0.0.10", ""},
        {"127.0.0.256", "", "Not an IPv4 address."},
        {"127.0.0", "", "Not an IPv4 address."},
        {"127.0..10", "", "Not an IPv4 address."},
        {"127.0.0.1000", "", "Not an IPv4 address."},
        {"", "", "Choose a console or enter an address."},
        {"127.0.0.11", "", "No console answered at 127.0.0.11."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        auto content = open({});
        ASSERT_TRUE(awaitScan(*content));
        content->otherAddressToggle().onClick();
        // Set without a notification, since the line before has already chosen the typed address.
        content->addressEditor().setText(c.typed, juce::dontSendNotification);
        content->connect();
        if (content->isChecking())
        {
            EXPECT_FALSE(content->connectButton().isEnabled());
            EXPECT_FALSE(content->addressEditor().isEnabled());
            // A second connect() during a running check must not disturb it: the result checked
            // below is still that of the first.
            content->connect();
            ASSERT_TRUE(testing::runMessageLoopUntil([&] { return !content->isChecking(); }, 5000));
        }
        EXPECT_EQ(content->messageLabel().getText(), c.message);
        if (c.address.empty())
            EXPECT_FALSE(content->result().has_value());
        else
        {
            ASSERT_TRUE(content->result().has_value());
            EXPECT_EQ(content->result()->address, c.address);
            EXPECT_EQ(content->result()->showName, "Ten");
        }
    }

    auto content = open({});
    content->addressEditor().insertTextAtCaret("1234567890123456");
    EXPECT_EQ(content->addressEditor().getText(), "123456789012345") << "at most 15 characters";
}

TEST(ConnectConsoleDialog, AnAddressIsOnAnInterfaceWhenTheirTopPrefixBitsAgree)
{
    const NetworkInterface lan{"en0", "192.168.1.20", "192.168.1.255", 24};
    EXPECT_TRUE(isOnInterface("192.168.1.200", lan));
    EXPECT_FALSE(isOnInterface("192.168.2.1", lan));
    EXPECT_FALSE(isOnInterface("192.168.1", lan));
    EXPECT_TRUE(isOnInterface("10.1.2.3", {"w", "10.200.0.1", "", 8}));
    EXPECT_FALSE(isOnInterface("11.1.2.3", {"w", "10.200.0.1", "", 8}));
    EXPECT_TRUE(isOnInterface("10.0.0.1", {"w", "10.0.0.1", "", 32}));
    EXPECT_FALSE(isOnInterface("10.0.0.2", {"w", "10.0.0.1", "", 32}));
    EXPECT_FALSE(isOnInterface("10.0.0.1", {"w", "10.0.0.1", "", 0}));
    EXPECT_FALSE(isOnInterface("10.0.0.1", {"w", "10.0.0.1", "", 33}));
}
} // namespace
} // namespace tvrn::ui::dialogs
