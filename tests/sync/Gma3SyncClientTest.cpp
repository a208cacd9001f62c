/*
 * Checks the client that speaks to the Tavrin app over TCP, one JSON line out and one line back.
 * The envelope and the reading of replies are tested first as plain functions on text, then whole
 * requests run against a fake app that records what reached it. A response carries two separate
 * answers: whether a readable reply came at all, and what error, if any, the app put in its
 * payload. The last test checks the fake app itself, since the others rely on how it tells
 * connections apart.
 */
#include "sync/Gma3SyncClient.h"

#include "fakes/FakeTavrinApp.h"
#include "fakes/Reply.h"
#include "shared/JsonLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tvrn::sync
{
namespace
{
using fakes::FakeTavrinApp;
using fakes::jsonObject;
using fakes::Reply;

constexpr const char* notAnObject = "the main app replied with something that is not a JSON object";

Gma3SyncClient clientOf(const FakeTavrinApp& app)
{
    return Gma3SyncClient(app.address(), app.port());
}

TEST(Gma3SyncClient, TheEnvelopeNamesProtocolVersionTypeAndPayloadInThatOrder)
{
    // An empty value leaves the payload key out, while an empty object, as in the next check, is
    // sent as {}. The two calls differ on the wire.
    EXPECT_EQ(syncEnvelope("reaper.snapshot", {}),
              "{\"protocol\":\"tvrn-gma3-sync\",\"version\":1,\"type\":\"reaper.snapshot\"}");
    EXPECT_EQ(
        syncEnvelope("reaper.autoSyncProbe", jsonObject({})),
        "{\"protocol\":\"tvrn-gma3-sync\",\"version\":1,\"type\":\"reaper.autoSyncProbe\",\"payload\":{}}");
    // In binary floating point 0.1 + 0.2 is 0.30000000000000004; the line must carry the short
    // form 0.3.
    EXPECT_EQ(syncEnvelope("reaper.batchResult", jsonObject({{"batchId", "b1"}, {"time", 0.1 + 0.2}})),
              "{\"protocol\":\"tvrn-gma3-sync\",\"version\":1,\"type\":\"reaper.batchResult\","
              "\"payload\":{\"batchId\":\"b1\",\"time\":0.3}}");
}

TEST(Gma3SyncClient, ARequestReachesTheAppAsOneLineAndItsReplyComesBack)
{
    FakeTavrinApp app;
    app.script("reaper.showCheck", Reply::line("{\"payload\":{\"status\":\"same\"}}"));

    const auto response = clientOf(app).request("reaper.showCheck", jsonObject({{"n", 1}}), 2000);

    ASSERT_TRUE(response.ok) << response.error;
    EXPECT_EQ(response.payload.getProperty("status", {}).toString(), "same");
    // The expected line comes from syncEnvelope itself, whose exact text is pinned by the test
    // above.
    EXPECT_EQ(app.lines(),
              std::vector<std::string>{syncEnvelope("reaper.showCheck", jsonObject({{"n", 1}}))});
}

TEST(Gma3SyncClient, RepliesAreReadAsObjectsWithAnOptionalPayloadError)
{
    struct Case
    {
        const char* reply;
        bool ok;
        std::string payload;
        std::string error;
    };
    // A reply counts as ok once it is a JSON object, even if its payload names an error. That
    // error is given as text, so 42 becomes "42", and null means none. A payload may have any type
    // or be missing, which leaves it void and prints as null. Spaces around the object are
    // accepted, but other text after it is not.
    const std::vector<Case> cases{
        {"{}", true, "null", ""},
        {"{\"payload\":{\"error\":\"show-copy\"}}", true, "{\"error\":\"show-copy\"}", "show-copy"},
        {"{\"payload\":{\"error\":42}}", true, "{\"error\":42}", "42"},
        {"{\"payload\":{\"error\":null,\"a\":1}}", true, "{\"error\":null,\"a\":1}", ""},
        {"{\"payload\":[1,2]}", true, "[1,2]", ""},
        {"{\"payload\":7}", true, "7", ""},
        {" {\"payload\":{}} ", true, "{}", ""},
        {"[]", false, "null", notAnObject},
        {"5", false, "null", notAnObject},
        {"", false, "null", notAnObject},
        {"{\"payload\":{}} trailing", false, "null", notAnObject},
        {"{\"payload\":", false, "null", notAnObject},
        {"\x01garbage", false, "null", notAnObject},
    };
    for (const auto& test : cases)
    {
        const auto response = syncResponseFromReply(test.reply);
        EXPECT_EQ(response.ok, test.ok) << test.reply;
        EXPECT_EQ(json::toLine(response.payload), test.payload) << test.reply;
        EXPECT_EQ(response.error, test.error) << test.reply;
    }
}

TEST(Gma3SyncClient, TransportFailuresKeepTheirText)
{
    FakeTavrinApp app(FakeTavrinApp::Options{"127.0.0.9", 0});
    app.script("reaper.snapshot", Reply::closeEarly("{\"pay"));
    const std::string endpoint = app.address() + ":" + std::to_string(app.port());

    // The app sends the start of a reply and hangs up before the line ends. The fragment is not
    // handed to the JSON reader; the failure is reported as a closed connection.
    EXPECT_EQ(clientOf(app).sendSnapshot(jsonObject({}), "").error,
              endpoint + " closed the connection before replying");
    // Once the app has stopped, the same endpoint refuses the connection, which gives a different
    // text from a connection that opens and then closes.
    app.stop();
    const auto refused = clientOf(app).request("reaper.snapshot", {}, 2000);
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.payload.isVoid());
    EXPECT_EQ(refused.error, "connect " + endpoint + " failed");
}

TEST(Gma3SyncClient, APushSnapshotCarriesItsBatchIdAlsoInTheCallersObject)
{
    FakeTavrinApp app;
    // A juce::var holding an object shares it by reference, so the client can add the batch id to
    // the caller's object although the variable is const.
    const juce::var snapshot = jsonObject({{"tracks", juce::Array<juce::var>()}});

    ASSERT_TRUE(clientOf(app).sendSnapshot(snapshot, "batch-7").ok);
    // An empty batch id selects the plain reaper.snapshot request instead of a push.
    ASSERT_TRUE(clientOf(app).sendSnapshot(jsonObject({}), "").ok);

    EXPECT_EQ(snapshot.getProperty("syncBatchId", {}).toString(), "batch-7");
    const auto requests = app.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].getProperty("type", {}).toString(), "reaper.pushSnapshot");
    EXPECT_EQ(requests[0]["payload"]["syncBatchId"].toString(), "batch-7");
    EXPECT_EQ(requests[1].getProperty("type", {}).toString(), "reaper.snapshot");
}

TEST(Gma3SyncClient, APushSnapshotThatIsNoObjectIsNotSent)
{
    FakeTavrinApp app;

    // The batch id is stored as a property of the snapshot, which needs an object to hold it. A
    // void value, a text and an array are refused before a connection is opened.
    for (const juce::var& snapshot : {juce::var(), juce::var("text"), juce::var(juce::Array<juce::var>())})
    {
        const auto response = clientOf(app).sendSnapshot(snapshot, "batch-1");
        EXPECT_FALSE(response.ok);
        EXPECT_EQ(response.error, "a push snapshot must be a JSON object");
    }
    EXPECT_EQ(app.connections(), 0);
}

TEST(Gma3SyncClient, TheEditorOwnsShowTextNamesTheOwnerWhenThereIsOne)
{
    const std::string named = "This grandMA3 show is currently being synced from the Tavrin timeline editor "
                              "(Anna's Mac). Disconnect it there or sync from the editor.";
    const std::string unnamed =
        "This grandMA3 show is currently being synced from the Tavrin timeline editor. "
        "Disconnect it there or sync from the editor.";

    // The owner's name is trimmed first, so one made of spaces counts as no name and the brackets
    // are left out.
    EXPECT_EQ(editorOwnsShowMessage(jsonObject({{"ownerName", "  Anna's Mac "}})), named);
    EXPECT_EQ(editorOwnsShowMessage(jsonObject({{"ownerName", "   "}})), unnamed);
    EXPECT_EQ(editorOwnsShowMessage(jsonObject({})), unnamed);
    EXPECT_EQ(editorOwnsShowMessage(juce::var("ownerName")), unnamed);
}

TEST(Gma3SyncClient, TheFakeAppRoutesLinkConnectionsOnTheSamePort)
{
    FakeTavrinApp app;
    std::string linkFirstLine;
    // Runs for a connection whose first line names the link protocol, and gets that line so the
    // test can compare it.
    app.setLinkSession(
        [&linkFirstLine](fakes::PeerConnection& connection, const std::string& firstLine)
        {
            linkFirstLine = firstLine;
            connection.write("{\"protocol\":\"tvrn-reaper\",\"type\":\"hello\"}\n");
        });

    // Three connections use one port and differ only in the protocol their first line names: the
    // link session, a sync request and an unknown one that must get no reply.
    const auto link = exchangeLine(app.address(), app.port(), "{\"protocol\":\"tvrn-reaper\",\"version\":1}",
                                   2000, nullptr, {}, 0);
    const auto sync = clientOf(app).request("reaper.autoSyncProbe", {}, 2000);
    const auto stranger =
        exchangeLine(app.address(), app.port(), "{\"protocol\":\"other\"}", 2000, nullptr, {}, 0);

    EXPECT_EQ(link.reply, "{\"protocol\":\"tvrn-reaper\",\"type\":\"hello\"}");
    EXPECT_EQ(linkFirstLine, "{\"protocol\":\"tvrn-reaper\",\"version\":1}");
    EXPECT_TRUE(sync.ok);
    EXPECT_FALSE(stranger.ok);
    // Only the sync request is recorded, so tests that count requests are not disturbed by link
    // traffic.
    EXPECT_EQ(app.requests().size(), 1u);
}
} // namespace
} // namespace tvrn::sync
