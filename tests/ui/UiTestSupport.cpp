#include "UiTestSupport.h"

#include <memory>

namespace pvl::test::ui
{
    namespace
    {
        /** A channel may differ this much before a pixel counts as different. */
        constexpr int goldenTolerance = 12;

        /** The share of pixels that may differ before a picture no longer matches its golden one. */
        constexpr double goldenMaxDifferingShare = 0.004;

        struct Themes
        {
            Themes()
            {
                light.updateMenuColours();
                dark.updateMenuColours();
            }

            cmn::StandardLookAndFeel light;
            cmn::DarkGrayLookAndFeel dark;
        };

        std::unique_ptr<Themes> themes;

        /** Builds the themes before the first test and takes them down while JUCE still runs. */
        class ThemeEnvironment : public ::testing::Environment
        {
        public:
            void SetUp() override
            {
                themes = std::make_unique<Themes>();
                useTheme (false);
            }

            void TearDown() override
            {
                juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
                themes.reset();
            }
        };

        [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new ThemeEnvironment());

        juce::File findGoldenFolder()
        {
            const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("PVL_GOLDEN_DIR", {});

            if (fromEnvironment.isNotEmpty())
                return juce::File (fromEnvironment);

            // The executable lives in the build tree inside the source tree: walk up to the sources.
            for (auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
                 dir.exists() && ! dir.isRoot(); dir = dir.getParentDirectory())
            {
                const auto candidate = dir.getChildFile ("tests/ui/golden");

                if (candidate.isDirectory())
                    return candidate;
            }

            return {};
        }

        bool writePng (const juce::Image& image, const juce::File& file)
        {
            file.getParentDirectory().createDirectory();
            file.deleteFile();

            juce::FileOutputStream out (file);
            juce::PNGImageFormat png;
            return out.openedOk() && png.writeImageToStream (image, out);
        }
    }

    cmn::StandardLookAndFeel& lightTheme()      { return themes->light; }
    cmn::DarkGrayLookAndFeel& darkTheme()       { return themes->dark; }

    cmn::BaseLookAndFeel& theme (bool dark)
    {
        if (dark)
            return darkTheme();

        return lightTheme();
    }

    void useTheme (bool dark)
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&theme (dark));
        juce::Typeface::clearTypefaceCache();
    }

    const char* themeName (bool dark)       { return dark ? "dark" : "light"; }

    //==============================================================================
    juce::Image renderComponent (juce::Component& component, juce::Colour background)
    {
        juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
        juce::Graphics g (image);
        g.fillAll (background);
        component.paintEntireComponent (g, true);
        return image;
    }

    juce::Image renderPicture (int width, int height, juce::Colour background,
                               const std::function<void (juce::Graphics&)>& draw)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.fillAll (background);
        draw (g);
        return image;
    }

    CellSheet::CellSheet (int numColumns, int width, int height, juce::Colour backgroundColour)
        : columns (numColumns), cellWidth (width), cellHeight (height), background (backgroundColour)
    {
    }

    void CellSheet::add (const std::function<void (juce::Graphics&)>& draw)
    {
        cells.push_back (draw);
    }

    juce::Image CellSheet::getImage() const
    {
        constexpr int gap = 4;
        const int numCells = (int) cells.size();
        const int rows = juce::jmax (1, (numCells + columns - 1) / columns);
        const int width = columns * (cellWidth + gap) + gap;
        const int height = rows * (cellHeight + gap) + gap;

        return renderPicture (width, height, background, [&] (juce::Graphics& g)
        {
            for (int i = 0; i < numCells; ++i)
            {
                juce::Graphics::ScopedSaveState state (g);
                g.setOrigin (gap + (i % columns) * (cellWidth + gap), gap + (i / columns) * (cellHeight + gap));
                g.reduceClipRegion (0, 0, cellWidth, cellHeight);
                cells[(size_t) i] (g);
            }
        });
    }

    //==============================================================================
    ImageDifference compareImages (const juce::Image& a, const juce::Image& b, int tolerance)
    {
        ImageDifference result;
        result.sameSize = a.getBounds() == b.getBounds();

        if (! result.sameSize)
            return result;

        const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);
        result.totalPixels = a.getWidth() * a.getHeight();

        for (int y = 0; y < a.getHeight(); ++y)
        {
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const auto ca = da.getPixelColour (x, y);
                const auto cb = db.getPixelColour (x, y);
                const int delta = juce::jmax (std::abs ((int) ca.getRed() - (int) cb.getRed()),
                                              std::abs ((int) ca.getGreen() - (int) cb.getGreen()),
                                              std::abs ((int) ca.getBlue() - (int) cb.getBlue()),
                                              std::abs ((int) ca.getAlpha() - (int) cb.getAlpha()));

                result.largestDelta = juce::jmax (result.largestDelta, delta);

                if (delta > tolerance)
                    ++result.differingPixels;
            }
        }

        return result;
    }

    ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name)
    {
        const auto folder = findGoldenFolder();

        if (folder == juce::File())
            return ::testing::AssertionFailure() << "no tests/ui/golden folder found (set PVL_GOLDEN_DIR)";

        const auto goldenFile = folder.getChildFile (name + ".png");

        if (juce::SystemStats::getEnvironmentVariable ("PVL_UPDATE_GOLDENS", {}) == "1")
        {
            if (! writePng (image, goldenFile))
                return ::testing::AssertionFailure() << "could not write " << goldenFile.getFullPathName();

            return ::testing::AssertionSuccess() << "rewrote " << goldenFile.getFullPathName();
        }

        const auto failureFile = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                     .getSiblingFile ("ui-golden-failures").getChildFile (name + ".png");

        const auto golden = juce::ImageFileFormat::loadFrom (goldenFile);

        if (! golden.isValid())
        {
            writePng (image, failureFile);
            return ::testing::AssertionFailure() << "missing golden picture " << goldenFile.getFullPathName()
                                                 << " (run with PVL_UPDATE_GOLDENS=1 to create it)";
        }

        const auto difference = compareImages (image, golden.convertedToFormat (juce::Image::ARGB), goldenTolerance);

        if (! difference.sameSize)
        {
            writePng (image, failureFile);
            return ::testing::AssertionFailure() << name << ": size " << image.getWidth() << "x" << image.getHeight()
                                                 << ", golden " << golden.getWidth() << "x" << golden.getHeight();
        }

        if ((double) difference.differingPixels > goldenMaxDifferingShare * difference.totalPixels)
        {
            writePng (image, failureFile);
            return ::testing::AssertionFailure() << name << ": " << difference.differingPixels << " of "
                                                 << difference.totalPixels << " pixels differ (largest delta "
                                                 << difference.largestDelta << "); picture written to "
                                                 << failureFile.getFullPathName();
        }

        return ::testing::AssertionSuccess();
    }
}
