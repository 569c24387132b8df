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
        constexpr std::array<int, 8> eightStringBassNotes { 53, 48, 43, 38, 33, 28, 23, 18 }; // F3 .. F#0

        /** Counts outside the table (0, negative, above eight) get all eight strings. */
        constexpr int maxStrings = 8;
    }

    std::shared_ptr<InstrString> makeInstrString (SongFactory& factory, int number, int note)
    {
        auto string = factory.createInstrString();
        string->setNumber (number);
        string->setTuning (note);
        return string;
    }

    void createDefaultTuning (SongFactory& factory, int instrument, int stringCount,
                              std::vector<std::shared_ptr<InstrString>>& strings)
    {
        // The drum kit gets as many strings as asked, all on note 0.
        if (instrument == 0)
        {
            for (int i = 0; i < stringCount; ++i)
                strings.push_back (makeInstrString (factory, i + 1, 0));

            return;
        }

        const int count = stringCount >= 1 && stringCount <= maxStrings ? stringCount : maxStrings;
        const int* notes = guitarNotes.data();

        if (isBassCode (instrument))
            notes = count <= (int) bassNotes.size() ? bassNotes.data()
                  : count < maxStrings ? extendedBassNotes.data()
                  : eightStringBassNotes.data();

        for (int i = 0; i < count; ++i)
            strings.push_back (makeInstrString (factory, i + 1, notes[i]));
    }
}
