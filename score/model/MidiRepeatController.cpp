#include "score/model/MidiRepeatController.h"
#include "score/model/Duration.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"

namespace pvl
{
    MidiRepeatController::MidiRepeatController (const Song& s, int first, int last)
        : song (s),
          headerCount (s.countMeasureHeaders()),
          sectionStartTick (Duration::ticksPerQuarter),
          rangeFirst (first),
          rangeLast (last),
          stepBudget ((juce::int64) s.countMeasureHeaders() + maxExtraSteps)
    {
    }

    void MidiRepeatController::spendBudget()
    {
        if (playCurrent)
            ++playedCount;

        if (++stepCount >= stepBudget || playedCount >= maxPlayedMeasures)
        {
            if (cursor < headerCount)
                truncated = true;

            cursor = headerCount;
        }
    }

    void MidiRepeatController::advance()
    {
        if (isFinished())
        {
            playCurrent = false;
            return;
        }

        const auto& h = *song.getMeasureHeaders()[(size_t) cursor];
        const auto number = h.getNumber();

        const auto finishStep = [this]
        {
            ++cursor;
            spendBudget();
        };

        if ((rangeFirst != 0 && number < rangeFirst) || (rangeLast != 0 && number > rangeLast))
        {
            playCurrent = false;
            finishStep();
            return;
        }

        if ((rangeFirst != 0 && number == rangeFirst) || number == 1)
        {
            sectionStartIndex = cursor;
            sectionStartTick = h.getStart();
            sectionOpen = true;
        }

        playCurrent = true;

        if (h.isOpenRepeat())
        {
            sectionStartIndex = cursor;
            sectionStartTick = h.getStart();
            sectionOpen = true;

            // Only the first arrival at an opening repeat starts its count; coming back to it
            // from its own closing repeat continues the count.
            if (cursor > furthestIndex)
            {
                repetition = 0;
                endingMask = 0;
            }

            furthestIndex = std::max (furthestIndex, cursor);
        }
        else
        {
            if (endingMask == 0)
                endingMask = h.getAlternateEndings();

            if (sectionOpen && endingMask > 0 && ((juce::uint32) endingMask & (1u << (repetition % 32))) == 0)
            {
                // An ending that is not for this pass: the measure sounds nowhere, so the
                // measures after it move earlier in played time.
                tickShift -= h.getLength();

                if (h.getCloseRepeat() > 0)
                    endingMask = 0;

                playCurrent = false;
                finishStep();
                return;
            }

            furthestIndex = std::max (furthestIndex, cursor);

            if (! sectionOpen)
            {
                finishStep();
                return;
            }
        }

        if (h.getCloseRepeat() > 0)
        {
            if (repetition < h.getCloseRepeat() || endingMask > 0)
            {
                sectionEndTick = h.getStart() + h.getLength();
                tickShift += sectionEndTick - sectionStartTick;
                cursor = sectionStartIndex - 1;
                ++repetition;
            }
            else
            {
                sectionStartTick = 0;
                sectionEndTick = 0;
                sectionOpen = false;
                repetition = 0;
            }

            endingMask = 0;
        }

        finishStep();
    }
}
