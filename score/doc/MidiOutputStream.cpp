#include "score/doc/MidiOutputStream.h"

#include "playback/midi/MidiSequenceParser.h"
#include "score/doc/FileFormatException.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <map>

namespace pvl
{
    namespace
    {
        constexpr int division = 960;
        constexpr int drumChannel = 10;

        /** Reports every score track under its position + 1, whatever its channel id, and tells
            the writer when a track is complete. */
        class ExportParser : public MidiSequenceParser
        {
        public:
            ExportParser (std::shared_ptr<Song> song, const std::map<const ScoreTrack*, int>& idsIn,
                          std::function<void (int)> onTrackFinished)
                : MidiSequenceParser (std::move (song), {}, pitchBendRangeSetup | trackSetup | startAtZero, {}),
                  ids (idsIn), trackDone (std::move (onTrackFinished))
            {
            }

            int getTrackId (const ScoreTrack& track) const override
            {
                auto found = ids.find (&track);
                return found != ids.end() ? found->second : -1;
            }

            void trackFinished (ScoreTrack& track) override
            {
                trackDone (getTrackId (track));
            }

        private:
            const std::map<const ScoreTrack*, int>& ids;
            std::function<void (int)> trackDone;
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

        /** A growing list of events; its storage can be handed from one track to the next. */
        struct EventList
        {
            juce::HeapBlock<Event, true> data;
            size_t size = 0, capacity = 0;

            Event* begin() const noexcept   { return data.get(); }
            Event* end() const noexcept     { return data.get() + size; }

            void swapWith (EventList& other) noexcept
            {
                data.swapWith (other.data);
                std::swap (size, other.size);
                std::swap (capacity, other.capacity);
            }

            void release() noexcept
            {
                data.free();
                size = capacity = 0;
            }
        };

        struct TrackEvents
        {
            EventList events;
            std::vector<juce::uint8> pool;
            bool complete = false, written = false;
        };

        /** Where a track id's events go: its list (none once the track is written) and the two
            channels of its notes, 0-based. */
        struct Route
        {
            EventList* events = nullptr;
            int trackIndex = -1;
            juce::uint8 channel[2] {};
            bool direct = false;    // the track is the one being encoded straight into the output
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

                Route route;
                route.trackIndex = index;
                route.channel[0] = route.channel[1] = (juce::uint8) (drumChannel - 1);

                if (track->getBank() != 128)
                {
                    if (melodic == (int) pairs.size())
                        juce::Logger::writeToLog ("MIDI export: more melodic tracks than channel pairs; pairs are shared from track "
                                     + juce::String (index + 1));

                    auto pair = pairs[(size_t) melodic % pairs.size()];
                    route.channel[0] = (juce::uint8) (pair.first - 1);
                    route.channel[1] = (juce::uint8) (pair.second - 1);
                    ++melodic;
                }

                const auto id = ids.at (track);
                jassert (id >= 0);

                if ((size_t) id >= routes.size())
                    routes.resize ((size_t) id + 1);

                routes[(size_t) id] = route;
                ++index;
            }

            tracks.resize ((size_t) index);

            for (auto& r : routes)
                if (r.trackIndex >= 0)
                    r.events = &tracks[(size_t) r.trackIndex].events;

            numRoutes = (int) routes.size();
            startTrack();
        }

        void noteOn (juce::int64 tick, int id, int key, int velocity, int, bool second) override
        {
            if (auto* r = find (id))
                put (*r, tick, (juce::uint8) (0x90 + r->channel[second ? 1 : 0]), (juce::uint8) (key & 0x7f), clamp (velocity));
        }

        void noteOff (juce::int64 tick, int id, int key, int velocity, int, bool second) override
        {
            if (auto* r = find (id))
                put (*r, tick, (juce::uint8) (0x80 + r->channel[second ? 1 : 0]), (juce::uint8) (key & 0x7f), clamp (velocity));
        }

        void pitchBend (juce::int64 tick, int id, int value, int, bool second) override
        {
            // The parser's bends are 7-bit around 64: they become the most significant byte.
            if (auto* r = find (id))
                put (*r, tick, (juce::uint8) (0xe0 + r->channel[second ? 1 : 0]), 0, clamp (value));
        }

        void controller (juce::int64 tick, int id, int number, int value) override
        {
            if (auto* r = find (id))
                for (auto c : r->channel)
                    put (*r, tick, (juce::uint8) (0xb0 + c), (juce::uint8) (number & 0x7f), (juce::uint8) (value & 0x7f));
        }

        void programChange (juce::int64 tick, int id, int program) override
        {
            if (auto* r = find (id))
                for (auto c : r->channel)
                {
                    const juce::uint8 data[] { (juce::uint8) (0xc0 + c), (juce::uint8) (program & 0x7f) };
                    putBytes ((size_t) r->trackIndex, tick, data, sizeof (data));
                }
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
            putBytes ((size_t) r->trackIndex, 0, data.data(), data.size());
        }

        /** A track's events are complete: it goes to the output now (with any complete tracks
            before it still waiting), and its list's storage is kept for the next track, so only
            one long list is alive at a time. */
        void trackFinished (int id)
        {
            if (juce::isPositiveAndBelow (id, (int) routes.size()) && routes[(size_t) id].trackIndex >= 0)
            {
                tracks[(size_t) routes[(size_t) id].trackIndex].complete = true;
                writeCompleteTracks();
            }
        }

        void finish() override
        {
            for (auto& track : tracks)
                track.complete = true;

            writeCompleteTracks();

            if (! headerWritten)
                writeHeader();

            output.flush();
        }

        bool failed() const noexcept    { return error; }

    private:
        const Route* find (int id)
        {
            if (! juce::isPositiveAndBelow (id, numRoutes))
                return nullptr;

            auto& r = routes[(size_t) id];

            if (r.events == nullptr)
            {
                if (r.trackIndex >= 0)
                    lateEvent();

                return nullptr;
            }

            return &r;
        }

        /** An event for a track already written can't be placed any more: the export fails
            rather than leave it out. */
        [[gnu::noinline]] void lateEvent()
        {
            jassertfalse;
            error = true;
        }

        void writeCompleteTracks()
        {
            while (nextToWrite < tracks.size() && tracks[nextToWrite].complete)
            {
                writeTrack (nextToWrite);
                ++nextToWrite;
                startTrack();
            }
        }

        /** The scratch room a track is put together in: at least 'size' bytes, keeping the first
            'used' of them. */
        juce::uint8* scratch (size_t size, size_t used = 0)
        {
            if (size > scratchSize)
            {
                scratchSize = std::max (size, scratchSize + scratchSize / 2);

                if (used == 0)
                {
                    bytes.free();
                    bytes.malloc (scratchSize);
                }
                else
                {
                    bytes.realloc (scratchSize);
                }
            }

            return bytes.get();
        }

        void send (const juce::uint8* data, size_t size)
        {
            if (! error && ! output.write (data, size))
                error = true;
        }

        void writeHeader()
        {
            juce::uint8 header[14];
            auto* p = writeBytes (header, "MThd", 4);
            p = writeBigEndian (p, 6, 4);
            p = writeBigEndian (p, 1, 2);
            p = writeBigEndian (p, (juce::uint32) tracks.size(), 2);
            writeBigEndian (p, (juce::uint32) division, 2);
            send (header, sizeof (header));
            headerWritten = true;
        }

        void writeTrack (size_t index)
        {
            auto& track = tracks[index];
            auto& events = track.events;

            if (! headerWritten)
                writeHeader();

            if (direct && ! finishDirect())
                toList();

            for (auto& r : routes)
            {
                if (r.trackIndex == (int) index)
                {
                    r.events = nullptr;
                    r.direct = false;
                }
            }

            track.written = true;

            if (direct)
            {
                direct = false;
                recycle (track);
                return;
            }

            // Room for the worst case: an event takes at most four bytes of delta and its own
            // bytes (inline ones are copied whole); a track, its header and its end.
            const auto bound = 8 + events.size * (4 + inlineSize) + track.pool.size() + 4;
            auto* const chunk = scratch (bound);
            auto* p = encode (track, chunk);

            // The parser gives most tracks in order already; the rest are sorted and encoded again.
            if (p == nullptr)
            {
                std::stable_sort (events.begin(), events.end(), [] (const Event& x, const Event& y) { return x.tick < y.tick; });
                p = encode (track, chunk);
            }

            jassert (p != nullptr && (size_t) (p - chunk) <= bound);
            send (chunk, (size_t) (p - chunk));
            recycle (track);
        }

        void recycle (TrackEvents& track)
        {
            // The list's storage is kept for the next track that grows long.
            auto& events = track.events;
            longest = std::max (longest, events.size);

            if (events.capacity > spare.capacity)
                spare.swapWith (events);

            events.release();
            spare.size = 0;
            std::vector<juce::uint8>().swap (track.pool);
        }

        /** Writes a track's chunk at 'out'; its end, or nullptr when the events are not in
            order of their ticks. */
        static juce::uint8* encode (const TrackEvents& track, juce::uint8* const out)
        {
            auto* p = writeBytes (out, "MTrk", 4) + 4;
            juce::int64 previous = 0;
            int runningStatus = -1;

            for (auto* e = track.events.begin(), * const end = track.events.end(); e != end; ++e)
            {
                const auto tick = e->tick;

                if (tick < previous)
                    return nullptr;

                const juce::uint8* data = e->bytes;
                size_t size = e->size;

                if (size == 0)
                {
                    juce::uint32 offset, length;
                    std::memcpy (&offset, e->bytes, sizeof (offset));
                    std::memcpy (&length, track.pool.data() + offset, sizeof (length));
                    data = track.pool.data() + offset + sizeof (length);
                    size = length;

                    if (size == 0)
                        continue;
                }

                // The delta is at most 28 bits.
                const auto delta = tick - previous;
                previous = tick;

                if (delta < 0x80)
                    *p++ = (juce::uint8) delta;
                else
                    p = writeVarLength (p, (juce::uint32) std::min<juce::int64> (delta, 0x0fffffff));

                const int s = data[0];
                const bool running = s == runningStatus;

                if (! running)
                    runningStatus = s < 0xf0 ? s : -1;

                if (data == e->bytes)
                {
                    // Inline bytes are copied whole, a fixed size the compiler does in place;
                    // only 'size' of them count. The room reserved covers every event's seven
                    // bytes, so the rest never reaches past it.
                    if (running)
                    {
                        std::memcpy (p, data + 1, inlineSize - 1);
                        p += size - 1;
                    }
                    else
                    {
                        std::memcpy (p, data, inlineSize);
                        p += size;
                    }
                }
                else
                {
                    p = running ? writeBytes (p, data + 1, size - 1) : writeBytes (p, data, size);
                }
            }

            p = writeBytes (p, "\x00\xff\x2f\x00", 4);
            writeBigEndian (out + 4, (juce::uint32) (p - out - 8), 4);
            return p;
        }

        static juce::uint8 clamp (int v)    { return (juce::uint8) juce::jlimit (0, 127, v); }

        //==============================================================================
        // The track whose events are coming (the first one not written yet) is encoded straight
        // into the scratch block while its events come in order of their ticks: the events other
        // tracks were given before (the pitch-bend range, tempo and meter) are merged in ahead of
        // the track's own ones at equal ticks, as sorting the whole list would place them. An
        // event that goes back in time turns the track into a list of events again, sorted when
        // it is written.
        static constexpr size_t chunkHeaderSize = 8, endOfTrackSize = 4, mostPerEvent = 4 + inlineSize;
        static constexpr juce::int64 largestDelta = 0x0fffffff;

        void startTrack()
        {
            direct = false;

            if (nextToWrite >= tracks.size())
                return;

            auto& pending = tracks[nextToWrite].events;

            if (! std::is_sorted (pending.begin(), pending.end(), [] (const Event& x, const Event& y) { return x.tick < y.tick; }))
                return;

            direct = true;

            for (auto& r : routes)
                if (r.trackIndex == (int) nextToWrite)
                    r.direct = true;

            begin = scratch (std::max (scratchSize, (size_t) 4096));
            writeBytes (begin, "MTrk", 4);
            cursor = begin + chunkHeaderSize;
            limit = begin + scratchSize - endOfTrackSize;
            previous = 0;
            runningStatus = -1;
            pendingAt = 0;
            pendingTick = pending.size > 0 ? pending.data[0].tick : std::numeric_limits<juce::int64>::max();
        }

        void put (const Route& r, juce::int64 tick, juce::uint8 a, juce::uint8 b, juce::uint8 c)
        {
            tick = std::max<juce::int64> (0, tick);

            // The common case here: in order, a delta of one or two bytes, and room for it.
            const auto delta = (juce::uint64) (tick - previous);

            if (r.direct && delta < 0x4000 && tick < pendingTick && (size_t) (limit - cursor) >= mostPerEvent)
            {
                auto* p = cursor;
                previous = tick;

                if (delta < 0x80)
                {
                    *p++ = (juce::uint8) delta;
                }
                else
                {
                    p[0] = (juce::uint8) ((delta >> 7) | 0x80);
                    p[1] = (juce::uint8) (delta & 0x7f);
                    p += 2;
                }

                if (a == runningStatus)
                {
                    p[0] = b;
                    p[1] = c;
                    p += 2;
                }
                else
                {
                    runningStatus = a;
                    p[0] = a;
                    p[1] = b;
                    p[2] = c;
                    p += 3;
                }

                cursor = p;
                return;
            }

            if (r.direct)
            {
                const juce::uint8 data[] { a, b, c };
                putBytes ((size_t) r.trackIndex, tick, data, sizeof (data));
            }
            else
            {
                add (*r.events, tick, a, b, c);
            }
        }

        [[gnu::noinline]] void putBytes (size_t trackIndex, juce::int64 tick, const juce::uint8* data, size_t size)
        {
            tick = std::max<juce::int64> (0, tick);

            if (direct && trackIndex == nextToWrite)
            {
                if (size == 0)
                    return;

                if (flushPending (tick) && tick >= previous && tick - previous <= largestDelta)
                {
                    encodeDirect (tick, data, size);
                    return;
                }

                toList();
            }

            add ((int) trackIndex, tick, { data, size });
        }

        void encodeDirect (juce::int64 tick, const juce::uint8* data, size_t size)
        {
            if ((size_t) (limit - cursor) < 4 + size)
            {
                const auto used = (size_t) (cursor - begin);
                begin = scratch (used + 4 + size + endOfTrackSize, used);
                cursor = begin + used;
                limit = begin + scratchSize - endOfTrackSize;
            }

            auto* p = writeVarLength (cursor, (juce::uint32) (tick - previous));
            previous = tick;

            const int s = data[0];
            const bool running = s == runningStatus;

            if (! running)
                runningStatus = s < 0xf0 ? s : -1;

            cursor = running ? writeBytes (p, data + 1, size - 1) : writeBytes (p, data, size);
        }

        /** Encodes the events given before whose ticks are up to 'tick'; false when one is too
            far from the last to be encoded in place. */
        bool flushPending (juce::int64 tick)
        {
            if (tick < pendingTick)
                return true;

            auto& track = tracks[nextToWrite];
            auto& pending = track.events;

            while (pendingAt < pending.size && pending.data[pendingAt].tick <= tick)
            {
                const auto& e = pending.data[pendingAt];
                const juce::uint8* data = e.bytes;
                size_t size = e.size;

                if (size == 0)
                {
                    juce::uint32 offset, length;
                    std::memcpy (&offset, e.bytes, sizeof (offset));
                    std::memcpy (&length, track.pool.data() + offset, sizeof (length));
                    data = track.pool.data() + offset + sizeof (length);
                    size = length;
                }

                if (size > 0)
                {
                    if (e.tick - previous > largestDelta)
                        return false;

                    encodeDirect (e.tick, data, size);
                }

                ++pendingAt;
            }

            pendingTick = pendingAt < pending.size ? pending.data[pendingAt].tick : std::numeric_limits<juce::int64>::max();
            return true;
        }

        /** Ends the track being encoded and sends it; false when it has to be a list instead. */
        bool finishDirect()
        {
            if (! flushPending (std::numeric_limits<juce::int64>::max()))
                return false;

            auto* p = writeBytes (cursor, "\x00\xff\x2f\x00", 4);
            writeBigEndian (begin + 4, (juce::uint32) (p - begin - chunkHeaderSize), 4);
            send (begin, (size_t) (p - begin));
            return true;
        }

        /** Turns the track being encoded back into its list of events: what was encoded, then
            the events given before that are still waiting, in that order. */
        [[gnu::noinline]] void toList()
        {
            const auto index = nextToWrite;
            auto& track = tracks[index];
            std::vector<Event> waiting (track.events.begin() + pendingAt, track.events.end());
            track.events.size = 0;

            const auto* q = begin + chunkHeaderSize;
            const auto* const end = cursor;
            juce::int64 tick = 0;
            int status = -1;

            const auto readVarLength = [&q]
            {
                juce::uint32 value = 0;
                juce::uint8 byte;

                do
                {
                    byte = *q++;
                    value = (value << 7) | (byte & 0x7f);
                }
                while ((byte & 0x80) != 0);

                return value;
            };

            while (q < end)
            {
                tick += readVarLength();

                if (*q == 0xff)
                {
                    const auto* const start = q;
                    q += 2;
                    const auto length = readVarLength();
                    q += length;
                    status = -1;
                    add ((int) index, tick, { start, (size_t) (q - start) });
                    continue;
                }

                if ((*q & 0x80) != 0)
                    status = *q++;

                const size_t dataSize = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
                juce::uint8 event[3] { (juce::uint8) status, 0, 0 };
                std::memcpy (event + 1, q, dataSize);
                q += dataSize;
                add ((int) index, tick, { event, dataSize + 1 });
            }

            for (auto& e : waiting)
                append (track.events) = e;

            for (auto& r : routes)
                if (r.trackIndex == (int) index)
                    r.direct = false;

            direct = false;
        }

        void add (EventList& events, juce::int64 tick, juce::uint8 a, juce::uint8 b, juce::uint8 c)
        {
            // Written in place, the size and bytes as one word: an event put together on the
            // stack and copied whole would be read back before its parts have reached memory.
            if (events.size == events.capacity)
                return addAfterGrowing (events, tick, a, b, c);

            auto& e = events.data[events.size++];
            e.tick = std::max<juce::int64> (0, tick);
            const auto word = (juce::uint64) 3 | ((juce::uint64) a << 8) | ((juce::uint64) b << 16) | ((juce::uint64) c << 24);
            static_assert (offsetof (Event, bytes) == offsetof (Event, size) + 1 && sizeof (Event) == 16);
            std::memcpy (&e.size, &word, sizeof (word));
        }

        [[gnu::noinline]] void addAfterGrowing (EventList& events, juce::int64 tick, juce::uint8 a, juce::uint8 b, juce::uint8 c)
        {
            grow (events);
            add (events, tick, a, b, c);
        }

        Event& append (EventList& events)
        {
            if (events.size == events.capacity)
                grow (events);

            return events.data[events.size++];
        }

        /** Tracks of a song tend to be alike: a list takes over the storage a written track left,
            or grows at once to the longest one so far instead of doubling its way there. */
        [[gnu::noinline]] void grow (EventList& events)
        {
            longest = std::max (longest, events.size);

            if (spare.capacity > events.capacity)
            {
                std::copy (events.begin(), events.end(), spare.data.get());
                spare.size = events.size;
                events.swapWith (spare);
                spare.release();
            }

            if (events.size == events.capacity)
            {
                events.capacity = std::max ({ (size_t) 64, events.capacity * 2, longest + longest / 8 });
                events.data.realloc (events.capacity);
            }
        }

        void add (int trackIndex, juce::int64 tick, std::initializer_list<juce::uint8> bytes)
        {
            add (trackIndex, tick, { bytes.begin(), bytes.size() });
        }

        void add (int trackIndex, juce::int64 tick, std::pair<const juce::uint8*, size_t> data)
        {
            auto& track = tracks[(size_t) trackIndex];
            Event e { std::max<juce::int64> (0, tick), 0, {} };

            if (data.second > 0 && data.second <= inlineSize)
            {
                std::copy (data.first, data.first + data.second, e.bytes);
                e.size = (juce::uint8) data.second;
            }
            else
            {
                const auto offset = (juce::uint32) track.pool.size();
                const auto length = (juce::uint32) data.second;
                std::memcpy (e.bytes, &offset, sizeof (offset));
                track.pool.resize (track.pool.size() + sizeof (length));
                std::memcpy (track.pool.data() + offset, &length, sizeof (length));
                track.pool.insert (track.pool.end(), data.first, data.first + data.second);
            }

            append (track.events) = e;
        }

        void addToAll (juce::int64 tick, std::initializer_list<juce::uint8> data)
        {
            for (size_t i = 0; i < tracks.size(); ++i)
            {
                if (tracks[i].written)
                    lateEvent();
                else
                    putBytes (i, tick, data.begin(), data.size());
            }
        }

        juce::OutputStream& output;
        std::vector<Route> routes;
        std::vector<TrackEvents> tracks;
        EventList spare;
        int numRoutes = 0;
        bool direct = false;
        juce::uint8* begin = nullptr;
        juce::uint8* cursor = nullptr;
        juce::uint8* limit = nullptr;
        juce::int64 previous = 0, pendingTick = 0;
        int runningStatus = -1;
        size_t pendingAt = 0;
        size_t longest = 0, nextToWrite = 0;
        juce::HeapBlock<juce::uint8, true> bytes;
        size_t scratchSize = 0;
        bool headerWritten = false, error = false;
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
        ExportParser parser (song, ids, [&handler] (int id) { handler.trackFinished (id); });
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
