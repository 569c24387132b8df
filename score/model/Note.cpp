#include "score/model/Note.h"
#include "score/model/Beat.h"
#include "score/model/InstrString.h"
#include "score/model/Measure.h"
#include "score/model/ModelXml.h"
#include "score/model/NoteEffect.h"
#include "score/model/PercussionLabels.h"
#include "score/model/ScoreTrack.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

namespace pvl
{
    Note::Note (std::shared_ptr<NoteEffect> e) : effect (std::move (e))
    {
        jassert (effect != nullptr);
    }

    Note::~Note() = default;

    std::shared_ptr<Note> Note::clone (SongFactory& factory) const
    {
        auto copy = factory.createNote();
        copy->fret = fret;
        copy->string = string;
        copy->tied = tied;

        // A note from the factory comes with a fresh effect of its own: fill that one in.
        if (copy->effect != nullptr)
            effect->copyTo (factory, *copy->effect);
        else
            copy->effect = effect->clone (factory);

        return copy;
    }

    //==============================================================================
    Measure* Note::getMeasure() const noexcept
    {
        if (voice == nullptr || voice->getBeat() == nullptr)
            return nullptr;

        return voice->getBeat()->getMeasure();
    }

    ScoreTrack* Note::getTrack() const noexcept
    {
        auto* measure = getMeasure();
        return measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;
    }

    int Note::getValue() const
    {
        if (auto* track = getTrack())
            for (auto& s : track->getStrings())
                if (s->getNumber() == string)
                    return ModelXml::saturatingToInt ((juce::int64) fret + s->getTuning());

        return fret;
    }

    int Note::getRealValue() const
    {
        const auto value = getValue();
        return isPercussion() ? getDrumKitPieceIndex (value) : value;
    }

    juce::String Note::getFretText() const
    {
        juce::String label;

        if (effect->isDeadNote())
            label = "X";
        else if (isPercussion())
            label = getPercussionAbbreviation (fret);
        else
            label = juce::String (fret);

        if (effect->isGhostNote() || tied)
            label = "(" + label + ")";

        return label;
    }

    bool Note::isPercussion() const
    {
        auto* track = getTrack();
        return track != nullptr && track->getInstrument() == 0;
    }

    bool Note::isAccent() const noexcept            { return effect->isAccentuatedNote(); }
    bool Note::isHeavyAccent() const noexcept       { return effect->isHeavyAccentuatedNote(); }
    void Note::setAccent (bool shouldBeOn)          { effect->setAccentuatedNote (shouldBeOn); }
    void Note::setHeavyAccent (bool shouldBeOn)     { effect->setHeavyAccentuatedNote (shouldBeOn); }

    //==============================================================================
    void Note::readXml (SongFactory& factory, const juce::XmlElement& element)
    {
        fret = ModelXml::getInt (element, "fret", 0);
        string = ModelXml::getInt (element, "string", 1);
        tied = element.getBoolAttribute ("tied", false);

        if (auto* effects = element.getChildByName ("Effects"))
            effect->readXml (factory, *effects);
    }

    void Note::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("fret", fret);
        element.setAttribute ("string", string);

        if (tied)
            ModelXml::setYes (element, "tied");

        if (effect->hasAnyEffect())
            effect->writeXml (*element.createNewChildElement ("Effects"));
    }
}
