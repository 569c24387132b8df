#include "score/layout/SongFactoryImpl.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/ChordImpl.h"
#include "score/layout/LyricImpl.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/ScoreTextImpl.h"
#include "score/layout/VoiceImpl.h"
#include "score/model/NoteEffect.h"
#include "score/model/Tempo.h"
#include "score/model/TimeSignature.h"

namespace pvl
{
    std::shared_ptr<Lyric> SongFactoryImpl::createLyric()                  { return std::make_shared<LyricImpl>(); }
    std::shared_ptr<Chord> SongFactoryImpl::createChord (int numStrings)   { return std::make_shared<ChordImpl> (numStrings); }
    std::shared_ptr<Voice> SongFactoryImpl::createVoice (int index)        { return std::make_shared<VoiceImpl> (index); }
    std::shared_ptr<Note> SongFactoryImpl::createNote()
    {
        return makeWithPart<NoteImpl, NoteEffect> ([] (std::shared_ptr<NoteEffect> effect) { return NoteImpl (std::move (effect)); });
    }

    std::shared_ptr<MeasureHeader> SongFactoryImpl::createMeasureHeader()
    {
        return std::make_shared<MeasureHeaderImpl> (createTimeSignature(), createTempo());
    }

    std::shared_ptr<Measure> SongFactoryImpl::createMeasure (std::shared_ptr<MeasureHeader> header)
    {
        return std::make_shared<MeasureImpl> (std::move (header));
    }

    std::shared_ptr<Beat> SongFactoryImpl::createBeat()
    {
        return std::make_shared<BeatImpl> (createVoice (0));
    }

    std::shared_ptr<ScoreText> SongFactoryImpl::createScoreText (const juce::String& text)
    {
        return std::make_shared<ScoreTextImpl> (text);
    }
}
