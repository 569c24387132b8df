#pragma once

#include "score/model/ScoreText.h"

namespace pvl
{
    class LayoutBase;
    class Painter;

    /** The beat text the application uses: drawn above the staff at its beat. */
    class ScoreTextImpl : public ScoreText
    {
    public:
        explicit ScoreTextImpl (const juce::String& text = {});

        void paint (LayoutBase& layout, Painter& painter, int x, int y);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreTextImpl)
    };
}
