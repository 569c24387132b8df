#pragma once

#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"

#include <memory>
#include <set>

namespace pvl::test
{
    /** A song made through the song manager: 4/4 measures from tick 960 and guitar tracks
        numbered from 1, every measure holding four quarter beats with one note on the string of
        the track's number whose fret tells the measure (its number, modulo fretModulo when that
        is above 0) — except the measures whose numbers are listed as empty. */
    inline std::shared_ptr<Song> makeQuarterNoteSong (SongManager& manager, int numMeasures, int numTracks,
                                                      const std::set<int>& emptyMeasures = {}, int fretModulo = 0)
    {
        auto& factory = *manager.getFactory();
        auto song = factory.createSong();

        for (int i = 0; i < numMeasures; ++i)
            manager.appendMeasure (song.get());

        for (int t = 1; t <= numTracks; ++t)
        {
            auto track = manager.createScoreTrack (song.get(), 25);
            manager.insertTrack (song.get(), track, -1);

            for (auto& measure : track->getMeasures())
            {
                const auto number = measure->getHeader()->getNumber();

                if (emptyMeasures.count (number) != 0)
                    continue;

                for (int b = 0; b < 4; ++b)
                {
                    auto beat = factory.createBeat();
                    beat->setStart (measure->getHeader()->getStart() + b * 960);
                    auto note = factory.createNote();
                    note->setString (t);
                    note->setFret (fretModulo > 0 ? number % fretModulo : number);
                    beat->getVoice()->addNote (note);
                    beat->getVoice()->setEmpty (false);
                    measure->addBeat (beat);
                }
            }
        }

        return song;
    }
}
