#include "commands/undo/UndoableTrackSetAudioTimeOffset.h"

#include "score/model/AudioTrackData.h"
#include "score/model/Song.h"
#include "score/model/Track.h"

namespace pvl
{
    UndoableTrackSetAudioTimeOffset::UndoableTrackSetAudioTimeOffset (SongDoc& doc, int number)
        : UndoableEdit (doc), trackNumber (number)
    {
        if (auto* audio = findAudio())
            offsetBefore = audio->getTimeOffset();
    }

    UndoableTrackSetAudioTimeOffset::~UndoableTrackSetAudioTimeOffset() = default;

    AudioTrackData* UndoableTrackSetAudioTimeOffset::findAudio() const
    {
        auto* song = getSong();
        auto track = song != nullptr ? song->getTrackByNumber (trackNumber) : nullptr;
        return track != nullptr ? track->getAudioData().get() : nullptr;
    }

    void UndoableTrackSetAudioTimeOffset::storeNewState()
    {
        storeCaretAfter();

        auto* song = getSong();

        if (song != nullptr && song->getTrackByNumber (trackNumber) != nullptr)
        {
            auto* audio = findAudio();
            offsetAfter = audio != nullptr ? audio->getTimeOffset() : 0.0;
        }
    }

    void UndoableTrackSetAudioTimeOffset::undoChange()  { restore (offsetBefore); }
    void UndoableTrackSetAudioTimeOffset::redoChange()  { restore (offsetAfter); }

    void UndoableTrackSetAudioTimeOffset::restore (double offset)
    {
        if (auto* audio = findAudio())
            audio->setTimeOffset (offset);

        updateViews();
    }
}
