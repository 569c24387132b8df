#include "score/doc/MidiOutputStream.h"

#include "playback/midi/MidiSequenceParser.h"
#include "score/doc/FileFormatException.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace pvl
{
    namespace
    {
        constexpr int division = 960;
        constexpr int drumChannel = 10;

        /** Reports every score track under its position + 1, whatever its channel id. */
        class ExportParser : public MidiSequenceParser
        {
        public:
            ExportParser (std::shared_ptr<Song> song, std::map<const ScoreTrack*, int> idsIn)
                : MidiSequenceParser (std::move (song), {}, pitchBendRangeSetup | trackSetup | startAtZero, {}),
                  ids (std::move (idsIn))
            {
            }

            int getTrackId (const ScoreTrack& track) const override
            {
                auto found = ids.find (&track);
                return found != ids.end() ? found->second : -1;
            }

        private:
            std::map<const ScoreTrack*, int> ids;
        };

        void appendVarLength (std::vector<juce::uint8>& out, juce::uint32 value)
        {
            juce::uint8 bytes[5];
            int n = 0;
            bytes[n++] = (juce::uint8) (value & 0x7f);

            while ((value >>= 7) != 0)
                bytes[n++] = (juce::uint8) ((value & 0x7f) | 0x80);

            while (n > 0)
                out.push_back (bytes[--n]);
        }

        /** Writes a variable-length quantity of up to 28 bits at p; returns the end. */
        juce::uint8* writeVarLength (juce::uint8* p, juce::uint32 value) noexcept
        {
            if (value >= (1u << 21))   *p++ = (juce::uint8) (((value >> 21) & 0x7f) | 0x80);
            if (value >= (1u << 14))   *p++ = (juce::uint8) (((value >> 14) & 0x7f) | 0x80);
            if (value >= (1u << 7))    *p++ = (juce::uint8) (((value >> 7) & 0x7f) | 0x80);
            *p++ = (juce::uint8) (value & 0x7f);
            return p;
        }

        juce::uint8* writeBytes (juce::uint8* p, const void* bytes, size_t size) noexcept
        {
            std::memcpy (p, bytes, size);
            return p + size;
        }

        juce::uint8* writeBigEndian (juce::uint8* p, juce::uint32 value, int size) noexcept
        {
            for (int i = size; --i >= 0;)
                *p++ = (juce::uint8) (value >> (8 * i));

            return p;
        }
    }

    //==============================================================================
    class MidiOutputStream::MidiSequenceHandlerImpl : public MidiSequenceHandler
    {
    public:
        struct Route { int trackIndex = -1, firstChannel = 0, secondChannel = 0; };

        /** An event's bytes are held in place up to inlineSize; longer ones (track names) live
            in the track's pool, from 'offset' on. */
        static constexpr size_t inlineSize = 7;

        /** size 0: the bytes are in the pool, where 'bytes' says (a length, then the data). */
        struct Event
        {
            juce::int64 tick;
            juce::uint8 size;
            juce::uint8 bytes[inlineSize];
        };

        struct TrackEvents
        {
            std::vector<Event> events;
            std::vector<juce::uint8> pool;
        };

        MidiSequenceHandlerImpl (const Song& song, const std::map<const ScoreTrack*, int>& ids, juce::OutputStream& out)
            : output (out)
        {
            // Melodic pairs skip the drum channel: (1,2) (3,4) (5,6) (7,8) (9,11) (12,13) (14,15),
            // then 16 alone; beyond that, the pairs are used again in order.
            std::vector<std::pair<int, int>> pairs;
            std::vector<int> free;

            for (int c = 1; c <= 16; ++c)
                if (c != drumChannel)
                    free.push_back (c);

            for (size_t i = 0; i < free.size(); i += 2)
                pairs.push_back ({ free[i], i + 1 < free.size() ? free[i + 1] : free[i] });

            int index = 0, melodic = 0;

            for (auto& t : song.getScoreTracks())
            {
                auto* track = dynamic_cast<const ScoreTrack*> (t.get());

                if (track == nullptr)
                    continue;

                Route route { index, drumChannel, drumChannel };

                if (track->getBank() != 128)
                {
                    if (melodic == (int) pairs.size())
                        juce::Logger::writeToLog ("MIDI export: more melodic tracks than channel pairs; pairs are shared from track "
                                     + juce::String (index + 1));

                    auto pair = pairs[(size_t) melodic % pairs.size()];
                    route.firstChannel = pair.first;
                    route.secondChannel = pair.second;
                    ++melodic;
                }

                const auto id = ids.at (track);
                jassert (id >= 0);

                if ((size_t) id >= routes.size())
                    routes.resize ((size_t) id + 1);

                routes[(size_t) id] = route;
                tracks.emplace_back();
                ++index;
            }
        }

        void noteOn (juce::int64 tick, int id, int key, int velocity, int, bool second) override
        {
            if (auto* r = find (id))
                add (r->trackIndex, tick, status (0x90, second ? r->secondChannel : r->firstChannel), (juce::uint8) (key & 0x7f), clamp (velocity));
        }

        void noteOff (juce::int64 tick, int id, int key, int velocity, int, bool second) override
        {
            if (auto* r = find (id))
                add (r->trackIndex, tick, status (0x80, second ? r->secondChannel : r->firstChannel), (juce::uint8) (key & 0x7f), clamp (velocity));
        }

        void pitchBend (juce::int64 tick, int id, int value, int, bool second) override
        {
            // The parser's bends are 7-bit around 64: they become the most significant byte.
            if (auto* r = find (id))
                add (r->trackIndex, tick, status (0xe0, second ? r->secondChannel : r->firstChannel), 0, clamp (value));
        }

        void controller (juce::int64 tick, int id, int number, int value) override
        {
            if (auto* r = find (id))
                for (auto c : { r->firstChannel, r->secondChannel })
                    add (r->trackIndex, tick, status (0xb0, c), (juce::uint8) (number & 0x7f), (juce::uint8) (value & 0x7f));
        }

        void programChange (juce::int64 tick, int id, int program) override
        {
            if (auto* r = find (id))
                for (auto c : { r->firstChannel, r->secondChannel })
                    add (r->trackIndex, tick, { status (0xc0, c), (juce::uint8) (program & 0x7f) });
        }

        void tempo (juce::int64 tick, int, int micros) override
        {
            const auto m = (juce::uint32) juce::jlimit (1, 0xffffff, micros);
            addToAll (tick, { 0xff, 0x51, 0x03, (juce::uint8) (m >> 16), (juce::uint8) (m >> 8), (juce::uint8) m });
        }

        void timeSignature (juce::int64 tick, int, const TimeSignature& signature) override
        {
            int doublings = 0;

            for (int v = 1; v < signature.getDenominator().getValue() && doublings < 7; v *= 2)
                ++doublings;

            addToAll (tick, { 0xff, 0x58, 0x04, (juce::uint8) juce::jlimit (1, 255, signature.getNumerator()),
                              (juce::uint8) doublings, 24, 8 });
        }

        void trackName (int id, const juce::String& name) override
        {
            auto* r = find (id);

            if (r == nullptr || name.isEmpty())
                return;

            const auto utf8 = name.toRawUTF8();
            const auto length = (juce::uint32) std::strlen (utf8);
            std::vector<juce::uint8> data { 0xff, 0x03 };
            appendVarLength (data, length);
            data.insert (data.end(), utf8, utf8 + length);
            add (r->trackIndex, 0, { data.data(), data.size() });
        }

        void finish() override
        {
            // The whole file goes into one block, sized once for the worst case: an event takes
            // at most four bytes of delta and its own bytes; a track, its header and its end.
            size_t bound = 14;

            for (auto& track : tracks)
                bound += 8 + track.events.size() * (4 + inlineSize) + track.pool.size() + 4;

            juce::HeapBlock<juce::uint8, true> block (bound);
            auto* const begin = block.get();
            auto* p = begin;

            p = writeBytes (p, "MThd", 4);
            p = writeBigEndian (p, 6, 4);
            p = writeBigEndian (p, 1, 2);
            p = writeBigEndian (p, (juce::uint32) tracks.size(), 2);
            p = writeBigEndian (p, (juce::uint32) division, 2);

            for (auto& track : tracks)
            {
                auto& events = track.events;
                const auto byTick = [] (const Event& a, const Event& b) { return a.tick < b.tick; };

                // The parser gives most tracks in order already; the sort is for the rest.
                if (! std::is_sorted (events.begin(), events.end(), byTick))
                    std::stable_sort (events.begin(), events.end(), byTick);

                p = writeBytes (p, "MTrk", 4);
                auto* const lengthAt = p;
                p += 4;
                auto* const start = p;
                juce::int64 previous = 0;
                int runningStatus = -1;

                for (auto& e : events)
                {
                    const juce::uint8* bytes = e.bytes;
                    size_t size = e.size;

                    if (size == 0)
                    {
                        juce::uint32 offset, length;
                        std::memcpy (&offset, e.bytes, sizeof (offset));
                        std::memcpy (&length, track.pool.data() + offset, sizeof (length));
                        bytes = track.pool.data() + offset + sizeof (length);
                        size = length;

                        if (size == 0)
                            continue;
                    }

                    const auto tick = std::max<juce::int64> (e.tick, previous);
                    p = writeVarLength (p, (juce::uint32) std::min<juce::int64> (tick - previous, 0x0fffffff));
                    previous = tick;

                    const int s = bytes[0];
                    const bool running = s < 0xf0 && s == runningStatus;

                    if (! running)
                        runningStatus = s < 0xf0 ? s : -1;

                    if (bytes == e.bytes)
                    {
                        // Inline bytes are copied whole, a fixed size the compiler does in place;
                        // only 'size' of them count. The block has room for every event's
                        // seven bytes, so the rest never reaches past it.
                        if (running)
                        {
                            std::memcpy (p, bytes + 1, inlineSize - 1);
                            p += size - 1;
                        }
                        else
                        {
                            std::memcpy (p, bytes, inlineSize);
                            p += size;
                        }
                    }
                    else
                    {
                        p = running ? writeBytes (p, bytes + 1, size - 1) : writeBytes (p, bytes, size);
                    }
                }

                p = writeBytes (p, "\x00\xff\x2f\x00", 4);
                writeBigEndian (lengthAt, (juce::uint32) (p - start), 4);
            }

            jassert ((size_t) (p - begin) <= bound);

            if (! output.write (begin, (size_t) (p - begin)))
                error = true;

            output.flush();
        }

        bool failed() const noexcept    { return error; }

    private:
        const Route* find (int id) const
        {
            if (! juce::isPositiveAndBelow (id, (int) routes.size()) || routes[(size_t) id].trackIndex < 0)
                return nullptr;

            return &routes[(size_t) id];
        }

        static juce::uint8 status (int base, int channel)  { return (juce::uint8) (base + juce::jlimit (0, 15, channel - 1)); }
        static juce::uint8 clamp (int v)                    { return (juce::uint8) juce::jlimit (0, 127, v); }

        void add (int trackIndex, juce::int64 tick, juce::uint8 a, juce::uint8 b, juce::uint8 c)
        {
            // Written field by field in place: an event put together on the stack and copied
            // whole would be read back before its parts have reached memory.
            auto& e = append (tracks[(size_t) trackIndex].events);
            e.tick = std::max<juce::int64> (0, tick);
            e.size = 3;
            e.bytes[0] = a;
            e.bytes[1] = b;
            e.bytes[2] = c;
        }

        /** Tracks of a song tend to be alike: a track's list grows at once to the longest one so
            far instead of doubling its way there. */
        Event& append (std::vector<Event>& events)
        {
            if (events.size() == events.capacity())
                events.reserve (std::max ({ (size_t) 64, events.capacity() * 2, longest + longest / 8 }));

            auto& e = events.emplace_back();
            longest = std::max (longest, events.size());
            return e;
        }

        void push (std::vector<Event>& events, const Event& e)
        {
            append (events) = e;
        }

        void add (int trackIndex, juce::int64 tick, std::initializer_list<juce::uint8> bytes)
        {
            add (trackIndex, tick, { bytes.begin(), bytes.size() });
        }

        void add (int trackIndex, juce::int64 tick, std::pair<const juce::uint8*, size_t> bytes)
        {
            auto& track = tracks[(size_t) trackIndex];
            Event e { std::max<juce::int64> (0, tick), 0, {} };

            if (bytes.second > 0 && bytes.second <= inlineSize)
            {
                std::copy (bytes.first, bytes.first + bytes.second, e.bytes);
                e.size = (juce::uint8) bytes.second;
            }
            else
            {
                const auto offset = (juce::uint32) track.pool.size();
                const auto length = (juce::uint32) bytes.second;
                std::memcpy (e.bytes, &offset, sizeof (offset));
                track.pool.resize (track.pool.size() + sizeof (length));
                std::memcpy (track.pool.data() + offset, &length, sizeof (length));
                track.pool.insert (track.pool.end(), bytes.first, bytes.first + bytes.second);
            }

            push (track.events, e);
        }

        void addToAll (juce::int64 tick, std::initializer_list<juce::uint8> bytes)
        {
            for (size_t i = 0; i < tracks.size(); ++i)
                add ((int) i, tick, bytes);
        }

        juce::OutputStream& output;
        std::vector<Route> routes;
        std::vector<TrackEvents> tracks;
        size_t longest = 0;
        bool error = false;
    };

    //==============================================================================
    MidiOutputStream::MidiOutputStream() = default;
    MidiOutputStream::~MidiOutputStream() = default;

    void MidiOutputStream::attach (SongWriterHandle& handle, std::shared_ptr<juce::OutputStream> stream)
    {
        OutputStreamBase::attach (handle, stream);
        output = std::move (stream);
    }

    void MidiOutputStream::finish()
    {
        output.reset();
    }

    bool MidiOutputStream::writeSong (const std::shared_ptr<Song>& song, juce::OutputStream& out, int transpose)
    {
        if (song == nullptr)
            return false;

        std::map<const ScoreTrack*, int> ids;
        int next = 1;

        for (auto& t : song->getScoreTracks())
            if (auto* track = dynamic_cast<const ScoreTrack*> (t.get()))
                ids[track] = next++;

        MidiSequenceHandlerImpl handler (*song, ids, out);
        ExportParser parser (song, ids);
        parser.setTranspose (transpose);
        parser.parse (handler);
        return ! handler.failed();
    }

    void MidiOutputStream::write (const std::shared_ptr<Song>& song)
    {
        bool ok = false;

        try
        {
            ok = output != nullptr && writeSong (song, *output);
        }
        catch (const std::exception&)
        {
            ok = false;
        }

        if (! ok)
            throw FileFormatException ("Unable to write MIDI file");
    }
}
