// Fuzz target: the reader of the command line that a second start hands to the running
// instance. The bytes arrive in pieces whose sizes the input chooses; the reader must end in
// a message or a refusal, never crash, keep more than its cap, or accept what it would not
// have written itself.

#include "platform/HandOverMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;

    // The first byte chooses how the rest is cut: 0 for all at once, else pieces of that size.
    const std::size_t piece = data[0] == 0 ? size : data[0];
    ++data;
    --size;

    plat::HandOverMessage::Reader reader;
    std::size_t fed = 0;

    while (fed < size)
    {
        const auto n = std::min (piece, size - fed);
        const auto state = reader.feed (data + fed, n);
        fed += n;

        if (state == plat::HandOverMessage::Reader::State::failed)
        {
            if (reader.getError().isEmpty() || reader.getText().isNotEmpty())
                std::abort();

            return 0;
        }
    }

    if (reader.isComplete())
    {
        // What was accepted is exactly what the writer makes of the text.
        const auto written = plat::HandOverMessage::encode (reader.getText());

        if (written.getSize() != size || std::memcmp (written.getData(), data, size) != 0)
            std::abort();
    }
    else if (reader.getNumBytesReceived() != size)
    {
        std::abort();
    }

    return 0;
}
