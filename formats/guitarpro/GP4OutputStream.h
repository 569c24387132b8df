#pragma once

#include "formats/guitarpro/GTPOutputStream.h"

namespace pvl
{
    /** Writes songs as Guitar Pro 4 files ("gp4", version 4.00). */
    class GP4OutputStream : public GTPOutputStream
    {
    public:
        GP4OutputStream();
        ~GP4OutputStream() override;

        /** Writes the whole song; throws GTPFormatException ("Unable to write document"). */
        void write (const std::shared_ptr<Song>& song) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP4OutputStream)
    };
}
