// tvrn-host: runs the built extension module inside the simulated REAPER (see README.md).
#include "host/QuitSignal.h"
#include "host/SimHost.h"
#include "host/X11WindowCapture.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main(int argc, char** argv)
{
    using tvrn::sim::HostOptions;
    std::string error;
    const auto options = HostOptions::parse({argv + 1, argv + argc}, TVRN_DEFAULT_MODULE_PATH, error);
    if (!options)
    {
        std::cerr << "tvrn-host: " << error << "\n" << HostOptions::usage();
        return 2;
    }
    if (options->help)
    {
        std::cout << HostOptions::usage();
        return 0;
    }
    // JUCE on this thread, which the extension takes for REAPER's main thread.
    const juce::ScopedJuceInitialiser_GUI juce;
    tvrn::sim::X11WindowCapture capture;
    tvrn::sim::SimHost host(std::cout, std::cerr, capture);
    const tvrn::sim::QuitSignal quitSignal;
    host.loop().setQuitRequest([] { return tvrn::sim::QuitSignal::requested(); });
    return host.run(*options);
}
