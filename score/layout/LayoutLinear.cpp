#include "score/layout/LayoutLinear.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    LayoutLinear::LayoutLinear (LayoutController& c, int newFlags)
        : LayoutBase (c, newFlags)
    {
    }

    void LayoutLinear::setScale (float newScale)
    {
        LayoutBase::setScale (newScale);
        trackGap = 20;
        topMargin = 0;
    }

    void LayoutLinear::setFlags (int newFlags)
    {
        LayoutBase::setFlags (newFlags | compactFlag);
    }

    bool LayoutLinear::isStripVisible (juce::Rectangle<int> view, int x, int y, int w, int h)
    {
        return view.getX() - 100 < x + w && x < view.getRight() + w + 100
            && view.getY() < y + h && y < view.getBottom() + 80;
    }

    int LayoutLinear::getStripWidth (const MeasureImpl& measure) const
    {
        if (alignsTracks())
            if (auto* header = measure.getHeaderImpl())
                return allTracksCollapsed ? header->labelWidth : header->commonWidth;

        return measure.width;
    }

    std::vector<MeasureImpl*> LayoutLinear::getMeasures (const ScoreTrack& track)
    {
        std::vector<MeasureImpl*> result;
        for (auto& measure : track.getMeasures())
            if (auto* impl = dynamic_cast<MeasureImpl*> (measure.get()))
                result.push_back (impl);
        return result;
    }

    bool LayoutLinear::drawsCollapsed (const ScoreTrack& track) const
    {
        return ! neverCollapse && isTrackCollapsed (track);
    }

    int LayoutLinear::layoutTrackMeasures (ScoreTrack& track, Painter& painter, int x, int y,
                                           const std::shared_ptr<SpacingTrack>& rows,
                                           juce::Rectangle<int> viewArea, juce::Rectangle<int> paintArea)
    {
        auto d = px ((float) leftMargin);
        x += d;
        const bool collapsed = drawsCollapsed (track);
        auto* lyric = dynamic_cast<LyricImpl*> (&track.getLyric());
        const auto numHeaders = getSong() != nullptr ? (int) getSong()->getMeasureHeaders().size() : 0;

        for (auto* measure : getMeasures (track))
        {
            const auto w = getStripWidth (*measure);
            measure->x = x;
            measure->y = y;
            if (auto* header = measure->getHeaderImpl())
                header->headerX = x;
            measure->setRowStack (rows);

            if (lyric != nullptr)
                lyric->assignMeasure (*measure);

            const auto h = collapsed ? track.getCollapsedHeight() : rows->getTotalHeight();

            if (isStripVisible (viewArea, x, y, w, h))
            {
                if (w > 0 && h > 0 && ! paintArea.isEmpty() && juce::Rectangle<int> (x, y, w, h).intersects (paintArea))
                {
                    const auto number = measure->getHeader()->getNumber();
                    paintMeasureAt (*measure, painter, 0, number == 1, number == numHeaders, collapsed);

                    if (! collapsed && lyric != nullptr)
                        lyric->paint (painter, *this, *measure, x, y);
                }
            }
            else
            {
                measure->offScreen = true;
            }

            x += w;
            d += w;
        }

        contentWidth = juce::jmax (contentWidth, d);
        return contentWidth;
    }

    void LayoutLinear::layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                     juce::Rectangle<int> paintArea)
    {
        auto* song = getSong();
        allTracksCollapsed = alignsTracks();

        if (song != nullptr && alignsTracks())
            for (auto& track : song->getScoreTracks())
                if (! track->isCollapsed())
                    allTracksCollapsed = false;

        contentWidth = contentHeight = 0;
        trackPlacements.clear();
        beginPaintPass();
        auto h = topOffset + px ((float) topMargin);
        y += h;

        if (song != nullptr)
        {
            for (auto& trackPtr : song->getScoreTracks())
            {
                auto* track = dynamic_cast<ScoreTrack*> (trackPtr.get());
                if (track == nullptr || ! isTrackShown (*track))
                    continue;

                const bool collapsed = drawsCollapsed (*track);
                const auto gap = collapsed ? 0 : trackGap;
                const auto blockTop = y + gap / 2;

                if (auto* lyric = dynamic_cast<LyricImpl*> (&track->getLyric()))
                    lyric->resetCounter();

                auto rows = buildTrackBlock (*track, getMeasures (*track));
                layoutTrackMeasures (*track, painter, x, blockTop, rows, viewArea, paintArea);

                auto p = collapsed ? track->getCollapsedHeight() : rows->getTotalHeight();
                if (alignsTracks())
                    p = juce::jmax (p, track->getExpandedHeight());

                trackPlacements.push_back ({ track->getNumber(), blockTop, p });
                h += p + gap;
                y = blockTop + p + gap / 2;
            }
        }

        if (contentWidth > viewArea.getWidth())
            contentWidth += px ((float) leftMargin);

        contentHeight = h;
    }
}
