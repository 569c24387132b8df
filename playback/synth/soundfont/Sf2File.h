#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pvl
{
    /** The file-shaped record tree of a SoundFont 2 file, as Sf2Reader leaves it: headers and
        pdta records only; the sample data stays in the file (its position and size are noted).

        After a successful read, zone references are indices into the instrument list (preset
        zones) or the sample list (instrument zones), −1 for none; sample positions other than
        start are relative to start, and the presets are sorted by bank, then program.
    */
    struct Sf2File
    {
        struct Generator
        {
            uint16_t id = 0;
            uint16_t amount = 0;  // keyRange and velRange: low byte, then high byte

            int16_t getSigned() const noexcept  { return (int16_t) amount; }
            int getLow() const noexcept         { return amount & 0xff; }
            int getHigh() const noexcept        { return (amount >> 8) & 0xff; }
        };

        struct Modulator
        {
            uint16_t source = 0;
            uint16_t destination = 0;
            int16_t amount = 0;
            uint16_t amountSource = 0;
            uint16_t transform = 0;
        };

        struct Zone
        {
            int reference = -1;
            std::vector<Generator> generators;
            std::vector<Modulator> modulators;
            bool isGlobal = false;
        };

        struct Preset
        {
            std::string name;
            uint16_t preset = 0;
            uint16_t bank = 0;
            uint32_t library = 0, genre = 0, morphology = 0;
            std::vector<Zone> zones;
        };

        struct Instrument
        {
            std::string name;
            std::vector<Zone> zones;
        };

        struct Sample
        {
            std::string name;
            uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
            uint32_t sampleRate = 0;
            uint8_t originalPitch = 0;
            int8_t pitchCorrection = 0;
            uint16_t sampleType = 0;

            bool isRom() const noexcept   { return (sampleType & 0x8000) != 0; }
        };

        std::unique_ptr<juce::InputStream> stream;
        uint16_t versionMajor = 0, versionMinor = 0;
        uint16_t romVersionMajor = 0, romVersionMinor = 0;
        std::vector<std::string> info;   // chunk code byte, then the text
        uint32_t sampleDataPosition = 0;
        uint32_t sampleDataSize = 0;
        std::vector<Preset> presets;
        std::vector<Instrument> instruments;
        std::vector<Sample> samples;
    };
}
