#pragma once

#include "score/model/Voice.h"
#include <vector>

namespace pvl
{
    class LayoutBase;
    class Note;
    class BeatGroup;
    class BeatImpl;
    class MeasureImpl;
    class Painter;

    /** The voice the application uses: the model voice plus its layout values (outer notes,
        strings in use, beam role, stem or rest extent) and its rhythm painting. */
    class VoiceImpl : public Voice
    {
    public:
        /** Beam roles. */
        enum BeamRole { joinsPrevious = 1, standsAlone = 2, continuesGroup = 3, leadsToNext = 4 };

        explicit VoiceImpl (int index);
        ~VoiceImpl() override;

        void resetLayout();
        void addNoteToRange (Note& note);
        void layoutRhythm (LayoutBase& layout);
        void layoutRest (LayoutBase& layout);
        void layoutBeamRole (LayoutBase& layout);

        BeatImpl* getBeatImpl() const noexcept;
        MeasureImpl* getMeasureImpl() const noexcept;
        /** True when the voice is filled and holds notes. */
        bool hasSoundingNotes() const noexcept                  { return ! isEmpty() && getNumNotes() > 0; }

        /** Paints rests, stems, flags, beams and the notes; y is the track block's top. */
        void paint (LayoutBase& layout, Painter& painter, int x, int y);
        void paintDots (LayoutBase& layout, Painter& painter, float x, float y, float size, bool keepColour);

        //==============================================================================
        int shownDynamics = -1;
        int beamRole = standsAlone;
        bool beamed = false;
        bool hiddenRest = false;
        int stemBottom = 0, stemTop = 0;
        float restY = 0.0f, restHeight = 0.0f;
        Note* highestNote = nullptr;
        Note* lowestNote = nullptr;
        int maxString = 1, minString = 0;
        std::vector<bool> usedStrings;
        VoiceImpl* groupFirst = nullptr;
        VoiceImpl* groupLast = nullptr;
        VoiceImpl* previousVoice = nullptr;
        VoiceImpl* nextVoice = nullptr;
        BeatGroup* beatGroup = nullptr;
        int width = 0;

    private:
        void paintRhythmAndNotes (LayoutBase& layout, Painter& painter, int x, int y, int bx);
        /** The ghost head (and stem) of the note that staff entry would add at the pitch. */
        void paintEntryPreview (LayoutBase& layout, Painter& painter, int x, int staffTop, int pitch);
        void paintRest (LayoutBase& layout, Painter& painter, int x, int staffTop, bool notation);
        void paintNotationStem (LayoutBase& layout, Painter& painter, int x, int staffTop);
        void paintTabRhythm (LayoutBase& layout, Painter& painter, int x, int tabTop);
        void paintDynamics (LayoutBase& layout, Painter& painter, float x, float y);
        void paintTupletNumber (LayoutBase& layout, Painter& painter, float x, float y);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceImpl)
    };
}
