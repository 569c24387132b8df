#pragma once

// Byte builders of Guitar Pro files for the tests and the fuzz seeds; no test framework here.

#include <juce_core/juce_core.h>

#include <functional>

namespace pvl::test
{
    //==============================================================================
    /** Little-endian bytes of a Guitar Pro file, field by field. */
    struct GpBytes
    {
        juce::MemoryOutputStream out;

        GpBytes& byte (int v)                       { out.writeByte ((char) (juce::uint8) v); return *this; }
        GpBytes& int32 (int v)                      { out.writeInt (v); return *this; }
        GpBytes& fill (int v, int n)                { for (int i = 0; i < n; ++i) byte (v); return *this; }
        GpBytes& raw (const juce::String& s)        { out.write (s.toRawUTF8(), s.getNumBytesAsUTF8()); return *this; }
        GpBytes& bytes (std::initializer_list<int> list) { for (auto v : list) byte (v); return *this; }

        /** A sized string: size (bytes + 1 unless given), length byte, then size - 1 bytes. */
        GpBytes& sized (const juce::String& s, int size = -1)
        {
            const int n = (int) s.getNumBytesAsUTF8();
            const int S = size < 0 ? n + 1 : size;
            int32 (S).byte (n);
            const int follow = S - 1 >= 1 ? S - 1 : n;
            raw (s.substring (0, juce::jmin (n, follow)));
            return fill (0, follow - juce::jmin (n, follow));
        }

        GpBytes& padded (const juce::String& s, int n)
        {
            const int len = (int) s.getNumBytesAsUTF8();
            byte (len).raw (s);
            return fill (0, n - len);
        }

        GpBytes& byteString (const juce::String& s)  { return byte ((int) s.getNumBytesAsUTF8()).raw (s); }
        GpBytes& longString (const juce::String& s)  { return int32 ((int) s.getNumBytesAsUTF8()).raw (s); }

        juce::MemoryBlock block() const              { return out.getMemoryBlock(); }
    };

    //==============================================================================
    /** The content of a small Guitar Pro file, written by makeGpFile. */
    struct GpFileRecipe
    {
        int version = 5;                    // 3, 4 or 5
        bool v510 = false;
        juce::String versionString;         // empty: the layout's first version
        juce::String title = "Song";
        juce::StringArray notices { "" };
        int lyricsTrack = 0;
        juce::String lyricsText;
        int tempo = 120;
        int key = 0;
        int measures = 1;
        int tracks = 1;
        int stringCount = 6;
        std::function<int (int track)> channel = [] (int t) { return 2 * t + 1; };
        std::function<int (int track)> effectChannel = [] (int t) { return 2 * t + 2; };

        /** Writes the bytes of header i after the GP5 padding (default: 4/4 on the first). */
        std::function<void (GpBytes&, int)> header;

        /** Writes the track measure (default: one whole rest in GP3/4, a rest in voice 1 in GP5). */
        std::function<void (GpBytes&, int measure, int track)> measure;
    };

    inline juce::MemoryBlock makeGpFile (const GpFileRecipe& recipe)
    {
        GpBytes b;
        const int v = recipe.version;
        auto version = recipe.versionString;

        if (version.isEmpty())
            version = v == 3 ? "FICHIER GUITAR PRO v3.00" : v == 4 ? "FICHIER GUITAR PRO v4.00"
                    : recipe.v510 ? "FICHIER GUITAR PRO v5.10" : "FICHIER GUITAR PRO v5.00";

        b.padded (version, 30);
        b.sized (recipe.title);

        for (int i = 0; i < (v == 5 ? 8 : 7); ++i)
            b.sized ({});

        b.int32 (recipe.notices.size());

        for (auto& n : recipe.notices)
            b.sized (n);

        if (v != 5)
            b.byte (0);

        if (v != 3)
        {
            b.int32 (recipe.lyricsTrack);
            b.int32 (1).longString (recipe.lyricsText);

            for (int i = 0; i < 4; ++i)
                b.int32 (0).longString ({});
        }

        if (v == 5)
        {
            b.fill (0, recipe.v510 ? 49 : 30);

            for (int i = 0; i < 11; ++i)
                b.int32 (2).byteString ("x");
        }

        b.int32 (recipe.tempo);

        if (recipe.v510)
            b.byte (0);

        b.byte (recipe.key).fill (0, 3);

        if (v != 3)
            b.byte (0);

        for (int c = 0; c < 64; ++c)
            b.int32 (c).bytes ({ 13, 8, 0, 0, 0, 0 }).fill (0, 2);

        if (v == 5)
            b.fill (0xff, 42);

        b.int32 (recipe.measures).int32 (recipe.tracks);

        for (int i = 0; i < recipe.measures; ++i)
        {
            if (v == 5 && i > 0)
                b.byte (0);

            if (recipe.header)
                recipe.header (b, i);
            else if (v == 5)
                i == 0 ? b.bytes ({ 0x03, 4, 4, 2, 2, 2, 2, 0, 0 }) : b.bytes ({ 0x00, 0, 0 });
            else
                i == 0 ? b.bytes ({ 0x03, 4, 4 }) : b.bytes ({ 0x00 });
        }

        for (int t = 0; t < recipe.tracks; ++t)
        {
            b.byte (0);

            if (v == 5 && (t == 0 || ! recipe.v510))
                b.byte (0);

            b.padded ("Track " + juce::String (t + 1), 40);
            b.int32 (recipe.stringCount);

            for (int tuning : { 64, 59, 55, 50, 45, 40, 35 })
                b.int32 (tuning);

            b.int32 (1).int32 (recipe.channel (t)).int32 (recipe.effectChannel (t)).int32 (24).int32 (0);
            b.bytes ({ 255, 0, 0, 0 });

            if (v == 5)
            {
                b.fill (0, recipe.v510 ? 49 : 44);

                if (recipe.v510)
                    b.sized ({}).sized ({});
            }
        }

        if (v == 5)
            b.fill (0, recipe.v510 ? 1 : 2);

        for (int m = 0; m < recipe.measures; ++m)
        {
            for (int t = 0; t < recipe.tracks; ++t)
            {
                if (recipe.measure)
                    recipe.measure (b, m, t);
                else if (v == 5)
                    b.int32 (1).bytes ({ 0x40, 2, -2, 0, 0, 0 }).int32 (0);
                else
                    b.int32 (1).bytes ({ 0x00, -2, 0 });

                if (v == 5)
                    b.byte (0);
            }
        }

        return b.block();
    }

}
