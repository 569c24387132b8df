#include "editor/MeasureHeadersPainter.h"

#include "score/doc/SongDoc.h"
#include "score/model/Marker.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    MeasureHeadersPainter::~MeasureHeadersPainter() = default;

    void MeasureHeadersPainter::getMeasureSpan (int, int& x, int& width)
    {
        x = 0;
        width = 0;
    }

    void MeasureHeadersPainter::setHighlightedMeasure (int measureNumber)
    {
        highlightedMeasure = measureNumber;
    }

    juce::String MeasureHeadersPainter::getHeaderLabel (const MeasureHeader& header)
    {
        auto label = juce::String (header.getNumber());

        if (const auto& marker = header.getMarker(); marker != nullptr && marker->getText().isNotEmpty())
            label << " - " << marker->getText();

        return label;
    }

    void MeasureHeadersPainter::paintBackground (juce::Graphics& g, juce::Rectangle<int> area)
    {
        auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
        auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&laf);

        g.setColour (base != nullptr ? base->toolbarColour : laf.findColour (juce::ResizableWindow::backgroundColourId));
        g.fillRect (area);
        g.setColour (base != nullptr ? base->outlineColour : juce::Colours::grey);
        g.fillRect (area.getX(), area.getBottom() - 1, area.getWidth(), 1);
    }

    void MeasureHeadersPainter::paintHeader (juce::Graphics& g, const MeasureHeader& header, juce::Rectangle<int> cell, int flags)
    {
        auto& laf = juce::LookAndFeel::getDefaultLookAndFeel();
        auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&laf);
        const auto accent = base != nullptr ? base->accentColour : juce::Colour (0xFF0078D7);
        const auto text = base != nullptr ? base->textColour : juce::Colours::black;

        if ((flags & highlightedFlag) != 0)
        {
            g.setColour (accent.withAlpha (0.25f));
            g.fillRect (cell);
        }

        g.setColour (base != nullptr ? base->outlineColour : juce::Colours::grey);
        g.fillRect (cell.getX(), cell.getY(), 1, cell.getHeight());

        g.setColour (text);
        g.setFont (base != nullptr ? base->smallFont : juce::Font (12.0f));
        g.drawText (getHeaderLabel (header), cell.withTrimmedLeft (4), juce::Justification::centredLeft, true);
    }

    void MeasureHeadersPainter::paintHeaders (juce::Graphics& g, juce::Rectangle<int> area)
    {
        paintBackground (g, area);

        auto* document = getDocument();

        if (document == nullptr || document->getSong() == nullptr)
            return;

        const auto& headers = document->getSong()->getMeasureHeaders();

        for (size_t i = 0; i < headers.size(); ++i)
        {
            int x = 0, width = 0;
            getMeasureSpan ((int) i, x, width);

            if (width <= 0 || x > area.getWidth() || x + width < 0)
                continue;

            int flags = 0;

            if (i == 0)                                         flags |= firstHeaderFlag;
            if (i + 1 == headers.size())                        flags |= lastHeaderFlag;
            if (headers[i]->getNumber() == highlightedMeasure)  flags |= highlightedFlag;

            paintHeader (g, *headers[i], { area.getX() + x, area.getY(), width, area.getHeight() }, flags);
        }
    }
}
