#pragma once

#include "GPXTestSupport.h"

namespace pvl::test
{
    inline juce::String gpxFret (int s, int f)                { return GpifWriter::stringFret (s, f); }
    inline juce::String gpxMidi (int n)                       { return GpifWriter::property ("Midi", "Number", juce::String (n)); }

    /** A guitar, a bass sharing its channel and drums; five master bars with a 3/4 pick-up,
        a bar without a time, a counted repeat, triplet feel, a simile bar, two voices and
        the common effects. */
    inline juce::String gpxSongDocument()
    {
        using W = GpifWriter;
        W w;
        w.score = "<Score><Title>Fixture</Title><Artist>Band</Artist><Album>Disc</Album><WordsAndMusic>Both</WordsAndMusic>"
                  "<Copyright>(c)</Copyright><Tabber>Me</Tabber><Notices>Notes</Notices><SubTitle>unused</SubTitle></Score>";
        w.tempo (0, 120, 2);
        w.tempo (4, 90, 3);

        w.track (1, "Guitar", "40 45 50 55 59 64", 25, 0, 1, "255 128 0");
        w.track (2, "Bass", "28 33 38 43", 33, 0, 1);
        w.track (3, "Drums", {}, 0, 9, 10);

        w.masterBar ("0 10 20", "3/4");
        w.masterBar ("1 11 21", {}, "<Repeat start=\"true\" end=\"false\"/><TripletFeel>Triplet8th</TripletFeel>");
        w.masterBar ("2 12 22", "4/4", "<Repeat start=\"false\" end=\"true\" count=\"2\"/><Key><AccidentalCount>-2</AccidentalCount></Key>");
        w.masterBar ("3 13 23", "4/4");
        w.masterBar ("4 14 24", "4/4");

        w.rhythm (0, "Quarter");
        w.rhythm (1, "Eighth", "<PrimaryTuplet num=\"3\" den=\"2\"/>");
        w.rhythm (2, "Half");
        w.rhythm (3, "Quarter", "<AugmentationDot count=\"1\"/>");
        w.rhythm (4, "Quarter", "<AugmentationDot count=\"2\"/>");
        w.rhythm (5, "16th");
        w.rhythm (6, "Eighth");
        w.rhythm (7, "Whole");
        w.rhythm (8, "Half", "<AugmentationDot count=\"1\"/>");

        // Guitar.
        w.bar (0, "0 -1 -1 -1");
        w.voice (0, "0");
        w.beat (0, 0, "0");
        w.note (0, gpxFret (0, 3) + W::enabled ("PalmMuted"), "<Accent>8</Accent>");

        w.bar (1, "1 2 -1 -1", "<Clef>F4</Clef>");
        w.voice (1, "1 2 3 4 5");
        w.voice (2, "6");
        w.beat (1, 0, "1");
        w.note (1, gpxMidi (64) + W::enabled ("Bended") + W::property ("BendOriginValue", "Float", "0")
                       + W::property ("BendDestinationValue", "Float", "100"));
        w.beat (6, 0, "6", "<Dynamic>FF</Dynamic>");
        w.note (6, gpxMidi (64));
        w.beat (2, 1, "2", "<Tremolo>1/8</Tremolo>");
        w.note (2, W::property ("Tone", "Step", "4") + W::property ("Octave", "Number", "4"));
        w.beat (3, 1, "3");
        w.note (3, gpxFret (4, 12) + W::property ("HarmonicType", "HType", "Natural") + W::property ("HarmonicFret", "HFret", "12"));
        w.beat (4, 1, "4");
        w.note (4, gpxFret (3, 2), "<Trill>4</Trill>");
        w.beat (5, 2, "5");
        w.note (5, gpxFret (2, 2) + "<Property name=\"Slide\"><Flags>2</Flags></Property>", "<Vibrato>Slight</Vibrato>");

        w.bar (2, "7 -1 -1 -1");
        w.voice (7, "7 8 9 10");
        w.beat (7, 3, "7");
        w.note (7, gpxFret (1, 0) + W::enabled ("PalmMuted"), "<Accent>1</Accent>");
        w.beat (8, 4, "8");
        w.note (8, gpxFret (2, 3), "<Accent>4</Accent><AntiAccent>Normal</AntiAccent>");
        w.beat (9, 5, {});
        w.beat (10, 6, "9");
        w.note (9, gpxFret (3, 2), "<Tie origin=\"false\" destination=\"true\"/>");

        w.bar (3, "-1 -1 -1 -1", "<SimileMark>Simple</SimileMark>");

        w.bar (4, "8 -1 -1 -1");
        w.voice (8, "11");
        w.beat (11, 7, "10", "<Dynamic>PP</Dynamic><Properties>" + W::enabled ("WhammyBar")
                                 + W::property ("WhammyBarOriginValue", "Float", "0")
                                 + W::property ("WhammyBarDestinationValue", "Float", "-400") + "</Properties>");
        w.note (10, gpxFret (0, 0));

        // Bass.
        w.bar (10, "20 -1 -1 -1");
        w.voice (20, "20");
        w.beat (20, 8, "20");
        w.note (20, gpxFret (0, 3));
        w.bar (11, "21 -1 -1 -1");
        w.voice (21, "21");
        w.beat (21, 7, "21");
        w.note (21, gpxMidi (45));

        for (int id : { 12, 13, 14, 21, 22, 23, 24 })
            w.bar (id, "-1 -1 -1 -1");

        // Drums.
        w.bar (20, "30 -1 -1 -1");
        w.voice (30, "30");
        w.beat (30, 8, "30 31");
        w.note (30, W::property ("Element", "Element", "0") + W::property ("Variation", "Variation", "0"));
        w.note (31, W::property ("Element", "Element", "10") + W::property ("Variation", "Variation", "2"));

        return w.text();
    }
}
