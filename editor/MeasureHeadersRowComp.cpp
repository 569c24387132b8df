#include "editor/MeasureHeadersRowComp.h"

#include "score/doc/SongDoc.h"
#include "score/model/Song.h"

namespace pvl
{
    MeasureHeadersRowComp::MeasureHeadersRowComp (SongDoc& doc)
        : CtrlTrackRowComp (doc, measureHeadersTrack)
    {
    }

    MeasureHeadersRowComp::~MeasureHeadersRowComp() = default;

    int MeasureHeadersRowComp::getRowHeight() const
    {
        return 20;
    }

    void MeasureHeadersRowComp::paint (juce::Graphics& g)
    {
        const auto bg = getBackgroundColour();
        g.fillAll (bg);
        g.setColour (bg.contrasting (0.2f));
        g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());

        const auto& song = document.getSong();
        const auto total = song != nullptr ? (int) song->getMeasureHeaders().size() : 0;

        if (getCurrentMeasureNumber() > 0 && total > 0)
        {
            g.setColour (bg.contrasting (0.7f));
            g.setFont ((float) juce::jmax (8, getHeight() * 3 / 5));
            g.drawText (juce::String (getCurrentMeasureNumber()) + " / " + juce::String (total),
                        getLocalBounds().reduced (6, 0), juce::Justification::centredLeft, false);
        }
    }
}
