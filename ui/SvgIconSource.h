#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** Where the kit's icon buttons get their SVG icons by resource id, and how an icon is recoloured.

        The kit's own icons are single-colour drawings in black; recolouring gives them the theme's
        colours when they are drawn. This keeps the icons the look-and-feel needs until they are
        served from the embedded resource table.
    */
    class SvgIconSource
    {
    public:
        /** The SVG document of the icon, or null when there is no such icon. */
        static std::unique_ptr<juce::XmlElement> loadXml (int resourceId);

        /** A drawable of a copy of the document whose top-level shapes drawn in black (or in no
            colour) take the colour given; a colour of 0 keeps the drawing's own colours. */
        static std::unique_ptr<juce::Drawable> loadSvgDrawable (const juce::XmlElement* svg, juce::Colour colour);
    };
}
