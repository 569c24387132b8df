#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/MeasureImpl.h"
#include "score/model/Marker.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"

namespace pvl
{
    MeasureHeaderImpl::MeasureHeaderImpl (std::shared_ptr<TimeSignature> ts, std::shared_ptr<Tempo> t)
        : MeasureHeader (std::move (ts), std::move (t))
    {
        updateLabelWidth();
    }

    MeasureHeaderImpl::~MeasureHeaderImpl() = default;

    void MeasureHeaderImpl::setMarker (std::shared_ptr<Marker> newMarker)
    {
        MeasureHeader::setMarker (std::move (newMarker));
        updateLabelWidth();
    }

    int MeasureHeaderImpl::getLabelWidth() const
    {
        auto label = juce::String (getNumber());
        if (auto& marker = getMarker())
            label << " " << marker->getText();

        juce::Font font (12.0f);
        return (int) std::ceil (font.getStringWidthFloat (label)) + 20;
    }

    int MeasureHeaderImpl::updateLabelWidth()
    {
        labelWidth = getLabelWidth();
        return labelWidth;
    }

    void MeasureHeaderImpl::prepareLayout (LayoutBase& layout, int index)
    {
        unaligned = false;
        displayFlags = 0;
        minContentWidth = 0;
        columns.clear();
        updateLabelWidth();
        clefWidth = keyWidth = headerX = commonWidth = 0;

        updateAlignment (layout, index);
        updateDisplayFlags (layout);

        if (auto* song = layout.getSong())
            for (auto& track : song->getScoreTracks())
                if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                    if (auto* measure = dynamic_cast<MeasureImpl*> (scoreTrack->getMeasure (index).get()))
                        measure->prepareHeaderLayout (layout);
    }

    void MeasureHeaderImpl::updateAlignment (LayoutBase& layout, int index)
    {
        const auto flags = layout.getFlags();

        if ((flags & 0x10) != 0 && (flags & 2) != 0 && (flags & 1) == 0)
        {
            int counted = 0;

            if (auto* song = layout.getSong())
            {
                for (auto& track : song->getScoreTracks())
                {
                    auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());
                    if (scoreTrack == nullptr || layout.isTrackCollapsed (*scoreTrack))
                        continue;

                    auto measure = scoreTrack->getMeasure (index);
                    if (measure == nullptr)
                        continue;

                    if (measure->getNumBeats() >= 2)
                        ++counted;
                    else if (measure->getNumBeats() == 1)
                        if (auto* impl = dynamic_cast<MeasureImpl*> (measure.get()); impl != nullptr && ! impl->isEmpty())
                            ++counted;
                }
            }

            unaligned = counted < 2;
        }
        else
        {
            unaligned = (flags & 0x10) != 0;
        }
    }

    void MeasureHeaderImpl::updateDisplayFlags (LayoutBase& layout)
    {
        const MeasureHeader* previous = nullptr;

        if (auto* song = layout.getSong())
        {
            auto& headers = song->getMeasureHeaders();
            const auto previousIndex = getNumber() - 2;
            if (previousIndex >= 0 && previousIndex < (int) headers.size())
                previous = headers[(size_t) previousIndex].get();
        }

        if (previous != nullptr)
        {
            if (previous->getTempoValue() != getTempoValue())
                displayFlags |= showsTempo;
            if (previous->getTripletFeel() != getTripletFeel())
                displayFlags |= showsTripletFeel;
            if (previous->getNumerator() != getNumerator() || previous->getDenominatorValue() != getDenominatorValue())
                displayFlags |= showsTimeSignature;
        }
        else
        {
            displayFlags |= getTripletFeel() == noTripletFeel ? 5 : 7;
        }
    }

    int MeasureHeaderImpl::getClefAllowance (const LayoutBase& layout, const MeasureImpl& measure) const
    {
        return (measure.showClef || layout.alignsTracks()) ? clefWidth : 0;
    }

    int MeasureHeaderImpl::getKeyAllowance (const LayoutBase& layout, const MeasureImpl& measure) const
    {
        return (measure.showKey || layout.alignsTracks()) ? keyWidth : 0;
    }

    int MeasureHeaderImpl::getAlignedWidth (const LayoutBase& layout) const
    {
        return layout.areAllTracksCollapsed() ? labelWidth : commonWidth;
    }

    int MeasureHeaderImpl::getPrefixWidth (const LayoutBase& layout, const MeasureImpl& measure) const
    {
        const auto legend = ((displayFlags & showsTempo) != 0 ? layout.px (45.0f) : 0)
                          + ((displayFlags & showsTripletFeel) != 0 ? layout.px (55.0f) : 0);
        const auto signs = getClefAllowance (layout, measure) + getKeyAllowance (layout, measure)
                         + ((displayFlags & showsTimeSignature) != 0 ? layout.px (30.0f) : 0)
                         + ((displayFlags & repeatAfterPrefix) != 0 ? layout.px (15.0f) : 0);

        return (int) std::lrint ((float) juce::jmax (legend, signs) + 10.0f * layout.getScale());
    }

    void MeasureHeaderImpl::addToColumn (juce::int64 tick, int width)
    {
        for (auto& column : columns)
        {
            if (column.tick == tick)
            {
                column.width = juce::jmax (column.width, width);
                commonWidth = juce::jmax (commonWidth, column.width);
                return;
            }
        }

        columns.push_back ({ tick, width });
    }
}
