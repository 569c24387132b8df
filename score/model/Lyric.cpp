#include "score/model/Lyric.h"
#include "score/model/ModelXml.h"
#include "score/model/ScoreConstants.h"

namespace pvl
{
    Lyric::Lyric()
        : separators ("\n\r\t-,="),
          replacements (juce::String::repeatedString (lyricWordSeparator, 6))
    {
    }

    void Lyric::setFromBar (int newFromBar)
    {
        fromBar = newFromBar;
    }

    void Lyric::setText (const juce::String& newText)
    {
        text = newText;

        auto working = newText.replace ("\n\n\n\n", "\n")
                              .replace ("\n\n\n", "\n")
                              .replace ("\n\n", "\n")
                              .replaceCharacters (separators, replacements);

        words.clear();

        if (working.isEmpty())
            return;

        // Every separator ends a word: no trimming, no merging of runs.
        int start = 0;

        for (;;)
        {
            const auto end = working.indexOf (start, lyricWordSeparator);

            if (end < 0)
            {
                words.add (working.substring (start));
                break;
            }

            words.add (working.substring (start, end));
            start = end + 1;
        }
    }

    void Lyric::clear()
    {
        fromBar = 1;
        text = {};
    }

    void Lyric::copyTo (Lyric& target) const
    {
        target.clear();
        target.setFromBar (fromBar);
        target.setText (text);
    }

    void Lyric::readXml (const juce::XmlElement& element)
    {
        setFromBar (ModelXml::getInt (element, "from_bar", 1));
        setText (element.getStringAttribute ("text"));
    }

    void Lyric::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("from_bar", fromBar);
        element.setAttribute ("text", text);
    }
}
