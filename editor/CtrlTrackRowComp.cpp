#include "editor/CtrlTrackRowComp.h"

#include "editor/AudioCtrlTrackRowComp.h"
#include "editor/MetronomeCtrlTrackRowComp.h"
#include "editor/MovieCtrlTrackRowComp.h"
#include "editor/PHostTrackRowComp.h"
#include "editor/VornCtrlTrackRowComp.h"

#include "score/doc/SongDoc.h"
#include "score/model/Track.h"

namespace pvl
{
    namespace
    {
        constexpr int rowHeight = 24;
    }

    CtrlTrackRowComp::CtrlTrackRowComp (SongDoc& doc, int number)
        : document (doc), trackNumber (number)
    {
        setWantsKeyboardFocus (false);
    }

    CtrlTrackRowComp::~CtrlTrackRowComp() = default;

    bool CtrlTrackRowComp::hasRow (int number) noexcept
    {
        return number == pluginHostTrack || number == movieTrack || number == vornTrack
            || number == metronomeTrack || number <= firstAudioTrack;
    }

    void CtrlTrackRowComp::bindTrack()
    {
        track = document.findTrack (trackNumber);
    }

    int CtrlTrackRowComp::getRowHeight() const
    {
        return track != nullptr && track->isVisible() ? rowHeight : 0;
    }

    void CtrlTrackRowComp::takeStrip (juce::Rectangle<int>& area)
    {
        setBounds (area.removeFromTop (juce::jmin (area.getHeight(), getRowHeight())));
    }

    bool CtrlTrackRowComp::setCurrentMeasureNumber (int number)
    {
        if (number == currentMeasure)
            return false;

        currentMeasure = number;
        return true;
    }

    void CtrlTrackRowComp::setRowColours (juce::Colour newBackground, juce::Colour newOutline, juce::Colour newDim)
    {
        if (newBackground != background || newOutline != outline || newDim != dim)
        {
            background = newBackground;
            outline = newOutline;
            dim = newDim;
            repaint();
        }
    }

    void CtrlTrackRowComp::paint (juce::Graphics& g)
    {
        g.fillAll (background);
        g.setColour (dim);
        g.fillRect (getLocalBounds().reduced (0, 2));
        g.setColour (outline);
        g.drawHorizontalLine (getHeight() - 1, 0.0f, (float) getWidth());

        if (track != nullptr)
        {
            g.setColour (background.contrasting (0.6f));
            g.setFont ((float) juce::jmax (8, getHeight() / 2));
            g.drawText (track->getName(), getLocalBounds().reduced (4, 0), juce::Justification::centredLeft, true);
        }
    }

    void buildControlTrackRows (SongDoc& document, const std::vector<std::shared_ptr<Track>>& tracks, CtrlTrackRows& rowsOut)
    {
        for (auto& track : tracks)
        {
            if (track == nullptr || ! CtrlTrackRowComp::hasRow (track->getNumber()))
                continue;

            const auto number = track->getNumber();
            std::shared_ptr<CtrlTrackRowComp> row;

            switch (number)
            {
                case CtrlTrackRowComp::pluginHostTrack: row = std::make_shared<PHostTrackRowComp> (document); break;
                case CtrlTrackRowComp::movieTrack:      row = std::make_shared<MovieCtrlTrackRowComp> (document); break;
                case CtrlTrackRowComp::vornTrack:       row = std::make_shared<VornCtrlTrackRowComp> (document); break;
                case CtrlTrackRowComp::metronomeTrack:  row = std::make_shared<MetronomeCtrlTrackRowComp> (document); break;
                default:                                row = std::make_shared<AudioCtrlTrackRowComp> (document, number); break;
            }

            row->setOpaque (true);
            row->bindTrack();
            rowsOut.push_back (row);
        }
    }
}
