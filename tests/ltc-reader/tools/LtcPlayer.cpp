// Plays LTC made by libltc through the built TVRN LTC Reader bundle in real time, as REAPER plays a
// track's audio through the plug-in: the plug-in sends its readings to the extension's port, and
// the extension's answers set the rate it decodes at. Stands in for REAPER's side of the plug-in
// while tvrn-host runs the extension.
//
// Usage: tvrn_ltc_player [--module PATH] [--track NAME] [--rate 24|25|29.97|30]
//                        [--start HH:MM:SS:FF] [--seconds S]
// 29.97 plays drop-frame LTC. Exit code 0 when everything was played, 1 when the plug-in could not
// be loaded, 2 on bad usage.

#include "support/LtcBundleHost.h"
#include "support/LtcReferenceSignal.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace
{
using tvrn::ltc::testing::LtcFormat;
using tvrn::ltc::testing::LtcReferenceSignal;

constexpr double sampleRate = 48000.0;
constexpr double levelDbfs = -20.0;

struct Options
{
    std::string module = TVRN_LTC_MODULE_PATH;
    std::string track = "LTC";
    LtcFormat format;
    int start[4] = {10, 0, 0, 0};
    double seconds = 10.0;
};

std::optional<LtcFormat> formatOf(const std::string& rate)
{
    if (rate == "24" || rate == "25" || rate == "30")
        return LtcFormat{std::stod(rate), false};
    if (rate == "29.97")
        return LtcFormat{29.97, true};
    return std::nullopt;
}

bool parseStart(const std::string& text, Options& options)
{
    int consumed = 0;
    int* t = options.start;
    return std::sscanf(text.c_str(), "%2d:%2d:%2d:%2d%n", &t[0], &t[1], &t[2], &t[3], &consumed) == 4 &&
           consumed == static_cast<int>(text.size()) && t[0] >= 0 && t[0] < 24 && t[1] >= 0 && t[1] < 60 &&
           t[2] >= 0 && t[2] < 60 && t[3] >= 0 &&
           t[3] < static_cast<int>(std::ceil(options.format.framesPerSecond));
}

std::optional<Options> parse(int argc, char** argv)
{
    Options options;
    std::string start = "10:00:00:00";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--module")
            options.module = value;
        else if (option == "--track")
            options.track = value;
        else if (option == "--start")
            start = value;
        else if (option == "--rate" && formatOf(value))
            options.format = *formatOf(value);
        else if (option == "--seconds" && std::atof(value.c_str()) > 0.0 &&
                 std::atof(value.c_str()) <= 3600.0)
            options.seconds = std::atof(value.c_str());
        else
            return std::nullopt;
    }
    if (argc % 2 == 0 || !parseStart(start, options))
        return std::nullopt;
    return options;
}

std::string timeText(int h, int m, int s, int f)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d:%02d", h % 100, m % 100, s % 100, f % 100);
    return text;
}

// Feeds the plug-in the audio that is due by the wall clock, a block at a time, while the message
// loop serves the hosted module.
void playInRealTime(juce::AudioPluginInstance& plugin, const LtcReferenceSignal& ltc)
{
    const auto& samples = ltc.samples();
    const double began = juce::Time::getMillisecondCounterHiRes();
    std::size_t played = 0;
    while (played < samples.size())
    {
        const double elapsed = (juce::Time::getMillisecondCounterHiRes() - began) / 1000.0;
        const auto due = std::min(samples.size(), static_cast<std::size_t>(elapsed * sampleRate));
        if (due > played)
            tvrn::testing::LtcBundleHost::play(plugin, samples, played, due);
        played = std::max(played, due);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
    }
}
} // namespace

int main(int argc, char** argv)
{
    const auto options = parse(argc, argv);
    if (!options)
    {
        std::cerr << "usage: tvrn_ltc_player [--module PATH] [--track NAME] [--rate 24|25|29.97|30] "
                     "[--start HH:MM:SS:FF] [--seconds S]\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juceRunning;
    LtcReferenceSignal ltc(sampleRate, options->format);
    const int* t = options->start;
    ltc.setTime(t[0], t[1], t[2], t[3]);
    ltc.appendFrames(static_cast<int>(std::ceil(options->seconds * options->format.framesPerSecond)),
                     levelDbfs);

    juce::String error;
    auto plugin = tvrn::testing::LtcBundleHost(juce::File(options->module)).load(error);
    if (plugin == nullptr)
    {
        std::cerr << "tvrn_ltc_player: the plug-in could not be loaded: " << error << "\n";
        return 1;
    }
    plugin->updateTrackProperties({juce::String(options->track), juce::Colours::orange});
    plugin->prepareToPlay(sampleRate, 512);
    const auto& first = ltc.frames().front();
    const auto& last = ltc.frames().back();
    std::cout << "tvrn_ltc_player: playing "
              << timeText(first.hours, first.minutes, first.seconds, first.frames) << " to "
              << timeText(last.hours, last.minutes, last.seconds, last.frames) << " at "
              << options->format.framesPerSecond << " fps through " << plugin->getName() << " on \""
              << options->track << "\"" << std::endl;
    playInRealTime(*plugin, ltc);
    plugin->releaseResources();
    std::cout << "tvrn_ltc_player: played " << ltc.frames().size() << " frames" << std::endl;
    return 0;
}
