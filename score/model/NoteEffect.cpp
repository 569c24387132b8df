#include "score/model/NoteEffect.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectGrace.h"
#include "score/model/EffectHarmonic.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/EffectTremoloPicking.h"
#include "score/model/EffectTrill.h"
#include "score/model/ModelXml.h"
#include "score/model/SongFactory.h"

#include <cstring>

namespace pvl
{
    namespace
    {
        // The attributes of the flags, in the order they are written. "legato" and "fade_out"
        // come last so that files written before they existed read the same.
        struct FlagAttribute
        {
            const char* name;
            bool (NoteEffect::*get)() const noexcept;
            void (NoteEffect::*set) (bool);
        };

        const FlagAttribute writtenFlags[] =
        {
            { "vibrato",      &NoteEffect::isVibrato,              &NoteEffect::setVibrato },
            { "dead",         &NoteEffect::isDeadNote,             &NoteEffect::setDeadNote },
            { "slide",        &NoteEffect::isSlide,                &NoteEffect::setSlide },
            { "hammer",       &NoteEffect::isHammer,               &NoteEffect::setHammer },
            { "ghost",        &NoteEffect::isGhostNote,            &NoteEffect::setGhostNote },
            { "accent",       &NoteEffect::isAccentuatedNote,      &NoteEffect::setAccentuatedNote },
            { "heavy_accent", &NoteEffect::isHeavyAccentuatedNote, &NoteEffect::setHeavyAccentuatedNote },
            { "palm_mute",    &NoteEffect::isPalmMute,             &NoteEffect::setPalmMute },
            { "staccato",     &NoteEffect::isStaccato,             &NoteEffect::setStaccato },
            { "tapping",      &NoteEffect::isTapping,              &NoteEffect::setTapping },
            { "slapping",     &NoteEffect::isSlapping,             &NoteEffect::setSlapping },
            { "popping",      &NoteEffect::isPopping,              &NoteEffect::setPopping },
            { "fade_in",      &NoteEffect::isFadeIn,               &NoteEffect::setFadeIn },
            { "let_ring",     &NoteEffect::isLetRing,              &NoteEffect::setLetRing },
            { "legato",       &NoteEffect::isLegato,               &NoteEffect::setLegato },
            { "fade_out",     &NoteEffect::isFadeOut,              &NoteEffect::setFadeOut }
        };

        // Reading order of the articulation flags: within a group the later one wins when a
        // file sets two.
        const char* const articulationReadOrder[] =
        {
            "ghost", "accent", "heavy_accent", "palm_mute", "staccato", "legato", "tapping",
            "slapping", "popping", "fade_in", "fade_out", "let_ring"
        };

        const FlagAttribute& findFlag (const char* name)
        {
            for (auto& flag : writtenFlags)
                if (std::strcmp (flag.name, name) == 0)
                    return flag;

            jassertfalse;
            return writtenFlags[0];
        }
    }

    //==============================================================================
    bool NoteEffect::hasBend() const noexcept
    {
        return bend != nullptr && bend->hasPoints();
    }

    void NoteEffect::updateSubEffectBits() noexcept
    {
        subEffectBits = (juce::uint8) ((bend != nullptr ? 1 : 0) | (tremoloBar != nullptr ? 2 : 0) | (harmonic != nullptr ? 4 : 0)
                                       | (grace != nullptr ? 8 : 0) | (trill != nullptr ? 16 : 0) | (tremoloPicking != nullptr ? 32 : 0));
    }

    void NoteEffect::dropPitchCurves (bool keepBend, bool keepTremoloBar)
    {
        trill.reset();
        tremoloPicking.reset();

        if (! keepBend)
            bend.reset();

        if (! keepTremoloBar)
            tremoloBar.reset();
    }

    void NoteEffect::setBend (std::shared_ptr<EffectBend> newBend)
    {
        bend = std::move (newBend);

        if (hasBend())
        {
            dropPitchCurves (true, false);
            deadNote = slide = hammer = false;
        }

        updateSubEffectBits();
    }

    void NoteEffect::setTremoloBar (std::shared_ptr<EffectTremoloBar> newTremoloBar)
    {
        tremoloBar = std::move (newTremoloBar);

        if (tremoloBar != nullptr)
        {
            dropPitchCurves (false, true);
            deadNote = slide = hammer = false;
        }

        updateSubEffectBits();
    }

    void NoteEffect::setTremoloPicking (std::shared_ptr<EffectTremoloPicking> newTremoloPicking)
    {
        auto kept = std::move (newTremoloPicking);

        if (kept != nullptr)
        {
            dropPitchCurves (false, false);
            vibrato = deadNote = slide = hammer = false;
        }

        tremoloPicking = std::move (kept);

        updateSubEffectBits();
    }

    void NoteEffect::setTrill (std::shared_ptr<EffectTrill> newTrill)
    {
        auto kept = std::move (newTrill);

        if (kept != nullptr)
        {
            dropPitchCurves (false, false);
            vibrato = deadNote = slide = hammer = false;
        }

        trill = std::move (kept);

        updateSubEffectBits();
    }

    void NoteEffect::setGrace (std::shared_ptr<EffectGrace> newGrace)
    {
        grace = std::move (newGrace);
        updateSubEffectBits();
    }

    void NoteEffect::setHarmonic (std::shared_ptr<EffectHarmonic> newHarmonic)
    {
        harmonic = std::move (newHarmonic);
        updateSubEffectBits();
    }

    //==============================================================================
    void NoteEffect::setVibrato (bool shouldBeOn)
    {
        vibrato = shouldBeOn;

        if (shouldBeOn)
        {
            trill.reset();
            tremoloPicking.reset();
        }

        updateSubEffectBits();
    }

    void NoteEffect::setDeadNote (bool shouldBeOn)
    {
        deadNote = shouldBeOn;

        if (shouldBeOn)
        {
            dropPitchCurves (false, false);
            slide = hammer = false;
        }

        updateSubEffectBits();
    }

    void NoteEffect::setSlide (bool shouldBeOn)
    {
        slide = shouldBeOn;

        if (shouldBeOn)
        {
            dropPitchCurves (false, false);
            deadNote = hammer = false;
        }

        updateSubEffectBits();
    }

    void NoteEffect::setHammer (bool shouldBeOn)
    {
        hammer = shouldBeOn;

        if (shouldBeOn)
        {
            dropPitchCurves (false, false);
            deadNote = slide = false;
        }

        updateSubEffectBits();
    }

    //==============================================================================
    void NoteEffect::setGhostNote (bool on)             { ghostNote = on;            if (on) accentuatedNote = heavyAccentuatedNote = false; }
    void NoteEffect::setAccentuatedNote (bool on)       { accentuatedNote = on;      if (on) ghostNote = heavyAccentuatedNote = false; }
    void NoteEffect::setHeavyAccentuatedNote (bool on)  { heavyAccentuatedNote = on; if (on) ghostNote = accentuatedNote = false; }
    void NoteEffect::setPalmMute (bool on)              { palmMute = on;             if (on) staccato = letRing = false; }
    void NoteEffect::setStaccato (bool on)              { staccato = on;             if (on) palmMute = letRing = false; }
    void NoteEffect::setLetRing (bool on)               { letRing = on;              if (on) palmMute = staccato = false; }
    void NoteEffect::setLegato (bool on)                { legato = on; }
    void NoteEffect::setTapping (bool on)               { tapping = on;              if (on) slapping = popping = false; }
    void NoteEffect::setSlapping (bool on)              { slapping = on;             if (on) tapping = popping = false; }
    void NoteEffect::setPopping (bool on)               { popping = on;              if (on) tapping = slapping = false; }
    void NoteEffect::setFadeIn (bool on)                { fadeIn = on;               if (on) fadeOut = false; }
    void NoteEffect::setFadeOut (bool on)               { fadeOut = on;              if (on) fadeIn = false; }

    //==============================================================================
    bool NoteEffect::hasAnyEffect() const noexcept
    {
        return hasBend() || tremoloBar != nullptr || harmonic != nullptr || grace != nullptr
            || trill != nullptr || tremoloPicking != nullptr
            || vibrato || deadNote || slide || hammer || ghostNote || accentuatedNote
            || heavyAccentuatedNote || palmMute || staccato || legato || tapping || slapping
            || popping || fadeIn || fadeOut || letRing;
    }

    std::shared_ptr<NoteEffect> NoteEffect::clone (SongFactory& factory) const
    {
        auto copy = factory.createNoteEffect();
        copyTo (factory, *copy);
        return copy;
    }

    void NoteEffect::copyTo (SongFactory& factory, NoteEffect& target) const
    {
        auto* copy = &target;

        copy->setVibrato (vibrato);
        copy->setDeadNote (deadNote);
        copy->setSlide (slide);
        copy->setHammer (hammer);

        copy->setGhostNote (ghostNote);
        copy->setAccentuatedNote (accentuatedNote);
        copy->setHeavyAccentuatedNote (heavyAccentuatedNote);
        copy->setPalmMute (palmMute);
        copy->setLetRing (letRing);
        copy->setStaccato (staccato);
        copy->setLegato (legato);
        copy->setTapping (tapping);
        copy->setSlapping (slapping);
        copy->setPopping (popping);
        copy->setFadeIn (fadeIn);
        copy->setFadeOut (fadeOut);

        copy->setBend (hasBend() ? std::dynamic_pointer_cast<EffectBend> (bend->clone (factory)) : nullptr);
        copy->setTremoloBar (tremoloBar != nullptr ? std::dynamic_pointer_cast<EffectTremoloBar> (tremoloBar->clone (factory)) : nullptr);
        copy->setHarmonic (harmonic != nullptr ? harmonic->clone (factory) : nullptr);
        copy->setGrace (grace != nullptr ? grace->clone (factory) : nullptr);
        copy->setTrill (trill != nullptr ? trill->clone (factory) : nullptr);
        copy->setTremoloPicking (tremoloPicking != nullptr ? tremoloPicking->clone (factory) : nullptr);
    }

    //==============================================================================
    void NoteEffect::readXml (SongFactory& factory, const juce::XmlElement& element)
    {
        for (auto name : { "vibrato", "dead", "slide", "hammer" })
        {
            auto& flag = findFlag (name);
            (this->*flag.set) (element.getBoolAttribute (name, false));
        }

        for (auto name : articulationReadOrder)
        {
            auto& flag = findFlag (name);
            (this->*flag.set) (element.getBoolAttribute (name, false));
        }

        if (auto* child = element.getChildByName ("Bend"))
        {
            auto curve = factory.createEffectBend();
            curve->readXml (*child);
            setBend (curve);
        }

        if (auto* child = element.getChildByName ("Grace"))
        {
            auto newGrace = factory.createEffectGrace();
            newGrace->readXml (*child);
            setGrace (newGrace);
        }

        if (auto* child = element.getChildByName ("Harmonic"))
        {
            auto newHarmonic = factory.createEffectHarmonic();
            newHarmonic->readXml (*child);
            setHarmonic (newHarmonic);
        }

        if (auto* child = element.getChildByName ("TremoloBar"))
        {
            auto curve = factory.createEffectTremoloBar();
            curve->readXml (*child);
            setTremoloBar (curve);
        }

        if (auto* child = element.getChildByName ("TremoloPicking"))
        {
            auto picking = factory.createEffectTremoloPicking();
            picking->readXml (*child);
            setTremoloPicking (picking);
        }

        if (auto* child = element.getChildByName ("Trill"))
        {
            auto newTrill = factory.createEffectTrill();
            newTrill->readXml (*child);
            setTrill (newTrill);
        }
    }

    void NoteEffect::writeXml (juce::XmlElement& element) const
    {
        for (auto& flag : writtenFlags)
            if ((this->*flag.get)())
                ModelXml::setYes (element, flag.name);

        if (hasBend())
            bend->writeXml (*element.createNewChildElement ("Bend"));

        if (grace != nullptr)
            grace->writeXml (*element.createNewChildElement ("Grace"));

        if (harmonic != nullptr)
            harmonic->writeXml (*element.createNewChildElement ("Harmonic"));

        if (tremoloBar != nullptr)
            tremoloBar->writeXml (*element.createNewChildElement ("TremoloBar"));

        if (tremoloPicking != nullptr)
            tremoloPicking->writeXml (*element.createNewChildElement ("TremoloPicking"));

        if (trill != nullptr)
            trill->writeXml (*element.createNewChildElement ("Trill"));
    }
}
