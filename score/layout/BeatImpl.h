#pragma once

#include "score/layout/LayoutBase.h"
#include "score/layout/SpacingBeat.h"
#include "score/model/Beat.h"
#include <vector>

namespace pvl
{
    class LayoutBase;
    class MeasureImpl;
    class Note;
    class Painter;

    /** The beat the application uses: the model beat plus its place in the measure's layout
        (x, width, highest and lowest note, strings used, neighbours) and its ten annotation lanes. */
    class BeatImpl : public Beat
    {
    public:
        /** Marks a beat of an unfinished tuplet in the annotation flags. */
        static constexpr juce::uint32 unfinishedTupletFlag = 0x8000;

        explicit BeatImpl (std::shared_ptr<Voice> voice);
        ~BeatImpl() override;

        /** Releases a live diagram image of the chord, then drops the chord. */
        void removeChord() override;

        void resetLanes (const LayoutBase& layout);
        /** Sizes the lanes of the annotation bits set; returns the stack's total height. */
        int computeLaneHeights (const LayoutBase& layout);
        int getAccentLaneHeight (const LayoutBase& layout) const;
        void resetNoteRange();
        void ensureStringSet();
        void addNoteToRange (Note& note);
        Voice* getVoiceAt (int index) const noexcept            { return index == 0 ? getVoice() : nullptr; }
        MeasureImpl* getMeasureImpl() const noexcept;
        int getRowTop (int row) const noexcept;
        int getStretchShare() const;
        bool isCaretBeat (LayoutBase& layout) const;

        /** The layout's annotation flags: the model's effect flags plus the unfinished-tuplet bit. */
        juce::uint32 getAnnotationFlags() const noexcept        { return (juce::uint32) getEffectFlags() | extraFlags; }
        juce::uint32 extraFlags = 0;

        /** Paints the beat with the measure content's origin at (x, y). */
        void paint (LayoutBase& layout, Painter& painter, int x, int y);

        // The beat's marks; xShift is the stretch share.
        void paintEffectLanes (LayoutBase& layout, Painter& painter, int x, int y, int xShift);
        void paintExtendedLabel (LayoutBase& layout, Painter& painter, const juce::String& label, int x, int y,
                                 LayoutBase::ExtensionRun& run, bool endsHere);
        void paintVibrato (LayoutBase& layout, Painter& painter, float x, float y, int waves);
        void paintTrill (LayoutBase& layout, Painter& painter, int x, int y);
        void paintAccents (LayoutBase& layout, Painter& painter, int x, int y, int xShift);
        void paintLedgerLines (LayoutBase& layout, Painter& painter, int x, int y);
        void paintLedgerLinesFor (LayoutBase& layout, Painter& painter, const Note* note, int x, int staffTop);

        //==============================================================================
        int x = 0;
        int width = 0;
        Note* highestNote = nullptr;
        Note* lowestNote = nullptr;
        std::vector<bool> stringSet;
        BeatImpl* previousBeat = nullptr;
        BeatImpl* nextBeat = nullptr;
        SpacingBeat lanes;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BeatImpl)
    };
}
