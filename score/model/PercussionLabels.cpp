#include "score/model/PercussionLabels.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/MidiPercussion.h"

namespace pvl
{
    namespace
    {
        struct PercussionLabel
        {
            int note;
            const char* label;
            int piece;
        };

        constexpr PercussionLabel labels[] =
        {
            { 32, "St", 1 },   { 35, "Bd1", 3 },  { 36, "Bd", 4 },   { 37, "St", 8 },
            { 38, "Sn", 8 },   { 39, "Hc", 1 },   { 40, "Rs", 8 },   { 41, "lFt", 5 },
            { 42, "Ch", 12 },  { 43, "hFt", 6 },  { 44, "Ph", 2 },   { 45, "Lt", 7 },
            { 46, "Oh", 12 },  { 47, "lMt", 9 },  { 48, "hMt", 10 }, { 49, "Cc", 13 },
            { 50, "Ht", 10 },  { 51, "Rc", 11 },  { 52, "Cz", 15 },  { 53, "Rb", 11 },
            { 54, "Tb", 18 },  { 55, "Sc", 14 },  { 56, "Cb", 16 },  { 57, "Cc1", 13 },
            { 59, "Rc1", 11 }, { 77, "Wb", 18 },  { 81, "Tr", 18 },  { 82, "Sh", 17 }
        };

        const PercussionLabel* find (int note) noexcept
        {
            for (auto& l : labels)
                if (l.note == note)
                    return &l;

            return nullptr;
        }
    }

    int getDrumKitPieceIndex (int note) noexcept
    {
        auto* l = find (note);
        return l != nullptr ? l->piece : -1;
    }

    int getPercussionNoteHead (int note) noexcept
    {
        switch (note)
        {
            case 37: case 42: case 44: case 49: case 51: case 52: case 54: case 55:  return 1;
            case 40:                                                                 return 2;
            case 46:                                                                 return 3;
            case 32: case 50: case 53: case 56: case 77:                             return 4;
            case 57: case 59: case 81:                                               return 5;
            case 39: case 82:                                                        return 6;
            default:                                                                 return 0;
        }
    }

    juce::String getPercussionAbbreviation (int note)
    {
        auto* l = find (note);
        return l != nullptr ? juce::String (l->label) : juce::String (note);
    }

    int getPercussionNoteForPiece (int piece)
    {
        if (piece <= 0)
            return -1;

        for (auto& p : getMidiPercussions())
            if (getDrumKitPieceIndex (p.getNote()) == piece)
                return p.getNote();

        return -1;
    }
}
