#pragma once

#include <zlib.h>

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace cmn
{
    /** The storage rule of the embedded resource table, shared by the build-time generator and
        the tests that build tables of their own.

        A resource is stored as a zlib stream, also where the stream is longer than the content,
        unless the stream would have exactly the content's length: the loader tells the two forms
        apart by the two lengths alone, so equal lengths must always mean raw bytes. Images (and
        rows marked raw) are always kept raw, because their readers use the stored bytes in place.
    */
    struct ResourceEncoder
    {
        using Bytes = std::vector<unsigned char>;

        /** The largest content a table row can describe (its sizes are signed 32-bit counts). */
        static constexpr std::size_t maxContentSize = (std::size_t) std::numeric_limits<int>::max();

        /** Answers the bytes to store for the content; keepRaw stores the content as it is. */
        static Bytes encode (const Bytes& content, bool keepRaw)
        {
            if (content.size() > maxContentSize)
                throw std::length_error ("resource larger than 2 GB");

            if (keepRaw || content.empty())
                return content;

            auto stream = compress (content);
            return stream.size() != content.size() ? stream : content;
        }

        /** Answers the content's zlib stream (RFC 1950, 32 KB window, best compression). */
        static Bytes compress (const Bytes& content)
        {
            auto size = compressBound ((uLong) content.size());
            Bytes stream (size);

            if (compress2 (stream.data(), &size, content.data(), (uLong) content.size(), Z_BEST_COMPRESSION) != Z_OK)
                throw std::runtime_error ("zlib could not compress a resource");

            stream.resize (size);
            return stream;
        }

        /** Answers whether a file of this name is always stored raw (PNG and JPEG images). */
        static bool isAlwaysRaw (const std::string& fileName)
        {
            const auto dot = fileName.find_last_of ('.');
            if (dot == std::string::npos || fileName.find ('/', dot) != std::string::npos)
                return false;

            std::string extension;
            for (auto c : fileName.substr (dot + 1))
                extension += (char) ((c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c);

            return extension == "png" || extension == "jpg" || extension == "jpeg";
        }
    };
}
