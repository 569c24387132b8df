#pragma once

namespace kvn
{
    /** Data compiled into the program as text: a zlib stream in Base64, cut into string
        literals. Entry 0 of a resource array is the header "<packed size> <unpacked size>";
        the following entries are the Base64 lines (whole groups of four characters; empty
        lines are skipped).
    */
    class Resource
    {
    public:
        /** Unpacks a resource of numEntries strings into a new[] block that holds the data and a
            zero byte after it; size receives the data size. Null with size 0 and a log line on
            failure. The caller frees the block with delete[]. */
        static unsigned char* load (const char* const* resource, int numEntries, int& size);

        /** The same for a resource array whose length the compiler knows. */
        template <int N>
        static unsigned char* load (const char* const (&resource)[N], int& size)
        {
            return load (resource, N, size);
        }

        /** Largest unpacked or packed size a header may announce. */
        static constexpr int maxSize = 256 * 1024 * 1024;
    };
}
