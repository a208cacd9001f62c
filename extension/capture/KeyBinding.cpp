/*
 * Converts key bindings between toolkit key presses, display text and stored text. A binding is a
 * key number, a set of modifier bits and a flag that tells a virtual key from a character, because
 * the same number can mean either. Where the source does not give the flag, isVirtualByRule
 * decides it, so pressed, decoded and default bindings agree. Key 0 means no key and is dropped or
 * refused on every path that lists, stores, reads or matches bindings.
 */
#include "capture/KeyBinding.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <utility>

namespace tvrn::capture
{
namespace
{
constexpr int escape = 27;

// For virtual keys only: 46 is Delete here, but as a character it is the period.
const std::map<int, const char*>& namedKeys()
{
    static const std::map<int, const char*> names{
        {8, "Backspace"}, {9, "Tab"},       {13, "Return"}, {27, "Esc"},    {32, "Space"},
        {33, "PageUp"},   {34, "PageDown"}, {35, "End"},    {36, "Home"},   {37, "Left"},
        {38, "Up"},       {39, "Right"},    {40, "Down"},   {45, "Insert"}, {46, "Delete"},
    };
    return names;
}

// The toolkit's key codes (platform values) to REAPER's virtual keys.
const std::map<int, int>& juceToVirtualKey()
{
    static const std::map<int, int> table = []
    {
        using K = juce::KeyPress;
        // The table is built once, on first use. The function keys then take 112 to 123 and the
        // number pad 96 to 105, each in the order of its array, so that order matters.
        std::map<int, int> keys{
            {K::backspaceKey, 8}, {K::tabKey, 9},     {K::returnKey, 13},   {K::escapeKey, escape},
            {K::spaceKey, 32},    {K::pageUpKey, 33}, {K::pageDownKey, 34}, {K::endKey, 35},
            {K::homeKey, 36},     {K::leftKey, 37},   {K::upKey, 38},       {K::rightKey, 39},
            {K::downKey, 40},     {K::insertKey, 45}, {K::deleteKey, 46},
        };
        const std::array<int, 12> functionKeys{K::F1Key, K::F2Key, K::F3Key, K::F4Key,  K::F5Key,  K::F6Key,
                                               K::F7Key, K::F8Key, K::F9Key, K::F10Key, K::F11Key, K::F12Key};
        for (std::size_t i = 0; i < functionKeys.size(); ++i)
            keys.emplace(functionKeys[i], 112 + static_cast<int>(i));
        const std::array<int, 10> numberPad{K::numberPad0, K::numberPad1, K::numberPad2, K::numberPad3,
                                            K::numberPad4, K::numberPad5, K::numberPad6, K::numberPad7,
                                            K::numberPad8, K::numberPad9};
        for (std::size_t i = 0; i < numberPad.size(); ++i)
            keys.emplace(numberPad[i], 96 + static_cast<int>(i));
        return keys;
    }();
    return table;
}

juce::String characterText(int code)
{
    // Only visible ASCII characters are shown as themselves; others show their number, such as
    // "#27".
    if (code >= 33 && code <= 126)
        return juce::String::charToString(static_cast<juce::juce_wchar>(code));
    return "#" + juce::String(code);
}

juce::String keyText(const KeyBinding& binding)
{
    if (!binding.virtualKey)
        return characterText(binding.key);
    if (const auto named = namedKeys().find(binding.key); named != namedKeys().end())
        return named->second;
    // 112 gives "F1" and 135 gives "F24". This comes before the character fallback, which would
    // show a virtual 112 as "p".
    if (binding.key >= 112 && binding.key <= 135)
        return "F" + juce::String(binding.key - 111);
    if (binding.key >= 96 && binding.key <= 105)
        return "Num " + juce::String(binding.key - 96);
    return characterText(binding.key);
}

// The number formed by the leading digits after an optional sign; 0 when there are none.
int leadingInteger(const std::string& text)
{
    // "12ab" gives 12, "-3" gives -3 and "x" gives 0.
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    // Once the value reaches 100 billion further digits are passed over, so the multiplication
    // cannot overflow. The cut to the largest int afterwards also keeps the negated value in
    // range.
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        if (value < 100'000'000'000LL)
            value = value * 10 + (text[at] - '0');
    // Larger numbers are no key or modifier set anyone stores; they only must not overflow.
    value = std::min<long long>(value, std::numeric_limits<int>::max());
    return static_cast<int>(negative ? -value : value);
}

std::optional<KeyBinding> decodeItem(const std::string& item)
{
    // An item is modifiers, key and an optional suffix, separated by colons. "0:84:v" is the
    // virtual key T without modifiers; ":84" is refused for its missing modifiers and "0:x"
    // because its key reads as 0.
    const auto colon = item.find(':');
    if (colon == std::string::npos || colon == 0)
        return std::nullopt;
    const int mods = leadingInteger(item.substr(0, colon));
    const std::string rest = item.substr(colon + 1);
    const auto second = rest.find(':');
    const int key = leadingInteger(second == std::string::npos ? rest : rest.substr(0, second));
    const std::string suffix = second == std::string::npos ? std::string() : rest.substr(second + 1);
    if (key == 0)
        return std::nullopt;
    // Without a suffix the rule decides: "0:84" is a virtual key and "0:46" a character. Any
    // suffix other than "v" means a character.
    return KeyBinding{key, mods, suffix.empty() ? isVirtualByRule(key) : suffix == "v"};
}
} // namespace

// True for digits, capital letters, Tab, Return, Escape and Space, whose numbers are the same as
// characters and as virtual keys. Any other number counts as a character unless its source says
// otherwise.
bool isVirtualByRule(int key)
{
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || key == 9 || key == 13 ||
           key == escape || key == 32;
}

KeyBinding bindingFor(int key, int mods)
{
    return {key, mods, isVirtualByRule(key)};
}

juce::String describe(const KeyBinding& binding)
{
    // Without this test a binding with modifiers but no key would show a bare "Cmd+".
    if (binding.key == 0)
        return {};
    juce::String prefix;
    if ((binding.mods & KeyBinding::command) != 0)
        prefix << "Cmd+";
    if ((binding.mods & KeyBinding::option) != 0)
        prefix << "Opt+";
    if ((binding.mods & KeyBinding::shift) != 0)
        prefix << "Shift+";
    return prefix + keyText(binding);
}

// Bindings without a key leave no stray separator, and a list with none set gives an empty text.
juce::String describe(const std::vector<KeyBinding>& bindings)
{
    juce::StringArray texts;
    for (const auto& binding : bindings)
        if (binding.key != 0)
            texts.add(describe(binding));
    return texts.joinIntoString(" / ");
}

std::string encode(const std::vector<KeyBinding>& bindings)
{
    std::string text;
    for (const auto& binding : bindings)
    {
        if (binding.key == 0)
            continue;
        if (!text.empty())
            text += ' ';
        // The suffix is always written so that Delete, "0:46:v", and the period, "0:46:c", are
        // still different keys when read back.
        text += std::to_string(binding.mods) + ":" + std::to_string(binding.key) +
                (binding.virtualKey ? ":v" : ":c");
    }
    return text;
}

std::vector<KeyBinding> decode(const std::string& text)
{
    std::vector<KeyBinding> bindings;
    std::size_t start = 0;
    // start may equal the size after a trailing blank; that round finds an empty item and ends the
    // loop. Repeated blanks also give empty items, and an unreadable item is dropped without
    // losing its neighbours.
    while (start <= text.size())
    {
        const auto blank = text.find(' ', start);
        const auto end = blank == std::string::npos ? text.size() : blank;
        if (end > start)
            if (const auto binding = decodeItem(text.substr(start, end - start)))
                bindings.push_back(*binding);
        if (blank == std::string::npos)
            break;
        start = blank + 1;
    }
    return bindings;
}

std::optional<KeyBinding> fromKeyPress(const juce::KeyPress& press)
{
    const int code = press.getKeyCode();
    if (code == 0)
        return std::nullopt;
    const auto modifiers = press.getModifiers();
    const int mods = (modifiers.isCommandDown() ? KeyBinding::command : 0) |
                     (modifiers.isShiftDown() ? KeyBinding::shift : 0) |
                     (modifiers.isAltDown() ? KeyBinding::option : 0);
    // The table is asked first because the toolkit's codes for these keys depend on the platform
    // and may be negative or lie outside the character range. Only then can a negative code be
    // refused.
    if (const auto found = juceToVirtualKey().find(code); found != juceToVirtualKey().end())
        return KeyBinding{found->second, mods, true};
    if (code < 0)
        return std::nullopt;
    // Letters are stored as capitals: 't', 116, becomes 84 and so matches the default tap key.
    // Left at 116 it would fall outside isVirtualByRule and become a character binding.
    const int key = code >= 'a' && code <= 'z' ? code - 32 : code;
    return bindingFor(key, mods);
}

bool matches(const std::vector<KeyBinding>& bindings, const KeyBinding& binding)
{
    // A binding without a key never matches, even when the list itself holds an empty one.
    return binding.key != 0 && std::find(bindings.begin(), bindings.end(), binding) != bindings.end();
}

CaptureShortcuts defaultShortcuts()
{
    // Command and the period add a cue, nothing is set for arming, and T taps. The period is
    // marked as a character, since the virtual key 46 is Delete.
    return {{{'.', KeyBinding::command, false}}, {}, {{'T', 0, true}}};
}

std::vector<KeyBinding> previousAddCueDefault()
{
    // shortcutSettingsFrom compares a stored list with this one, so both the bindings and their
    // order matter.
    return {{'#', KeyBinding::command, false}, {'\\', KeyBinding::command, false}};
}
} // namespace tvrn::capture
