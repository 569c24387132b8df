#include "score/model/Chord.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    Chord::Chord (int numStrings)
    {
        setStringCount (numStrings);
    }

    void Chord::setFret (int stringIndex, int fret)
    {
        if (juce::isPositiveAndBelow (stringIndex, getNumStrings()))
            frets[(size_t) stringIndex] = fret;
    }

    void Chord::setFirstFret (int newFirstFret)
    {
        firstFret = newFirstFret;
    }

    void Chord::setTonic (int newTonic)
    {
        tonic = newTonic;
    }

    int Chord::getFret (int stringIndex) const noexcept
    {
        return juce::isPositiveAndBelow (stringIndex, getNumStrings()) ? frets[(size_t) stringIndex] : notPlayed;
    }

    void Chord::setStringCount (int numStrings)
    {
        frets.clear();
        frets.resize ((size_t) juce::jlimit (0, maxStrings, numStrings), notPlayed);
    }

    void Chord::copyTo (Chord& target) const
    {
        target.setName (name);
        target.setFirstFret (firstFret);
        target.setTonic (tonic);

        const auto count = std::min (getNumStrings(), target.getNumStrings());

        for (int i = 0; i < count; ++i)
            target.setFret (i, frets[(size_t) i]);
    }

    std::shared_ptr<Chord> Chord::clone (SongFactory& factory) const
    {
        auto copy = factory.createChord (getNumStrings());
        copyTo (*copy);
        return copy;
    }

    void Chord::readXml (const juce::XmlElement& element)
    {
        name = element.getStringAttribute ("name");
        setStringCount (ModelXml::getInt (element, "num_strings", 0));
        setTonic (ModelXml::getInt (element, "tonic", -1));
        setFirstFret (ModelXml::getInt (element, "first_fret", 0));

        for (int i = 0; i < getNumStrings(); ++i)
            setFret (i, ModelXml::getInt (element, "str" + juce::String (i + 1), 0));
    }

    void Chord::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("name", name);
        element.setAttribute ("num_strings", getNumStrings());
        element.setAttribute ("first_fret", firstFret);

        if (tonic >= 0)
            element.setAttribute ("tonic", tonic);

        for (int i = 0; i < getNumStrings(); ++i)
            element.setAttribute ("str" + juce::String (i + 1), frets[(size_t) i]);
    }
}
