#include "app/BinResManager.h"

namespace cmn
{
    namespace
    {
        // The light theme's colours, used until a look-and-feel sets the icon colour ids.
        const juce::Colour defaultTextColour { 0xff202020 };
        const juce::Colour defaultAccentColour { 0xff0078d7 };

        juce::String textFromBytes (const void* data, size_t size)
        {
            const auto* bytes = static_cast<const juce::uint8*> (data);
            const bool bigEndian = size >= 2 && juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes);
            const bool littleEndian = size >= 2 && juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes);

            if (! (bigEndian || littleEndian))
                return juce::String::createStringFromData (data, (int) size);  // UTF-8, its mark skipped

            // Decoded here rather than by createStringFromData, which splits surrogate pairs.
            const auto numUnits = (size - 2) / 2;
            juce::HeapBlock<juce::CharPointer_UTF16::CharType> units (numUnits + 1);

            for (size_t i = 0; i < numUnits; ++i)
            {
                const auto* p = bytes + 2 + 2 * i;
                units[i] = (juce::CharPointer_UTF16::CharType) (bigEndian ? (p[0] << 8) | p[1] : (p[1] << 8) | p[0]);
            }

            units[numUnits] = 0;
            return juce::String (juce::CharPointer_UTF16 (units.get()));
        }

        bool loadBlock (int id, const ResourceTable& table, juce::MemoryBlock& block, size_t& size)
        {
            if (! table.load (id, block))
                return false;

            size = (size_t) table.getOriginalSize (id);
            return true;
        }

        juce::Colour getThemeColour (int colourId, juce::Colour fallback)
        {
            auto& lookAndFeel = juce::Desktop::getInstance().getDefaultLookAndFeel();
            return lookAndFeel.isColourSpecified (colourId) ? lookAndFeel.findColour (colourId) : fallback;
        }

        bool isBlackOrUnset (const juce::String& paint)
        {
            return paint.isEmpty() || paint == "#000000";
        }
    }

    //==============================================================================
    std::unique_ptr<juce::XmlElement> BinResManager::loadXml (int id, const ResourceTable& table)
    {
        juce::MemoryBlock block;
        size_t size = 0;
        if (! loadBlock (id, table, block, size))
            return nullptr;

        const auto text = textFromBytes (block.getData(), size);

        // Only SVG documents are parsed in full; other XML resources are read by their own users.
        auto outer = juce::XmlDocument (text).getDocumentElement (true);
        if (outer == nullptr || outer->getTagName() != "svg")
            return nullptr;

        return juce::XmlDocument (text).getDocumentElement();
    }

    std::unique_ptr<juce::XmlElement> BinResManager::createRecolouredSvg (const juce::XmlElement& svg, juce::Colour colour)
    {
        auto copy = std::make_unique<juce::XmlElement> (svg);

        if (colour.getARGB() == 0)
            return copy;

        const auto paint = "#" + colour.toDisplayString (false);
        const auto opacity = colour.getFloatAlpha();

        // Only the top level: shapes inside a group keep their own colours, the group's own change.
        for (auto* child : copy->getChildIterator())
        {
            if (child->isTextElement())
                continue;

            if (isBlackOrUnset (child->getStringAttribute ("fill")))
                child->setAttribute ("fill", paint);

            if (isBlackOrUnset (child->getStringAttribute ("stroke")))
                child->setAttribute ("stroke", paint);

            if (opacity > 0.0f && opacity < 1.0f)
                child->setAttribute ("fill-opacity", juce::String (opacity));
        }

        return copy;
    }

    std::unique_ptr<juce::XmlElement> BinResManager::createFadedSvg (const juce::XmlElement& svg, float opacity)
    {
        auto copy = std::make_unique<juce::XmlElement> (svg);

        if (opacity != 1.0f)
            for (auto* child : copy->getChildIterator())
                if (! child->isTextElement())
                    child->setAttribute ("fill-opacity", juce::String (opacity));

        return copy;
    }

    std::unique_ptr<juce::Drawable> BinResManager::loadSvgDrawable (const juce::XmlElement* svg, juce::Colour colour)
    {
        if (svg == nullptr)
            return nullptr;

        return juce::Drawable::createFromSVG (*createRecolouredSvg (*svg, colour));
    }

    std::unique_ptr<juce::Drawable> BinResManager::loadSvgDrawableFromResource (int id, juce::Colour colour,
                                                                               const ResourceTable& table)
    {
        auto svg = loadXml (id, table);
        return loadSvgDrawable (svg.get(), colour);
    }

    std::unique_ptr<juce::Drawable> BinResManager::loadFadedSvgDrawable (const juce::XmlElement* svg, float opacity)
    {
        if (svg == nullptr)
            return nullptr;

        return juce::Drawable::createFromSVG (*createFadedSvg (*svg, opacity));
    }

    std::unique_ptr<juce::Drawable> BinResManager::loadFadedSvgDrawableFromResource (int id, float opacity,
                                                                                    const ResourceTable& table)
    {
        auto svg = loadXml (id, table);
        return loadFadedSvgDrawable (svg.get(), opacity);
    }

    void BinResManager::loadButtonImages (int id, float opacity, bool whiteWhenOn, juce::Colour onColour,
                                          ButtonImages& images, const ResourceTable& table)
    {
        if (onColour.getAlpha() == 0)
            onColour = getThemeColour (iconAccentColourId, defaultAccentColour);

        auto svg = loadXml (id, table);
        if (svg == nullptr)
            return;

        const auto alpha = alphaFromOpacity (opacity);
        const auto textColour = getThemeColour (iconTextColourId, defaultTextColour);

        images.normal = loadSvgDrawable (svg.get(), textColour.withAlpha (alpha));
        images.normalOn = loadSvgDrawable (svg.get(), (whiteWhenOn ? juce::Colours::white : onColour).withAlpha (alpha));
        images.over.reset();
        images.down.reset();
        images.disabled.reset();
        images.overOn.reset();
        images.downOn.reset();
        images.disabledOn.reset();
    }

    juce::Image BinResManager::loadImage (int id, const ResourceTable& table)
    {
        if (table.isStoredRaw (id))  // read in place, without a copy
            return juce::ImageFileFormat::loadFrom (table.getStoredData (id), (size_t) table.getOriginalSize (id));

        juce::MemoryBlock block;
        size_t size = 0;

        if (! loadBlock (id, table, block, size))
            return {};

        return juce::ImageFileFormat::loadFrom (block.getData(), size);
    }

    juce::String BinResManager::loadEffectsCatalogueText (const ResourceTable& table)
    {
        juce::MemoryBlock block;
        size_t size = 0;
        if (! loadBlock (effectsCatalogueId, table, block, size))
            return {};

        return textFromBytes (block.getData(), size);
    }

    std::unique_ptr<juce::Drawable> BinResManager::loadLobbyViewImage (const ResourceTable& table)
    {
        juce::MemoryBlock block;
        size_t size = 0;
        if (! loadBlock (lobbyViewImageId, table, block, size) || size == 0)
            return nullptr;

        return juce::Drawable::createFromImageData (block.getData(), size);
    }

    juce::uint8 BinResManager::alphaFromOpacity (float opacity) noexcept
    {
        if (opacity <= 0.0f)
            return 0;
        if (opacity >= 1.0f)
            return 255;
        return (juce::uint8) juce::roundToInt (opacity * 255.0f);
    }
}
