#include "score/model/Beat.h"
#include "score/model/BeatReadState.h"
#include "score/model/Chord.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/Measure.h"
#include "score/model/ModelXml.h"
#include "score/model/NoteEffect.h"
#include "score/model/ScoreText.h"
#include "score/model/SongFactory.h"
#include "score/model/Stroke.h"
#include "score/model/Voice.h"

namespace pvl
{
    Beat::Beat (std::shared_ptr<Voice> voice)
    {
        jassert (voice != nullptr);
        voice->setBeat (this);
        voices[0] = std::move (voice);
    }

    Beat::~Beat()
    {
        // Parts may outlive the beat in clipboards or undo records: leave no dangling references.
        if (chord != nullptr && chord->getBeat() == this)
            chord->setBeat (nullptr);

        if (text != nullptr && text->getBeat() == this)
            text->setBeat (nullptr);

        for (auto& v : voices)
            if (v != nullptr && v->getBeat() == this)
                v->setBeat (nullptr);
    }

    void Beat::removeChord()
    {
        if (chord != nullptr && chord->getBeat() == this)
            chord->setBeat (nullptr);

        chord.reset();
    }

    void Beat::setChord (std::shared_ptr<Chord> newChord)
    {
        if (chord != nullptr && chord != newChord && chord->getBeat() == this)
            chord->setBeat (nullptr);

        chord = std::move (newChord);

        if (chord != nullptr)
            chord->setBeat (this);
    }

    void Beat::setText (std::shared_ptr<ScoreText> newText)
    {
        if (text != nullptr && text != newText && text->getBeat() == this)
            text->setBeat (nullptr);

        text = std::move (newText);

        if (text != nullptr)
            text->setBeat (this);
    }

    void Beat::removeText()
    {
        if (text != nullptr)
            text->setBeat (nullptr);

        text.reset();
    }

    Voice* Beat::getVoice (int voiceIndex) const noexcept
    {
        return juce::isPositiveAndBelow (voiceIndex, numVoices) ? voices[(size_t) voiceIndex].get() : nullptr;
    }

    void Beat::createVoice (SongFactory& factory)
    {
        if (voices[0] != nullptr && voices[0]->getBeat() == this)
            voices[0]->setBeat (nullptr);

        voices[0] = factory.createVoice (0);
        voices[0]->setBeat (this);
    }

    std::shared_ptr<Voice> Beat::getSharedVoice (int voiceIndex) const
    {
        return juce::isPositiveAndBelow (voiceIndex, numVoices) ? voices[(size_t) voiceIndex] : nullptr;
    }

    void Beat::setVoice (std::shared_ptr<Voice> newVoice)
    {
        if (newVoice == nullptr || ! juce::isPositiveAndBelow (newVoice->getIndex(), numVoices))
            return;

        auto& slot = voices[(size_t) newVoice->getIndex()];

        if (slot != nullptr && slot != newVoice && slot->getBeat() == this)
            slot->setBeat (nullptr);

        newVoice->setBeat (this);
        slot = std::move (newVoice);
    }

    bool Beat::isRestBeat() const noexcept
    {
        for (auto& v : voices)
            if (v != nullptr && ! v->isEmpty() && v->getNumNotes() > 0)
                return false;

        return true;
    }

    void Beat::setPickStroke (int newPickStroke) noexcept
    {
        pickStroke = (juce::int8) (juce::isPositiveAndNotGreaterThan (newPickStroke, (int) pickStrokeDown) ? newPickStroke : 0);
    }

    std::shared_ptr<Beat> Beat::getShared() const
    {
        if (measure == nullptr)
            return {};

        for (auto& b : measure->getBeats())
            if (b.get() == this)
                return b;

        return {};
    }

    //==============================================================================
    bool Beat::hasAccent() const noexcept           { return getVoice()->hasAccent(); }
    bool Beat::hasHeavyAccent() const noexcept      { return getVoice()->hasHeavyAccent(); }

    void Beat::setAccent (int voiceIndex, bool shouldBeOn)
    {
        if (auto* v = getVoice (voiceIndex))
            v->setAccent (shouldBeOn);
    }

    void Beat::setHeavyAccent (int voiceIndex, bool shouldBeOn)
    {
        if (auto* v = getVoice (voiceIndex))
            v->setHeavyAccent (shouldBeOn);
    }

    void Beat::mergeNoteEffectFlags (const NoteEffect* effect)
    {
        mergeEffectFlags (effectFlags, harmonicLabel, effect);
    }

    void Beat::mergeEffectFlags (juce::uint16& flags, juce::String& label, const NoteEffect* effect)
    {
        if (effect == nullptr || ! effect->hasAnyEffect())
            return;

        if (effect->isHeavyAccentuatedNote())
        {
            flags = (juce::uint16) ((flags | heavyAccentFlag) & ~accentFlag);
        }
        else if (effect->isAccentuatedNote() && (flags & heavyAccentFlag) == 0)
        {
            flags |= accentFlag;
        }

        if (auto& harmonic = effect->getHarmonic())
        {
            flags |= harmonicFlag;
            label = EffectHarmonic::getShortLabel (harmonic->getType());
        }

        const std::pair<bool, EffectFlag> simpleFlags[] =
        {
            { effect->isTapping(),                 tappingFlag },
            { effect->isSlapping(),                slappingFlag },
            { effect->isPopping(),                 poppingFlag },
            { effect->isPalmMute(),                palmMuteFlag },
            { effect->isLetRing(),                 letRingFlag },
            { effect->isVibrato(),                 vibratoFlag },
            { effect->getTrill() != nullptr,       trillFlag },
            { effect->isFadeIn(),                  fadeInFlag },
            { effect->isFadeOut(),                 fadeOutFlag },
            { effect->hasBend(),                   bendFlag },
            { effect->getTremoloBar() != nullptr,  tremoloBarFlag }
        };

        for (auto& [isSet, flag] : simpleFlags)
            if (isSet)
                flags |= flag;
    }

    //==============================================================================
    void Beat::readXml (SongFactory& factory, const juce::XmlElement& element, BeatReadState& state)
    {
        state.position = std::max (state.position, state.lowerBound);
        start = state.position;

        if (auto* strokeElement = element.getChildByName ("Stroke"))
            stroke.readXml (*strokeElement);

        if (auto* chordElement = element.getChildByName ("Chord"))
        {
            auto newChord = factory.createChord (0);
            newChord->readXml (*chordElement);
            setChord (newChord);
        }

        if (auto* textElement = element.getChildByName ("Text"))
            setText (factory.createScoreText (textElement->getStringAttribute ("value")));

        setPickStroke (ModelXml::getInt (element, "pick", 0));

        auto& voice = *getVoice();
        voice.setEmpty (true);

        if (ModelXml::getInt (element, "duration", 0) > 0)
            state.runningDuration.readXml (element);

        duration = state.runningDuration;
        state.position += duration.getTicks();

        voice.setDirection (ModelXml::getInt (element, "dir", 0));
        voice.setVelocity (Velocities::fromName (element.getStringAttribute ("dyn")));
        voice.readNotes (factory, element);
        voice.setEmpty (false);
    }

    void Beat::writeXml (juce::XmlElement& element, bool notesOnly) const
    {
        auto& voice = *getVoice();

        if (! notesOnly)
        {
            if (stroke.getDirection() != 0)
                stroke.writeXml (*element.createNewChildElement ("Stroke"));

            if (chord != nullptr)
                chord->writeXml (*element.createNewChildElement ("Chord"));

            if (text != nullptr)
                text->writeXml (*element.createNewChildElement ("Text"));

            if (pickStroke != noPickStroke)
                element.setAttribute ("pick", (int) pickStroke);

            duration.writeXml (element);

            if (voice.getDirection() != 0)
                element.setAttribute ("dir", voice.getDirection());

            element.setAttribute ("dyn", Velocities::getShortName (voice.getVelocity()));
        }

        voice.writeNotes (element);
    }

    std::shared_ptr<Beat> Beat::clone (SongFactory& factory) const
    {
        auto copy = factory.createBeat();
        copy->start = start;
        copy->duration = duration;
        stroke.copyTo (copy->stroke);
        copy->pickStroke = pickStroke;

        if (voices[0] != nullptr)
        {
            if (copy->voices[0] != nullptr && copy->voices[0]->getBeat() == copy.get())
                copy->voices[0]->setBeat (nullptr);

            copy->voices[0] = voices[0]->clone (factory, copy.get());
        }

        if (chord != nullptr)
        {
            auto chordCopy = factory.createChord (chord->getNumStrings());
            chord->copyTo (*chordCopy);
            copy->setChord (chordCopy);
        }

        if (text != nullptr)
            copy->setText (factory.createScoreText (text->getText()));

        return copy;
    }
}
