#include "score/model/Measure.h"
#include "score/model/Beat.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ModelXml.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"

#include <algorithm>

namespace pvl
{
    Measure::Measure (std::shared_ptr<MeasureHeader> h) : header (std::move (h))
    {
        jassert (header != nullptr);
    }

    Measure::~Measure()
    {
        for (auto& beat : beats)
            if (beat->getMeasure() == this)
                beat->setMeasure (nullptr);
    }

    const std::shared_ptr<Beat>& Measure::addBeat (std::shared_ptr<Beat> beat)
    {
        beat->setMeasure (this);
        beats.push_back (std::move (beat));
        beatsSorted = false;
        return beats.back();
    }

    void Measure::setHeader (std::shared_ptr<MeasureHeader> newHeader)
    {
        jassert (newHeader != nullptr);

        if (newHeader != nullptr)
            header = std::move (newHeader);
    }

    std::shared_ptr<Beat> Measure::removeBeat (const Beat* beat)
    {
        auto found = std::find_if (beats.begin(), beats.end(), [beat] (auto& b) { return b.get() == beat; });

        if (found == beats.end())
            return {};

        auto removed = std::move (*found);
        beats.erase (found);

        if (removed->getMeasure() == this)
            removed->setMeasure (nullptr);

        return removed;
    }

    void Measure::sortBeats()
    {
        const auto byStart = [] (const auto& a, const auto& b) { return a->getStart() < b->getStart(); };

        if (! beatsSorted && ! std::is_sorted (beats.begin(), beats.end(), byStart))
            std::stable_sort (beats.begin(), beats.end(), byStart);

        beatsSorted = true;
    }

    void Measure::clearBeats()
    {
        for (auto& beat : beats)
            if (beat->getMeasure() == this)
                beat->setMeasure (nullptr);

        beats.clear();
    }

    BeatReadState Measure::makeBeatReadState() const
    {
        BeatReadState state;
        state.position = header->getStart();
        state.lowerBound = header->getStart();
        return state;
    }

    //==============================================================================
    bool Measure::isOfTrack (int trackNumber) const
    {
        jassert (track != nullptr);
        return track != nullptr && track->getNumber() == trackNumber;
    }

    bool Measure::isTrackLocked() const
    {
        return track != nullptr && track->isLocked();
    }

    bool Measure::isPercussion() const
    {
        auto* scoreTrack = dynamic_cast<const ScoreTrack*> (track);
        return scoreTrack != nullptr && scoreTrack->getInstrument() == 0;
    }

    juce::String Measure::getClefName (int clefCode)
    {
        switch (clefCode)
        {
            case trebleClef:    return "Treble (G2)";
            case bassClef:      return "Bass (F4)";
            case tenorClef:     return "Tenor (C4)";
            case altoClef:      return "Alto (C3)";
            default:            return "No Clef";
        }
    }

    juce::String Measure::getKeySignatureName (int keyCode)
    {
        static const char* const majorNames[] = { "C", "G", "D", "A", "E", "B", "F#", "C#",
                                                  "F", "Bb", "Eb", "Ab", "Db", "Gb", "Cb" };
        static const char* const minorNames[] = { "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "A#m",
                                                  "Dm", "Gm", "Cm", "Fm", "Bbm", "Ebm", "Abm" };

        const auto low = keyCode & ~minorKeyFlag;

        if (! juce::isPositiveAndBelow (low, 15))
            return {};

        const bool flats = low >= 8;
        const auto count = flats ? low - 7 : low;
        const auto accidentals = count == 0 ? juce::String ("Natural")
                                            : juce::String::repeatedString (flats ? "b" : "#", count);

        return juce::String ((keyCode & minorKeyFlag) != 0 ? minorNames[low] : majorNames[low])
                 + " (" + accidentals + ")";
    }

    //==============================================================================
    void Measure::readXml (SongFactory& factory, const juce::XmlElement& element, const Measure* previous)
    {
        clef = previous != nullptr ? previous->clef : (int) trebleClef;
        keySignature = previous != nullptr ? previous->keySignature : 0;

        if (auto* clefElement = element.getChildByName ("Clef"))
            clef = ModelXml::getInt (*clefElement, "value", clef);

        if (auto* keyElement = element.getChildByName ("KeySign"))
            keySignature = ModelXml::getInt (*keyElement, "value", keySignature);

        if (element.getChildByName ("Beats") == nullptr)
            return;

        auto state = makeBeatReadState();

        for (auto* beatElement : element.getChildWithTagNameIterator ("Beat"))
        {
            auto beat = factory.createBeat();
            beat->readXml (factory, *beatElement, state);
            addBeat (std::move (beat));
        }
    }

    void Measure::writeXml (juce::XmlElement& element, const Measure* previous, int position) const
    {
        element.setAttribute ("id", position);

        if (previous == nullptr || previous->clef != clef)
            element.createNewChildElement ("Clef")->setAttribute ("value", clef);

        if (previous == nullptr || previous->keySignature != keySignature)
            element.createNewChildElement ("KeySign")->setAttribute ("value", keySignature);

        for (auto& beat : beats)
            beat->writeXml (*element.createNewChildElement ("Beat"), false);

        element.createNewChildElement ("Beats");
    }

    void Measure::copyTo (SongFactory& factory, Measure& target) const
    {
        target.clearBeats();
        target.clef = clef;
        target.keySignature = keySignature;

        for (auto& beat : beats)
            target.addBeat (beat->clone (factory));

        target.beatsSorted = false;
    }

    std::shared_ptr<Measure> Measure::clone (SongFactory& factory, std::shared_ptr<MeasureHeader> newHeader) const
    {
        auto copy = factory.createMeasure (std::move (newHeader));
        copyTo (factory, *copy);
        return copy;
    }
}
