#include "score/layout/ScoreTextImpl.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/SpacingTrack.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    ScoreTextImpl::ScoreTextImpl (const juce::String& text) : ScoreText (text) {}

    void ScoreTextImpl::paint (LayoutBase& layout, Painter& painter, int x, int y)
    {
        auto* beat = dynamic_cast<BeatImpl*> (getBeat());
        if (beat == nullptr)
            return;

        auto& resources = layout.getResources();
        painter.setFont (resources.getFont (4));
        painter.setFillColour (resources.getColour (1));
        painter.setColour (resources.getColour (0));
        painter.drawTextTransparent (getText(), (float) (x + beat->getStretchShare() + beat->x),
                                     (float) (y + beat->getRowTop (SpacingTrack::textLane)));
    }
}
