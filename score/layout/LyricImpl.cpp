#include "score/layout/LyricImpl.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Voice.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    LyricImpl::LyricImpl() = default;

    void LyricImpl::setFromBar (int newFromBar)
    {
        Lyric::setFromBar (newFromBar);
        laneHeight = getText().isNotEmpty() ? 10 : 0;
    }

    void LyricImpl::setText (const juce::String& newText)
    {
        Lyric::setText (newText);
        laneHeight = getText().isNotEmpty() ? 10 : 0;
    }

    void LyricImpl::assignMeasure (MeasureImpl& measure)
    {
        if (measure.getHeader()->getNumber() < getFromBar())
        {
            measure.lyricIndex = -1;
            syllableCounter = 0;
        }
        else
        {
            measure.lyricIndex = syllableCounter;
            syllableCounter += measure.beatsWithNotes;
        }
    }

    void LyricImpl::paint (Painter& painter, LayoutBase& layout, MeasureImpl& measure, int x, int y)
    {
        auto& words = getWords();
        if (words.isEmpty() || measure.lyricIndex < 0 || measure.lyricIndex >= words.size())
            return;

        auto i = measure.lyricIndex;
        auto& resources = layout.getResources();

        for (auto& beatPtr : measure.getBeats())
        {
            auto* beat = dynamic_cast<BeatImpl*> (beatPtr.get());
            auto* voice = beatPtr->getVoice();
            if (beat == nullptr || voice->isEmpty() || voice->getNumNotes() == 0)
                continue;

            if (i >= 0 && i < words.size() && words[i].isNotEmpty())
            {
                painter.setFont (resources.getFont (3));
                painter.setFillColour (resources.getColour (1));
                painter.setColour (resources.getColour (beat->isCaretBeat (layout) ? 8 : 0));
                painter.drawTextTransparent (words[i], (float) (x + beat->getStretchShare() + beat->x + 15),
                                             (float) (y + measure.getRowTop (SpacingTrack::lyricsLane)));
            }

            ++i;
        }
    }
}
