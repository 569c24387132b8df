#include "app/DrawUtils.h"

#include "app/OutsideText.h"
#include "platform/Clock.h"

#include <cstring>
#include <limits>
#include <map>

namespace cmn
{
    namespace
    {
        struct CachedImage
        {
            std::shared_ptr<juce::Image> image;
            int frameWidth = -1, frameHeight = -1;
        };

        std::map<int, CachedImage>& getImageCache()
        {
            static std::map<int, CachedImage> cache;
            return cache;
        }

        std::map<int, int>& getUsageCounts()
        {
            static std::map<int, int> counts;
            return counts;
        }

        constexpr size_t pngSignatureSize = 8;
        constexpr size_t chunkHeaderSize = 8;      // length and type
        constexpr size_t chunkCrcSize = 4;

        juce::uint32 readBigEndian (const juce::uint8* p) noexcept
        {
            return ((juce::uint32) p[0] << 24) | ((juce::uint32) p[1] << 16) | ((juce::uint32) p[2] << 8) | (juce::uint32) p[3];
        }

        // The number at the very end of a text, with an optional minus sign; 0 without digits.
        int trailingNumber (const juce::String& text)
        {
            int start = text.length();

            while (start > 0 && juce::CharacterFunctions::isDigit (text[start - 1]))
                --start;

            if (start == text.length())
                return 0;

            juce::int64 value = 0;

            for (int i = start; i < text.length(); ++i)
                value = juce::jmin<juce::int64> (value * 10 + (text[i] - '0'), std::numeric_limits<int>::max());

            return (int) (start > 0 && text[start - 1] == '-' ? -value : value);
        }

        // Spinner timing: one turn of the arc every 3.6 seconds.
        constexpr int spinnerMsPerDegree = 10;
        constexpr float spinnerArcDegrees = 22.5f;
        constexpr float spinnerSweepDegrees = 315.0f;
        constexpr float spinnerShortestArcDegrees = 135.0f;
        constexpr float spinnerTurnsPerCycle = 2.25f;
        constexpr int spinnerInset = 2;
    }

    //==============================================================================
    DrawUtils::ResourceImage::ResourceImage (int id, const void* data, size_t numBytes) : imageId (id)
    {
        auto& cache = getImageCache();

        if (const auto found = cache.find (id); found != cache.end())
        {
            image = found->second.image;
            frameWidth = found->second.frameWidth;
            frameHeight = found->second.frameHeight;
        }
        else if (data != nullptr && numBytes > 0)
        {
            auto decoded = juce::ImageFileFormat::loadFrom (data, numBytes);

            if (decoded.isValid())
            {
                image = std::make_shared<juce::Image> (decoded);
                readFrameSizes (data, numBytes, frameWidth, frameHeight);

                if (frameWidth < 0)
                    frameWidth = decoded.getWidth();

                if (frameHeight < 0)
                    frameHeight = decoded.getHeight();

                cache[id] = { image, frameWidth, frameHeight };
            }
        }

        ++getUsageCounts()[id];
    }

    DrawUtils::ResourceImage::~ResourceImage()
    {
        auto& counts = getUsageCounts();
        const auto found = counts.find (imageId);

        if (found == counts.end())
            return;

        if (found->second < 2)
        {
            counts.erase (found);
            getImageCache().erase (imageId);
        }
        else
        {
            --found->second;
        }
    }

    juce::Image DrawUtils::getCachedImage (const ResourceImage& holder)
    {
        if (auto& image = holder.getImage())
            return *image;

        return {};
    }

    bool DrawUtils::isImageCached (int imageId)
    {
        return getImageCache().count (imageId) > 0;
    }

    int DrawUtils::getImageUsageCount (int imageId)
    {
        const auto found = getUsageCounts().find (imageId);
        return found != getUsageCounts().end() ? found->second : 0;
    }

    void DrawUtils::readFrameSizes (const void* data, size_t numBytes, int& frameWidth, int& frameHeight)
    {
        const auto* bytes = static_cast<const juce::uint8*> (data);

        if (bytes == nullptr || numBytes < pngSignatureSize
            || bytes[0] != 0x89 || bytes[1] != 'P' || bytes[2] != 'N' || bytes[3] != 'G')
            return;

        for (size_t offset = pngSignatureSize; numBytes - offset >= chunkHeaderSize;)
        {
            const size_t length = readBigEndian (bytes + offset);
            const auto* type = bytes + offset + 4;
            const auto* chunkData = bytes + offset + chunkHeaderSize;
            const auto available = numBytes - offset - chunkHeaderSize;

            if (length > available || std::memcmp (type, "IDAT", 4) == 0)
                return;

            if (std::memcmp (type, "tEXt", 4) == 0)
            {
                const auto* end = static_cast<const juce::uint8*> (std::memchr (chunkData, 0, length));
                const auto textLength = end != nullptr ? (size_t) (end - chunkData) : length;
                const auto text = cmn::OutsideText::fromBytes (chunkData, (int) textLength);

                if (text.contains ("frame_w"))
                    frameWidth = trailingNumber (text);
                else if (text.contains ("frame_h"))
                    frameHeight = trailingNumber (text);

                if (frameWidth > 0 && frameHeight > 0)
                    return;
            }

            if (available - length < chunkCrcSize)
                return;

            offset += chunkHeaderSize + length + chunkCrcSize;
        }
    }

    //==============================================================================
    juce::Rectangle<int> DrawUtils::getFittedBounds (juce::Rectangle<float> target, float width, float height)
    {
        if (width <= 0.0f || height <= 0.0f || target.getWidth() <= 0.0f || target.getHeight() <= 0.0f)
            return {};

        const auto targetWidth = target.getWidth(), targetHeight = target.getHeight();
        auto drawnWidth = width * targetHeight / height;
        auto drawnHeight = targetHeight;

        if (drawnWidth > targetWidth)
        {
            drawnWidth = targetWidth;
            drawnHeight = height * targetWidth / width;
        }

        return { juce::roundToInt (target.getX() + (targetWidth - drawnWidth) / 2.0f),
                 juce::roundToInt (target.getY() + (targetHeight - drawnHeight) / 2.0f),
                 juce::roundToInt (drawnWidth),
                 juce::roundToInt (drawnHeight) };
    }

    juce::Rectangle<int> DrawUtils::fitImageBounds (juce::Graphics& g, const juce::Image& image,
                                                    juce::Rectangle<float> target, juce::Rectangle<int>& source)
    {
        if (! image.isValid() || target.getWidth() <= 0.0f || target.getHeight() <= 0.0f)
            return {};

        if (source.getWidth() < 1 || source.getHeight() < 1)
        {
            source = image.getBounds();
        }
        else
        {
            source.setX (juce::jmax (0, source.getX()));
            source.setY (juce::jmax (0, source.getY()));
            source.setWidth (juce::jmin (source.getWidth(), image.getWidth()));
            source.setHeight (juce::jmin (source.getHeight(), image.getHeight()));
        }

        if (source.isEmpty())
            return {};

        const auto drawn = getFittedBounds (target, (float) source.getWidth(), (float) source.getHeight());

        g.drawImage (image, drawn.getX(), drawn.getY(), drawn.getWidth(), drawn.getHeight(),
                     source.getX(), source.getY(), source.getWidth(), source.getHeight(), false);
        return drawn;
    }

    void DrawUtils::drawDrawableFitted (juce::Graphics& g, const juce::Drawable& drawable,
                                        juce::Rectangle<float> target, float opacity)
    {
        const auto fitted = getFittedBounds (target, (float) drawable.getWidth(), (float) drawable.getHeight());

        if (! fitted.isEmpty())
            drawable.drawWithin (g, fitted.toFloat(), juce::RectanglePlacement::stretchToFit, opacity);
    }

    //==============================================================================
    DrawUtils::SpinnerFrame DrawUtils::getWaitSpinnerFrame (juce::int64 milliseconds) noexcept
    {
        const auto angle = (float) ((milliseconds / spinnerMsPerDegree) % 360);
        const auto phase = angle / 360.0f;

        auto start = angle;
        auto end = angle + spinnerArcDegrees;

        if (phase >= 0.25f && phase < 0.5f)
        {
            end += (4.0f * phase - 1.0f) * spinnerSweepDegrees;
        }
        else if (phase >= 0.5f)
        {
            end = angle + 360.0f - spinnerArcDegrees;
            start = end - spinnerArcDegrees - (1.0f - (2.0f * phase - 1.0f)) * spinnerSweepDegrees;
        }

        if (end - start < spinnerShortestArcDegrees)
            end = start + spinnerShortestArcDegrees;

        return { start, end, phase * spinnerTurnsPerCycle * juce::MathConstants<float>::pi };
    }

    juce::Rectangle<int> DrawUtils::getWaitSpinnerCircle (juce::Rectangle<int> area) noexcept
    {
        const auto side = juce::jmin (area.getWidth(), area.getHeight());
        const auto diameter = juce::jmax (0, side - 2 * spinnerInset);
        return { area.getX() + (area.getWidth() - side) / 2 + spinnerInset,
                 area.getY() + (area.getHeight() - side) / 2 + spinnerInset,
                 diameter, diameter };
    }

    void DrawUtils::drawWaitSpinner (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background,
                                     juce::Colour arcColour)
    {
        const auto circle = getWaitSpinnerCircle (area).toFloat();
        const auto centre = circle.getCentre();
        const auto radius = circle.getWidth() / 2.0f;
        const juce::PathStrokeType stroke (spinnerThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

        if (! background.isTransparent())
        {
            juce::Path ring;
            ring.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, 0.0f, juce::MathConstants<float>::twoPi, true);
            g.setColour (background);
            g.strokePath (ring, stroke);
        }

        const auto frame = getWaitSpinnerFrame (plat::Clock::get().getMilliseconds());

        juce::Path arc;
        arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f,
                           juce::degreesToRadians (frame.startDegrees), juce::degreesToRadians (frame.endDegrees), true);
        arc.applyTransform (juce::AffineTransform::rotation (frame.rotationRadians, centre.x, centre.y));

        g.setColour (arcColour);
        g.strokePath (arc, stroke);
    }
}
