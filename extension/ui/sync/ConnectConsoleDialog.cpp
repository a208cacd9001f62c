#include "ui/sync/ConnectConsoleDialog.h"

#include "shared/Strings.h"

namespace tvrn::ui::dialogs
{
using i18n::StrId;
using i18n::tr;

juce::String describeConsole(const sync::DiscoveredConsole& console)
{
    const auto address = juce::String::fromUTF8(console.address.c_str());
    juce::String where = tr(StrId::gma3SyncThisComputer);
    if (console.address != "127.0.0.1")
    {
        where = address;
        if (console.host == "127.0.0.1")
            where << " (" << tr(StrId::gma3SyncConsoleLoopback) << ")";
    }

    juce::String show;
    if (!console.showName.empty())
        show = juce::String::fromUTF8(console.showName.c_str());
    else if (!console.showGUID.empty())
    {
        // Counted in characters, so a GUID with non-ASCII text is never cut inside one.
        auto guid = juce::String::fromUTF8(console.showGUID.c_str());
        if (guid.length() > 20)
            guid = guid.substring(0, 8) + juce::String::fromUTF8("\xE2\x80\xA6") +
                   guid.substring(guid.length() - 8);
        show = tr(StrId::gma3SyncConsoleShow) + " " + guid;
    }
    else
        show = tr(StrId::gma3SyncConsoleNoShow);

    if (console.userName.empty())
        return tr(StrId::gma3SyncConsoleCaptionNoUser).replace("%show%", show).replace("%where%", where);
    const auto user =
        tr(StrId::gma3SyncConsoleUser).replace("%user%", juce::String::fromUTF8(console.userName.c_str()));
    return tr(StrId::gma3SyncConsoleCaption)
        .replace("%show%", show)
        .replace("%user%", user)
        .replace("%where%", where);
}
} // namespace tvrn::ui::dialogs
