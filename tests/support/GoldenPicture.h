#pragma once

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace pvl::test::picture
{
    /** Where a picture test keeps its committed pictures and where it puts the pictures of
        failed comparisons, and how close a picture must come. */
    struct GoldenFolders
    {
        const char* goldenFolder;       // from the source root, e.g. "tests/score/layout/golden"
        const char* failureFolder;      // next to the test executable
        int tolerance = 12;             // antialiasing may differ by a few levels
        double maxDifferingShare = 0.002;
    };

    /** The folder at this path from the source root, found by walking up from the executable;
        an empty file when there is none. */
    inline juce::File findSourceFolder (const juce::String& relativePath)
    {
        for (auto dir = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory();
             dir.exists() && ! dir.isRoot(); dir = dir.getParentDirectory())
        {
            const auto candidate = dir.getChildFile (relativePath);

            if (candidate.isDirectory())
                return candidate;
        }

        return {};
    }

    /** Writes the image as a PNG file, replacing the file and creating its folder. */
    inline bool writePng (const juce::Image& image, const juce::File& file)
    {
        file.getParentDirectory().createDirectory();
        file.deleteFile();
        juce::FileOutputStream out (file);
        return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
    }

    /** Compares with the committed picture NAME.png of the golden folder: no more than the
        allowed share of pixels may differ by more than the tolerance in any channel. A picture
        that fails is written to the failure folder. With PVL_UPDATE_GOLDENS=1 the picture is
        written to the golden folder instead. */
    inline ::testing::AssertionResult matchesGolden (const juce::Image& image, const juce::String& name, const GoldenFolders& where)
    {
        const auto folder = findSourceFolder (where.goldenFolder);

        if (folder == juce::File())
            return ::testing::AssertionFailure() << "no " << where.goldenFolder << " folder found";

        const auto goldenFile = folder.getChildFile (name + ".png");

        if (juce::SystemStats::getEnvironmentVariable ("PVL_UPDATE_GOLDENS", {}) == "1")
            return writePng (image, goldenFile) ? ::testing::AssertionSuccess()
                                                : ::testing::AssertionFailure() << "could not write " << goldenFile.getFullPathName();

        const auto failureFile = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                     .getSiblingFile (where.failureFolder).getChildFile (name + ".png");
        const auto golden = juce::ImageFileFormat::loadFrom (goldenFile).convertedToFormat (juce::Image::ARGB);

        if (! golden.isValid() || golden.getBounds() != image.getBounds())
        {
            writePng (image, failureFile);
            return ::testing::AssertionFailure() << "golden picture " << goldenFile.getFullPathName()
                                                 << " missing or of another size (PVL_UPDATE_GOLDENS=1 writes it)";
        }

        int differing = 0;

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto a = image.getPixelAt (x, y), b = golden.getPixelAt (x, y);
                const auto delta = juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                               std::abs (a.getBlue() - b.getBlue()), std::abs (a.getAlpha() - b.getAlpha()));
                differing += delta > where.tolerance ? 1 : 0;
            }
        }

        if ((double) differing > where.maxDifferingShare * image.getWidth() * image.getHeight())
        {
            writePng (image, failureFile);
            return ::testing::AssertionFailure() << name << ": " << differing << " pixels differ; picture written to "
                                                 << failureFile.getFullPathName();
        }

        return ::testing::AssertionSuccess();
    }
}
