#pragma once

#include "formats/guitarpro/GTPOutputStream.h"

namespace pvl
{
    /** Writes songs as Guitar Pro 5 files ("gp5", version 5.00). */
    class GP5OutputStream : public GTPOutputStream
    {
    public:
        GP5OutputStream();
        ~GP5OutputStream() override;

        /** Writes the whole song; throws GTPFormatException ("Unable to write document"). */
        void write (const std::shared_ptr<Song>& song) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GP5OutputStream)
    };
}
