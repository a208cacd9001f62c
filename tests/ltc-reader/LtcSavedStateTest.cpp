#include "LtcSavedState.h"
#include "LtcPluginProcessor.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <string_view>

using namespace tvrn::ltc;

namespace
{
std::string times(std::string_view unit, std::size_t count)
{
    std::string text;
    text.reserve(unit.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// The unit repeated to a mebibyte.
std::string mebibyteOf(std::string_view unit)
{
    return times(unit, (std::size_t{1} << 20) / unit.size());
}

constexpr std::size_t beyond = maximumStateDepth + 1;

// A saved state in JUCE's binary form around any text, as a crafted project can hold it.
juce::MemoryBlock stateOf(const std::string& text)
{
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary(juce::XmlElement("x"), state);
    state.setSize(4); // JUCE's magic number
    const auto length = juce::ByteOrder::swapIfBigEndian(static_cast<juce::uint32>(text.size()));
    state.append(&length, sizeof length);
    state.append(text.data(), text.size());
    state.append("", 1);
    return state;
}

// A processor whose readings go to a socket of the test's own.
class RestoringProcessor : public ::testing::Test
{
protected:
    RestoringProcessor() { EXPECT_TRUE(extension.bindToPort(0, "127.0.0.1")); }

    // The channel after restoring a state of this text over the channel Left.
    float channelAfterRestoring(const std::string& text)
    {
        auto* parameter = processor.parameters().getParameter("channel");
        parameter->setValueNotifyingHost(parameter->convertTo0to1(1.0f));
        const auto state = stateOf(text);
        processor.setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        return processor.parameters().getRawParameterValue("channel")->load();
    }

    juce::DatagramSocket extension{false};
    LtcPluginProcessor processor{LtcPluginProcessor::Options{extension.getBoundPort(), [] { return 0.0; }}};
};
} // namespace

TEST_F(RestoringProcessor, RestoresAStateNestedToTheLimitAndKeepsItsOwnForOneNestedDeeper)
{
    // The plug-in's own state asking for Right, with elements nested to `depth` levels in all.
    const auto nested = [](std::size_t depth)
    {
        return "<TVRNLtcReader><PARAM id=\"channel\" value=\"2\"/>" + times("<n>", depth - 1) +
               times("</n>", depth - 1) + "</TVRNLtcReader>";
    };
    const struct
    {
        std::size_t depth;
        float expected;
    } cases[] = {{maximumStateDepth - 1, 2.0f}, {maximumStateDepth, 2.0f}, {beyond, 1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(channelAfterRestoring(nested(c.depth)), c.expected) << c.depth << " levels";
}

// Each of these would overflow the stack in JUCE's XML reader, keep it reading for ever or make it read
// past the end of the text.
TEST_F(RestoringProcessor, KeepsItsStateWhereJucesReaderWouldFail)
{
    const std::string head = R"(<TVRNLtcReader><PARAM id="channel" value="2"/>)";
    const struct
    {
        const char* form;
        std::string text;
    } cases[] = {
        {"start tags", head + mebibyteOf("<n>")},
        {"start tags whose value reads as an empty one", head + mebibyteOf(R"(<n v="/>">)")},
        {"start tags in an entity's name", head + "&" + mebibyteOf("<n>") + ";"},
        {"bytes JUCE reads as \"<\" and \">\"", head + mebibyteOf("\xBCn\xBE")},
        {"an entity of the document type",
         "<!DOCTYPE r [<!ENTITY e \"" + mebibyteOf("<n>") + "\">]>" + head + "&e;</TVRNLtcReader>"},
        {"a processing instruction before text", head + "<?pi?>text</TVRNLtcReader>"},
        {"a character reference cut off by the end", head + "&#x3E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(channelAfterRestoring(c.text), 1.0f) << c.form;
}

// Every form JUCE's reader and writer share counts as the levels it opens, on both sides of the limit.
TEST(SavedStateText, CountsEachFormOfStartTagAsOneLevel)
{
    const struct
    {
        std::string_view start;
        std::string_view end;
    } forms[] = {
        {"<n>", "</n>"},
        {R"(<n v="/>">)", "</n>"},
        {"<n v='>\"'>", "</other>"},
        {"<n\n  a = \"1\"\tb='&amp;&QUOT;&#60;&#x3E;'>", "</n >"},
        {"<n <!-- > --> >", "</n>"},
        {"<n>text &lt;n&gt; <!-- <n> --> <![CDATA[<n>]]> <?pi <n>?>", "</n>"},
    };
    for (const auto& form : forms)
        for (const std::size_t depth : {std::size_t{maximumStateDepth}, beyond})
            EXPECT_EQ(stateTextIsReadable(times(form.start, depth) + times(form.end, depth)),
                      depth <= maximumStateDepth)
                << form.start << " x " << depth;
}

TEST(SavedStateText, MarkupThatOpensNoElementAddsNoLevel)
{
    const auto many = times("<n>", beyond);
    const std::string texts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r>" + times("<PARAM id=\"p\" value=\"0\"/>", 1000) +
            "</r>",
        "<!-- " + many + " --><r><!--" + many + "--></r>",
        "<?pi " + many + "?><r><?pi" + many + "?></r>",
        "<r><![CDATA[" + many + "]]></r>",
        "<r v=\"" + many + "\" w='" + many + "'/>",
        "<r>" + times("&lt;n&gt;&#60;n&#x3e;", beyond) + "</r>",
        // The reader stops at the end of the outer element.
        "<r/>" + many,
    };
    for (const auto& text : texts)
        EXPECT_TRUE(stateTextIsReadable(text)) << text.substr(0, 80);
}

// Forms the scan does not follow count every further "<" as a level: shallow ones still read.
TEST(SavedStateText, RefusesWhatJuceWouldReadDeeperThanItCanFollow)
{
    const struct
    {
        const char* form;
        std::string text;
        bool readable;
    } cases[] = {
        {"a gap before the name", times("< n>", beyond), false},
        {"a gap, shallow", "< r>< n/></r>", true},
        {"names beyond ASCII", times("<\xC3\xB1>", beyond), false},
        {"a lone continuation byte JUCE reads as \"<\"", "<r>\xBCn\xBE</r>", false},
        {"an overlong \"<\"", "<r>\xC0\xBCn></r>", false},
        {"a document type", "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>", false},
        // JUCE's reader would loop for ever on these.
        {"a processing instruction before text", "<r>a<?pi?>\n<!-- c -->&amp;</r>", false},
        {"one after a form not followed", "< r><?pi?>x</r>", false},
        {"one after a value hiding a comment's start", "<r v=\"<?a?><!--\"><?b?>x --></r>", false},
        {"a processing instruction before markup", "<r><?a?> <?b?><n/></r>", true},
        // Or read past the end of the text.
        {"a character reference cut off by the end", "<r>&#x3E", false},
        {"one cut off in an attribute", "<r v=\"&#X", false},
        {"one in an entity's name", "<r>&<n>&#x3E;</r>", false},
        {"one of nine digits at the end", "<r>&#x123456789", true},
        {"a decimal one at the end", "<r>&#60", true},
        {"the plug-in's own state",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<TVRNLtcReader>\n  <PARAM id=\"channel\" "
         "value=\"2\"/>\n</TVRNLtcReader>\n",
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(stateTextIsReadable(c.text), c.readable) << c.form;
}
