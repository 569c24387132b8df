#pragma once

#include "score/model/InstrString.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"

// Pieces the benchmarks' songs are built from.
namespace pvl::bench
{
    /** Appends 4/4 bars at 120 placed one after another from tick 960. */
    inline void appendBars (SongFactory& factory, Song& song, int numBars)
    {
        juce::int64 start = 960;

        for (int bar = 0; bar < numBars; ++bar)
        {
            auto header = factory.createMeasureHeader();
            header->setNumber (bar + 1);
            header->setStart (start);
            song.appendMeasureHeader (header);
            start += header->getLength();
        }
    }

    /** A guitar track (instrument 30) in standard tuning, numbered as given. */
    inline std::shared_ptr<ScoreTrack> makeGuitarTrack (SongFactory& factory, int number)
    {
        auto track = factory.createScoreTrack();
        track->setNumber (number);
        track->setInstrument (30);
        int stringNumber = 1;

        for (int tuning : { 64, 59, 55, 50, 45, 40 })
        {
            auto string = factory.createInstrString();
            string->setNumber (stringNumber++);
            string->setTuning (tuning);
            track->addString (string);
        }

        return track;
    }
}
