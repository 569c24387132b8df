#include "score/model/DefaultTuning.h"
#include "score/model/GeneralMidiTables.h"
#include "score/model/InstrString.h"
#include "score/model/NoteNames.h"
#include "score/model/PercussionLabels.h"
#include "score/model/ScaleDefinition.h"
#include "score/model/ScoreConstants.h"
#include "score/model/SongFactory.h"
#include "ModelTestUtils.h"

#include <set>

using namespace pvl;

namespace
{
    // The General MIDI Level 1 program names, programs 1 to 128.
    const char* const gm1Programs[128] =
    {
        "Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky-tonk Piano",
        "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi",
        "Celesta", "Glockenspiel", "Music Box", "Vibraphone",
        "Marimba", "Xylophone", "Tubular Bells", "Dulcimer",
        "Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ",
        "Reed Organ", "Accordion", "Harmonica", "Tango Accordion",
        "Acoustic Guitar (nylon)", "Acoustic Guitar (steel)", "Electric Guitar (jazz)", "Electric Guitar (clean)",
        "Electric Guitar (muted)", "Overdriven Guitar", "Distortion Guitar", "Guitar harmonics",
        "Acoustic Bass", "Electric Bass (finger)", "Electric Bass (pick)", "Fretless Bass",
        "Slap Bass 1", "Slap Bass 2", "Synth Bass 1", "Synth Bass 2",
        "Violin", "Viola", "Cello", "Contrabass",
        "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp", "Timpani",
        "String Ensemble 1", "String Ensemble 2", "SynthStrings 1", "SynthStrings 2",
        "Choir Aahs", "Voice Oohs", "Synth Voice", "Orchestra Hit",
        "Trumpet", "Trombone", "Tuba", "Muted Trumpet",
        "French Horn", "Brass Section", "SynthBrass 1", "SynthBrass 2",
        "Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax",
        "Oboe", "English Horn", "Bassoon", "Clarinet",
        "Piccolo", "Flute", "Recorder", "Pan Flute",
        "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina",
        "Lead 1 (square)", "Lead 2 (sawtooth)", "Lead 3 (calliope)", "Lead 4 (chiff)",
        "Lead 5 (charang)", "Lead 6 (voice)", "Lead 7 (fifths)", "Lead 8 (bass + lead)",
        "Pad 1 (new age)", "Pad 2 (warm)", "Pad 3 (polysynth)", "Pad 4 (choir)",
        "Pad 5 (bowed)", "Pad 6 (metallic)", "Pad 7 (halo)", "Pad 8 (sweep)",
        "FX 1 (rain)", "FX 2 (soundtrack)", "FX 3 (crystal)", "FX 4 (atmosphere)",
        "FX 5 (brightness)", "FX 6 (goblins)", "FX 7 (echoes)", "FX 8 (sci-fi)",
        "Sitar", "Banjo", "Shamisen", "Koto",
        "Kalimba", "Bag pipe", "Fiddle", "Shanai",
        "Tinkle Bell", "Agogo", "Steel Drums", "Woodblock",
        "Taiko Drum", "Melodic Tom", "Synth Drum", "Reverse Cymbal",
        "Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet",
        "Telephone Ring", "Helicopter", "Applause", "Gunshot"
    };

    // The sixteen General MIDI Level 1 instrument families, eight programs each.
    const char* const gm1Families[16] =
    {
        "Piano", "Chromatic Percussion", "Organ", "Guitar", "Bass", "Strings", "Ensemble", "Brass",
        "Reed", "Pipe", "Synth Lead", "Synth Pad", "Synth Effects", "Ethnic", "Percussive", "Sound Effects"
    };

    // The General MIDI Level 1 percussion key map, keys 35 to 81.
    const std::map<int, const char*> gm1Percussion =
    {
        { 35, "Acoustic Bass Drum" }, { 36, "Bass Drum 1" }, { 37, "Side Stick" }, { 38, "Acoustic Snare" },
        { 39, "Hand Clap" }, { 40, "Electric Snare" }, { 41, "Low Floor Tom" }, { 42, "Closed Hi Hat" },
        { 43, "High Floor Tom" }, { 44, "Pedal Hi-Hat" }, { 45, "Low Tom" }, { 46, "Open Hi-Hat" },
        { 47, "Low-Mid Tom" }, { 48, "Hi-Mid Tom" }, { 49, "Crash Cymbal 1" }, { 50, "High Tom" },
        { 51, "Ride Cymbal 1" }, { 52, "Chinese Cymbal" }, { 53, "Ride Bell" }, { 54, "Tambourine" },
        { 55, "Splash Cymbal" }, { 56, "Cowbell" }, { 57, "Crash Cymbal 2" }, { 58, "Vibraslap" },
        { 59, "Ride Cymbal 2" }, { 60, "Hi Bongo" }, { 61, "Low Bongo" }, { 62, "Mute Hi Conga" },
        { 63, "Open Hi Conga" }, { 64, "Low Conga" }, { 65, "High Timbale" }, { 66, "Low Timbale" },
        { 67, "High Agogo" }, { 68, "Low Agogo" }, { 69, "Cabasa" }, { 70, "Maracas" },
        { 71, "Short Whistle" }, { 72, "Long Whistle" }, { 73, "Short Guiro" }, { 74, "Long Guiro" },
        { 75, "Claves" }, { 76, "Hi Wood Block" }, { 77, "Low Wood Block" }, { 78, "Mute Cuica" },
        { 79, "Open Cuica" }, { 80, "Mute Triangle" }, { 81, "Open Triangle" }
    };

    /** Our wording where it differs from the standard's; each entry names the same sound. */
    const std::map<int, const char*> programWording =
    {
        { 5, "Rhodes Piano" }, { 6, "Chorused Electric Piano" }, { 8, "Clavinet" }, { 15, "Tubular Bell" },
        { 16, "Santur" }, { 17, "Hammond Organ" }, { 22, "French Accordion" }, { 24, "Bandoneon" },
        { 25, "Nylon-String Guitar" }, { 26, "Steel-String Guitar" }, { 27, "Jazz Guitar" },
        { 28, "Clean Electric Guitar" }, { 29, "Muted Electric Guitar" }, { 30, "Overdriven Electric Guitar" },
        { 31, "Distortion Electric Guitar" }, { 32, "Guitar Harmonics" }, { 34, "Fingered Bass" },
        { 35, "Picked Bass" }, { 39, "Syn Bass 1" }, { 40, "Syn Bass 2" }, { 49, "String Ensemble" },
        { 50, "Slow String Ensemble" }, { 51, "Synth Strings 1" }, { 52, "Synth Strings 2" },
        { 61, "French Horns" }, { 62, "Brass Section 1" }, { 63, "Synth Brass 1" }, { 64, "Synth Brass 2" },
        { 77, "Bottle Blow" }, { 81, "Synth Square Wave" }, { 82, "Synth Saw Wave" }, { 83, "Synth Calliope" },
        { 84, "Synth Chiffer" }, { 85, "Synth Charang" }, { 86, "Solo Synth Vox" }, { 87, "5th Saw Wave" },
        { 88, "Synth Bass & Lead" }, { 89, "Fantasia Pad" }, { 90, "Warm Pad" }, { 91, "Polysynth Pad" },
        { 92, "Space Voice Pad" }, { 93, "Bowed Glass Pad" }, { 94, "Metal Pad" }, { 95, "Halo Pad" },
        { 96, "Sweep Pad" }, { 97, "Ice Rain" }, { 98, "Soundtrack" }, { 99, "Crystal" }, { 100, "Atmosphere" },
        { 101, "Brightness" }, { 102, "Goblin" }, { 103, "Echo Drops" }, { 104, "Star Theme" },
        { 110, "Bag Pipe" }, { 124, "Bird" }, { 125, "Telephone" }, { 128, "Gun Shot" }
    };

    /** Our percussion wording where it differs from the standard's key names. */
    const std::map<int, const char*> percussionWording =
    {
        { 35, "Bass Drum 1" }, { 36, "Bass Drum" }, { 38, "Snare" }, { 40, "Rim shot" },
        { 49, "Crash Cymbal" }, { 51, "Ride Cymbal" }, { 57, "Crash Cymbal 1" }, { 59, "Ride Cymbal 1" },
        { 77, "Wood Block" }, { 81, "Triangle" }
    };

    /** Keys of the drum kit that lie outside the Level 1 map (from the later extended maps). */
    const std::set<int> keysBeyondLevel1 = { 32, 82 };
}

TEST (GeneralMidiTables, ProgramsFollowTheLevel1List)
{
    auto& instruments = getMidiInstruments();
    ASSERT_EQ (instruments.size(), 129u);
    EXPECT_EQ (instruments[0].getName(), "Drum Kit");

    std::set<juce::String> names;

    for (int program = 1; program <= 128; ++program)
    {
        auto wording = programWording.find (program);
        const auto expected = wording != programWording.end() ? wording->second : gm1Programs[program - 1];
        EXPECT_EQ (instruments[(size_t) program].getName(), expected) << "program " << program;
        names.insert (instruments[(size_t) program].getName());
    }

    EXPECT_EQ (names.size(), 128u) << "every program has a name of its own";

    struct Case { int firstCode; int lastCode; int strings; int clef; };
    const Case shapes[] = { { 0, 0, 6, 5 }, { 1, 24, 7, 1 }, { 25, 32, 6, 1 }, { 33, 38, 4, 2 }, { 39, 40, 5, 2 }, { 41, 128, 7, 1 } };

    for (auto& s : shapes)
    {
        for (int code = s.firstCode; code <= s.lastCode; ++code)
        {
            EXPECT_EQ (instruments[(size_t) code].getStringCount(), s.strings) << code;
            EXPECT_EQ (instruments[(size_t) code].getClef(), s.clef) << code;
        }
    }
}

TEST (GeneralMidiTables, GroupsAreTheLevel1Families)
{
    // Our group of each family (the standard's family names, ours in brackets where they differ).
    const std::map<juce::String, juce::String> familyGroup =
    {
        { "Piano", "Piano" }, { "Chromatic Percussion", "Chromatic Percussion" }, { "Organ", "Organ" },
        { "Guitar", "Guitar" }, { "Bass", "Bass" }, { "Strings", "Orchestra Solo" },
        { "Ensemble", "Orchestra Ensemble" }, { "Brass", "Brass" }, { "Reed", "Reed" }, { "Pipe", "Wind" },
        { "Synth Lead", "Synth Lead" }, { "Synth Pad", "Synth Pad" }, { "Synth Effects", "Synth Sound FX" },
        { "Ethnic", "Ethnic" }, { "Percussive", "Drums and Percussive" }, { "Sound Effects", "Sound Effects" }
    };

    auto& groups = getMidiInstrumentGroups();
    ASSERT_EQ (groups.size(), 16u);

    for (int family = 0; family < 16; ++family)
    {
        auto* group = findMidiInstrumentGroup (familyGroup.at (gm1Families[family]));
        ASSERT_NE (group, nullptr) << gm1Families[family];

        std::vector<int> expected;

        if (juce::String (gm1Families[family]) == "Percussive")
            expected.push_back (0);

        for (int program = family * 8 + 1; program <= family * 8 + 8; ++program)
            expected.push_back (program);

        EXPECT_EQ (group->getInstruments(), expected) << gm1Families[family];
    }

    std::map<int, int> membership;
    for (auto& g : groups)
        for (int code : g.getInstruments())
            ++membership[code];

    for (int code = 0; code <= 128; ++code)
        EXPECT_EQ (membership[code], 1) << code;

    EXPECT_EQ (groups[0].getName(), "Guitar");
    EXPECT_EQ (groups[0].getIcon(), 1578);
    EXPECT_EQ (findMidiInstrumentGroup ("Sound Effects")->getIcon(), 0);
    EXPECT_EQ (findMidiInstrumentGroup ("guitar"), nullptr);
}

TEST (GeneralMidiTables, PercussionFollowsTheLevel1KeyMap)
{
    auto& percussion = getMidiPercussions();
    ASSERT_EQ (percussion.size(), 28u);

    std::set<int> keys;

    for (auto& p : percussion)
    {
        keys.insert (p.getNote());

        if (keysBeyondLevel1.count (p.getNote()) != 0)
            continue;

        ASSERT_EQ (gm1Percussion.count (p.getNote()), 1u) << p.getNote();
        auto wording = percussionWording.find (p.getNote());
        const auto expected = wording != percussionWording.end() ? wording->second : gm1Percussion.at (p.getNote());
        EXPECT_EQ (p.getName(), expected) << "key " << p.getNote();

        EXPECT_GT (getDrumKitPieceIndex (p.getNote()), 0) << "every listed sound has a drum-kit piece";
        EXPECT_TRUE (getPercussionAbbreviation (p.getNote()).isNotEmpty());
    }

    EXPECT_EQ (keys.size(), 28u);
    EXPECT_EQ (percussion[0].getNote(), 44);
    EXPECT_EQ (findMidiPercussion (31), nullptr);
    EXPECT_EQ (findMidiPercussion (33), nullptr);
    EXPECT_EQ (findMidiPercussion (82)->getName(), "Shaker");
}

TEST (PercussionLabels, PiecesAndLabels)
{
    const std::tuple<int, const char*, int> cases[] =
    {
        { 32, "St", 1 }, { 37, "St", 8 }, { 35, "Bd1", 3 }, { 42, "Ch", 12 }, { 46, "Oh", 12 },
        { 82, "Sh", 17 }, { 60, "60", -1 }, { -1, "-1", -1 }
    };

    for (auto& [note, label, piece] : cases)
    {
        EXPECT_EQ (getPercussionAbbreviation (note), label) << note;
        EXPECT_EQ (getDrumKitPieceIndex (note), piece) << note;
    }

    EXPECT_EQ (getPercussionNoteHead (60), 0);
    EXPECT_EQ (getPercussionNoteHead (46), 3);
    EXPECT_EQ (getPercussionNoteHead (32), 4);

    // Every piece maps back to the first sound of the table that has it.
    const int notesOfPieces[] = { 32, 44, 35, 36, 41, 43, 45, 37, 47, 50, 53, 46, 49, 55, 52, 56, 82, 54 };

    for (int piece = 1; piece <= 18; ++piece)
        EXPECT_EQ (getPercussionNoteForPiece (piece), notesOfPieces[piece - 1]) << piece;

    for (int piece : { 0, -3, 19 })
        EXPECT_EQ (getPercussionNoteForPiece (piece), -1) << piece;
}

TEST (DefaultTuning, StringsForEveryCountAndInstrument)
{
    struct Case { int instrument, count; std::vector<int> notes; };

    const Case cases[] =
    {
        { 26, 6, { 64, 59, 55, 50, 45, 40 } },
        { 26, 1, { 64 } },
        { 26, 7, { 64, 59, 55, 50, 45, 40, 35 } },
        { 26, 0, { 64, 59, 55, 50, 45, 40, 35, 30 } },
        { 26, -2, { 64, 59, 55, 50, 45, 40, 35, 30 } },
        { 26, 9, { 64, 59, 55, 50, 45, 40, 35, 30 } },
        { 34, 4, { 43, 38, 33, 28 } },
        { 33, 5, { 43, 38, 33, 28, 23 } },
        { 34, 6, { 48, 43, 38, 33, 28, 23 } },
        { 40, 7, { 48, 43, 38, 33, 28, 23, 18 } },
        { 34, 8, { 53, 48, 43, 38, 33, 28, 23, 18 } },
        { 34, 0, { 53, 48, 43, 38, 33, 28, 23, 18 } },
        { 41, 4, { 64, 59, 55, 50 } },
        { 0, 5, { 0, 0, 0, 0, 0 } },
        { 0, 0, {} },
        { 0, -1, {} },
    };

    SongFactory factory;

    for (const auto& c : cases)
    {
        std::vector<std::shared_ptr<InstrString>> strings { makeInstrString (factory, 9, 99) };
        createDefaultTuning (factory, c.instrument, c.count, strings);
        ASSERT_EQ (strings.size(), c.notes.size() + 1) << c.instrument << " " << c.count;
        EXPECT_EQ (strings[0]->getTuning(), 99) << "the list is not cleared first";

        for (size_t i = 0; i < c.notes.size(); ++i)
        {
            EXPECT_EQ (strings[i + 1]->getNumber(), (int) i + 1);
            EXPECT_EQ (strings[i + 1]->getTuning(), c.notes[i]) << c.instrument << " " << c.count << " string " << i + 1;
        }
    }
}

TEST (ScaleTable, EntriesAndPitchClasses)
{
    EXPECT_EQ (scaleDefinitions.size(), 90u);
    EXPECT_STREQ (scaleDefinitions[0].name, "Major Scale");
    EXPECT_STREQ (scaleDefinitions[59].name, "Lydian Sharp 2 mode");
    EXPECT_STREQ (scaleDefinitions[89].name, "Diminished Arpeggio");

    EXPECT_EQ (getScalePitchClasses (10).count(), 12u);
    EXPECT_EQ (getScalePitchClasses (76).to_string(), "000010010001");
    EXPECT_EQ (getScalePitchClasses (0), getScalePitchClasses (47)) << "major and ionian share degrees";
    EXPECT_EQ (getScalePitchClasses (-1).count(), 0u);
    EXPECT_EQ (getScalePitchClasses (90).count(), 0u);

    for (auto& entry : scaleDefinitions)
    {
        auto pcs = getScalePitchClasses ((int) (&entry - scaleDefinitions.data()));
        EXPECT_TRUE (pcs.test (0)) << entry.name << " contains its key note";
        EXPECT_EQ ((int) pcs.count(), juce::StringArray::fromTokens (entry.degrees, ",", {}).size()) << entry.name;
    }
}

TEST (ScoreConstants, Tables)
{
    EXPECT_EQ (tablatureZoomSteps.front(), 20);
    EXPECT_EQ (tablatureZoomSteps.back(), 400);
    EXPECT_TRUE (std::is_sorted (tablatureZoomSteps.begin(), tablatureZoomSteps.end()));

    EXPECT_EQ (getNoteNameEntry (0, 2), "Cb");
    EXPECT_EQ (getNoteNameEntry (6, 1), "B#");
    EXPECT_EQ (gp5HeaderTexts[9], juce::String ("Page %N%/%P%"));
    EXPECT_EQ (stringFillColours[0], stringFillColours[5]);
    EXPECT_EQ (stringOutlineColours[0], stringOutlineColours[5]);
    EXPECT_EQ (stringSolidColours[0], stringSolidColours[5]);
    EXPECT_EQ (defaultMarkerNames[0], juce::String ("Intro"));

    auto& cabinets = getCabinetImpulseNames();
    ASSERT_EQ (cabinets.size(), 9);

    std::set<juce::String> unique (cabinets.begin(), cabinets.end());
    EXPECT_EQ (unique.size(), 9u);
}

TEST (NoteNames, ChromaticListsAndOctaves)
{
    EXPECT_EQ (getSharpNoteNames().joinIntoString (" "), "C C# D D# E F F# G G# A A# B");
    EXPECT_EQ (getFlatNoteNames().joinIntoString (" "), "C Db D Eb E F Gb G Ab A Bb B");

    for (auto* neverListed : { "Cb", "E#", "Fb", "B#" })
    {
        EXPECT_FALSE (getSharpNoteNames().contains (neverListed));
        EXPECT_FALSE (getFlatNoteNames().contains (neverListed));
    }

    const std::tuple<int, bool, const char*> cases[] =
    {
        { 60, true, "C4" }, { 61, true, "C#4" }, { 61, false, "Db4" }, { 59, true, "B3" },
        { 0, true, "C-1" }, { -1, true, "C-1" }, { 127, true, "G9" }
    };

    for (auto& [note, sharps, name] : cases)
        EXPECT_EQ (getNoteName (note, sharps, true), name) << note;

    EXPECT_EQ (getNoteName (64, true, false), "E");
    EXPECT_EQ (getNoteName (70, false, false), "Bb");

    for (auto& [pitchClass, name] : { std::pair { 12, "B" }, std::pair { 40, "B" }, std::pair { -1, "C" }, std::pair { 11, "B" } })
    {
        EXPECT_EQ (getPitchClassName (pitchClass, true), name) << pitchClass;
        EXPECT_EQ (getPitchClassName (pitchClass, false), name) << pitchClass;
    }

    setMiddleCOctave (3);
    EXPECT_EQ (getNoteName (60, true, true), "C3");
    EXPECT_EQ (getNoteName (0, true, true), "C-2");
    setMiddleCOctave (9);
    EXPECT_EQ (getMiddleCOctave(), 4);
}
