#include "ui/SvgIconSource.h"

namespace cmn
{
    namespace
    {
        struct Icon
        {
            int resourceId;
            const char* svg;
        };

        // The slider's step buttons: a minus sign and a plus sign.
        constexpr Icon icons[] =
        {
            { 119, R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M5 10.75h14v2.5H5z"/></svg>)svg" },
            { 129, R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M10.75 5h2.5v5.75H19v2.5h-5.75V19h-2.5v-5.75H5v-2.5h5.75z"/></svg>)svg" },
        };
    }

    std::unique_ptr<juce::XmlElement> SvgIconSource::loadXml (int resourceId)
    {
        for (auto& icon : icons)
        {
            if (icon.resourceId != resourceId)
                continue;

            auto xml = juce::parseXML (icon.svg);
            return xml != nullptr && xml->hasTagName ("svg") ? std::move (xml) : nullptr;
        }

        return nullptr;
    }

    std::unique_ptr<juce::Drawable> SvgIconSource::loadSvgDrawable (const juce::XmlElement* svg, juce::Colour colour)
    {
        if (svg == nullptr)
            return nullptr;

        juce::XmlElement copy (*svg);

        if (colour.getARGB() != 0)
        {
            const auto colourText = "#" + colour.toDisplayString (false);
            const float opacity = colour.getFloatAlpha();

            for (auto* child : copy.getChildIterator())
            {
                for (auto* attribute : { "fill", "stroke" })
                {
                    const auto value = child->getStringAttribute (attribute);

                    if (value.isEmpty() || value == "#000000")
                        child->setAttribute (attribute, colourText);
                }

                if (opacity > 0.0f && opacity < 1.0f)
                    child->setAttribute ("fill-opacity", opacity);
            }
        }

        return juce::Drawable::createFromSVG (copy);
    }
}
