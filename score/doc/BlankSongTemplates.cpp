#include "score/doc/BlankSongTemplates.h"

#include "score/doc/SongDocFactory.h"
#include "score/layout/SongManager.h"
#include "score/model/InstrString.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"

namespace pvl
{
    static_assert (BlankSongTemplates::numTemplates
                   == (int) (SongDocFactory::templateSpecs.size() * BlankSongTemplates::metres.size()));

    BlankSongTemplates::Recipe BlankSongTemplates::getRecipe (int index)
    {
        jassert (juce::isPositiveAndBelow (index, numTemplates));
        index = juce::jlimit (0, numTemplates - 1, index);

        const auto entry = index / (int) metres.size();
        const auto instrument = SongDocFactory::templateSpecs[(size_t) entry].instrument;
        bool repeated = false;

        for (int earlier = 0; earlier < entry; ++earlier)
            repeated = repeated || SongDocFactory::templateSpecs[(size_t) earlier].instrument == instrument;

        return { firstResourceId + index, instrument, metres[(size_t) (index % (int) metres.size())],
                 repeated ? dropTuningShift : 0 };
    }

    void BlankSongTemplates::build (SongManager& manager, Song& song, const Recipe& recipe)
    {
        SongDocFactory::initNewSong (manager, song, recipe.instrument);

        if (recipe.lowestStringShift != 0)
        {
            for (auto& track : song.getScoreTracks())
            {
                if (auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get()))
                {
                    std::shared_ptr<InstrString> lowest;

                    for (auto& string : scoreTrack->getStrings())
                        if (lowest == nullptr || string->getTuning() < lowest->getTuning())
                            lowest = string;

                    if (lowest != nullptr)
                        lowest->setTuning (lowest->getTuning() + recipe.lowestStringShift);
                }
            }
        }

        TimeSignature signature;
        signature.setNumerator (recipe.metre.numerator);
        signature.getDenominator().setValue (recipe.metre.denominator);

        // Each header in turn, so that the ones after it move up to its new end.
        const auto headers = song.getMeasureHeaders();

        for (auto& header : headers)
            manager.applyTimeSignature (&song, *header, signature);
    }
}
