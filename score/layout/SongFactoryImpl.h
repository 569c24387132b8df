#pragma once

#include "score/model/SongFactory.h"

namespace pvl
{
    /** The model factory the application uses: makes the implementation classes that carry
        layout and drawing state for headers, measures, beats, voices, notes, chords, lyrics and
        beat texts, and the plain model classes for everything else. */
    class SongFactoryImpl : public SongFactory
    {
    public:
        SongFactoryImpl() = default;

        std::shared_ptr<Lyric> createLyric() override;
        std::shared_ptr<Chord> createChord (int numStrings) override;
        std::shared_ptr<MeasureHeader> createMeasureHeader() override;
        std::shared_ptr<Measure> createMeasure (std::shared_ptr<MeasureHeader> header) override;
        std::shared_ptr<Beat> createBeat() override;
        std::shared_ptr<Voice> createVoice (int index) override;
        std::shared_ptr<Note> createNote() override;
        std::shared_ptr<ScoreText> createScoreText (const juce::String& text) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongFactoryImpl)
    };
}
