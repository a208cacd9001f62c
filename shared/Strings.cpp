/*
 * Holds the texts in use and switches them between built-in English and a translation file. The
 * string table expands into parallel arrays of keys and English texts, and one shared state keeps
 * a translated text per index, empty where there is none. setLanguage finds the folder, reads a
 * JSON object and replaces the whole table at once; tr then looks up by index and falls back to
 * English. The folder is worked out on first use, so a different folder or module locator has to
 * be set before the language is loaded.
 */
#include "shared/Strings.h"

#include "shared/JsonParse.h"

#include <vector>

namespace tvrn::i18n
{
namespace
{
// Picks the key out of each table line. This expansion, the English one below and the StrId
// enumeration all follow the table's order, so one index fits all three.
#define TVRN_STRING_KEY(id, key, english) key,
constexpr const char* keys[] = {TVRN_STRING_TABLE(TVRN_STRING_KEY)};
#undef TVRN_STRING_KEY

#define TVRN_STRING_ENGLISH(id, key, english) english,
constexpr const char* englishDefaults[] = {TVRN_STRING_TABLE(TVRN_STRING_ENGLISH)};
#undef TVRN_STRING_ENGLISH

// Ties both arrays to the count by which inTable judges an index, so an accepted index is inside
// each of them.
static_assert(std::size(keys) == stringCount && std::size(englishDefaults) == stringCount);

juce::File runningModuleFile()
{
    // Resolved from the code's own address, so inside REAPER it is the extension's library file.
    return juce::File::getSpecialLocation(juce::File::currentExecutableFile);
}

// Everything that can change at run time; keys and English texts are constants outside it.
struct State
{
    // Has stringCount entries at all times, so tr can index it without a size check. An empty
    // entry means there is no translation for that text.
    std::vector<juce::String> translated = std::vector<juce::String>(stringCount);
    // Code of the loaded translation, empty for the built-in English.
    juce::String language;
    juce::File folder;
    // A flag of its own, because an empty folder value does not tell "not determined yet" from a
    // folder that was set to be empty.
    bool folderDetermined = false;
    std::function<juce::File()> moduleFile = runningModuleFile;
};

// The instance is created on the first call, so it is ready even for code that runs during static
// initialisation. Creation happens once even if threads race for it, but later access takes no
// lock: a language change must not run while another thread reads a text.
State& state()
{
    static State instance;
    return instance;
}

// Needed because an enum class can hold any int through a cast; negative values are refused as
// well.
bool inTable(StrId id)
{
    const auto index = static_cast<int>(id);
    return index >= 0 && index < stringCount;
}

// Only for an id that passed inTable: a negative value would turn into a huge index here.
std::size_t indexOf(StrId id)
{
    return static_cast<std::size_t>(id);
}
} // namespace

juce::String tr(StrId id)
{
    if (!inTable(id))
        return {};
    // Refers into the current table, which setLanguage may replace; the caller gets a juce::String
    // of its own.
    const auto& text = state().translated[indexOf(id)];
    // An empty translation counts as missing, so a translator cannot blank a text this way.
    // juce::String expects plain ASCII from a char pointer, which is why the English texts have to
    // stay ASCII.
    return text.isNotEmpty() ? text : juce::String(englishDefaults[indexOf(id)]);
}

const char* keyName(StrId id)
{
    return inTable(id) ? keys[indexOf(id)] : "";
}

const char* englishText(StrId id)
{
    return inTable(id) ? englishDefaults[indexOf(id)] : "";
}

// Marks the folder as determined, so the module locator is not asked. The language already loaded
// stays in use until the next setLanguage.
void setTranslationsDirectory(const juce::File& folder)
{
    state().folder = folder;
    state().folderDetermined = true;
}

juce::File translationsDirectory()
{
    auto& current = state();
    if (!current.folderDetermined)
    {
        current.folder = current.moduleFile().getParentDirectory().getChildFile("Translations");
        // Set even if the folder does not exist; the locator is not asked again until
        // setModuleFileLocator clears the flag.
        current.folderDetermined = true;
    }
    return current.folder;
}

// Affects later folder lookups only; a translation that is already loaded remains.
void setModuleFileLocator(std::function<juce::File()> locator)
{
    auto& current = state();
    // An empty function must not be stored, because translationsDirectory calls it without a test.
    current.moduleFile = locator ? std::move(locator) : std::function<juce::File()>(runningModuleFile);
    current.folder = juce::File();
    current.folderDetermined = false;
}

// Works on a table of its own and touches the shared state only after the file has proved to be a
// JSON object, so no failure can leave a mixture of two languages.
bool setLanguage(const juce::String& code)
{
    auto& current = state();
    if (code.isEmpty())
    {
        // Blanks all entries but keeps their number, so tr falls back to English for each of them.
        current.translated.assign(stringCount, {});
        current.language = {};
        return true;
    }
    const auto file = translationsDirectory().getChildFile(code + ".json");
    if (!file.existsAsFile())
        return false;
    const auto parsed = parseJson(file.loadFileAsString());
    // The pointer belongs to `parsed`, which therefore has to stay alive until the loop is done.
    // It is null for anything but an object, an array or a text that did not parse for instance.
    const auto* object = parsed.getDynamicObject();
    if (object == nullptr)
        return false;
    std::vector<juce::String> table(stringCount);
    for (int i = 0; i < stringCount; ++i)
    {
        // A missing key gives a void value, which is no string, so that entry stays empty and
        // shows in English. Keys the table does not know are not looked at, so a file for another
        // table version still loads.
        const auto& value = object->getProperty(juce::Identifier(keys[i]));
        if (value.isString())
            table[static_cast<std::size_t>(i)] = value.toString();
    }
    current.translated = std::move(table);
    current.language = code;
    return true;
}

juce::String currentLanguage()
{
    return state().language;
}

// Goes by file names without opening the files, so a listed code can still make setLanguage fail.
// Built-in English is listed only if it has a file too. Subfolders are not searched.
juce::StringArray availableLanguages()
{
    juce::StringArray codes;
    for (const auto& file : translationsDirectory().findChildFiles(juce::File::findFiles, false, "*.json"))
        codes.add(file.getFileNameWithoutExtension());
    // A directory search promises no particular order.
    codes.sortNatural();
    return codes;
}

// Writes the built-in English whatever language is loaded. The flat object of dotted keys is the
// form setLanguage reads, so a translated copy named after its code can be loaded directly.
bool writeTranslationTemplate(const juce::File& file)
{
    auto object = std::make_unique<juce::DynamicObject>();
    for (int i = 0; i < stringCount; ++i)
        object->setProperty(juce::Identifier(keys[i]), juce::String(englishDefaults[i]));
    // The var takes over the released object through its reference count and deletes it after the
    // conversion.
    const auto text = juce::JSON::toString(juce::var(object.release()), false);
    // The two false arguments choose UTF-8 without a byte order mark. The result is false when the
    // file could not be written.
    return file.replaceWithText(text, false, false, "\r\n");
}
} // namespace tvrn::i18n
