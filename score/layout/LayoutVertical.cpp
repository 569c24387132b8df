#include "score/layout/LayoutVertical.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    LayoutVertical::LayoutVertical (LayoutController& c, int newFlags)
        : LayoutBase (c, newFlags)
    {
    }

    int LayoutVertical::getLineWidthOf (const MeasureImpl& measure) const
    {
        if (alignsTracks())
            if (auto* header = measure.getHeaderImpl())
                return allTracksCollapsed ? header->labelWidth : header->commonWidth;

        return measure.width;
    }

    void LayoutVertical::fillLine (Line& line, const ScoreTrack& track, int k) const
    {
        line = {};

        for (; k < track.getNumMeasures(); ++k)
        {
            auto* measure = dynamic_cast<MeasureImpl*> (track.getMeasure (k).get());
            const auto w = measure != nullptr ? getLineWidthOf (*measure) : 0;

            if (w + line.width >= availableWidth)
            {
                line.full = true;
                if (line.indices.empty())
                {
                    line.indices.push_back (k);
                    line.width += w;
                }
                break;
            }

            line.indices.push_back (k);
            line.width += w;
        }

        if (! line.indices.empty() && line.indices.back() == track.getNumMeasures() - 1)
            line.full = false;
    }

    void LayoutVertical::paintLine (ScoreTrack& track, const Line& line, Painter& painter, int x, int y,
                                    const std::shared_ptr<SpacingTrack>& rows, juce::Rectangle<int> viewArea,
                                    juce::Rectangle<int> paintArea)
    {
        const auto count = (int) line.indices.size();
        const auto extra = (line.full && count > 0) ? (availableWidth - line.width) / count : 0;
        auto mx = x + leftX;
        auto* lyric = dynamic_cast<LyricImpl*> (&track.getLyric());
        const auto h = rows->getTotalHeight();
        int total = leftX;

        for (int i = 0; i < count; ++i)
        {
            auto* measure = dynamic_cast<MeasureImpl*> (track.getMeasure (line.indices[(size_t) i]).get());
            if (measure == nullptr)
                continue;

            const auto w = getLineWidthOf (*measure) + extra;
            measure->x = mx;
            measure->y = y;
            if (auto* header = measure->getHeaderImpl())
                header->headerX = mx;
            measure->setRowStack (rows);
            measure->startsLine = i == 0;

            if (lyric != nullptr)
                lyric->assignMeasure (*measure);

            const bool visible = viewArea.getX() < mx + w && mx < viewArea.getRight()
                              && viewArea.getY() < y + h && y < viewArea.getBottom() + 80;

            if (visible)
            {
                if (w > 0 && h > 0 && ! paintArea.isEmpty() && juce::Rectangle<int> (mx, y, w, h).intersects (paintArea))
                {
                    paintMeasureAt (*measure, painter, extra, i == 0, i == count - 1, false);
                    if (lyric != nullptr)
                        lyric->paint (painter, *this, *measure, mx, y);
                }
            }
            else
            {
                measure->offScreen = true;
            }

            mx += w;
            total += w;
        }

        contentWidth = juce::jmax (contentWidth, total);
    }

    void LayoutVertical::layoutTracks (Painter& painter, juce::Rectangle<int> viewArea, int x, int y,
                                       juce::Rectangle<int> paintArea)
    {
        auto* song = getSong();
        allTracksCollapsed = false;
        leftX = px ((float) leftMargin);
        availableWidth = viewArea.getWidth() - leftX - rightMargin;
        contentWidth = contentHeight = 0;
        trackPlacements.clear();
        beginPaintPass();
        const auto start = topOffset + px ((float) topMargin);
        y += start;
        auto h = start;

        if (song != nullptr)
        {
            for (auto& trackPtr : song->getScoreTracks())
                if (auto* track = dynamic_cast<ScoreTrack*> (trackPtr.get()))
                    if (auto* lyric = dynamic_cast<LyricImpl*> (&track->getLyric()))
                        lyric->resetCounter();

            const auto numHeaders = (int) song->getMeasureHeaders().size();
            int first = 0;

            while (first < numHeaders)
            {
                int next = first;

                for (auto& trackPtr : song->getScoreTracks())
                {
                    auto* track = dynamic_cast<ScoreTrack*> (trackPtr.get());
                    if (track == nullptr || ! isTrackShown (*track))
                        continue;

                    Line line;
                    fillLine (line, *track, first);
                    if (line.indices.empty())
                        continue;

                    std::vector<MeasureImpl*> measures;
                    for (auto index : line.indices)
                        if (auto* m = dynamic_cast<MeasureImpl*> (track->getMeasure (index).get()))
                            measures.push_back (m);

                    auto rows = buildTrackBlock (*track, measures);
                    paintLine (*track, line, painter, x, y, rows, viewArea, paintArea);
                    const auto p = rows->getTotalHeight();
                    trackPlacements.push_back ({ track->getNumber(), y, p });
                    y += p + trackGap;
                    h += p + trackGap;
                    next = juce::jmax (next, line.indices.back() + 1);
                }

                if (next <= first)
                    break;

                first = next;
            }
        }

        contentHeight = h;
        contentWidth += rightMargin;
    }
}
