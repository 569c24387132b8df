#include "score/model/DefaultTuning.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/InstrString.h"
#include "score/model/SongFactory.h"

#include <algorithm>
#include <array>

namespace pvl
{
    namespace
    {
        constexpr std::array<int, 8> guitarNotes { 64, 59, 55, 50, 45, 40, 35, 30 };   // E4 .. F#1
        constexpr std::array<int, 5> bassNotes { 43, 38, 33, 28, 23 };                  // G2 D2 A1 E1 B0
        constexpr std::array<int, 7> extendedBassNotes { 48, 43, 38, 33, 28, 23, 18 };  // C3 .. F#0
    }

    void createDefaultTuning (SongFactory& factory, int instrument, int stringCount,
                              std::vector<std::shared_ptr<InstrString>>& strings)
    {
        const bool bass = isBassCode (instrument);
        const int* notes = guitarNotes.data();
        int available = (int) guitarNotes.size();

        if (bass)
        {
            const bool extended = stringCount >= 6;
            notes = extended ? extendedBassNotes.data() : bassNotes.data();
            available = extended ? (int) extendedBassNotes.size() : (int) bassNotes.size();
        }

        const auto count = std::clamp (stringCount, 0, available);

        for (int i = 0; i < count; ++i)
        {
            auto string = factory.createInstrString();
            string->setNumber (i + 1);
            string->setTuning (instrument == 0 ? 0 : notes[i]);
            strings.push_back (std::move (string));
        }
    }
}
