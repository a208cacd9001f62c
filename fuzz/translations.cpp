// Translation files as a user or a translator drops them into the translations folder.
#include "shared/Strings.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// A folder of this process's own (fuzzers may run side by side), gone at the exit.
struct Folder
{
    Folder()
    {
        if (!dir.createDirectory())
            std::abort();
        tvrn::i18n::setTranslationsDirectory(dir);
    }
    ~Folder() { dir.deleteRecursively(); }

    const juce::File dir = juce::File::getSpecialLocation(juce::File::tempDirectory)
                               .getChildFile("tvrn-fuzz-translations-" + juce::Uuid().toString());
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace tvrn::i18n;
    static const Folder folder;
    if (!folder.dir.getChildFile("xx.json").replaceWithData(data, size))
        std::abort();
    if (setLanguage("xx"))
    {
        for (int i = 0; i < stringCount; ++i)
            tr(static_cast<StrId>(i));
        setLanguage("");
    }
    return 0;
}
