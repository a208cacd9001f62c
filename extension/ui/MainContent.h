#pragma once
// The content of the extension's docked main window ("Tavrin"). The host's main window factory makes
// one at every opening and hosts it in a scroll area with the footer as its fixed row. Message thread
// only.

#include "host/ReaperApi.h"
#include "model/ProjectReader.h"
#include "model/ProjectWriter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tvrn::ui
{
class MainContent : public juce::Component
{
public:
    // The footer row: the scroll area below the content parents it.
    class FooterBar : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    MainContent(const ReaperApi& api, ProjectReader& reader, ProjectWriter& writer);
    ~MainContent() override;

    // The narrowest width the main window's columns fit in.
    static int minimumWidth();

    void paint(juce::Graphics& g) override;

    FooterBar footer;

private:
    [[maybe_unused]] const ReaperApi& api;
    [[maybe_unused]] ProjectReader& reader;
    [[maybe_unused]] ProjectWriter& writer;
};
} // namespace tvrn::ui
