#pragma once

#include "formats/guitarpro/GTPOutputStream.h"

namespace pvl
{
    /** Writes songs as Guitar Pro 3 files ("gp3", version 3.00). */
    class GP3OutputStream : public GTPOutputStream
    {
    public:
        GP3OutputStream();
        ~GP3OutputStream() override;

        /** Writes the whole song; throws GTPFormatException ("Unable to write document"). */
        void write (const std::shared_ptr<Song>& song) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP3OutputStream)
    };
}
