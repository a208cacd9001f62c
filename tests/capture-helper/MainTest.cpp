/*
 * Runs the built helper as a child process without a usable sound server and checks its command
 * protocol from outside. A test writes command lines, usually closes the input, and compares all
 * the replies with the exact text expected. The shared finish and replies steps also check for
 * each such session that the framing is whole, that the exit status is 0 and that hello and bye
 * enclose the rest.
 */
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

namespace tvrn
{
namespace
{
using test::ChildProcess;
using test::DecodedFrame;

// Starts the built helper with no sound server to reach and no display.
class HelperProcessTest : public ::testing::Test
{
protected:
    HelperProcessTest()
        : helper({TVRN_CAPTURE_HELPER_PATH},
                 {{"DISPLAY", std::nullopt},
                  {"PULSE_SERVER", "unix:" TVRN_TEST_WORK_DIR "/no-sound-server"},
                  {"HOME", TVRN_TEST_WORK_DIR}},
                 TVRN_TEST_WORK_DIR "/helper-process-test.stderr")
    {
    }

    // Every frame to the end of output; each must be well formed and nothing may be left over.
    std::vector<DecodedFrame> finish()
    {
        // The output is drained before waiting for the exit: a helper blocked on a full pipe would
        // never get that far.
        auto frames = helper.readToEnd();
        EXPECT_TRUE(helper.outputEnded());
        EXPECT_EQ(helper.decoder().error(), "");
        EXPECT_EQ(helper.decoder().buffered(), 0u);
        EXPECT_EQ(helper.waitForExit(), std::optional<int>(0));
        return frames;
    }

    // Expects rather than asserts, so a stray audio frame fails the test but the other texts are
    // still there to compare.
    static std::vector<std::string> texts(const std::vector<DecodedFrame>& frames)
    {
        std::vector<std::string> out;
        for (const auto& frame : frames)
        {
            EXPECT_TRUE(frame.isJson());
            out.push_back(frame.text());
        }
        return out;
    }

    // The replies between "hello" and "bye".
    std::vector<std::string> replies()
    {
        auto all = texts(finish());
        // The size comes first, since front and back need an element, and a single message cannot
        // be both hello and bye. Hello is matched by its beginning only, as more members follow
        // its type.
        if (all.size() < 2 || all.front().rfind(R"({"type":"hello")", 0) != 0 ||
            all.back() != R"({"type":"bye"})")
        {
            ADD_FAILURE() << "not framed by hello and bye";
            // Returning everything lets the caller's comparison show what did arrive.
            return all;
        }
        return {all.begin() + 1, all.end() - 1};
    }

    ChildProcess helper;
};

TEST_F(HelperProcessTest, InputClosedAtOnceGivesExactlyHelloThenBye)
{
    ASSERT_TRUE(helper.started());
    helper.closeInput();
    EXPECT_EQ(texts(finish()),
              (std::vector<std::string>{
                  R"({"type":"hello","protocol":1,"version":"0.1.0","hostClock":"monotonic"})",
                  R"({"type":"bye"})"}));
}

TEST_F(HelperProcessTest, EveryReplyCarriesTheCommandsIdAsItsLastMember)
{
    // All commands are written before any reply is read, so the replies must also keep the order
    // of the commands. The failing ones sit between valid ones to show that an error does not end
    // the session.
    helper.write(
        R"({"cmd":"close","id":3})"
        "\n"
        R"({"cmd":"close"})"
        "\n"
        R"({"cmd":"close","id":null})"
        "\n"
        R"({"id":"r1","cmd":"record"})"
        "\n"
        R"({"cmd":"record","on":false})"
        "\n"
        R"({"cmd":"bogus","id":{"a":[1,2]}})"
        "\n"
        R"({"cmd":"open","device":"No Such Device","id":1.5})"
        "\n"
        R"({"cmd":"open","deviceType":"No Such Type","device":"x","channels":[1e300],"bufferSize":-1e300})"
        "\n"
        // Beyond 64 bits, in another notation, holding U+0000: each comes back as it was written.
        R"({"cmd":"close","id":123456789012345678901234567890})"
        "\n"
        R"({"cmd":"close","id":1E2})"
        "\n"
        R"({"cmd":"close","id":"a\u0000b","device":"\u0000"})"
        "\n");
    helper.closeInput();
    // A null id counts as no id, so the third reply has none. Without a device type the message
    // has nothing before the slash, which explains its two spaces. The huge channel and buffer
    // size do no harm on the way to the error that the device is not found.
    EXPECT_EQ(
        replies(),
        (std::vector<std::string>{
            R"({"type":"closed","id":3})", R"({"type":"closed"})", R"({"type":"closed"})",
            R"({"type":"error","message":"record: no device open","id":"r1"})",
            R"({"type":"error","message":"record: no device open"})",
            R"({"type":"error","message":"unknown command: bogus","id":{"a":[1,2]}})",
            R"({"type":"error","message":"device type or device not found:  / No Such Device","id":1.5})",
            R"({"type":"error","message":"device type or device not found: No Such Type / x"})",
            R"({"type":"closed","id":123456789012345678901234567890})", R"({"type":"closed","id":1E2})",
            R"({"type":"closed","id":"a\u0000b"})"}));
}

TEST_F(HelperProcessTest, ListRepliesWithTheDevicesAndTheIdOnlyWhenGiven)
{
    helper.write("{\"cmd\":\"list\",\"id\":7}\n{\"cmd\":\"list\"}\n");
    helper.closeInput();
    const auto all = replies();
    ASSERT_EQ(all.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        // Which devices exist depends on the machine, so only the shape of the reply is checked,
        // not its text.
        const auto reply = juce::JSON::parse(all[i]);
        const auto& members = reply.getDynamicObject()->getProperties();
        EXPECT_EQ(reply["type"], juce::var("devices"));
        EXPECT_TRUE(reply["devices"].isArray());
        EXPECT_EQ(members.getName(1).toString(), "devices");
        // The members are type, devices and, for the first command only, the id.
        EXPECT_EQ(members.size(), i == 0 ? 3 : 2);
        if (i == 0)
        {
            EXPECT_EQ(members.getName(2).toString(), "id");
            EXPECT_EQ(reply["id"], juce::var(7));
        }
    }
}

TEST_F(HelperProcessTest, MalformedLinesAreUnknownCommandsAndEmptyLinesAreSkipped)
{
    // Ten lines with one of them empty, so nine replies are expected.
    helper.write("not json\n"
                 "{\n"
                 "\n"
                 "[1,2]\n"
                 "\xff\xfe\n"
                 R"({"id":5})"
                 "\n"
                 R"({"cmd":42,"id":"n"})"
                 "\n"
                 R"({"cmd":"LIST"})"
                 "\n"
                 // Not JSON as a whole, though a lenient reader would take the first command of each.
                 R"({"cmd":"close","id":1}{"cmd":"list"})"
                 "\n"
                 R"({"cmd":"close","id":2,})"
                 "\n");
    helper.closeInput();
    std::string const unknown = R"({"type":"error","message":"unknown command: )";
    // A line that does not parse has neither command nor id, so its error names nothing. One that
    // parses without a command still gets its id back, and a number as command is read as its
    // text, 42. Command names are case-sensitive: LIST is not list.
    EXPECT_EQ(replies(), (std::vector<std::string>{unknown + R"("})", unknown + R"("})", unknown + R"("})",
                                                   unknown + R"("})", unknown + R"(","id":5})",
                                                   unknown + R"(42","id":"n"})", unknown + R"(LIST"})",
                                                   unknown + R"("})", unknown + R"("})"}));
}

TEST_F(HelperProcessTest, LinesNestedBeyondTheLimitAreUnknownCommands)
{
    // The command object and its id together 256 levels deep, then 257; then a mebibyte of "[".
    const auto withId = [](std::size_t depth)
    { return R"({"cmd":"bogus","id":)" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}\n"; };
    // The object itself is one level, so an id of 255 nested arrays makes 256 and is still echoed
    // in full. One level more and the whole line is refused, its id included. The close at the end
    // shows that the helper goes on after the mebibyte of brackets.
    helper.write(withId(256) + withId(257) + std::string(1 << 20, '[') + "\n{\"cmd\":\"close\"}\n");
    helper.closeInput();
    const std::string unknown = R"({"type":"error","message":"unknown command: )";
    EXPECT_EQ(replies(),
              (std::vector<std::string>{unknown + R"(bogus","id":)" + std::string(255, '[') +
                                            std::string(255, ']') + "}",
                                        unknown + R"("})", unknown + R"("})", R"({"type":"closed"})"}));
}

TEST_F(HelperProcessTest, LinesEndingInCarriageReturnAndLineFeedAreAccepted)
{
    // Four lines give three replies, because the one holding only a carriage return counts as
    // empty. The last has no line end at all and is completed by the closing of the input.
    helper.write("{\"cmd\":\"close\",\"id\":1}\r\n\r\n{\"cmd\":\"record\"}\r\n{\"cmd\":\"close\",\"id\":2}");
    helper.closeInput();
    EXPECT_EQ(replies(), (std::vector<std::string>{R"({"type":"closed","id":1})",
                                                   R"({"type":"error","message":"record: no device open"})",
                                                   R"({"type":"closed","id":2})"}));
}

TEST_F(HelperProcessTest, LinesAfterQuitInTheSameBatchAreStillHandledThenItSaysBye)
{
    // Quit gets no reply of its own, even with an id; the lines after it are answered first and
    // bye comes last. Sending everything in one write is meant to put the lines in one batch.
    helper.write("{\"cmd\":\"close\",\"id\":1}\n{\"cmd\":\"quit\",\"id\":9}\n{\"cmd\":\"close\",\"id\":2}\n"
                 "{\"cmd\":\"bogus\"}\n");
    // Standard input stays open: quitting alone ends the helper.
    EXPECT_EQ(replies(),
              (std::vector<std::string>{R"({"type":"closed","id":1})", R"({"type":"closed","id":2})",
                                        R"({"type":"error","message":"unknown command: bogus"})"}));
}

TEST_F(HelperProcessTest, AParentThatStopsReadingDoesNotKillTheHelper)
{
    // Writing to a pipe nobody reads raises SIGPIPE, which by default ends a process. An exit
    // status of 0 shows that the helper got through its commands and left in the normal way.
    helper.closeOutput();
    helper.write("{\"cmd\":\"close\"}\n{\"cmd\":\"bogus\"}\n");
    helper.closeInput();
    EXPECT_EQ(helper.waitForExit(), std::optional<int>(0));
}

TEST_F(HelperProcessTest, CommandsSentOneAtATimeAreAnsweredInOrder)
{
    // Each command is sent only after the previous reply has been read, so a reply held back in a
    // buffer until more input came would stall the test. The first frame is the greeting, so the
    // first reply is the second frame.
    for (int i = 0; i < 3; ++i)
    {
        helper.write("{\"cmd\":\"close\",\"id\":" + std::to_string(i) + "}\n");
        const auto frame = helper.readFrame();
        ASSERT_TRUE(frame.has_value());
        if (i == 0)
        {
            EXPECT_EQ(frame->messageType(), "hello");
            const auto reply = helper.readFrame();
            ASSERT_TRUE(reply.has_value());
            EXPECT_EQ(reply->text(), R"({"type":"closed","id":0})");
        }
        else
            EXPECT_EQ(frame->text(), R"({"type":"closed","id":)" + std::to_string(i) + "}");
    }
    helper.write("{\"cmd\":\"quit\"}\n");
    // Everything earlier has already been read, so only bye is left. The checks for hello and bye
    // in replies would not fit here.
    EXPECT_EQ(texts(finish()), (std::vector<std::string>{R"({"type":"bye"})"}));
}
} // namespace
} // namespace tvrn
