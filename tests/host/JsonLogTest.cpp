/*
 * Checks the rotating JSON Lines log: what a record looks like, how files are shifted when one is
 * full, and how recent text is read back. Each test has its own folder and a log with a fixed
 * clock, so whole files can be compared byte for byte. setDirectory switches the log on and draws
 * the session id; append then writes one line to extension.jsonl, after shifting the files if that
 * one has reached its limit. The last fixture runs the same checks through the free functions and
 * the log shared by the process.
 */
#include "host/JsonLog.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <vector>

namespace tvrn::host
{
namespace
{
namespace fs = std::filesystem;
using std::chrono::system_clock;

// 2024-03-05T07:08:09.012Z
system_clock::time_point fixedTime()
{
    using namespace std::chrono;
    // sys_days counts from the epoch in UTC, so the result does not depend on the machine's time
    // zone.
    return sys_days{year{2024} / 3 / 5} + hours{7} + minutes{8} + seconds{9} + milliseconds{12};
}

std::string readFile(const fs::path& path)
{
    // Binary mode keeps line endings as they are on disk, which the exact comparisons need.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& text)
{
    // Replaces the file's content. The temporary stream closes at the end of the statement, so the
    // text is on disk before the log looks at the file's size.
    std::ofstream(path, std::ios::binary) << text;
}

// Splits at line feeds and fails the test if anything follows the last one: "a\nb\n" gives two
// lines and ends with start = 4, the text's size. A record cut off in the middle of a write would
// be caught here.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "text does not end with a line feed";
    return out;
}

class JsonLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name of its own: test processes run in parallel.
        const auto unique = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                .getChildFile("tvrn-jsonlog-" + juce::Uuid().toString());
        ASSERT_TRUE(unique.createDirectory());
        folder = fs::path(unique.getFullPathName().toStdString());
    }

    void TearDown() override { fs::remove_all(folder); }

    // Index 0 is the file being written, and higher numbers are older: 2 gives extension.2.jsonl.
    fs::path file(int index) const
    {
        return folder / (index == 0 ? "extension.jsonl" : "extension." + std::to_string(index) + ".jsonl");
    }

    // The expected line for a debug record without data. It reads the session id when called, so
    // call it while the id used by the append is still current. The message is inserted without
    // escaping, so it must not need any.
    std::string record(const std::string& message) const
    {
        return R"({"t":"2024-03-05T07:08:09.012Z","l":"debug","s":"Extension","sid":")" + log.sessionId() +
               R"(","m":")" + message + R"(","p":"reaper"})" + "\n";
    }

    // Whole lines of about `bytes` bytes each, to stand in for earlier records.
    static std::string filler(std::size_t bytes, char mark) { return std::string(bytes - 1, mark) + "\n"; }

    fs::path folder;
    // The fixed clock gives all records the same time, which makes their text and size
    // predictable.
    JsonLog log{fixedTime};
};

TEST_F(JsonLogTest, WritesOneRecordPerLineWithTheMembersInOrder)
{
    log.setDirectory(folder.string());
    log.append("debug", "Extension", "hi", "");
    log.append("info", "Session", "session started", R"({"version":"2.0.0 beta","build":"1"})");
    log.append("error", "", "no source", "");

    const auto sid = log.sessionId();
    // Compares raw text, because nlohmann::json sorts members when it parses and would hide a
    // wrong order. An empty source leaves out "s" and empty data leaves out "d"; neither is
    // written as an empty string.
    EXPECT_EQ(readFile(file(0)),
              R"({"t":"2024-03-05T07:08:09.012Z","l":"debug","s":"Extension","sid":")" + sid +
                  R"(","m":"hi","p":"reaper"})"
                  "\n"
                  R"({"t":"2024-03-05T07:08:09.012Z","l":"info","s":"Session","sid":")" +
                  sid +
                  R"(","m":"session started","d":{"version":"2.0.0 beta","build":"1"},"p":"reaper"})"
                  "\n"
                  R"({"t":"2024-03-05T07:08:09.012Z","l":"error","sid":")" +
                  sid +
                  R"(","m":"no source","p":"reaper"})"
                  "\n");
}

TEST_F(JsonLogTest, DataThatIsNotJsonIsStoredAsText)
{
    log.setDirectory(folder.string());
    // The first text does not parse and is kept as a string. The second is valid JSON spread over
    // lines and has to be written compactly, or the record would span several lines. The third
    // holds a raw control byte inside a string, which strict JSON forbids, so it is stored as text
    // too.
    log.append("debug", "Extension", "m", "not json {");
    log.append("debug", "Extension", "m", "{\r\n  \"a\": 1\r\n}");
    log.append("debug", "Extension", "m", "\"\x01\"");

    const auto records = lines(readFile(file(0)));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(records[0])["d"], "not json {");
    EXPECT_NE(records[1].find(R"("d":{"a":1},)"), std::string::npos) << records[1];
    EXPECT_EQ(nlohmann::json::parse(records[2])["d"], "\"\x01\"");
}

TEST_F(JsonLogTest, EveryRecordIsValidJsonWhateverItCarries)
{
    // Collects the bytes 1 to 31 and 127. Zero has a row of its own, built with an explicit length
    // because a plain literal would end at it.
    std::string controls;
    for (int byte = 1; byte < 0x20; ++byte)
        controls.push_back(static_cast<char>(byte));
    controls += "\x7f";
    struct Case
    {
        std::string level, source, message, data, expectedMessage;
    };
    // Bytes that are not UTF-8 are each replaced by U+FFFD, including the lone \xc3 at the end
    // whose second byte is missing. The other messages come back unchanged after parsing, and an
    // unfamiliar level such as "verbose" is passed through.
    const std::vector<Case> cases = {
        {"debug", "Extension", controls, "", controls},
        {"debug", "Extension", std::string("a\0b", 3), "", std::string("a\0b", 3)},
        {"error", "Extension", "bad \xff\xfe utf-8 \xc3", "",
         "bad \xef\xbf\xbd\xef\xbf\xbd utf-8 \xef\xbf\xbd"},
        {"verbose", "Tr\"ace\n", "multi\nline\r\n", "[1,2", "multi\nline\r\n"},
        {"info", "Session", "data with controls", "{\"a\":\"\x07\"}", "data with controls"},
        {"info", "Session", "data not utf-8", "\"\xff\"", "data not utf-8"},
    };
    log.setDirectory(folder.string());
    for (const auto& c : cases)
        log.append(c.level, c.source, c.message, c.data);

    const auto records = lines(readFile(file(0)));
    // One line per append shows that no line feed from a message, source or data reached the file
    // unescaped.
    ASSERT_EQ(records.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const auto parsed = nlohmann::json::parse(records[i]); // throws on anything but strict JSON
        EXPECT_EQ(parsed["m"], cases[i].expectedMessage);
        EXPECT_EQ(parsed["l"], cases[i].level);
        EXPECT_EQ(parsed["p"], "reaper");
    }
}

TEST_F(JsonLogTest, IsOffWithoutAFolder)
{
    log.append("debug", "Extension", "nowhere", "");
    EXPECT_EQ(log.directory(), "");
    EXPECT_EQ(log.recent(1000), "");

    log.setDirectory(folder.string());
    // An empty path switches the log off again. The folder being empty afterwards also shows that
    // setting it creates no file; that waits for the first append.
    log.setDirectory("");
    log.append("debug", "Extension", "nowhere", "");
    EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(JsonLogTest, CreatesTheFolderWithItsParents)
{
    // Neither level exists yet, so both have to be created by setDirectory.
    const auto nested = folder / "TVRN" / "logs";
    log.setDirectory(nested.string());
    EXPECT_EQ(log.directory(), nested.string());
    EXPECT_TRUE(fs::is_directory(nested));
    log.append("debug", "Extension", "x", "");
    EXPECT_TRUE(fs::is_regular_file(nested / "extension.jsonl"));
}

TEST_F(JsonLogTest, DrawsASessionIdEachTimeTheFolderIsSet)
{
    EXPECT_EQ(log.sessionId(), "");
    std::regex const hex16("[0-9a-f]{16}");
    log.setDirectory(folder.string());
    const auto first = log.sessionId();
    // Switching off draws a new id as well, so code that needs the id of a finished session has to
    // read it first.
    log.setDirectory("");
    const auto second = log.sessionId();
    log.setDirectory(folder.string());
    const auto third = log.sessionId();
    for (const auto& id : {first, second, third})
        EXPECT_TRUE(std::regex_match(id, hex16)) << id;
    EXPECT_NE(first, second);
    EXPECT_NE(second, third);
}

TEST_F(JsonLogTest, RotatesBeforeTheAppendOnceTheFileReachesTheLimit)
{
    log.setDirectory(folder.string());
    // One byte below the limit is still room for a record of any length. The file then ends above
    // the limit, and it is the next append that moves it away, so a record is not split between
    // files.
    const auto almostFull = filler(JsonLog::defaultMaxFileBytes - 1, 'a');
    writeFile(file(0), almostFull);

    log.append("debug", "Extension", "over", "");
    EXPECT_EQ(readFile(file(0)), almostFull + record("over"));
    EXPECT_FALSE(fs::exists(file(1)));

    log.append("debug", "Extension", "next", "");
    EXPECT_EQ(readFile(file(1)), almostFull + record("over"));
    EXPECT_EQ(readFile(file(0)), record("next"));
}

TEST_F(JsonLogTest, RotatesAFileOfExactlyTheLimit)
{
    log.setDirectory(folder.string());
    // Reaching the limit exactly is enough to rotate; together with the test above this fixes the
    // comparison at size >= limit.
    const auto full = filler(JsonLog::defaultMaxFileBytes, 'a');
    writeFile(file(0), full);
    log.append("debug", "Extension", "fresh", "");
    EXPECT_EQ(readFile(file(1)), full);
    EXPECT_EQ(readFile(file(0)), record("fresh"));
}

TEST_F(JsonLogTest, KeepsFourFilesAndDropsTheOldest)
{
    log.setDirectory(folder.string());
    // One append shifts the chain: "two" moves from 2 to 3 over "three", "one" from 1 to 2, the
    // full file from 0 to 1. Shifting from the old end first keeps a file from being overwritten
    // before it has moved.
    const auto full = filler(JsonLog::defaultMaxFileBytes, '0');
    writeFile(file(0), full);
    writeFile(file(1), "one\n");
    writeFile(file(2), "two\n");
    writeFile(file(3), "three\n");

    log.append("debug", "Extension", "new", "");
    EXPECT_EQ(readFile(file(0)), record("new"));
    EXPECT_EQ(readFile(file(1)), full);
    EXPECT_EQ(readFile(file(2)), "one\n");
    EXPECT_EQ(readFile(file(3)), "two\n");
    EXPECT_FALSE(fs::exists(file(4)));
}

TEST_F(JsonLogTest, SkipsAMissingFileInTheChain)
{
    log.setDirectory(folder.string());
    const auto full = filler(JsonLog::defaultMaxFileBytes, '0');
    writeFile(file(0), full);
    // With file 1 missing, 2 still moves to 3 and 0 to 1, and the gap moves along to 2. A missing
    // link must not stop the shift.
    writeFile(file(2), "two\n");
    writeFile(file(3), "three\n");

    log.append("debug", "Extension", "new", "");
    EXPECT_EQ(readFile(file(0)), record("new"));
    EXPECT_EQ(readFile(file(1)), full);
    EXPECT_FALSE(fs::exists(file(2)));
    EXPECT_EQ(readFile(file(3)), "two\n");
}

TEST_F(JsonLogTest, OneFileLimitStartsTheFileAfresh)
{
    log.setDirectory(folder.string());
    // A limit of 0 files still leaves the one being written. With no older file to shift into, the
    // full one is replaced by a file holding just the new record.
    log.setLimits(100, 0);
    writeFile(file(0), filler(100, 'x'));
    log.append("debug", "Extension", "alone", "");
    EXPECT_EQ(readFile(file(0)), record("alone"));
    EXPECT_FALSE(fs::exists(file(1)));
}

TEST_F(JsonLogTest, LongRunStaysWithinTheFilesAndLimits)
{
    log.setDirectory(folder.string());
    log.setLimits(4096, 3);
    // The number is padded to three digits, so the records all have the same size, and comparing
    // the messages as strings below gives their order by number.
    const auto recordSize = record("message 000").size();
    for (int i = 0; i < 300; ++i)
    {
        char message[16];
        std::snprintf(message, sizeof message, "message %03d", i);
        log.append("debug", "Extension", message, "");
    }
    EXPECT_FALSE(fs::exists(file(3)));
    // A file may pass the limit by the record that filled it, hence the allowance of one record.
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(fs::file_size(file(i)), 4096 + recordSize);
    // The budget of 1 MiB is far above three files of about 4 KiB, so nothing is cut off.
    const auto kept = lines(log.recent(1 << 20));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(nlohmann::json::parse(kept.back())["m"], "message 299");
    for (std::size_t i = 1; i < kept.size(); ++i)
        EXPECT_LT(nlohmann::json::parse(kept[i - 1])["m"].get<std::string>(),
                  nlohmann::json::parse(kept[i])["m"].get<std::string>());
}

TEST_F(JsonLogTest, AtTheDefaultLimitsFourFilesOfWholeJsonLinesRemain)
{
    log.setDirectory(folder.string());
    // Escapes, multi-byte UTF-8 and JUCE 7's "\a" byte make each record far longer than its text.
    std::string body;
    // The zero byte is added as a one-character string because a literal would stop there. The
    // literal is split before "e" since a hex escape takes in all hex digits that follow, and \x9f
    // would swallow it.
    while (body.size() < 6000)
        body += "tab\t quote\" bell\x07 nul" + std::string(1, '\0') +
                " Gr\xc3\xbc\xc3\x9f"
                "e \xe2\x82\xac \xf0\x9f\x98\x80 \x1f|";
    const auto message = [&](int i) { return "record " + std::to_string(i) + " " + body; };
    // Odd records carry data and even ones none, so both member orders occur throughout the run.
    const auto data = [](int i) { return i % 2 ? R"({"i": )" + std::to_string(i) + "}" : std::string(); };
    constexpr int total = 700;
    for (int i = 0; i < total; ++i)
        log.append("debug", "Extension", message(i), data(i));

    EXPECT_FALSE(fs::exists(file(4)));
    // ordered_json keeps members in the order of the text, which the name check below depends on.
    std::vector<nlohmann::ordered_json> kept;
    std::size_t longest = 0;
    // Goes from the highest index down to 0, so kept runs from the oldest record to the newest.
    for (int i = 3; i >= 0; --i)
        for (const auto& line : lines(readFile(file(i))))
        {
            kept.push_back(nlohmann::ordered_json::parse(line)); // strict JSON, one value per line
            longest = std::max(longest, line.size() + 1);
        }
    // A file is moved once it has reached the limit, and before its last record it was still
    // below. Its size therefore lies from the limit up to, but not including, the limit plus the
    // longest line.
    for (int i = 1; i <= 3; ++i)
    {
        EXPECT_GE(fs::file_size(file(i)), JsonLog::defaultMaxFileBytes) << i;
        EXPECT_LT(fs::file_size(file(i)), JsonLog::defaultMaxFileBytes + longest) << i;
    }
    // The surviving records have to be an unbroken run ending at number 699. If 500 were left,
    // first would be 200 and kept[0] would have to be record 200.
    const int first = total - static_cast<int>(kept.size());
    EXPECT_GT(first, 0) << "the oldest records were dropped";
    for (std::size_t k = 0; k < kept.size(); ++k)
    {
        const int i = first + static_cast<int>(k);
        const auto& entry = kept[k];
        std::vector<std::string> names;
        for (const auto& item : entry.items())
            names.push_back(item.key());
        const auto expectedNames = data(i).empty()
                                       ? std::vector<std::string>{"t", "l", "s", "sid", "m", "p"}
                                       : std::vector<std::string>{"t", "l", "s", "sid", "m", "d", "p"};
        ASSERT_EQ(names, expectedNames) << i;
        ASSERT_EQ(entry["m"], message(i)) << i;
        EXPECT_EQ(entry["sid"], log.sessionId());
        if (!data(i).empty())
        {
            EXPECT_EQ(entry["d"]["i"], i);
        }
    }
}

TEST_F(JsonLogTest, RecentJoinsTheFilesOldestFirst)
{
    log.setDirectory(folder.string());
    // Each record takes 3 bytes, 12 in all, and the missing file 2 is passed over. A budget of 11
    // cuts into a1 and drops it, 9 ends at a file boundary and keeps b1, and 8 cuts into b1. A
    // budget of 3 would just hold c2, but the cut lies inside extension.jsonl and the answer is
    // empty.
    writeFile(file(0), "c1\nc2\n");
    writeFile(file(1), "b1\n");
    writeFile(file(3), "a1\n");

    EXPECT_EQ(log.recent(1000), "a1\nb1\nc1\nc2\n");
    EXPECT_EQ(log.recent(12), "a1\nb1\nc1\nc2\n");
    EXPECT_EQ(log.recent(11), "b1\nc1\nc2\n");
    EXPECT_EQ(log.recent(9), "b1\nc1\nc2\n");
    EXPECT_EQ(log.recent(8), "c1\nc2\n");
    EXPECT_EQ(log.recent(3), "");
    EXPECT_EQ(log.recent(0), "");
}

TEST_F(JsonLogTest, RecentOfOneLongRecordIsEmpty)
{
    log.setDirectory(folder.string());
    log.append("debug", "Extension", std::string(500, 'x'), "");
    // A record that does not fit is left out whole, so the caller gets no fragment that fails to
    // parse.
    EXPECT_EQ(log.recent(100), "");
    EXPECT_EQ(log.recent(10000), record(std::string(500, 'x')));
}

TEST_F(JsonLogTest, RecordsFromManyThreadsNeverInterleave)
{
    log.setDirectory(folder.string());
    // The longest of these records takes 125 bytes, so all 1000 stay below 8 * 16384 = 131072
    // bytes. Rotation takes place, but no file is dropped, and the count per thread can be checked
    // in full.
    log.setLimits(16384, 8);
    constexpr int threads = 4;
    constexpr int perThread = 250;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(
            [this, t]
            {
                for (int i = 0; i < perThread; ++i)
                    log.append("debug", "Extension",
                               "thread " + std::to_string(t) + " record " + std::to_string(i), "");
            });
    for (auto& worker : workers)
        worker.join();

    const auto all = lines(log.recent(1 << 22));
    // Holds the record number expected next from each thread. Threads may mix in any order, but
    // each one's own records have to appear in sequence; the final loop shows that none is
    // missing.
    std::vector<int> nextOf(threads, 0);
    for (const auto& line : all)
    {
        const auto message = nlohmann::json::parse(line)["m"].get<std::string>();
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(message.c_str(), "thread %d record %d", &t, &i), 2) << message;
        EXPECT_EQ(i, nextOf[static_cast<std::size_t>(t)]++) << message;
    }
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(nextOf[static_cast<std::size_t>(t)], perThread);
}

TEST(IsoTimestamp, WritesUtcWithMilliseconds)
{
    using namespace std::chrono;
    EXPECT_EQ(isoTimestamp(system_clock::time_point{}), "1970-01-01T00:00:00.000Z");
    EXPECT_EQ(isoTimestamp(fixedTime()), "2024-03-05T07:08:09.012Z");
    // The 999 microseconds are cut off. Rounding up would carry through the seconds and turn the
    // leap day into 1 March.
    EXPECT_EQ(isoTimestamp(sys_days{year{2024} / 2 / 29} + hours{23} + minutes{59} + seconds{59} +
                           milliseconds{999} + microseconds{999}),
              "2024-02-29T23:59:59.999Z");
    // This one reads the real clock, so just its shape can be checked.
    EXPECT_TRUE(
        std::regex_match(isoTimestampNow(), std::regex(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)")));
}

// The process-wide log behind appendJsonLog, restored to off afterwards.
class ProcessJsonLogTest : public JsonLogTest
{
protected:
    void TearDown() override
    {
        // The process log outlives the fixture, so limits changed by one test would carry over to
        // the next. It is switched off before the base class deletes the folder it writes to.
        setJsonLogLimits(JsonLog::defaultMaxFileBytes, JsonLog::defaultMaxFiles);
        setJsonLogDirectory("");
        JsonLogTest::TearDown();
    }
};

TEST_F(ProcessJsonLogTest, FreeFunctionsReachTheProcessLog)
{
    setJsonLogDirectory(folder.string());
    EXPECT_EQ(jsonLogDirectory(), folder.string());
    appendJsonLog("info", "Session", "session started", R"({"version":"2.0.0 beta","build":"1"})");
    const auto text = recentJsonLog(4096);
    const auto parsed = nlohmann::json::parse(lines(text).at(0));
    EXPECT_EQ(parsed["s"], "Session");
    EXPECT_EQ(parsed["sid"], processJsonLog().sessionId());
    EXPECT_EQ(parsed["d"]["version"], "2.0.0 beta");
    setJsonLogDirectory("");
    // With the log off the answer is empty although the file is still in the folder.
    EXPECT_EQ(recentJsonLog(4096), "");
}

TEST_F(ProcessJsonLogTest, SessionRecordsOpenAndCloseARun)
{
    appendSessionStarted(); // no folder yet: goes nowhere
    setJsonLogDirectory(folder.string());
    // Read before the log is switched off below, because that draws a new id and the records carry
    // this one.
    const auto sid = processJsonLog().sessionId();
    appendSessionStarted();
    appendSessionEnded();
    setJsonLogDirectory("");
    // Goes nowhere, like the first call, which leaves two records in the file.
    appendSessionEnded();

    const auto records = lines(readFile(file(0)));
    ASSERT_EQ(records.size(), 2u);
    // The process log uses the real time, so each record is split at the level member: the rest is
    // compared exactly, and the first record's time by pattern at the end.
    const auto stamp = records[0].substr(0, records[0].find(R"(,"l":)"));
    EXPECT_EQ(records[0].substr(stamp.size()),
              R"(,"l":"info","s":"Session","sid":")" + sid +
                  R"(","m":"session started","d":{"version":"2.0.0 beta","build":"1"},"p":"reaper"})");
    const auto stampEnd = records[1].find(R"(,"l":)");
    EXPECT_EQ(records[1].substr(stampEnd),
              R"(,"l":"info","s":"Session","sid":")" + sid + R"(","m":"session ended","p":"reaper"})");
    EXPECT_TRUE(
        std::regex_match(stamp, std::regex(R"(\{"t":"\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z")")));
}
} // namespace
} // namespace tvrn::host
