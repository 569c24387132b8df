#include "score/layout/BeatGroup.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/VoiceImpl.h"
#include <cmath>

namespace pvl
{
    BeatGroup::BeatGroup (int index) : voiceIndex (index) {}

    void BeatGroup::addVoice (VoiceImpl& voice, Note* high, Note* low)
    {
        if (voices.empty())
        {
            firstHighest = high;
            firstLowest = low;
        }

        lastHighest = high;
        lastLowest = low;

        if (high != nullptr && (highest == nullptr || highest->getValue() < high->getValue()))
            highest = high;
        if (low != nullptr && (lowest == nullptr || low->getValue() < lowest->getValue()))
            lowest = low;

        voices.push_back (&voice);
    }

    int BeatGroup::getBeamY (const LayoutBase& layout, int x) const
    {
        const auto u = layout.px ((float) layout.staffLineSpacing) * 0.125;
        const bool down = direction == -1;

        auto lineY = [&] (Note* note)
        {
            auto* impl = dynamic_cast<NoteImpl*> (note);
            const auto y = impl != nullptr ? (double) impl->getHeadTop (layout) : 0.0;
            return (int) std::lrint (down ? y + 35 * u : y - 28 * u);
        };

        auto* extreme = down ? lowest : highest;
        auto* first = down ? firstLowest : firstHighest;
        auto* last = down ? lastLowest : lastHighest;

        if (voices.empty() || (extreme != first && extreme != last))
            return lineY (extreme);

        auto y1 = lineY (first);
        auto y2 = lineY (last);

        // The ends differ by at most 10 pixels.
        if (y2 - y1 > 10)        y2 = y1 + 10;
        else if (y1 - y2 > 10)   y2 = y1 - 10;

        auto beatX = [] (VoiceImpl* v)
        {
            auto* beat = v->getBeatImpl();
            return beat != nullptr ? beat->x + beat->getStretchShare() : 0;
        };

        const auto x1 = beatX (voices.front());
        const auto x2 = beatX (voices.back());

        if (y1 == y2 || x1 == x2 || x == x1)
            return y1;

        return (int) (y1 - (double) (y1 - y2) / (x1 - x2) * (x1 - x));
    }
}
