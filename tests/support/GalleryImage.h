#pragma once

#include <juce_graphics/juce_graphics.h>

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
} // namespace tvrn::testing
