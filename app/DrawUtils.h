#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** Drawing operations shared by both sides of the application: a process-wide cache of
        decoded images keyed by image id (with the frame size of an image strip, read from the
        PNG's text chunks), drawing an image or a drawable fitted into a rectangle with its
        proportions kept, and the animated wait spinner.

        Message thread only: the cache takes no lock.
    */
    class DrawUtils
    {
    public:
        virtual ~DrawUtils() = default;

        //==============================================================================
        /** One user of a cached image: the first holder of an id decodes the data, later ones
            share the decoded image, and the image leaves the cache with its last holder. */
        class ResourceImage
        {
        public:
            /** Takes the image of the id from the cache, or decodes the data (PNG, JPEG, GIF). */
            ResourceImage (int imageId, const void* encodedData, size_t numBytes);

            /** Counts one user less; the last one takes the image out of the cache. */
            ~ResourceImage();

            int getImageId() const noexcept                         { return imageId; }
            const std::shared_ptr<juce::Image>& getImage() const noexcept { return image; }

            /** The size of one frame of an image strip; the image's size when the data names none. */
            int getFrameWidth() const noexcept                      { return frameWidth; }
            int getFrameHeight() const noexcept                     { return frameHeight; }

        private:
            int imageId;
            std::shared_ptr<juce::Image> image;
            int frameWidth = -1, frameHeight = -1;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResourceImage)
        };

        /** A holder's image, or an empty image when it has none. */
        static juce::Image getCachedImage (const ResourceImage& holder);

        /** True while the id's image is in the cache; the number of its holders. */
        static bool isImageCached (int imageId);
        static int getImageUsageCount (int imageId);

        /** Reads the frame size of an image strip from the text chunks of PNG data: a keyword
            holding "frame_w" or "frame_h" ends with the number. Sizes not found stay -1. */
        static void readFrameSizes (const void* data, size_t numBytes, int& frameWidth, int& frameHeight);

        //==============================================================================
        /** Draws a part of the image (a source with a side below 1: the whole image; otherwise
            clipped to the image) centred into the target with its proportions kept; answers
            where it was drawn, empty when nothing was. */
        static juce::Rectangle<int> fitImageBounds (juce::Graphics& g, const juce::Image& image,
                                                    juce::Rectangle<float> target, juce::Rectangle<int>& source);

        /** The rectangle of a width-by-height picture centred into the target with its
            proportions kept, each value rounded. */
        static juce::Rectangle<int> getFittedBounds (juce::Rectangle<float> target, float width, float height);

        /** Draws a drawable centred into the target with its proportions kept. */
        static void drawDrawableFitted (juce::Graphics& g, const juce::Drawable& drawable,
                                        juce::Rectangle<float> target, float opacity);

        //==============================================================================
        /** One frame of the wait spinner: the arc from the start to the end angle (degrees, as
            juce::Path::addCentredArc measures them), turned by the rotation (radians). */
        struct SpinnerFrame
        {
            float startDegrees = 0.0f, endDegrees = 0.0f, rotationRadians = 0.0f;
        };

        /** The spinner's frame at a time on the millisecond counter. */
        static SpinnerFrame getWaitSpinnerFrame (juce::int64 milliseconds) noexcept;

        /** The circle the spinner turns on within an area: its box (side 4 less than the area's
            smaller side, never below 0). */
        static juce::Rectangle<int> getWaitSpinnerCircle (juce::Rectangle<int> area) noexcept;

        /** Draws the spinner's frame for the current time: a ring in the background colour (none
            when it is transparent) and the arc in the arc colour (the look-and-feel's level colour). */
        static void drawWaitSpinner (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour background,
                                     juce::Colour arcColour);

        /** The thickness of the spinner's ring and arc. */
        static constexpr float spinnerThickness = 4.0f;
    };
}
