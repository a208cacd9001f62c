/*
 * Runs tshark on the loopback interface as a child process and turns its text into rows of fields.
 * The constructor starts it, waitUntilCapturing() blocks until the capture is open, and finish()
 * reads the rest. Both append to output, so packet lines read during the wait are still parsed.
 */
#include "support/TsharkCapture.h"

namespace tvrn::testing
{
std::optional<std::string> TsharkCapture::find()
{
    const auto path = juce::SystemStats::getEnvironmentVariable("PATH", "/usr/bin:/usr/sbin");
    for (const auto& folder : juce::StringArray::fromTokens(path, ":", ""))
    {
        const auto candidate = juce::File(folder).getChildFile("tshark");
        if (candidate.existsAsFile())
            return candidate.getFullPathName().toStdString();
    }
    return std::nullopt;
}

TsharkCapture::TsharkCapture(const std::string& tshark, const juce::String& filter,
                             const std::vector<std::string>& fields, const juce::StringArray& stop)
{
    juce::StringArray arguments{tshark.c_str(), "-i", "lo",     "-n", "-l",          "-f",
                                filter,         "-T", "fields", "-E", "separator=/t"};
    arguments.addArray(stop);
    for (const auto& field : fields)
        arguments.addArray({"-e", field.c_str()});
    started = process.start(arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
}

TsharkCapture::~TsharkCapture()
{
    process.kill();
}

bool TsharkCapture::waitUntilCapturing()
{
    // Single bytes, so that a read does not wait for more output once the awaited words are there.
    // The loop also ends when the process closes its output, and the result is then false.
    char byte = 0;
    while (started && !output.contains("Capture started") && process.readProcessOutput(&byte, 1) == 1)
        output += byte;
    return output.contains("Capture started");
}

std::vector<TsharkCapture::Row> TsharkCapture::finish()
{
    output += process.readAllProcessOutput();
    std::vector<Row> rows;
    // The tab tells packet lines from tshark's messages, so a capture needs at least two fields.
    for (const auto& line : juce::StringArray::fromLines(output))
        if (line.containsChar('\t'))
        {
            Row row;
            for (const auto& field : juce::StringArray::fromTokens(line, "\t", ""))
                row.push_back(field.toStdString());
            rows.push_back(row);
        }
    return rows;
}
} // namespace tvrn::testing
