#include "app/XmlChildValues.h"

#include <limits>

namespace pvl
{
    juce::XmlElement* findChild (const juce::XmlElement& element, juce::StringRef name) noexcept
    {
        // Compared exactly: juce::XmlElement::getChildByName ignores case.
        for (auto* child : element.getChildIterator())
            if (! child->isTextElement() && child->getTagName() == name)
                return child;

        return nullptr;
    }

    juce::String getChildText (const juce::XmlElement& element, juce::StringRef name, const juce::String& defaultText)
    {
        if (const auto* child = findChild (element, name))
            return child->getAllSubText().trim();

        return defaultText;
    }

    juce::int64 parseDecimalInteger (juce::StringRef text) noexcept
    {
        auto p = text.text.findEndOfWhitespace();
        bool negative = false;

        if (*p == '-' || *p == '+')
            negative = (p.getAndAdvance() == '-');

        // Accumulated towards the sign's own limit, so that the most negative value fits.
        constexpr auto limit = std::numeric_limits<juce::int64>::max();
        juce::uint64 magnitude = 0;
        const juce::uint64 cap = negative ? (juce::uint64) limit + 1 : (juce::uint64) limit;

        for (;;)
        {
            const auto c = *p;
            if (c < '0' || c > '9')
                break;

            const auto digit = (juce::uint64) (c - '0');
            magnitude = magnitude > (cap - digit) / 10 ? cap : magnitude * 10 + digit;
            ++p;
        }

        if (! negative)
            return (juce::int64) magnitude;

        return magnitude == (juce::uint64) limit + 1 ? std::numeric_limits<juce::int64>::min()
                                                      : -(juce::int64) magnitude;
    }

    int getChildInt (const juce::XmlElement& element, juce::StringRef name)
    {
        const auto value = parseDecimalInteger (getChildText (element, name, "0"));
        return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(),
                                   (juce::int64) std::numeric_limits<int>::max(), value);
    }

    juce::int64 getChildInt64 (const juce::XmlElement& element, juce::StringRef name)
    {
        return parseDecimalInteger (getChildText (element, name, "0"));
    }

    double getChildDouble (const juce::XmlElement& element, juce::StringRef name, double defaultValue)
    {
        const auto* child = findChild (element, name);
        return child != nullptr ? child->getAllSubText().trim().getDoubleValue() : defaultValue;
    }

    bool getChildBool (const juce::XmlElement& element, juce::StringRef name)
    {
        const auto text = getChildText (element, name, "no");

        if (text.isEmpty())
            return false;
        if (text == "yes" || text == "true")
            return true;

        return parseDecimalInteger (text) != 0;
    }

    juce::XmlElement* addChildText (juce::XmlElement& element, const juce::String& name, const juce::String& text)
    {
        auto* child = element.createNewChildElement (name);
        if (text.isNotEmpty())
            child->addTextElement (text);
        return child;
    }

    juce::XmlElement* addChildInt (juce::XmlElement& element, const juce::String& name, int value)
    {
        return addChildText (element, name, juce::String (value));
    }

    juce::XmlElement* addChildInt64 (juce::XmlElement& element, const juce::String& name, juce::int64 value)
    {
        return addChildText (element, name, juce::String (value));
    }

    juce::XmlElement* addChildDouble (juce::XmlElement& element, const juce::String& name, double value)
    {
        return addChildText (element, name, juce::String (value));
    }

    juce::XmlElement* addChildBool (juce::XmlElement& element, const juce::String& name, bool value)
    {
        return addChildText (element, name, value ? "yes" : "no");
    }

    juce::Colour getColourAttribute (const juce::XmlElement& element, juce::StringRef attributeName)
    {
        constexpr int maxDigits = 8;
        auto p = element.getStringAttribute (attributeName).getCharPointer().findEndOfWhitespace();
        juce::uint32 argb = 0;

        for (int i = 0; i < maxDigits; ++i)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
            if (digit < 0)
                break;

            argb = (argb << 4) | (juce::uint32) digit;
            ++p;
        }

        return juce::Colour (argb);
    }

    void setColourAttribute (juce::XmlElement& element, const juce::Identifier& attributeName, juce::Colour colour)
    {
        element.setAttribute (attributeName, juce::String::toHexString ((juce::int64) colour.getARGB()));
    }
}
