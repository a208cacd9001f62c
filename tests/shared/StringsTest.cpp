/*
 * Tests the translation layer: the built-in table of keys and English texts, loading a JSON
 * language file over it, finding the folder of such files, and writing a template for translators.
 * The fixture points the library at a fresh temporary folder, the tests write files there, switch
 * with setLanguage and read texts back through tr. Language, folder and module locator are state
 * shared through free functions, not held by the fixture, so TearDown has to put language and
 * locator back.
 */
#include "shared/Strings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace tvrn::i18n
{
namespace
{
class StringsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A name of its own: test processes run in parallel.
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getChildFile("tvrn-i18n-" + juce::Uuid().toString());
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(folder.createDirectory());
        setTranslationsDirectory(folder);
    }

    void TearDown() override
    {
        // These settings outlive the fixture object; left alone, the next test in the same process
        // would start with this test's language and locator.
        setLanguage("");
        setModuleFileLocator({});
        folder.deleteRecursively();
    }

    // The ASSERT leaves only this helper, not the calling test, which goes on and then fails at
    // its own setLanguage check. Text is written as given, so a test can store malformed JSON.
    void writeLanguage(const juce::String& code, const juce::String& text) const
    {
        ASSERT_TRUE(folder.getChildFile(code + ".json").replaceWithText(text));
    }

    juce::File folder;
};

TEST_F(StringsTest, TableEntriesHaveUniqueDottedKeysAndAsciiEnglish)
{
    // The permitted key prefixes. A string with a new prefix needs that prefix added here too.
    const std::set<std::string> groups = {"menu",
                                          "cueList",
                                          "cue",
                                          "common",
                                          "view",
                                          "renumberCueLists",
                                          "renumberCues",
                                          "moveMarkers",
                                          "convertMarkers",
                                          "timecode",
                                          "project",
                                          "deleteTimecode",
                                          "preferences",
                                          "shortcut",
                                          "addCue",
                                          "insertCue",
                                          "editCue",
                                          "capture",
                                          "gma3Sync",
                                          "gma3Import",
                                          "gma3NewTimecode",
                                          "status",
                                          "about",
                                          "ltc",
                                          "trackVisibility",
                                          "diagnostics",
                                          "command"};
    std::set<std::string> keys;
    for (int i = 0; i < stringCount; ++i)
    {
        std::string const key = keyName(static_cast<StrId>(i));
        std::string const english = englishText(static_cast<StrId>(i));
        // insert returns false in second when the key is already present, which is how a duplicate
        // shows.
        EXPECT_TRUE(keys.insert(key).second) << "duplicate key " << key;
        const auto dot = key.find('.');
        // Fatal, because without a dot the substr below would take the whole key as its group. For
        // cue.numberAdjusted the dot is at 3 and the group is cue.
        ASSERT_NE(dot, std::string::npos) << key;
        EXPECT_TRUE(groups.count(key.substr(0, dot))) << key;
        EXPECT_FALSE(english.empty()) << key;
        // Line breaks are part of a few messages; nothing else outside printable ASCII.
        for (unsigned char c : english)
            EXPECT_TRUE((c >= 0x20 && c < 0x7f) || c == '\n') << key;
    }
}

TEST_F(StringsTest, AnswersKeysAndEnglishTexts)
{
    EXPECT_STREQ(keyName(StrId::commonSelectTrackFirst), "common.selectTrackFirst");
    EXPECT_STREQ(englishText(StrId::commonSelectTrackFirst), "Select a cue list track first.");
    EXPECT_EQ(tr(StrId::commandTypeBoundTitle), "Type can't be changed");
    EXPECT_EQ(tr(StrId::commandTypeBound),
              "This list is already on the console, so its type can't be changed to "
              "or from \"Commands\" there; create a new list instead.");
    // tr hands back the %1 placeholder unfilled; putting in the value is left to the caller.
    EXPECT_EQ(tr(StrId::ltcFrameRate), "%1 fps, set in the Tavrin Clock view");
    EXPECT_EQ(tr(StrId::deleteTimecodeCueCountOne), "1 cue");
}

TEST_F(StringsTest, AnIndexOutsideTheTableAnswersEmpty)
{
    // Valid indices run from 0 to stringCount - 1, so stringCount itself catches a bounds check
    // that is off by one, and -1 checks the lower end. EXPECT_STREQ also tells a null pointer from
    // an empty text, so null would fail.
    for (int index : {stringCount, stringCount + 7, -1})
    {
        EXPECT_EQ(tr(static_cast<StrId>(index)), juce::String());
        EXPECT_STREQ(keyName(static_cast<StrId>(index)), "");
        EXPECT_STREQ(englishText(static_cast<StrId>(index)), "");
    }
}

TEST_F(StringsTest, ALanguageFileOverridesTexts)
{
    writeLanguage("de", R"({"common.yes": "Ja", "common.no": "", "common.ok": 5, "unknown.key": "x",
                            "cue.numberAdjusted": "Cue-Nummer ge\u00e4ndert"})");
    ASSERT_TRUE(setLanguage("de"));
    EXPECT_EQ(currentLanguage(), "de");
    EXPECT_EQ(tr(StrId::commonYes), "Ja");
    EXPECT_EQ(tr(StrId::commonNo), "No"); // empty translation
    EXPECT_EQ(tr(StrId::commonOk), "OK"); // not a string
    EXPECT_EQ(tr(StrId::cueNumberAdjusted), juce::String::fromUTF8("Cue-Nummer ge\xc3\xa4ndert"));
    // This key isn't in the file, so the English text shows through.
    EXPECT_EQ(tr(StrId::commonNumberInUse), "Number in use");

    // The second switch must discard the loaded entries, so Ja turns back into Yes.
    ASSERT_TRUE(setLanguage(""));
    EXPECT_EQ(currentLanguage(), "");
    EXPECT_EQ(tr(StrId::commonYes), "Yes");
    EXPECT_EQ(tr(StrId::cueNumberAdjusted), "Cue number changed");
}

TEST_F(StringsTest, ReadsUtf8Files)
{
    // Unlike the escaped file above, this one holds the character as raw UTF-8 bytes.
    ASSERT_TRUE(folder.getChildFile("fr.json").replaceWithText(
        juce::String::fromUTF8("{\"common.no\": \"Non, merci \xe2\x82\xac\"}")));
    ASSERT_TRUE(setLanguage("fr"));
    EXPECT_EQ(tr(StrId::commonNo).toStdString(), "Non, merci \xe2\x82\xac");
}

TEST_F(StringsTest, ReadsCharactersWrittenAsEscapes)
{
    // JSON writers that keep to ASCII write characters beyond U+FFFF as escaped surrogate pairs.
    writeLanguage("ja", R"({"common.yes": "\u306f\u3044 \ud83d\ude00", "common.no": "\\ud83d"})");
    ASSERT_TRUE(setLanguage("ja"));
    EXPECT_EQ(tr(StrId::commonYes).toStdString(), "\xe3\x81\xaf\xe3\x81\x84 \xf0\x9f\x98\x80");
    EXPECT_EQ(tr(StrId::commonNo).toStdString(), "\\ud83d");
}

TEST_F(StringsTest, ABrokenFileKeepsThePreviousLanguage)
{
    writeLanguage("de", R"({"common.yes": "Ja"})");
    writeLanguage("broken", R"({"common.yes": "Oui",)");
    writeLanguage("list", R"([{"common.yes": "Oui"}])");
    writeLanguage("text", R"("common.yes")");
    // Each of the 65536 repeats opens an object and an array, so the parser meets 131072 unclosed
    // levels; it has to fail cleanly instead of running out of stack.
    writeLanguage("deep", juce::String::repeatedString("{\"common.yes\": [", 1 << 16));
    // Loaded first so that there is a language other than the default to keep.
    ASSERT_TRUE(setLanguage("de"));

    // The rejected cases are cut-off JSON, an array and a plain string at top level, extreme
    // nesting, and a file that doesn't exist. Each must leave both the language code and the
    // loaded texts as they were.
    for (const char* code : {"broken", "list", "text", "deep", "missing"})
    {
        EXPECT_FALSE(setLanguage(code)) << code;
        EXPECT_EQ(currentLanguage(), "de") << code;
        EXPECT_EQ(tr(StrId::commonYes), "Ja") << code;
    }
}

TEST_F(StringsTest, ListsTheLanguageFilesInNaturalOrder)
{
    writeLanguage("fr", "{}");
    writeLanguage("de", "{}");
    writeLanguage("lang10", "{}");
    writeLanguage("lang9", "{}");
    ASSERT_TRUE(folder.getChildFile("readme.txt").replaceWithText("not a language"));
    ASSERT_TRUE(folder.getChildFile("sub").createDirectory());
    ASSERT_TRUE(folder.getChildFile("sub/es.json").replaceWithText("{}"));

    // Natural order compares 9 and 10 as numbers; a plain character comparison would put lang10
    // before lang9. Other extensions and files in subfolders are left out.
    EXPECT_EQ(availableLanguages(), juce::StringArray({"de", "fr", "lang9", "lang10"}));
}

TEST_F(StringsTest, FindsTheFolderBesideTheModule)
{
    // Neither this file nor its folder is created: the answer is worked out from the path alone.
    const auto module = folder.getChildFile("UserPlugins").getChildFile("reaper_tavrin.so");
    // SetUp has already set a folder, so installing a locator must make the library drop it and
    // work the folder out again. The lambda holds its own copy of module and stays valid after the
    // test body ends.
    setModuleFileLocator([module] { return module; });
    EXPECT_EQ(translationsDirectory(), folder.getChildFile("UserPlugins").getChildFile("Translations"));

    // Determined once and kept.
    setTranslationsDirectory(folder);
    // The locator is still installed, yet the folder set by hand wins.
    EXPECT_EQ(translationsDirectory(), folder);
}

TEST_F(StringsTest, TheDefaultFolderIsBesideTheRunningProgram)
{
    setModuleFileLocator({});
    const auto running = juce::File::getSpecialLocation(juce::File::currentExecutableFile);
    EXPECT_EQ(translationsDirectory(), running.getParentDirectory().getChildFile("Translations"));
}

TEST_F(StringsTest, WritesTheTemplateAsIndentedJsonWithCrLf)
{
    const auto file = folder.getChildFile("template.json");
    ASSERT_TRUE(writeTranslationTemplate(file));

    // Loaded as raw bytes so that the line endings are checked exactly as they are on disk.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    std::string const text(static_cast<const char*>(bytes.getData()), bytes.getSize());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '{');
    // A doubled carriage return would mean that line endings were converted twice, \r\n becoming
    // \r\r\n.
    EXPECT_EQ(text.find("\r\r"), std::string::npos);
    for (std::size_t pos = text.find('\n'); pos != std::string::npos; pos = text.find('\n', pos + 1))
        ASSERT_TRUE(pos > 0 && text[pos - 1] == '\r') << "bare line feed at " << pos;
    EXPECT_NE(text.find("\r\n  \"common.ok\": \"OK\""), std::string::npos) << text.substr(0, 200);

    // ordered_json keeps the keys in file order, where the plain json type would sort them; the
    // loop below needs that order to match each entry with its table index.
    const auto parsed = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(parsed.size(), static_cast<std::size_t>(stringCount));
    int index = 0;
    for (const auto& [key, value] : parsed.items())
    {
        EXPECT_EQ(key, keyName(static_cast<StrId>(index)));
        EXPECT_EQ(value, englishText(static_cast<StrId>(index)));
        ++index;
    }
}

// A round trip: quotes, as in the commandTypeBound text, and line breaks must survive being
// escaped on writing and decoded on loading.
TEST_F(StringsTest, TheTemplateLoadsAsALanguage)
{
    ASSERT_TRUE(writeTranslationTemplate(folder.getChildFile("en-template.json")));
    ASSERT_TRUE(setLanguage("en-template"));
    for (int i = 0; i < stringCount; ++i)
        EXPECT_EQ(tr(static_cast<StrId>(i)), englishText(static_cast<StrId>(i)));
}

TEST_F(StringsTest, ATemplateIntoAMissingFolderFails)
{
    // The parent folder was never created, and the writer has to report that by returning false.
    EXPECT_FALSE(writeTranslationTemplate(folder.getChildFile("missing").getChildFile("template.json")));
}
} // namespace
} // namespace tvrn::i18n
