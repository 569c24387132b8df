#include "score/views/ScoreTrackHeaderComp.h"

#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    ScoreTrackHeaderComp::ScoreTrackHeaderComp (SongDoc& doc, int number) : document (doc), trackNumber (number)
    {
        setWantsKeyboardFocus (false);
        setOpaque (true);
    }

    ScoreTrackHeaderComp::~ScoreTrackHeaderComp() = default;

    bool ScoreTrackHeaderComp::bindTrack()
    {
        std::shared_ptr<ScoreTrack> found;

        if (const auto& song = document.getSong())
            found = std::dynamic_pointer_cast<ScoreTrack> (song->getTrackByNumber (trackNumber));

        if (found != track)
        {
            track = std::move (found);
            repaint();
        }

        return track != nullptr;
    }

    void ScoreTrackHeaderComp::paint (juce::Graphics& g)
    {
        auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());
        const auto background = base != nullptr ? base->buttonColour : juce::Colours::white;
        const auto text = base != nullptr ? base->textColour : juce::Colours::black;
        const auto accent = base != nullptr ? base->accentColour : juce::Colour (0xFF0078D7);
        const auto outline = base != nullptr ? base->outlineColour : juce::Colours::grey;

        g.fillAll (background);

        if (track == nullptr)
            return;

        if (document.getCaret()->getTrack() == track)
        {
            g.setColour (accent.withAlpha (0.2f));
            g.fillRect (getLocalBounds());
        }

        g.setColour (juce::Colour (track->getColour()));
        g.fillRect (0, 0, 6, getHeight());

        g.setColour (text);
        g.setFont (base != nullptr ? base->font : juce::Font (14.0f));
        g.drawText (juce::String (track->getNumber()) + ". " + track->getName(), getLocalBounds().withTrimmedLeft (12).reduced (2, 0),
                    juce::Justification::centredLeft, true);

        g.setColour (outline);
        g.fillRect (0, getHeight() - 1, getWidth(), 1);
    }
}
