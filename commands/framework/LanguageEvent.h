#pragma once

#include "commands/framework/EventBase.h"

namespace pvl
{
    /** Holds the place of a language-change notification on the score side's event bus. No
        code sends it: the interface texts are never switched while the program runs. */
    class LanguageEvent : public EventBase
    {
    public:
        /** A type number of its own, outside those the bus's listeners register for. */
        static constexpr int languageType = 15;

        LanguageEvent() : EventBase (languageType) {}
        ~LanguageEvent() override = default;
    };
}
