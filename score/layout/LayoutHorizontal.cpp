#include "score/layout/LayoutHorizontal.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    LayoutHorizontal::LayoutHorizontal (LayoutController& c, int newFlags)
        : LayoutLinear (c, newFlags)
    {
        neverCollapse = true;
    }

    void LayoutHorizontal::layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                         juce::Rectangle<int> paintArea)
    {
        auto* song = getSong();
        allTracksCollapsed = false;
        contentWidth = contentHeight = 0;
        trackPlacements.clear();
        beginPaintPass();
        const auto start = topOffset + px ((float) topMargin);
        auto blockTop = y + start;
        auto h = start;

        if (song != nullptr)
        {
            for (auto& trackPtr : song->getScoreTracks())
            {
                auto* track = dynamic_cast<ScoreTrack*> (trackPtr.get());
                if (track == nullptr || ! isTrackShown (*track))
                    continue;

                if (auto* lyric = dynamic_cast<LyricImpl*> (&track->getLyric()))
                    lyric->resetCounter();

                auto rows = buildTrackBlock (*track, getMeasures (*track));
                layoutTrackMeasures (*track, painter, x, blockTop, rows, viewArea, paintArea);
                extendStaffLines (*track, *rows, painter, contentWidth + x + 2, blockTop, viewArea.getWidth() - contentWidth - x);

                const auto p = rows->getTotalHeight();
                trackPlacements.push_back ({ track->getNumber(), blockTop, p });
                blockTop += p + trackGap;
                h += p + trackGap;
            }
        }

        if (contentWidth > viewArea.getWidth())
            contentWidth += px ((float) leftMargin);

        contentHeight = h;
    }

    void LayoutHorizontal::extendStaffLines (ScoreTrack& track, const SpacingTrack& rows, Painter& painter,
                                             int x, int y, int length)
    {
        if (length < 1)
            return;

        const auto sp = px ((float) staffLineSpacing);
        const auto tp = px ((float) tabLineSpacing);
        painter.setLineWidth (scale);
        painter.setColour (resources.getColour (5));

        if (showsNotation())
            for (int i = 0; i < 5; ++i)
                painter.drawHorizontalLine ((float) (y + rows.getRowTop (SpacingTrack::staff) + i * sp), (float) x, (float) (x + length));

        if (showsTablature())
        {
            for (int i = 0; i < track.getNumStrings(); ++i)
            {
                if (const auto colour = getStringColour (i + 1); colour != 0)
                    painter.setColour (juce::Colour (colour).withAlpha ((juce::uint8) 0x8C));
                else
                    painter.setColour (resources.getColour (5));

                painter.drawHorizontalLine ((float) (y + rows.getRowTop (SpacingTrack::tab) + i * tp), (float) x, (float) (x + length));
            }
        }

        painter.setLineWidth (1.0f);
    }
}
