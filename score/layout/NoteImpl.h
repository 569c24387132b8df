#pragma once

#include "score/model/Note.h"
#include <juce_graphics/juce_graphics.h>

namespace pvl
{
    class LayoutBase;
    class VoiceImpl;
    class BeatImpl;
    class MeasureImpl;
    class Painter;

    /** The note the application uses: the model note plus its place in notation and tablature,
        its accidental, its fret label box and the note it is tied from; it paints itself. */
    class NoteImpl : public Note
    {
    public:
        explicit NoteImpl (std::shared_ptr<NoteEffect> effect);
        ~NoteImpl() override;

        /** Sets the accidental (updating the measure's state), the tablature y and the staff y;
            returns the staff y. */
        int layout (LayoutBase& layout);

        /** The top of the head's box below the staff's top line: staffY is measured from the bottom
            line to the head's middle, so the box starts 4 spaces lower and half a space higher. */
        int getHeadTop (const LayoutBase& layout) const;

        /** The tie origin, except none when the measure starts its row and the origin lies elsewhere. */
        NoteImpl* getTieOrigin() const;
        /** Where the stem meets a head of the width: up stems (sideFlag) near the right side,
            down stems near the left; drum heads by the kind of their piece. */
        float getStemAnchor (float headWidth, bool sideFlag) const;
        /** Whether the note sits on a drum-kit track. */
        bool isOnDrumTrack() const noexcept;
        /** The number of tremolo-picking slashes: 1 for eighths, 2 for sixteenths, 3 for 32nds. */
        int getTremoloSlashCount() const noexcept;

        VoiceImpl* getVoiceImpl() const noexcept;
        BeatImpl* getBeatImpl() const noexcept;
        MeasureImpl* getMeasureImpl() const noexcept;
        int getRowTop (int row) const noexcept;

        void paint (LayoutBase& layout, Painter& painter, int x, int y);
        void paintNotation (LayoutBase& layout, Painter& painter, int x, int y, int share);
        void paintTab (LayoutBase& layout, Painter& painter, int x, int y, int share);
        void paintTabEffects (LayoutBase& layout, Painter& painter, int x, int y, int share);
        void paintGraceFigure (LayoutBase& layout, Painter& painter, float bx, float hy);
        void paintSlide (LayoutBase& layout, Painter& painter, float ex, float sy, const NoteImpl* target, int x);
        void paintHammerArc (LayoutBase& layout, Painter& painter, float ex, float sy, const NoteImpl* target, int x);
        void paintStaccato (LayoutBase& layout, Painter& painter, float bx, int y);
        void paintTremoloSlashes (LayoutBase& layout, Painter& painter, float bx, int y);

        //==============================================================================
        juce::Rectangle<int> fretLabelBox;
        int tabY = 0;
        int staffY = 0;
        int accidental = 0;
        NoteImpl* tieOrigin = nullptr;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoteImpl)
    };
}
