#pragma once

#include "score/model/Lyric.h"

namespace pvl
{
    class MeasureImpl;
    class LayoutBase;
    class Painter;

    /** The lyric the application uses: hands its syllables to the measures of its track in
        layout order and draws one under each beat with notes. */
    class LyricImpl : public Lyric
    {
    public:
        LyricImpl();

        void setFromBar (int newFromBar) override;
        void setText (const juce::String& newText) override;

        /** Gives the measure its first syllable index and advances the counter. */
        void assignMeasure (MeasureImpl& measure);
        void resetCounter() noexcept                            { syllableCounter = 0; }
        void paint (Painter& painter, LayoutBase& layout, MeasureImpl& measure, int x, int y);

        int laneHeight = 0;
        int syllableCounter = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LyricImpl)
    };
}
