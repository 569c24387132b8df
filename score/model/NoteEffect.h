#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;
    class EffectBend;
    class EffectTremoloBar;
    class EffectHarmonic;
    class EffectGrace;
    class EffectTrill;
    class EffectTremoloPicking;

    /** The effects of one note: sixteen articulation flags and six optional sub-effects.

        Effects that cannot sound together exclude each other: the setters of the pitch effects
        drop or clear what they conflict with, and four groups of flags are mutually exclusive
        (ghost/accent/heavy accent, palm mute/staccato/let ring, tapping/slapping/popping,
        fade in/fade out). Setting a flag to false never changes another one.
    */
    class NoteEffect
    {
    public:
        NoteEffect() = default;
        virtual ~NoteEffect() = default;

        //==============================================================================
        // Sub-effects
        const std::shared_ptr<EffectBend>& getBend() const noexcept                     { return bend; }
        const std::shared_ptr<EffectTremoloBar>& getTremoloBar() const noexcept         { return tremoloBar; }
        const std::shared_ptr<EffectHarmonic>& getHarmonic() const noexcept             { return harmonic; }
        const std::shared_ptr<EffectGrace>& getGrace() const noexcept                   { return grace; }
        const std::shared_ptr<EffectTrill>& getTrill() const noexcept                   { return trill; }
        const std::shared_ptr<EffectTremoloPicking>& getTremoloPicking() const noexcept { return tremoloPicking; }

        /** True when the bend exists and has at least one point. */
        bool hasBend() const noexcept;

        /** True when any of the six sub-effects is present (a bend even without points): one
            byte next to the flags, so that a look at a note's effects stays on one cache line. */
        bool hasSubEffect() const noexcept                  { return subEffectBits != 0; }

        /** Stores the bend; one with points drops trill, tremolo bar and tremolo picking and
            clears dead note, slide and hammer. */
        void setBend (std::shared_ptr<EffectBend> newBend);

        /** Stores the curve; any curve (even without points) drops bend, trill and tremolo
            picking and clears dead note, slide and hammer. */
        void setTremoloBar (std::shared_ptr<EffectTremoloBar> newTremoloBar);

        /** Stores tremolo picking; when present drops trill, bend and tremolo bar and clears
            vibrato, dead note, slide and hammer. */
        void setTremoloPicking (std::shared_ptr<EffectTremoloPicking> newTremoloPicking);

        /** Stores the trill; when present drops bend, tremolo bar and tremolo picking and
            clears vibrato, dead note, slide and hammer. */
        void setTrill (std::shared_ptr<EffectTrill> newTrill);

        /** Stores the grace note (no exclusions). */
        void setGrace (std::shared_ptr<EffectGrace> newGrace);

        /** Stores the harmonic (no exclusions). */
        void setHarmonic (std::shared_ptr<EffectHarmonic> newHarmonic);

        //==============================================================================
        // Pitch flags
        bool isVibrato() const noexcept             { return vibrato; }
        bool isDeadNote() const noexcept            { return deadNote; }
        bool isSlide() const noexcept               { return slide; }
        bool isHammer() const noexcept              { return hammer; }

        /** Vibrato on drops trill and tremolo picking. */
        void setVibrato (bool shouldBeOn);

        /** Dead note on drops bend, trill, tremolo bar and tremolo picking and clears slide and hammer. */
        void setDeadNote (bool shouldBeOn);

        /** Slide on drops trill, bend, tremolo bar and tremolo picking and clears dead note and hammer. */
        void setSlide (bool shouldBeOn);

        /** Hammer on drops trill, bend, tremolo bar and tremolo picking and clears dead note and slide. */
        void setHammer (bool shouldBeOn);

        //==============================================================================
        // Articulation flags, with their group exclusions
        bool isGhostNote() const noexcept               { return ghostNote; }
        bool isAccentuatedNote() const noexcept         { return accentuatedNote; }
        bool isHeavyAccentuatedNote() const noexcept    { return heavyAccentuatedNote; }
        bool isPalmMute() const noexcept                { return palmMute; }
        bool isStaccato() const noexcept                { return staccato; }
        bool isLegato() const noexcept                  { return legato; }
        bool isTapping() const noexcept                 { return tapping; }
        bool isSlapping() const noexcept                { return slapping; }
        bool isPopping() const noexcept                 { return popping; }
        bool isFadeIn() const noexcept                  { return fadeIn; }
        bool isFadeOut() const noexcept                 { return fadeOut; }
        bool isLetRing() const noexcept                 { return letRing; }

        void setGhostNote (bool shouldBeOn);
        void setAccentuatedNote (bool shouldBeOn);
        void setHeavyAccentuatedNote (bool shouldBeOn);
        void setPalmMute (bool shouldBeOn);
        void setStaccato (bool shouldBeOn);
        void setLetRing (bool shouldBeOn);
        void setLegato (bool shouldBeOn);
        void setTapping (bool shouldBeOn);
        void setSlapping (bool shouldBeOn);
        void setPopping (bool shouldBeOn);
        void setFadeIn (bool shouldBeOn);
        void setFadeOut (bool shouldBeOn);

        //==============================================================================
        /** True when any sub-effect is present (a bend only with points) or any flag is set. */
        bool hasAnyEffect() const noexcept;

        /** A new effect from the factory with this effect's values, combined as the setters allow. */
        std::shared_ptr<NoteEffect> clone (SongFactory& factory) const;

        /** Gives a fresh effect (one with nothing set) this effect's values the way clone does. */
        void copyTo (SongFactory& factory, NoteEffect& target) const;

        /** Reads an "Effects" element. */
        void readXml (SongFactory& factory, const juce::XmlElement& element);

        /** Fills an "Effects" element. */
        void writeXml (juce::XmlElement& element) const;

    private:
        void dropPitchCurves (bool keepBend, bool keepTremoloBar);
        void updateSubEffectBits() noexcept;

        std::shared_ptr<EffectBend> bend;
        std::shared_ptr<EffectTremoloBar> tremoloBar;
        std::shared_ptr<EffectHarmonic> harmonic;
        std::shared_ptr<EffectGrace> grace;
        std::shared_ptr<EffectTrill> trill;
        std::shared_ptr<EffectTremoloPicking> tremoloPicking;
        bool vibrato = false;
        bool deadNote = false;
        bool slide = false;
        bool hammer = false;
        bool ghostNote = false;
        bool accentuatedNote = false;
        bool heavyAccentuatedNote = false;
        bool palmMute = false;
        bool staccato = false;
        bool legato = false;
        bool tapping = false;
        bool slapping = false;
        bool popping = false;
        bool fadeIn = false;
        bool fadeOut = false;
        bool letRing = false;
        juce::uint8 subEffectBits = 0;      // one bit per sub-effect present, kept by every setter

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteEffect)
    };
}
