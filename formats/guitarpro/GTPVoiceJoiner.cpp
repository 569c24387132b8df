#include "formats/guitarpro/GTPVoiceJoiner.h"

#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/SongFactory.h"
#include "score/model/TimeSignature.h"
#include "score/model/Voice.h"

namespace pvl
{
    namespace
    {
        bool isSilentBeat (const Beat& beat)
        {
            const auto* voice = beat.getVoice();
            return voice->isEmpty() || voice->getNumNotes() == 0;
        }
    }

    GTPVoiceJoiner::GTPVoiceJoiner (std::shared_ptr<SongManager> manager, const Measure& measure)
        : songManager (std::move (manager)),
          factory (songManager->getFactory())
    {
        copy = factory->createMeasure (measure.getHeader());
        measure.copyTo (*factory, *copy);
        copy->setTrack (measure.getTrack());

        // A cloned voice always counts as filled; the join must still see which beats are empty.
        const auto& originals = measure.getBeats();
        const auto& copies = copy->getBeats();

        for (size_t i = 0; i < originals.size() && i < copies.size(); ++i)
            copies[i]->getVoice()->setEmpty (originals[i]->getVoice()->isEmpty());
    }

    GTPVoiceJoiner::~GTPVoiceJoiner() = default;

    Duration GTPVoiceJoiner::fit (juce::int64 ticks)
    {
        const Duration sixtyFourthTriplet (Duration::sixtyFourth, false, false, DivisionType (3, 2));
        return Duration::fromTicks (ticks, sixtyFourthTriplet, 10, true, true);
    }

    void GTPVoiceJoiner::orderBeats()
    {
        copy->sortBeats();
    }

    void GTPVoiceJoiner::removeBeat (Beat& beat)
    {
        songManager->getMeasureManager();
        copy->removeBeat (&beat);
    }

    void GTPVoiceJoiner::joinBeats()
    {
        const auto& header = *copy->getHeader();
        const auto barEnd = header.getStart() + header.getTimeSignature().getBarTicks();

        for (bool restart = true; restart;)
        {
            restart = false;
            Beat* previous = nullptr;

            for (const auto& shared : copy->getBeats())
            {
                auto& beat = *shared;

                if (beat.getVoice()->isEmpty())
                {
                    removeBeat (beat);
                    restart = true;
                    break;
                }

                if (previous != nullptr && previous->getStart() + previous->getDuration().getTicks() > beat.getStart())
                {
                    if (isSilentBeat (beat))
                    {
                        removeBeat (beat);
                        restart = true;
                        break;
                    }

                    previous->setDuration (fit (beat.getStart() - previous->getStart()));
                }

                if (beat.getStart() + beat.getDuration().getTicks() > barEnd || beat.getDuration().getValue() == 0)
                {
                    if (isSilentBeat (beat))
                    {
                        removeBeat (beat);
                        restart = true;
                        break;
                    }

                    beat.setDuration (fit (barEnd - beat.getStart()));
                }

                previous = &beat;
            }
        }
    }

    const std::shared_ptr<Measure>& GTPVoiceJoiner::process()
    {
        orderBeats();
        joinBeats();
        return copy;
    }
}
