#include "GlyphTable.h"
#include <gtest/gtest.h>

using namespace pvl;
using namespace pvl::test::painter;

TEST (GlyphPictures, Dump)
{
    auto img = glyphSheet (16.0f, juce::Colours::black, juce::Colours::white);
    juce::File ("/tmp/glyphs16.png").deleteFile();
    { juce::FileOutputStream out (juce::File ("/tmp/glyphs16.png"));
    juce::PNGImageFormat().writeImageToStream (img, out); }
    juce::Image im (juce::Image::ARGB, 420, 460, true);
    { juce::Graphics g (im); g.fillAll (juce::Colours::white);
    GraphicsPainter p (g); p.setFillColour (juce::Colours::black); p.drawDynamicPiano (20, 20, 40); }
    juce::File ("/tmp/pj.png").deleteFile();
    juce::FileOutputStream out (juce::File ("/tmp/pj.png"));
    juce::PNGImageFormat().writeImageToStream (im, out);
}
