#include "score/model/MeasureHeader.h"
#include "score/model/Marker.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"

namespace pvl
{
    MeasureHeader::MeasureHeader (std::shared_ptr<TimeSignature> ts, std::shared_ptr<Tempo> t)
        : timeSignature (std::move (ts)), tempo (std::move (t))
    {
        jassert (timeSignature != nullptr && tempo != nullptr);
    }

    MeasureHeader::~MeasureHeader() = default;

    void MeasureHeader::setMarker (std::shared_ptr<Marker> newMarker)
    {
        marker = std::move (newMarker);

        if (marker != nullptr)
            marker->setMeasure (number);
    }

    void MeasureHeader::setNumber (int newNumber)
    {
        number = newNumber;

        if (marker != nullptr)
            marker->setMeasure (number);
    }

    //==============================================================================
    juce::int64 MeasureHeader::getLength() const noexcept
    {
        return timeSignature->getBarTicks();
    }

    double MeasureHeader::getLengthInSeconds() const noexcept
    {
        if (tempo->getValue() <= 0)
            return 0.0;

        return (double) getLength() * 60.0 / ((double) tempo->getValue() * Duration::ticksPerQuarter);
    }

    int MeasureHeader::getTempoValue() const noexcept          { return tempo != nullptr ? tempo->getValue() : 0; }
    int MeasureHeader::getNumerator() const noexcept           { return timeSignature != nullptr ? timeSignature->getNumerator() : 0; }
    int MeasureHeader::getDenominatorValue() const noexcept    { return timeSignature != nullptr ? timeSignature->getDenominator().getValue() : 0; }

    juce::String MeasureHeader::getTripletFeelName (int code)
    {
        switch (code)
        {
            case noTripletFeel:         return "No triplet feel";
            case tripletFeelEighth:     return "Triplet feel 8th";
            case tripletFeelSixteenth:  return "Triplet feel 16th";
            default:                    return {};
        }
    }

    //==============================================================================
    void MeasureHeader::copyTo (SongFactory& factory, MeasureHeader& target, bool copyNumber) const
    {
        target.attachment.reset();

        if (copyNumber)
            target.setNumber (number);

        target.start = start;
        target.realValue = realValue;
        timeSignature->copyTo (*target.timeSignature);
        tempo->copyTo (*target.tempo);
        target.setMarker (marker != nullptr ? marker->clone (factory) : nullptr);
        target.openRepeat = openRepeat;
        target.alternateEndings = alternateEndings;
        target.closeRepeat = closeRepeat;
        target.tripletFeel = tripletFeel;
        target.sarnSet = sarnSet < 1 ? 0 : sarnSet;
        target.attachment = attachment;
    }

    std::shared_ptr<MeasureHeader> MeasureHeader::clone (SongFactory& factory) const
    {
        auto copy = factory.createMeasureHeader();
        copyTo (factory, *copy, true);
        return copy;
    }

    void MeasureHeader::readXml (SongFactory& factory, const juce::XmlElement& element, int barNumber,
                                 juce::int64 barStart, const MeasureHeader* previous)
    {
        setNumber (barNumber);
        start = barStart;

        const auto tempoValue = ModelXml::getInt (element, "tempo", 0);

        if (tempoValue > 0)
            tempo->setValue (tempoValue);
        else if (previous != nullptr)
            tempo->setValue (previous->getTempoValue());

        openRepeat = element.getBoolAttribute ("open_repeat", false);
        closeRepeat = ModelXml::getIntInRange (element, "close_repeat", 0, 0, maxRepeatCount);
        alternateEndings = ModelXml::getInt (element, "alt_repeat", 0);

        if (auto* timeSign = element.getChildByName ("time_sign"))
        {
            timeSignature->readXml (*timeSign);
        }
        else if (previous != nullptr)
        {
            previous->timeSignature->copyTo (*timeSignature);
        }
        else
        {
            timeSignature->setNumerator (4);
            timeSignature->getDenominator().setValue (Duration::quarter);
        }

        if (auto* label = element.getChildByName ("label"))
        {
            auto newMarker = factory.createMarker();
            newMarker->readXml (*label);
            setMarker (newMarker);
        }
        else
        {
            setMarker (nullptr);
        }

        setSarnSet (ModelXml::getInt (element, "sarn_set", sarnSet));
        attachment.reset();

        // Older files carry no triplet feel; the bar then keeps what it had.
        const auto feel = ModelXml::getInt (element, "triplet_feel", tripletFeel);
        tripletFeel = (feel >= noTripletFeel && feel <= tripletFeelSixteenth) ? feel : (int) noTripletFeel;
    }

    void MeasureHeader::writeXml (juce::XmlElement& element, const MeasureHeader* previous) const
    {
        element.setAttribute ("id", number);

        if (previous == nullptr || previous->getTempoValue() != getTempoValue())
            element.setAttribute ("tempo", getTempoValue());

        if (openRepeat)
            ModelXml::setYes (element, "open_repeat");

        if (closeRepeat > 0)
            element.setAttribute ("close_repeat", closeRepeat);

        if (alternateEndings > 0)
            element.setAttribute ("alt_repeat", alternateEndings);

        element.setAttribute ("sarn_set", sarnSet);

        if (tripletFeel != noTripletFeel)
            element.setAttribute ("triplet_feel", tripletFeel);

        if (previous == nullptr || previous->getNumerator() != getNumerator()
             || previous->getDenominatorValue() != getDenominatorValue())
            timeSignature->writeXml (*element.createNewChildElement ("time_sign"));

        if (marker != nullptr)
            marker->writeXml (*element.createNewChildElement ("label"));
    }
}
