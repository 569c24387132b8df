#include "score/doc/MidiInputStream.h"

#include "score/doc/FileFormatException.h"
#include "score/doc/MidiFileParser.h"

namespace pvl
{
    MidiInputStream::MidiInputStream() = default;
    MidiInputStream::~MidiInputStream() = default;

    void MidiInputStream::attach (SongReadHandle& handle, const juce::String& path, std::shared_ptr<juce::InputStream> stream)
    {
        InputStreamBase::attach (handle, path, stream);
        filePath = path;
        input = std::move (stream);
    }

    void MidiInputStream::finish()
    {
        filePath = {};
        input.reset();
    }

    bool MidiInputStream::canRead()
    {
        if (input == nullptr)
            return false;

        const auto position = input->getPosition();
        char magic[4] = {};
        const bool matches = input->read (magic, 4) == 4 && std::memcmp (magic, "MThd", 4) == 0;
        input->setPosition (position);
        return matches;
    }

    std::shared_ptr<Song> MidiInputStream::read()
    {
        juce::MidiFile file;

        if (input == nullptr || ! file.readFrom (*input, false))
            throw FileFormatException ("Unable to read MIDI file");

        MidiFileParser parser (songManager);
        auto song = parser.parse (file);

        if (song == nullptr)
            throw FileFormatException ("Unable to parse MIDI file");

        return song;
    }
}
