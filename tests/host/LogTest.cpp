/*
 * Exercises one Log object end to end. A call leaves a JSON record in JsonLog, a "[TVRN] " line at
 * a sink, and the same line in an optional debug file, with the verbose and tracing switches
 * deciding which of these happen. Records appear at once, while lines logged on a worker thread
 * wait until the JUCE message loop runs, so tests pump that loop before they look at the console.
 * Each fixture works in its own temporary folder. The last fixture drives the process-wide log
 * through free functions and must reset it, because it outlives the test.
 */
#include "host/Log.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace tvrn::host
{
namespace
{
namespace fs = std::filesystem;

// Binary mode keeps line endings as they are on disk, so tests can compare exact bytes. A file
// that cannot be opened reads as an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits at each newline, so text after the last one is ignored and empty input gives no records.
// For "{}\n{}\n" the slices are 0 to 2 and 3 to 5, then the search from 6 ends the loop. A blank
// or malformed line makes parse throw, which fails the test.
std::vector<nlohmann::json> records(const std::string& text)
{
    std::vector<nlohmann::json> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    return out;
}

// Runs the message loop until `done` holds, with a generous limit.
template <typename Condition> bool pumpUntil(Condition done)
{
    // Ten seconds at most, after which false lets the caller fail instead of hanging. The
    // condition is tested before the first turn, so one that already holds runs no messages.
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
    return true;
}

// One call of the sink. The thread id is kept so that a test can tell where the sink ran, not just
// what it received.
struct ConsoleLine
{
    std::string text;
    std::thread::id thread;
};

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name of its own: test processes run in parallel.
        const auto unique = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("tvrn-log-" + juce::Uuid().toString());
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(unique.createDirectory());
        folder = fs::path(unique.getFullPathName().toStdString());
        jsonLog.setDirectory((folder / "logs").string());
        log.setSink([this](const char* text) { console.push_back({text, std::this_thread::get_id()}); });
    }

    void TearDown() override
    {
        // Lines handed over by a test must not outlive it.
        juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
        // Comes after the pump, so that lines still pending find the folder in place.
        fs::remove_all(folder);
    }

    std::vector<nlohmann::json> written() const { return records(jsonLog.recent(1 << 20)); }

    std::vector<std::string> consoleTexts() const
    {
        std::vector<std::string> out;
        for (const auto& line : console)
            out.push_back(line.text);
        return out;
    }

    fs::path folder;
    // Declared before log, which is constructed from it: members are built in this order and
    // destroyed in reverse, so jsonLog exists for as long as log does.
    JsonLog jsonLog;
    Log log{jsonLog};
    std::vector<ConsoleLine> console;
};

struct LevelCase
{
    const char* name;
    // A member pointer lets one test body cover debug, error and trace.
    void (Log::*call)(const std::string&);
    bool verbose;
    bool tracing;
    const char* level;  // null: no record
    const char* source; // of the record
    bool line;
};

class LogLevelTest : public LogTest, public ::testing::WithParamInterface<LevelCase>
{
};

// Sets both switches explicitly for every case, then checks the record and the console line
// separately, since one can appear without the other.
TEST_P(LogLevelTest, WritesTheRecordAndTheLineAsTheSwitchesSay)
{
    const auto& c = GetParam();
    log.setVerbose(c.verbose);
    log.setTracing(c.tracing);
    (log.*c.call)("hello");

    const auto all = written();
    if (c.level == nullptr)
    {
        EXPECT_TRUE(all.empty());
    }
    else
    {
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0]["l"], c.level);
        EXPECT_EQ(all[0]["s"], c.source);
        EXPECT_EQ(all[0]["m"], "hello");
        EXPECT_FALSE(all[0].contains("d"));
    }
    EXPECT_EQ(consoleTexts(),
              c.line ? std::vector<std::string>{"[TVRN] hello\n"} : std::vector<std::string>{});
}

// The rows show three rules. A debug message is recorded either way but reaches the console only
// when verbose. An error does both whatever the switches say. A trace depends on tracing alone:
// off, it leaves nothing even when verbose; on, it is recorded at level "verbose" with source
// "Trace".
INSTANTIATE_TEST_SUITE_P(
    Levels, LogLevelTest,
    ::testing::Values(LevelCase{"DebugQuiet", &Log::debug, false, false, "debug", "Extension", false},
                      LevelCase{"DebugVerbose", &Log::debug, true, false, "debug", "Extension", true},
                      LevelCase{"ErrorQuiet", &Log::error, false, false, "error", "Extension", true},
                      LevelCase{"ErrorVerbose", &Log::error, true, true, "error", "Extension", true},
                      LevelCase{"TraceOff", &Log::trace, true, false, nullptr, "", false},
                      LevelCase{"TraceOnQuiet", &Log::trace, false, true, "verbose", "Trace", true},
                      LevelCase{"TraceOnVerbose", &Log::trace, true, true, "verbose", "Trace", true}),
    [](const auto& levelCase) { return std::string(levelCase.param.name); });

TEST_F(LogTest, WritesTheMessageByteForByte)
{
    // An empty message still produces a line, made of the prefix and the newline. In the next call
    // the inner newline gets no second prefix.
    log.error("");
    log.error("two\nlines");
    // The literal is split because a hex escape takes every hex digit that follows: joined, \x9f
    // and e would be read as \x9fe.
    log.error("Gr\xc3\xbc\xc3\x9f"
              "e");
    EXPECT_EQ(consoleTexts(), (std::vector<std::string>{"[TVRN] \n", "[TVRN] two\nlines\n",
                                                        "[TVRN] Gr\xc3\xbc\xc3\x9f"
                                                        "e\n"}));
}

TEST_F(LogTest, AppendsTheRecordBeforeTheLine)
{
    std::size_t recordsSeen = 0;
    // The replacement sink counts records at the moment it is called. A count of 0 would mean the
    // line went out first.
    log.setSink([&](const char*) { recordsSeen = written().size(); });
    log.error("first");
    EXPECT_EQ(recordsSeen, 1u);
}

TEST_F(LogTest, AppendsLinesToTheDebugFile)
{
    const auto debugFile = folder / "debug.log";
    log.setFile(debugFile.string());
    log.error("one");
    // Not verbose yet, so this line stays out of the file just as it stays off the console.
    log.debug("quiet");
    log.setVerbose(true);
    log.debug("two");
    EXPECT_EQ(readFile(debugFile), "[TVRN] one\n[TVRN] two\n");

    // An empty path ends file output, and what was written earlier stays.
    log.setFile("");
    log.error("three");
    EXPECT_EQ(readFile(debugFile), "[TVRN] one\n[TVRN] two\n");
}

TEST_F(LogTest, ADebugFileInAMissingFolderIsSkippedSilently)
{
    const auto debugFile = folder / "missing" / "debug.log";
    log.setFile(debugFile.string());
    log.error("still on the console");
    EXPECT_EQ(consoleTexts(), std::vector<std::string>{"[TVRN] still on the console\n"});
    // Logging must not create the missing folder, nor may the failed file keep the line from the
    // console.
    EXPECT_FALSE(fs::exists(debugFile.parent_path()));
}

TEST_F(LogTest, AfterShutdownOnlyTheDebugFileIsWritten)
{
    const auto debugFile = folder / "debug.log";
    log.setFile(debugFile.string());
    log.setSink(nullptr);
    jsonLog.setDirectory("");
    log.error("late");
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(readFile(debugFile), "[TVRN] late\n");
    EXPECT_FALSE(fs::exists(folder / "logs" / "extension.jsonl"));
}

// Shutdown releases the UI toolkit before its last lines ("session ended"); with no message thread
// left a line is written at once. The toolkit can only go in a process of its own.
TEST_F(LogTest, OnceTheToolkitIsGoneLinesStillReachTheDebugFile)
{
    // This style runs the test binary again for the child, which performs its own SetUp, so
    // shutting JUCE down there leaves the parent's toolkit alone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto debugFile = folder / "debug.log";
    log.setFile(debugFile.string());
    // The child reports through its exit code, 0 when the file holds the exact line. _Exit skips
    // TearDown, hence the folder is removed by hand first.
    EXPECT_EXIT(
        {
            juce::shutdownJuce_GUI();
            log.error("session ended");
            const bool written = readFile(debugFile) == "[TVRN] session ended\n";
            fs::remove_all(folder);
            std::_Exit(written ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(LogTest, LinesFromAnotherThreadAreWrittenOnTheMessageThreadInOrder)
{
    const auto debugFile = folder / "debug.log";
    log.setFile(debugFile.string());
    std::thread worker(
        [this]
        {
            for (int i = 0; i < 20; ++i)
                log.error("worker " + std::to_string(i));
        });
    // The message loop does not run while this thread waits, so the twenty lines are still queued
    // after the join.
    worker.join();

    // The records are written at once; the lines wait for the message thread.
    EXPECT_EQ(written().size(), 20u);
    EXPECT_TRUE(console.empty());
    EXPECT_FALSE(fs::exists(debugFile));

    ASSERT_TRUE(pumpUntil([this] { return console.size() == 20; }));
    std::string expected;
    for (int i = 0; i < 20; ++i)
    {
        const auto line = "[TVRN] worker " + std::to_string(i) + "\n";
        EXPECT_EQ(console[static_cast<std::size_t>(i)].text, line);
        // The test's own thread is the message thread here, so the sink must have run on it and
        // not on the worker.
        EXPECT_EQ(console[static_cast<std::size_t>(i)].thread, std::this_thread::get_id());
        expected += line;
    }
    EXPECT_EQ(readFile(debugFile), expected);
}

TEST_F(LogTest, AMessageThreadLineComesAfterTheLinesHandedOverBeforeIt)
{
    std::thread worker([this] { log.error("earlier, elsewhere"); });
    worker.join();
    log.error("later, here");
    EXPECT_EQ(consoleTexts(),
              (std::vector<std::string>{"[TVRN] earlier, elsewhere\n", "[TVRN] later, here\n"}));
    // A further pump must not deliver the earlier line a second time, since it was already written
    // ahead of the later one.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(console.size(), 2u);
}

// The inner scope destroys the log while the worker's line is still queued. The vector is declared
// outside it, so a line delivered by the later pump would be seen.
TEST_F(LogTest, LinesPendingWhenTheLogGoesAreDropped)
{
    std::vector<std::string> lines;
    {
        JsonLog quiet;
        Log shortLived(quiet);
        shortLived.setSink([&](const char* text) { lines.push_back(text); });
        std::thread worker([&] { shortLived.error("never shown"); });
        worker.join();
    }
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_TRUE(lines.empty());
}

// The process-wide log behind log/logError/logTrace, put back to its quiet defaults afterwards.
class ProcessLogTest : public LogTest
{
protected:
    // The reset precedes the base TearDown because that one pumps the loop and deletes the folder:
    // by then the log must no longer hold a sink that refers to a test's local vector, or paths in
    // that folder.
    void TearDown() override
    {
        setLogSink(nullptr);
        setLogFile("");
        setVerboseLogging(false);
        setTracing(false);
        setJsonLogDirectory("");
        LogTest::TearDown();
    }
};

TEST_F(ProcessLogTest, FreeFunctionsReachTheProcessLog)
{
    std::vector<std::string> lines;
    setLogSink([&](const char* text) { lines.push_back(text); });
    setJsonLogDirectory((folder / "process").string());
    setLogFile((folder / "debug.log").string());

    // Qualified because plain log would name the fixture's member.
    tvrn::host::log("quiet");
    logTrace("silent");
    EXPECT_FALSE(isTracing());
    setTracing(true);
    EXPECT_TRUE(isTracing());
    logTrace("traced");
    logError("failed");
    setVerboseLogging(true);
    tvrn::host::log("loud");

    EXPECT_EQ(lines, (std::vector<std::string>{"[TVRN] traced\n", "[TVRN] failed\n", "[TVRN] loud\n"}));
    EXPECT_EQ(readFile(folder / "debug.log"), "[TVRN] traced\n[TVRN] failed\n[TVRN] loud\n");
    // Joins level and message to check both at once. "quiet" is recorded without a console line,
    // while "silent", traced before tracing was on, appears in neither.
    std::vector<std::string> levels;
    for (const auto& record : records(recentJsonLog(1 << 20)))
        levels.push_back(record["l"].get<std::string>() + "/" + record["m"].get<std::string>());
    EXPECT_EQ(levels,
              (std::vector<std::string>{"debug/quiet", "verbose/traced", "error/failed", "debug/loud"}));
}
} // namespace
} // namespace tvrn::host
