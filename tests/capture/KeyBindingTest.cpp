// Capture shortcuts as users see them, as preferences keep them and as toolkit key presses give them.

#include "capture/KeyBinding.h"

#include <gtest/gtest.h>

namespace tvrn::capture
{
namespace
{
constexpr int cmd = KeyBinding::command;
constexpr int shift = KeyBinding::shift;
constexpr int opt = KeyBinding::option;

// Flattens a list to one string, `{key,mods,v}` for a virtual key and `{key,mods,c}` for a
// character, so that one comparison covers all three fields and a failed one prints what differs.
// An empty list gives an empty string, which is how the decoding cases expect "nothing".
std::string text(const std::vector<KeyBinding>& bindings)
{
    std::string out;
    for (const auto& b : bindings)
        out += "{" + std::to_string(b.key) + "," + std::to_string(b.mods) + (b.virtualKey ? ",v}" : ",c}");
    return out;
}

TEST(KeyBindingTest, DescribesModifiersInTheirOrderAndNamesTheKey)
{
    struct Case
    {
        KeyBinding binding;
        const char* expected;
    };
    // The flag decides how a code is read: 100 is Num 4 as a virtual key but the letter d as a
    // character, and 32 is Space only as a virtual key. Key 0 gives an empty text even with a
    // modifier. A code without a name falls back to # and its number, hence the pairs on both
    // sides of each limit: 126 and 127 for characters, 135 and 136 for function keys.
    for (const auto& c : {
             Case{{0, cmd, true}, ""},
             Case{{'.', cmd, false}, "Cmd+."},
             Case{{'T', 0, true}, "T"},
             Case{{'1', 0, true}, "1"},
             Case{{37, cmd | shift, true}, "Cmd+Shift+Left"},
             Case{{65, cmd | shift | opt, true}, "Cmd+Opt+Shift+A"},
             Case{{200, 0, false}, "#200"},
             Case{{32, 0, false}, "#32"},
             Case{{32, 0, true}, "Space"},
             Case{{27, 0, true}, "Esc"},
             Case{{100, 0, true}, "Num 4"},
             Case{{100, 0, false}, "d"},
             Case{{112, 0, true}, "F1"},
             Case{{130, 0, true}, "F19"},
             Case{{135, 0, true}, "F24"},
             Case{{136, 0, true}, "#136"},
             Case{{126, opt, false}, "Opt+~"},
             Case{{127, 0, false}, "#127"},
             Case{{-5, 0, false}, "#-5"},
         })
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(describe(c.binding), juce::String(c.expected));
    }
    // An unassigned binding is dropped together with its separator, so three bindings give two
    // texts and a single slash.
    EXPECT_EQ(describe(std::vector<KeyBinding>{{'.', cmd, false}, {0, 0, true}, {'T', 0, true}}),
              "Cmd+. / T");
    EXPECT_EQ(describe(std::vector<KeyBinding>{}), "");
}

TEST(KeyBindingTest, DecodesStoredItemsAndSkipsMalformedOnes)
{
    struct Case
    {
        const char* stored;
        std::vector<KeyBinding> expected;
    };
    // Items are split at spaces, and surplus spaces do no harm; a tab is no separator, so the last
    // case yields one binding. Numbers are read as far as their digits go (2x is 2), a sign is
    // accepted, and a too large key stops at 2147483647. A missing or empty kind means a virtual
    // key, while anything other than exactly v means a character. An item without a modifier field
    // or with a key that reads as 0 is skipped.
    for (const auto& c : {
             Case{"1:46", {{46, cmd, false}}},
             Case{"0:49", {{49, 0, true}}},
             Case{"1:46:c 0:84:v", {{46, cmd, false}, {84, 0, true}}},
             Case{"4:84:v  2:9:c", {{84, opt, true}, {9, shift, false}}},
             Case{"  0:84:v ", {{84, 0, true}}},
             Case{"0:65:x", {{65, 0, false}}},
             Case{"0:65:", {{65, 0, true}}},
             Case{"0:65:v:junk", {{65, 0, false}}},
             Case{"2x:7y:v", {{7, shift, true}}},
             Case{"-1:+65:c", {{65, -1, false}}},
             Case{"0:99999999999999:c", {{2147483647, 0, false}}},
             Case{":5:v", {}},
             Case{"abc", {}},
             Case{"0:0:v", {}},
             Case{"0:abc:v", {}},
             Case{"", {}},
             Case{"1:46:c\t0:84:v", {{46, cmd, false}}},
         })
    {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(text(decode(c.stored)), text(c.expected));
    }
}

TEST(KeyBindingTest, EncodesBindingsWithAKeyAndDecodesThemBack)
{
    EXPECT_EQ(encode({{'.', cmd, false}, {'T', 0, true}}), "1:46:c 0:84:v");
    EXPECT_EQ(encode({}), "");
    // A binding without a key has no stored form, whatever its modifiers; the next check shows
    // that it leaves no stray space before the item that follows it.
    EXPECT_EQ(encode({{0, cmd, true}}), "");
    EXPECT_EQ(encode({{0, cmd, true}, {'1', 0, true}}), "0:49:v");

    // Includes the space character, code 32 with the flag off: it survives the round trip because
    // keys are written as numbers, so it can't be taken for the space between items.
    const std::vector<KeyBinding> all{
        {'.', cmd, false}, {'T', 0, true},   {37, cmd | shift, true}, {200, cmd | shift | opt, false},
        {'1', 0, false},   {'A', opt, true}, {135, 0, true},          {32, 0, false},
        {9, shift, true}};
    EXPECT_EQ(text(decode(encode(all))), text(all));
}

TEST(KeyBindingTest, ToolkitKeyPressesBecomeREAPERsKeys)
{
    using juce::KeyPress;
    using juce::ModifierKeys;
    struct Case
    {
        const char* what;
        KeyPress press;
        // Empty when the press carries no key and so can't become a binding.
        std::optional<KeyBinding> expected;
    };
    // Letters come out as their capital's code whatever case the toolkit gives, so q becomes 81.
    // Full stop and Delete both end up as 46, and only the virtual-key flag keeps them apart.
    const std::vector<Case> cases{
        {"q with Command", KeyPress('q', ModifierKeys::commandModifier, 0), KeyBinding{81, cmd, true}},
        {"full stop", KeyPress('.'), KeyBinding{46, 0, false}},
        {"digit", KeyPress('7'), KeyBinding{'7', 0, true}},
        {"shifted letter", KeyPress('A', ModifierKeys::shiftModifier, 0), KeyBinding{'A', shift, true}},
        {"Option", KeyPress('x', ModifierKeys::altModifier, 0), KeyBinding{'X', opt, true}},
        {"Escape", KeyPress(KeyPress::escapeKey), KeyBinding{27, 0, true}},
        {"Backspace", KeyPress(KeyPress::backspaceKey), KeyBinding{8, 0, true}},
        {"Left with Command+Shift",
         KeyPress(KeyPress::leftKey, ModifierKeys::commandModifier | ModifierKeys::shiftModifier, 0),
         KeyBinding{37, cmd | shift, true}},
        {"Page Down", KeyPress(KeyPress::pageDownKey), KeyBinding{34, 0, true}},
        {"Delete", KeyPress(KeyPress::deleteKey), KeyBinding{46, 0, true}},
        {"Insert", KeyPress(KeyPress::insertKey), KeyBinding{45, 0, true}},
        {"F1", KeyPress(KeyPress::F1Key), KeyBinding{112, 0, true}},
        {"F12", KeyPress(KeyPress::F12Key), KeyBinding{123, 0, true}},
        {"number pad 0", KeyPress(KeyPress::numberPad0), KeyBinding{96, 0, true}},
        {"number pad 9", KeyPress(KeyPress::numberPad9), KeyBinding{105, 0, true}},
        {"Space", KeyPress(KeyPress::spaceKey), KeyBinding{32, 0, true}},
        {"no key", KeyPress(), std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto binding = fromKeyPress(c.press);
        // Must stop the test on a mismatch, because the comparison below dereferences both
        // optionals after testing just one of them.
        ASSERT_EQ(binding.has_value(), c.expected.has_value());
        if (binding)
        {
            EXPECT_EQ(text({*binding}), text({*c.expected}));
        }
    }
}

// Control is no modifier of ours. Where the toolkit tells it from Command (macOS), Control+A is A;
// elsewhere the toolkit's Control is its Command.
TEST(KeyBindingTest, TheControlKeyIsNotRepresented)
{
    using juce::ModifierKeys;
    const auto binding = fromKeyPress(juce::KeyPress('a', ModifierKeys::ctrlModifier, 0));
    ASSERT_TRUE(binding.has_value());
    const int expected = ModifierKeys::ctrlModifier == ModifierKeys::commandModifier ? cmd : 0;
    EXPECT_EQ(text({*binding}), text({{65, expected, true}}));
}

TEST(KeyBindingTest, MatchingNeedsAKeyAndAnEqualBinding)
{
    // The unassigned entry in the middle is there on purpose: comparing for equality alone would
    // find it, so the check with key 0 below shows that a binding without a key is refused before
    // the list counts.
    const std::vector<KeyBinding> list{{'T', 0, true}, {0, 0, true}, {'.', cmd, false}};
    EXPECT_TRUE(matches(list, {'T', 0, true}));
    EXPECT_TRUE(matches(list, {'.', cmd, false}));
    // Modifiers and the virtual-key flag both take part: this press differs from the first entry
    // by Shift alone, the next one by the flag alone.
    EXPECT_FALSE(matches(list, {'T', shift, true}));
    EXPECT_FALSE(matches(list, {'T', 0, false}));
    EXPECT_FALSE(matches(list, {0, 0, true})) << "key 0 is unassigned";
    EXPECT_FALSE(matches({}, {'T', 0, true}));
}

TEST(KeyBindingTest, DefaultsAndTheRuleOfVirtualKeys)
{
    const auto defaults = defaultShortcuts();
    EXPECT_EQ(describe(defaults.addCue), "Cmd+.");
    EXPECT_TRUE(defaults.arm.empty());
    EXPECT_EQ(text(defaults.tap), text({{84, 0, true}}));
    // These are Cmd+# and Cmd+backslash, held as characters, and not the present default of
    // Cmd+full stop.
    EXPECT_EQ(encode(previousAddCueDefault()), "1:35:c 1:92:c");

    // Digits, capital letters, Tab, Enter, Escape and Space are taken as virtual keys.
    for (int key : {int{'0'}, int{'9'}, int{'A'}, int{'Z'}, 9, 13, 27, 32})
        EXPECT_TRUE(bindingFor(key, cmd).virtualKey) << key;
    // The slash and colon lie just outside the digits, the at sign and opening bracket just
    // outside the capitals, so a range that is one too wide fails here. 46 stays a character
    // because it has to mean the full stop, not Delete.
    for (int key : {int{'a'}, int{'/'}, int{':'}, int{'@'}, int{'['}, 8, 37, 46, 112})
        EXPECT_FALSE(bindingFor(key, 0).virtualKey) << key;
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments.
    EXPECT_EQ(bindingFor('5', opt), (KeyBinding{'5', opt, true}));
}
} // namespace
} // namespace tvrn::capture
