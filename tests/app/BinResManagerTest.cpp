#include <gtest/gtest.h>

#include "app/BinResManager.h"
#include "tests/app/TestResourceTable.h"

namespace
{
    using cmn::BinResManager;
    using pvl::test::Bytes;
    using pvl::test::toBytes;

    const char* const iconSvg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\" width=\"16\" height=\"16\">"
        "<path d=\"M2 2h12v12H2z\" fill=\"#000000\"/>"
        "<path d=\"M4 4h8v8H4z\" fill=\"none\"/>"
        "<path d=\"M6 6h4v4H6z\" fill=\"#123456\" stroke=\"#000000\"/>"
        "<g><path d=\"M7 7h2v2H7z\" fill=\"#000000\"/></g>"
        "</svg>";

    std::unique_ptr<juce::XmlElement> parse (const char* text)
    {
        return juce::parseXML (juce::String::fromUTF8 (text));
    }

    Bytes utf16 (const juce::String& text, bool bigEndian)
    {
        Bytes bytes { (unsigned char) (bigEndian ? 0xfe : 0xff), (unsigned char) (bigEndian ? 0xff : 0xfe) };
        // Code units as they come, surrogate pairs included.
        for (const auto* units = text.toUTF16().getAddress(); *units != 0; ++units)
        {
            const auto unit = (unsigned) *units;
            bytes.push_back ((unsigned char) (bigEndian ? unit >> 8 : unit & 0xff));
            bytes.push_back ((unsigned char) (bigEndian ? unit & 0xff : unit >> 8));
        }
        return bytes;
    }

    Bytes encodeImage (juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return toBytes (out.getMemoryBlock());
    }

    juce::Image makeImage (int width, int height, juce::Colour colour)
    {
        juce::Image image (juce::Image::RGB, width, height, false);
        image.clear (image.getBounds(), colour);
        return image;
    }

    // The first path of a drawable made from an SVG.
    const juce::DrawablePath* findPath (const juce::Component& c)
    {
        if (auto* path = dynamic_cast<const juce::DrawablePath*> (&c))
            return path;
        for (auto* child : c.getChildren())
            if (auto* found = findPath (*child))
                return found;
        return nullptr;
    }

    juce::Colour fillOf (const juce::Drawable* drawable)
    {
        const auto* path = drawable != nullptr ? findPath (*drawable) : nullptr;
        return path != nullptr ? path->getFill().colour : juce::Colour();
    }

    /** Installs a default look-and-feel for a test, and puts the previous one back. */
    struct ScopedDefaultLookAndFeel
    {
        ScopedDefaultLookAndFeel()  { juce::Desktop::getInstance().setDefaultLookAndFeel (&lookAndFeel); }
        ~ScopedDefaultLookAndFeel() { juce::Desktop::getInstance().setDefaultLookAndFeel (nullptr); }
        juce::LookAndFeel_V4 lookAndFeel;
    };
}

//==============================================================================
TEST (BinResManager, LoadXmlReadsSvgInEveryEncoding)
{
    const auto svg = juce::String::fromUTF8 ("<svg id=\"clef \xf0\x9d\x84\x9e\"><path d=\"M0 0h1v1z\"/></svg>");

    pvl::test::TestResourceTable table;
    table.add (1, toBytes (svg));
    auto withMark = toBytes (svg);
    withMark.insert (withMark.begin(), { 0xef, 0xbb, 0xbf });
    table.add (2, withMark);
    table.add (3, utf16 (svg, false));
    table.add (4, utf16 (svg, true));

    for (int id = 1; id <= 4; ++id)
    {
        auto xml = BinResManager::loadXml (id, table.get());
        ASSERT_NE (xml, nullptr) << id;
        EXPECT_EQ (xml->getStringAttribute ("id"), juce::String::fromUTF8 ("clef \xf0\x9d\x84\x9e")) << id;
        EXPECT_EQ (xml->getNumChildElements(), 1) << id;
    }
}

TEST (BinResManager, LoadXmlRefusesAnythingButSvg)
{
    pvl::test::TestResourceTable table;
    table.add (BinResManager::effectsCatalogueId, toBytes ("<effects><effect id=\"1\"/></effects>"));
    table.add (2, toBytes ("<SVG><path/></SVG>"));
    table.add (3, toBytes ("not xml at all"));
    table.add (4, toBytes ("<svg><path></svg>"));

    for (int id : { (int) BinResManager::effectsCatalogueId, 2, 3, 4, 5, 0 })
        EXPECT_EQ (BinResManager::loadXml (id, table.get()), nullptr) << id;
}

TEST (BinResManager, RecolouringChangesOnlyBlackOrUnsetPaintAtTheTopLevel)
{
    const auto svg = parse (iconSvg);
    const auto red = juce::Colour (0xffff0000);
    const auto recoloured = BinResManager::createRecolouredSvg (*svg, red);

    struct Expect { int index; const char* fill; const char* stroke; };
    for (auto e : { Expect { 0, "#FF0000", "#FF0000" },   // black fill, no stroke
                    Expect { 1, "none", "#FF0000" },      // "none" stays, stroke is added
                    Expect { 2, "#123456", "#FF0000" },   // other colours stay
                    Expect { 3, "#FF0000", "#FF0000" } }) // the group itself
    {
        const auto* child = recoloured->getChildElement (e.index);
        EXPECT_EQ (child->getStringAttribute ("fill"), e.fill) << e.index;
        EXPECT_EQ (child->getStringAttribute ("stroke"), e.stroke) << e.index;
        EXPECT_FALSE (child->hasAttribute ("fill-opacity")) << e.index;
    }

    // Shapes inside the group keep their own black.
    EXPECT_EQ (recoloured->getChildElement (3)->getChildElement (0)->getStringAttribute ("fill"), "#000000");
    EXPECT_FALSE (recoloured->getChildElement (3)->getChildElement (0)->hasAttribute ("stroke"));

    // The source is not touched.
    EXPECT_TRUE (svg->isEquivalentTo (parse (iconSvg).get(), false));
}

TEST (BinResManager, TranslucentColourAddsFillOpacityAndZeroKeepsTheDrawing)
{
    const auto svg = parse (iconSvg);

    const auto half = BinResManager::createRecolouredSvg (*svg, juce::Colour (0x80ff0000));
    EXPECT_EQ (half->getChildElement (0)->getStringAttribute ("fill"), "#FF0000");
    EXPECT_NEAR (half->getChildElement (0)->getDoubleAttribute ("fill-opacity"), 0.502, 0.001);

    const auto unchanged = BinResManager::createRecolouredSvg (*svg, juce::Colour());
    EXPECT_TRUE (unchanged->isEquivalentTo (svg.get(), false));
}

TEST (BinResManager, SvgDrawablesAreDrawnInTheGivenColour)
{
    const auto svg = parse ("<svg viewBox=\"0 0 8 8\"><path d=\"M0 0h8v8H0z\"/></svg>");

    EXPECT_EQ (BinResManager::loadSvgDrawable (nullptr, juce::Colours::red), nullptr);
    EXPECT_EQ (fillOf (BinResManager::loadSvgDrawable (svg.get(), juce::Colour (0xff00ff00)).get()), juce::Colour (0xff00ff00));
    EXPECT_EQ (fillOf (BinResManager::loadSvgDrawable (svg.get(), juce::Colour (0x80ff0000)).get()).getAlpha(), 128);

    pvl::test::TestResourceTable table;
    table.add (60, toBytes (iconSvg));
    EXPECT_EQ (fillOf (BinResManager::loadSvgDrawableFromResource (60, juce::Colour (0xff0000ff), table.get()).get()),
               juce::Colour (0xff0000ff));
    EXPECT_EQ (BinResManager::loadSvgDrawableFromResource (61, juce::Colour (0xff0000ff), table.get()), nullptr);
}

TEST (BinResManager, FadedSvgCarriesTheOpacity)
{
    const auto svg = parse (iconSvg);

    const auto faded = BinResManager::createFadedSvg (*svg, 0.25f);
    for (auto* child : faded->getChildIterator())
        EXPECT_EQ (child->getStringAttribute ("fill-opacity"), "0.25");
    EXPECT_FALSE (faded->getChildElement (3)->getChildElement (0)->hasAttribute ("fill-opacity"));

    EXPECT_TRUE (BinResManager::createFadedSvg (*svg, 1.0f)->isEquivalentTo (svg.get(), false));
    EXPECT_EQ (BinResManager::loadFadedSvgDrawable (nullptr, 0.5f), nullptr);

    pvl::test::TestResourceTable table;
    table.add (60, toBytes ("<svg viewBox=\"0 0 8 8\"><path d=\"M0 0h8v8H0z\" fill=\"#00ff00\"/></svg>"));
    EXPECT_EQ (fillOf (BinResManager::loadFadedSvgDrawableFromResource (60, 0.5f, table.get()).get()).getAlpha(), 128);
}

TEST (BinResManager, AlphaFromOpacity)
{
    for (auto [opacity, alpha] : { std::pair { -1.0f, 0 }, { 0.0f, 0 }, { 0.5f, 128 }, { 0.25f, 64 },
                                   { 0.999f, 255 }, { 1.0f, 255 }, { 3.0f, 255 } })
        EXPECT_EQ (BinResManager::alphaFromOpacity (opacity), alpha) << opacity;
}

TEST (BinResManager, ButtonImagesUseTheThemeColours)
{
    pvl::test::TestResourceTable table;
    table.add (60, toBytes ("<svg viewBox=\"0 0 8 8\"><path d=\"M0 0h8v8H0z\"/></svg>"));

    ScopedDefaultLookAndFeel scoped;

    BinResManager::ButtonImages images;
    images.over = std::make_unique<juce::DrawableRectangle>();
    images.disabledOn = std::make_unique<juce::DrawableRectangle>();

    // Without the look-and-feel's icon colours, the light theme's text and accent colours.
    BinResManager::loadButtonImages (60, 1.0f, false, juce::Colour(), images, table.get());
    EXPECT_EQ (fillOf (images.normal.get()), juce::Colour (0xff202020));
    EXPECT_EQ (fillOf (images.normalOn.get()), juce::Colour (0xff0078d7));
    EXPECT_EQ (images.over, nullptr);
    EXPECT_EQ (images.disabledOn, nullptr);

    scoped.lookAndFeel.setColour (BinResManager::iconTextColourId, juce::Colour (0xffd2d5d9));
    scoped.lookAndFeel.setColour (BinResManager::iconAccentColourId, juce::Colour (0xff112233));

    BinResManager::loadButtonImages (60, 1.0f, false, juce::Colour(), images, table.get());
    EXPECT_EQ (fillOf (images.normal.get()), juce::Colour (0xffd2d5d9));
    EXPECT_EQ (fillOf (images.normalOn.get()), juce::Colour (0xff112233));

    BinResManager::loadButtonImages (60, 1.0f, false, juce::Colour (0xff00ff00), images, table.get());
    EXPECT_EQ (fillOf (images.normalOn.get()), juce::Colour (0xff00ff00));

    BinResManager::loadButtonImages (60, 0.5f, true, juce::Colour (0xff00ff00), images, table.get());
    EXPECT_EQ (fillOf (images.normal.get()), juce::Colour (0xffd2d5d9).withAlpha ((juce::uint8) 128));
    EXPECT_EQ (fillOf (images.normalOn.get()), juce::Colour (0xffffffff).withAlpha ((juce::uint8) 128));

    // A missing drawing leaves the images as they were.
    const auto* normal = images.normal.get();
    BinResManager::loadButtonImages (61, 1.0f, false, juce::Colour(), images, table.get());
    EXPECT_EQ (images.normal.get(), normal);
}

TEST (BinResManager, LoadImageDecodesPngAndJpeg)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto pngBytes = encodeImage (png, makeImage (6, 4, juce::Colours::red));

    pvl::test::TestResourceTable table;
    table.add (1, pngBytes);
    table.addCompressed (2, pngBytes);  // images are read from inflated rows too
    table.add (3, encodeImage (jpeg, makeImage (8, 8, juce::Colours::blue)));
    table.add (5, toBytes ("<svg/>"));

    struct Case { int id; int width, height; juce::Colour pixel; };
    for (auto c : { Case { 1, 6, 4, juce::Colours::red }, Case { 2, 6, 4, juce::Colours::red },
                    Case { 3, 8, 8, juce::Colours::blue } })
    {
        const auto image = BinResManager::loadImage (c.id, table.get());
        ASSERT_TRUE (image.isValid()) << c.id;
        EXPECT_EQ (image.getWidth(), c.width) << c.id;
        EXPECT_EQ (image.getHeight(), c.height) << c.id;

        const auto pixel = image.getPixelAt (0, 0);
        EXPECT_NEAR (pixel.getRed(), c.pixel.getRed(), 8) << c.id;
        EXPECT_NEAR (pixel.getBlue(), c.pixel.getBlue(), 8) << c.id;
    }

    // (GIF decoding is JUCE's, and JUCE 7.0.5's GIF reader indexes before its buffer on the first
    // block, which stops a sanitised run; no resource of ours is a GIF.)
    EXPECT_FALSE (BinResManager::loadImage (5, table.get()).isValid());
    EXPECT_FALSE (BinResManager::loadImage (6, table.get()).isValid());
}

TEST (BinResManager, CatalogueTextAndLobbyPicture)
{
    const auto catalogue = juce::String::fromUTF8 ("<effects><effect id=\"1\" name=\"Drive \xc3\xa9\"/></effects>");
    juce::PNGImageFormat png;

    pvl::test::TestResourceTable table;
    table.add (BinResManager::effectsCatalogueId, toBytes (catalogue));
    table.add (BinResManager::lobbyViewImageId, encodeImage (png, makeImage (39, 108, juce::Colours::grey)));

    EXPECT_EQ (BinResManager::loadEffectsCatalogueText (table.get()), catalogue);
    const auto picture = BinResManager::loadLobbyViewImage (table.get());
    ASSERT_NE (picture, nullptr);
    EXPECT_EQ (picture->getDrawableBounds().getWidth(), 39.0f);
    EXPECT_EQ (picture->getDrawableBounds().getHeight(), 108.0f);

    const pvl::test::TestResourceTable empty;
    EXPECT_TRUE (BinResManager::loadEffectsCatalogueText (empty.get()).isEmpty());
    EXPECT_EQ (BinResManager::loadLobbyViewImage (empty.get()), nullptr);
}
