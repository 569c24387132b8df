#pragma once

#include "engine/script/ExternFunctionBase.h"

namespace kvn
{
    /** The core library's "re_replace" (text, pattern, replacement): a copy of the text with
        every match's first group, or the whole match, replaced by the replacement as it stands.
        A pattern that does not compile is logged and gives the text unchanged; an empty replaced
        span copies one character and moves on, so every call ends. */
    class ReReplaceFunction : public ExternFunctionBase
    {
    public:
        ExternFunctionBase* clone() const override      { return new ReReplaceFunction(); }
        int getNumArgs() const override                 { return 3; }
        const Str& getDefaultArgs() const override      { return defaultArgs; }
        void run (ValueStack& stack) override;

        /** The replacement itself, for hosts and tests. */
        static Str replace (const char* text, const char* pattern, const char* replacement);

    private:
        Str defaultArgs;
    };
}
