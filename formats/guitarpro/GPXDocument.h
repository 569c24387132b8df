#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace pvl
{
    /** The plain records of a Guitar Pro 6 score document, one per GPIF element, with the
        values as the file gives them (-1 where a table default says "not given"). */
    struct GPXTrack
    {
        int id = 0;
        std::vector<int> tuningPitches;
        std::vector<int> colour;
        juce::String name;
        int program = 0;
        int primaryChannel = 0;
        int secondaryChannel = 0;
    };

    struct GPXMasterBar
    {
        virtual ~GPXMasterBar() = default;

        std::vector<int> barIds;
        std::vector<int> time;
        int repeatCount = 0;
        bool repeatStart = false;
        int keyAccidentalCount = 0;
        juce::String keyMode;
        juce::String tripletFeel;
    };

    struct GPXBar
    {
        int id = 0;
        std::vector<int> voiceIds;
        juce::String clef;
        juce::String simileMark;
    };

    struct GPXVoice
    {
        int id = 0;
        std::vector<int> beatIds;
    };

    struct GPXBeat
    {
        int id = 0;
        int rhythmRef = 0;
        std::vector<int> noteIds;
        juce::String dynamic;
        bool slap = false;
        bool pop = false;
        juce::String strokeDirection;
        std::vector<int> tremolo;
        bool fadeIn = false;
        bool fadeOut = false;
        juce::String freeText;
        bool whammyBar = false;
        int whammyOriginValue = -1;
        int whammyMiddleValue = -1;
        int whammyDestinationValue = -1;
        int whammyOriginOffset = -1;
        int whammyMiddleOffset1 = -1;
        int whammyMiddleOffset2 = -1;
        int whammyDestinationOffset = -1;
    };

    struct GPXNote
    {
        int id = 0;
        int fret = -1;
        int string = -1;
        int toneStep = -1;
        int octave = -1;
        int element = -1;
        int trill = 0;
        int variation = -1;
        int midiNumber = -1;
        bool bended = false;
        int bendOriginValue = -1;
        int bendMiddleValue = -1;
        int bendDestinationValue = -1;
        int bendOriginOffset = -1;
        int bendMiddleOffset1 = -1;
        int bendMiddleOffset2 = -1;
        int bendDestinationOffset = -1;
        bool hammerOnOrigin = false;
        bool ghost = false;
        bool slide = false;
        int slideFlags = 0;
        bool vibrato = false;
        int accent = 0;
        bool tapped = false;
        bool tieDestination = false;
        bool muted = false;
        bool palmMuted = false;
        int harmonicFret = -1;
        juce::String harmonicType;
    };

    struct GPXRhythm
    {
        int id = 0;
        int augmentationDots = 0;
        int tupletNum = 1;
        int tupletDen = 1;
        juce::String noteValue;
    };

    struct GPXAutomation
    {
        juce::String type;
        int bar = 0;
        int position = 0;
        bool linear = false;
        bool visible = false;
        std::vector<int> value;
    };

    /** A whole score document: the header texts and the flat lists that point to one another
        by id. Lives for one read. */
    struct GPXDocument
    {
        juce::String title, subtitle, artist, album, words, music, wordsAndMusic,
                     copyright, tabber, instructions, notices;

        std::vector<std::shared_ptr<GPXTrack>> tracks;
        std::vector<std::shared_ptr<GPXMasterBar>> masterBars;
        std::vector<std::shared_ptr<GPXBar>> bars;
        std::vector<std::shared_ptr<GPXVoice>> voices;
        std::vector<std::shared_ptr<GPXBeat>> beats;
        std::vector<std::shared_ptr<GPXNote>> notes;
        std::vector<std::shared_ptr<GPXRhythm>> rhythms;
        std::vector<std::shared_ptr<GPXAutomation>> automations;

        /** The tempo automation in force while the builder walks the master bars. */
        std::shared_ptr<GPXAutomation> currentTempoAutomation;
    };
}
