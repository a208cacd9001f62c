#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace tvrn::testing
{
// Writes a picture a UI test drew to the build's gallery folder (TVRN_UI_GALLERY_DIR of the test target).
inline void writeGalleryImage(const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File(TVRN_UI_GALLERY_DIR);
    ASSERT_TRUE(folder.createDirectory());
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(image, out));
}

inline juce::Colour brightestPixel(const juce::Image& image)
{
    auto brightest = image.getPixelAt(0, 0);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto pixel = image.getPixelAt(x, y); pixel.getBrightness() > brightest.getBrightness())
                brightest = pixel;
    return brightest;
}

// The colour a component's text is drawn in, where the text is the brightest thing inside its
// border: drawn four times larger, so that the glyphs' stems cover whole pixels.
inline juce::Colour textColourOf(juce::Component& component)
{
    return brightestPixel(
        component.createComponentSnapshot(component.getLocalBounds().reduced(2), true, 4.0f));
}
} // namespace tvrn::testing
