// Stands in for the extension on the LTC link while a host plays LTC into TVRN LTC Reader: answers
// every datagram with the frame rate given for its track, then checks that each track's plug-in
// locked and published one frame after the other.
//
// Usage: tvrn_ltc_listener [--port N] [--seconds S] "TRACK=RATE[:df]" ...
// Ends 1.5 s after the last datagram (the host has stopped) or after S seconds (default 60).
// Exit code 0 when every track passed, 1 when one failed, 2 on bad usage or a port in use.

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr double quietMilliseconds = 1500.0;
// At least this long locked, so a reading that stops early is not taken for a pass.
constexpr double minimumLockedSeconds = 1.0;

struct Reading
{
    std::string instance;
    unsigned long long sequence = 0;
    int hours = 0, minutes = 0, seconds = 0, frames = 0;
    bool dropFrame = false;
    bool valid = false;
    double rate = 0.0;
    std::string track;
    double at = 0.0;
};

struct Expectation
{
    std::string track;
    double rate = 25.0;
    bool dropFrame = false;
};

std::optional<Reading> parse(const std::string& text, double at)
{
    const auto bar = text.find('|');
    if (bar == std::string::npos)
        return std::nullopt;
    Reading r;
    char instance[64] = {};
    int drop = 0, valid = 0, consumed = 0;
    const auto head = text.substr(0, bar);
    if (std::sscanf(head.c_str(), "TVRN_LTC/2 %63s %llu %d %d %d %d %d %d %lf%n", instance, &r.sequence,
                    &r.hours, &r.minutes, &r.seconds, &r.frames, &drop, &valid, &r.rate, &consumed) != 9 ||
        consumed != static_cast<int>(head.size()))
        return std::nullopt;
    r.instance = instance;
    r.dropFrame = drop != 0;
    r.valid = valid != 0;
    r.track = text.substr(bar + 1);
    r.at = at;
    return r;
}

// Frames since midnight; drop-frame time skips frames 0 and 1 of every minute but each tenth.
long long frameNumber(const Reading& r)
{
    const long long nominal = std::lround(r.rate);
    const long long count = ((r.hours * 60LL + r.minutes) * 60 + r.seconds) * nominal + r.frames;
    if (!r.dropFrame)
        return count;
    const long long totalMinutes = r.hours * 60LL + r.minutes;
    return count - 2 * (totalMinutes - totalMinutes / 10);
}

std::string timeText(const Reading& r)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d%c%02d", r.hours, r.minutes, r.seconds,
                  r.dropFrame ? ';' : ':', r.frames);
    return text;
}

std::optional<Expectation> parseExpectation(const std::string& argument)
{
    const auto equals = argument.rfind('=');
    if (equals == std::string::npos || equals == 0)
        return std::nullopt;
    Expectation e;
    e.track = argument.substr(0, equals);
    auto rate = argument.substr(equals + 1);
    if (rate.size() > 3 && rate.compare(rate.size() - 3, 3, ":df") == 0)
    {
        e.dropFrame = true;
        rate.resize(rate.size() - 3);
    }
    e.rate = std::atof(rate.c_str());
    if (!(e.rate > 0.0 && e.rate < 121.0))
        return std::nullopt;
    return e;
}

// Empty when the track's readings pass; otherwise what went wrong.
std::string check(const Expectation& e, const std::vector<Reading>& readings)
{
    if (readings.empty())
        return "no datagram";
    for (const auto& r : readings)
        if (r.instance != readings.front().instance)
            return "datagrams from more than one instance";
    if (std::fabs(readings.back().rate - e.rate) > 1e-6)
        return "the last datagram carries the rate " + std::to_string(readings.back().rate);
    std::vector<Reading> locked;
    for (const auto& r : readings)
        if (r.valid && std::fabs(r.rate - e.rate) <= 1e-6)
            locked.push_back(r);
    if (locked.empty())
        return "never locked";
    const auto& first = locked.front();
    const auto& last = locked.back();
    for (const auto& r : locked)
        if (r.dropFrame != e.dropFrame)
            return "drop-frame flag " + std::to_string(r.dropFrame) + " at " + timeText(r);
    const double lockedSeconds = (last.at - first.at) / 1000.0;
    if (lockedSeconds < minimumLockedSeconds)
        return "locked for only " + std::to_string(lockedSeconds) + " s";
    const auto published = static_cast<long long>(last.sequence - first.sequence);
    // The plug-in reads the time and the sequence one after the other: a frame published between
    // the two reads puts one datagram's sequence a frame ahead of its time.
    if (std::abs(frameNumber(last) - frameNumber(first) - published) > 1)
        return "the reading moved " + std::to_string(frameNumber(last) - frameNumber(first)) +
               " frames while " + std::to_string(published) + " were published";
    // Frames per second of the wall clock are not judged: Ardour's Dummy backend falls behind real
    // time on a loaded machine, and every frame being published is what the sequence shows above.
    return {};
}

void report(const Expectation& e, const std::vector<Reading>& readings, const std::string& failure)
{
    std::cout << e.track << ": " << readings.size() << " datagrams";
    if (!readings.empty())
        std::cout << ", last " << timeText(readings.back()) << " valid " << readings.back().valid << " rate "
                  << readings.back().rate << " sequence " << readings.back().sequence;
    std::cout << (failure.empty() ? " - OK" : " - FAILED: " + failure) << std::endl;
}
} // namespace

int main(int argc, char** argv)
{
    int port = 49171;
    double deadlineSeconds = 60.0;
    std::vector<Expectation> expectations;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--port" && i + 1 < argc)
            port = std::atoi(argv[++i]);
        else if (argument == "--seconds" && i + 1 < argc)
            deadlineSeconds = std::atof(argv[++i]);
        else if (const auto e = parseExpectation(argument))
            expectations.push_back(*e);
        else
        {
            std::cerr << "usage: tvrn_ltc_listener [--port N] [--seconds S] \"TRACK=RATE[:df]\" ...\n";
            return 2;
        }
    }
    if (expectations.empty())
    {
        std::cerr << "name at least one track\n";
        return 2;
    }

    juce::DatagramSocket socket(false);
    if (!socket.bindToPort(port, "127.0.0.1"))
    {
        std::cerr << "cannot listen on 127.0.0.1 port " << port << " (in use?)\n";
        return 2;
    }
    std::cout << "listening on 127.0.0.1 port " << port << std::endl;

    std::map<std::string, std::vector<Reading>> byTrack;
    const double start = juce::Time::getMillisecondCounterHiRes();
    double lastDatagram = 0.0;
    for (;;)
    {
        const double now = juce::Time::getMillisecondCounterHiRes();
        if (now - start > deadlineSeconds * 1000.0 ||
            (lastDatagram > 0.0 && now - lastDatagram > quietMilliseconds))
            break;
        if (socket.waitUntilReady(true, 100) != 1)
            continue;
        char buffer[2048];
        juce::String sender;
        int senderPort = 0;
        const int bytes = socket.read(buffer, sizeof(buffer), false, sender, senderPort);
        if (bytes <= 0)
            continue;
        lastDatagram = juce::Time::getMillisecondCounterHiRes();
        const auto reading = parse(std::string(buffer, static_cast<std::size_t>(bytes)), lastDatagram);
        if (!reading)
        {
            std::cout << "not a reading: " << std::string(buffer, static_cast<std::size_t>(bytes))
                      << std::endl;
            continue;
        }
        for (const auto& e : expectations)
            if (e.track == reading->track)
            {
                char answer[64];
                const int length = std::snprintf(answer, sizeof(answer), "TVRN_FPS/2 %.6f", e.rate);
                socket.write(sender, senderPort, answer, length);
            }
        byTrack[reading->track].push_back(*reading);
    }

    bool passed = true;
    for (const auto& e : expectations)
    {
        const auto& readings = byTrack[e.track];
        const auto failure = check(e, readings);
        report(e, readings, failure);
        passed = passed && failure.empty();
    }
    for (const auto& [track, readings] : byTrack)
        if (std::none_of(expectations.begin(), expectations.end(),
                         [&](const Expectation& e) { return e.track == track; }))
            std::cout << "ignored " << readings.size() << " datagrams of another track: " << track
                      << std::endl;
    return passed ? 0 : 1;
}
