#pragma once

#include "app/BinaryResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    /** Turns embedded resources into what the user interface draws: SVG documents, icons
        recoloured to the theme, the images of an icon button, decoded pictures, and the text of
        the effects catalogue.

        Icons are single-colour SVG drawings in black; recolouring them at draw time lets one
        resource serve both themes and every state colour. Every operation answers null (or a null
        image, or empty text) when the resource is missing or is not what was asked for. Message
        thread. By default the application's table is read; tests may pass one of their own.
    */
    class BinResManager
    {
    public:
        /** Ids of the resources read here by number. */
        enum ResourceIds
        {
            effectsCatalogueId = 1387,  // XML, root "effects"
            lobbyViewImageId   = 1515   // PNG, the settings view's side picture
        };

        /** Colour ids that the application's look-and-feel sets on itself, so that button icons
            follow the theme. Without them the light theme's colours are used. */
        enum ColourIds
        {
            iconTextColourId   = 0x3e51001,  // the theme's text colour
            iconAccentColourId = 0x3e51002   // the theme's accent colour
        };

        /** The drawables of a juce::DrawableButton, in the order setImages takes them. */
        struct ButtonImages
        {
            std::unique_ptr<juce::Drawable> normal, over, down, disabled,
                                            normalOn, overOn, downOn, disabledOn;
        };

        //==============================================================================
        /** The resource's SVG document, or null when it is missing or its root is not "svg". */
        static std::unique_ptr<juce::XmlElement> loadXml (int id, const ResourceTable& table = BinaryResources::getTable());

        /** A copy of the SVG whose top-level elements are recoloured: black or unset fill and
            stroke take the colour, and a translucent colour adds a fill opacity. The colour 0
            (transparent black) leaves the drawing as it is. */
        static std::unique_ptr<juce::XmlElement> createRecolouredSvg (const juce::XmlElement& svg, juce::Colour colour);

        /** A copy of the SVG whose top-level elements carry the opacity (unchanged at exactly 1). */
        static std::unique_ptr<juce::XmlElement> createFadedSvg (const juce::XmlElement& svg, float opacity);

        /** A drawable of the recoloured SVG; the element is not changed. Null in, null out. */
        static std::unique_ptr<juce::Drawable> loadSvgDrawable (const juce::XmlElement* svg, juce::Colour colour);

        /** loadXml, then loadSvgDrawable. */
        static std::unique_ptr<juce::Drawable> loadSvgDrawableFromResource (int id, juce::Colour colour,
                                                                            const ResourceTable& table = BinaryResources::getTable());

        /** A drawable of the faded SVG; the element is not changed. Null in, null out. */
        static std::unique_ptr<juce::Drawable> loadFadedSvgDrawable (const juce::XmlElement* svg, float opacity);

        /** loadXml, then loadFadedSvgDrawable. */
        static std::unique_ptr<juce::Drawable> loadFadedSvgDrawableFromResource (int id, float opacity,
                                                                                 const ResourceTable& table = BinaryResources::getTable());

        /** Fills the normal image (the theme's text colour) and the normal-on image (white, or the
            on colour; the theme's accent colour when its alpha is 0) of an icon button, both at
            the opacity; the other six become null. When the resource is no SVG drawing the images
            are left as they were. */
        static void loadButtonImages (int id, float opacity, bool whiteWhenOn, juce::Colour onColour, ButtonImages& images,
                                      const ResourceTable& table = BinaryResources::getTable());

        /** The decoded PNG, JPEG or GIF image, or a null image. */
        static juce::Image loadImage (int id, const ResourceTable& table = BinaryResources::getTable());

        /** The effects catalogue as text, empty when it cannot be loaded. */
        static juce::String loadEffectsCatalogueText (const ResourceTable& table = BinaryResources::getTable());

        /** A drawable of the settings view's side picture, or null. */
        static std::unique_ptr<juce::Drawable> loadLobbyViewImage (const ResourceTable& table = BinaryResources::getTable());

        //==============================================================================
        /** The alpha of an opacity: 0 at or below 0, 255 at or above 1, otherwise rounded. */
        static juce::uint8 alphaFromOpacity (float opacity) noexcept;

        BinResManager() = delete;
    };
}
