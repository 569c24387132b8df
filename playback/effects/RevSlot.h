#pragma once

#include <vector>

namespace pvl
{
    /** A two-channel work block of the reverb engine. */
    class RevSlot
    {
    public:
        RevSlot() = default;
        virtual ~RevSlot() = default;

        /** Allocates both channels for n samples, zeroed; n below 1 frees them. */
        void allocate (int n);

        /** Releases both channels. */
        void free();

        /** Zeroes both channels. */
        void clear() noexcept;

        float* getLeft() noexcept                   { return channels[0]; }
        float* getRight() noexcept                  { return channels[1]; }
        int getSize() const noexcept                { return size; }
        int getNumChannels() const noexcept         { return numChannels; }

    private:
        std::vector<float> left, right;
        int size = 0;
        int numChannels = 0;
        float* channels[2] = { nullptr, nullptr };
    };
}
