#pragma once

#include <array>

namespace pvl
{
    class Song;
    class SongManager;

    /** The blank songs that the embedded resource table carries as song templates, and the
        recipe each one is built by.

        Every new-song instrument of the document factory, in its menu order, comes in three
        metres: 4/4, 3/4 and 6/8. The templates are generated at build time from these recipes
        (tools/songtemplates), so a template read back from the table is exactly the song that
        its recipe builds. Where an instrument appears a second time in the menu, its templates
        tune the lowest string a whole tone down (drop D on a guitar), so that the two entries
        give the player two different starting points.
    */
    class BlankSongTemplates
    {
    public:
        /** The metres every instrument comes in, in resource order. */
        struct Metre
        {
            int numerator;
            int denominator;   // note value: 4 a quarter, 8 an eighth
        };

        static constexpr std::array<Metre, 3> metres { { { 4, 4 }, { 3, 4 }, { 6, 8 } } };

        /** The resource id of the first template; the template of menu entry e in metre m has
            the id firstResourceId + e * metres.size() + m. */
        static constexpr int firstResourceId = 1478;

        /** The number of templates: one per menu entry and metre. */
        static constexpr int numTemplates = 27;

        /** The semitones the lowest string of a repeated instrument is tuned by. */
        static constexpr int dropTuningShift = -2;

        /** What one template is made of. */
        struct Recipe
        {
            int resourceId;
            int instrument;          // instrument code of the one score track
            Metre metre;             // of every measure
            int lowestStringShift;   // semitones added to the lowest string's tuning
        };

        /** The recipe of template index (0 .. numTemplates - 1), in resource order. */
        static Recipe getRecipe (int index);

        /** Makes the song the blank song of the recipe: the document factory's new song for the
            instrument, re-tuned and re-barred as the recipe says. */
        static void build (SongManager& manager, Song& song, const Recipe& recipe);

        BlankSongTemplates() = delete;
    };
}
