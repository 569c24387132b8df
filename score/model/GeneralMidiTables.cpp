#include "score/model/GeneralMidiTables.h"

namespace pvl
{
    namespace
    {
        constexpr int trebleClef = 1;
        constexpr int bassClef = 2;
        constexpr int drumClef = 5;

        const char* const instrumentNames[] =
        {
            "Drum Kit",
            "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
            "Rhodes Piano", "Chorused Electric Piano", "Harpsichord", "Clavinet",
            "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
            "Marimba", "Xylophone", "Tubular Bell", "Santur",
            "Hammond Organ", "Percussive Organ", "Rock Organ", "Church Organ",
            "Reed Organ", "French Accordion", "Harmonica", "Bandoneon",
            "Nylon-String Guitar", "Steel-String Guitar", "Jazz Guitar", "Clean Electric Guitar",
            "Muted Electric Guitar", "Overdriven Electric Guitar", "Distortion Electric Guitar", "Guitar Harmonics",
            "Acoustic Bass", "Fingered Bass", "Picked Bass", "Fretless Bass",
            "Slap Bass 1", "Slap Bass 2", "Syn Bass 1", "Syn Bass 2",
            "Violin", "Viola", "Cello", "Contrabass",
            "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
            "String Ensemble", "Slow String Ensemble", "Synth Strings 1", "Synth Strings 2",
            "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
            "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
            "French Horns", "Brass Section 1", "Synth Brass 1", "Synth Brass 2",
            "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
            "Oboe", "English Horn", "Bassoon", "Clarinet",
            "Piccolo", "Flute", "Recorder", "Pan Flute",
            "Bottle Blow", "Shakuhachi", "Whistle", "Ocarina",
            "Synth Square Wave", "Synth Saw Wave", "Synth Calliope", "Synth Chiffer",
            "Synth Charang", "Solo Synth Vox", "5th Saw Wave", "Synth Bass & Lead",
            "Fantasia Pad", "Warm Pad", "Polysynth Pad", "Space Voice Pad",
            "Bowed Glass Pad", "Metal Pad", "Halo Pad", "Sweep Pad",
            "Ice Rain", "Soundtrack", "Crystal", "Atmosphere",
            "Brightness", "Goblin", "Echo Drops", "Star Theme",
            "Sitar", "Banjo", "Shamisen", "Koto",
            "Kalimba", "Bag Pipe", "Fiddle", "Shanai",
            "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
            "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
            "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird",
            "Telephone", "Helicopter", "Applause", "Gun Shot"
        };

        static_assert (std::size (instrumentNames) == 129);

        std::vector<int> codeRange (int first, int last)
        {
            std::vector<int> codes;

            for (int code = first; code <= last; ++code)
                codes.push_back (code);

            return codes;
        }
    }

    const std::vector<MidiInstrument>& getMidiInstruments()
    {
        static const std::vector<MidiInstrument> instruments = []
        {
            std::vector<MidiInstrument> list;

            for (int code = 0; code < (int) std::size (instrumentNames); ++code)
            {
                int strings = 7;
                int clef = trebleClef;

                if (code == 0)                       { strings = 6; clef = drumClef; }
                else if (isGuitarCode (code))        { strings = 6; }
                else if (code >= 33 && code <= 38)   { strings = 4; clef = bassClef; }
                else if (code >= 39 && code <= 40)   { strings = 5; clef = bassClef; }

                list.emplace_back (instrumentNames[code], strings, clef);
            }

            return list;
        }();

        return instruments;
    }

    const std::vector<MidiInstrumentGroup>& getMidiInstrumentGroups()
    {
        static const std::vector<MidiInstrumentGroup> groups = []
        {
            auto drums = codeRange (113, 120);
            drums.insert (drums.begin(), 0);

            return std::vector<MidiInstrumentGroup>
            {
                { "Guitar",               1578, codeRange (firstGuitarCode, lastGuitarCode) },
                { "Bass",                 1557, codeRange (firstBassCode, lastBassCode) },
                { "Drums and Percussive", 1570, drums },
                { "Piano",                1588, codeRange (1, 8) },
                { "Organ",                1586, codeRange (17, 24) },
                { "Orchestra Solo",       1601, codeRange (41, 48) },
                { "Orchestra Ensemble",   1580, codeRange (49, 56) },
                { "Brass",                1577, codeRange (57, 64) },
                { "Reed",                 1589, codeRange (65, 72) },
                { "Wind",                 1575, codeRange (73, 80) },
                { "Synth Lead",           1592, codeRange (81, 88) },
                { "Synth Pad",            1565, codeRange (89, 96) },
                { "Ethnic",               1591, codeRange (105, 112) },
                { "Chromatic Percussion", 1602, codeRange (9, 16) },
                { "Synth Sound FX",       0,    codeRange (97, 104) },
                { "Sound Effects",        0,    codeRange (121, 128) }
            };
        }();

        return groups;
    }

    const MidiInstrumentGroup* findMidiInstrumentGroup (const juce::String& name)
    {
        for (auto& group : getMidiInstrumentGroups())
            if (group.getName() == name)
                return &group;

        return nullptr;
    }

    const std::vector<MidiPercussion>& getMidiPercussions()
    {
        static const std::vector<MidiPercussion> percussions
        {
            { 44, "Pedal Hi-Hat" },   { 36, "Bass Drum" },       { 35, "Bass Drum 1" },    { 46, "Open Hi-Hat" },
            { 42, "Closed Hi Hat" },  { 37, "Side Stick" },      { 38, "Snare" },          { 40, "Rim shot" },
            { 50, "High Tom" },       { 48, "Hi-Mid Tom" },      { 47, "Low-Mid Tom" },    { 45, "Low Tom" },
            { 43, "High Floor Tom" }, { 41, "Low Floor Tom" },   { 55, "Splash Cymbal" },  { 49, "Crash Cymbal" },
            { 57, "Crash Cymbal 1" }, { 53, "Ride Bell" },       { 51, "Ride Cymbal" },    { 59, "Ride Cymbal 1" },
            { 52, "Chinese Cymbal" }, { 56, "Cowbell" },         { 32, "Sticks" },         { 39, "Hand Clap" },
            { 54, "Tambourine" },     { 82, "Shaker" },          { 77, "Wood Block" },     { 81, "Triangle" }
        };

        return percussions;
    }

    const MidiPercussion* findMidiPercussion (int note)
    {
        for (auto& p : getMidiPercussions())
            if (p.getNote() == note)
                return &p;

        return nullptr;
    }
}
