#include "platform/HandOverMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    using plat::HandOverMessage;
    using State = HandOverMessage::Reader::State;

    std::vector<std::uint8_t> bytesOf (const juce::MemoryBlock& block)
    {
        auto* data = static_cast<const std::uint8_t*> (block.getData());
        return { data, data + block.getSize() };
    }

    std::vector<std::uint8_t> header (std::uint32_t length, const char* opening = "QSH1")
    {
        std::vector<std::uint8_t> bytes (opening, opening + 4);

        for (int i = 0; i < 4; ++i)
            bytes.push_back ((std::uint8_t) (length >> (8 * i)));

        return bytes;
    }

    TEST (HandOverMessage, EveryTextComesThroughWhicheverWayTheBytesAreCut)
    {
        const juce::String texts[] = {
            {}, "-r", juce::String (juce::CharPointer_UTF8 ("-r \"/home/a b/Song \xc3\x84\xe2\x82\xac \xf0\x9d\x84\x9e.song\"")), juce::String::repeatedString ("x", (int) HandOverMessage::maxTextBytes)
        };

        for (const auto& text : texts)
        {
            const auto bytes = bytesOf (HandOverMessage::encode (text));
            ASSERT_EQ (bytes.size(), HandOverMessage::headerSize + text.getNumBytesAsUTF8());
            EXPECT_EQ (bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) | (bytes[7] << 24), (int) text.getNumBytesAsUTF8());

            for (size_t piece : { (size_t) 1, (size_t) 3, (size_t) 7, bytes.size() })
            {
                HandOverMessage::Reader reader;
                auto state = State::reading;

                for (size_t at = 0; at < bytes.size(); at += piece)
                {
                    ASSERT_EQ (state, State::reading) << piece;
                    state = reader.feed (bytes.data() + at, std::min (piece, bytes.size() - at));
                }

                if (bytes.size() == HandOverMessage::headerSize)
                    state = reader.feed (nullptr, 0);

                EXPECT_EQ (state, State::complete) << piece << " " << reader.getError();
                EXPECT_EQ (reader.getText(), text);
            }
        }

        EXPECT_TRUE (HandOverMessage::encode (juce::String::repeatedString ("x", (int) HandOverMessage::maxTextBytes + 1)).isEmpty());
    }

    TEST (HandOverMessage, AnythingElseIsRefusedWithoutKeepingMoreThanTheCap)
    {
        struct Case
        {
            const char* what;
            std::vector<std::uint8_t> bytes;
            const char* error;
        };

        auto withText = [] (std::vector<std::uint8_t> bytes, std::initializer_list<std::uint8_t> text)
        {
            bytes.insert (bytes.end(), text);
            return bytes;
        };

        const Case cases[] = {
            { "a stranger's opening", header (2, "GET "), "not a hand-over message" },
            { "an opening wrong in its first byte", { 'X' }, "not a hand-over message" },
            { "a length over the cap", header (HandOverMessage::maxTextBytes + 1), "over the limit" },
            { "the largest length", header (0xffffffffu), "over the limit" },
            { "a zero byte", withText (header (3), { 'a', 0, 'b' }), "zero byte" },
            { "broken UTF-8", withText (header (2), { 0xc3, 0x28 }), "UTF-8" },
            { "a lone continuation byte", withText (header (1), { 0x80 }), "UTF-8" },
            { "an overlong form", withText (header (2), { 0xc1, 0x8a }), "UTF-8" },
            { "an overlong zero", withText (header (2), { 0xc0, 0x80 }), "UTF-8" },
            { "a surrogate", withText (header (3), { 0xed, 0xa0, 0x80 }), "UTF-8" },
            { "above U+10FFFF", withText (header (4), { 0xf4, 0x90, 0x80, 0x80 }), "UTF-8" },
            { "a cut-off sequence", withText (header (2), { 0xe2, 0x82 }), "UTF-8" },
            { "bytes after the end", withText (header (1), { 'a', 'b' }), "after the end" },
        };

        for (const auto& c : cases)
        {
            HandOverMessage::Reader reader;
            EXPECT_EQ (reader.feed (c.bytes.data(), c.bytes.size()), State::failed) << c.what;
            EXPECT_TRUE (reader.getError().contains (c.error)) << c.what << ": " << reader.getError();
            EXPECT_TRUE (reader.getText().isEmpty()) << c.what;

            // A failed reader stays failed.
            const std::uint8_t more = 'a';
            EXPECT_EQ (reader.feed (&more, 1), State::failed) << c.what;
        }

        // A complete message refuses a second one on the same connection.
        HandOverMessage::Reader reader;
        const auto one = bytesOf (HandOverMessage::encode ("-r"));
        ASSERT_EQ (reader.feed (one.data(), one.size()), State::complete);
        EXPECT_EQ (reader.feed (one.data(), 1), State::failed);
    }
}
