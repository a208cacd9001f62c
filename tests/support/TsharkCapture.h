#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string>
#include <vector>

namespace tvrn::testing
{
// tshark capturing on lo, as an outside observer of what goes over loopback: one line of
// dissected fields per packet, tab-separated. Needs root for the capture.
class TsharkCapture
{
public:
    using Row = std::vector<std::string>;

    // tshark on PATH; nothing when it is not installed.
    static std::optional<std::string> find();

    // filter is a capture filter; stop holds tshark's own stop conditions ("-c", "12", "-a",
    // "duration:60"), so that finish() returns.
    TsharkCapture(const std::string& tshark, const juce::String& filter,
                  const std::vector<std::string>& fields, const juce::StringArray& stop);
    ~TsharkCapture();
    TsharkCapture(const TsharkCapture&) = delete;
    TsharkCapture& operator=(const TsharkCapture&) = delete;

    // tshark says so on its error output once dumpcap has opened the capture: "Capturing on" comes
    // earlier, before packets are seen.
    bool waitUntilCapturing();

    // Reads until tshark has met its stop condition and exits.
    std::vector<Row> finish();

    const juce::String& text() const { return output; }

private:
    juce::ChildProcess process;
    bool started = false;
    juce::String output;
};
} // namespace tvrn::testing
