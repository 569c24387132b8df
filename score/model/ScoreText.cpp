#include "score/model/ScoreText.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    ScoreText::ScoreText (const juce::String& t) : text (t)
    {
    }

    std::shared_ptr<ScoreText> ScoreText::clone (SongFactory& factory) const
    {
        return factory.createScoreText (text);
    }
}
