#include "engine/script/ReReplaceFunction.h"

#include "engine/core/RegExp.h"
#include "engine/script/machine/ValueStack.h"

namespace kvn
{
    Str ReReplaceFunction::replace (const char* text, const char* pattern, const char* replacement)
    {
        RegExp expression;

        if (pattern != nullptr)
            expression.compile (pattern);

        if (! expression.isCompiled())
            return Str (text != nullptr ? text : "");

        // A search needs a text: a missing one is the empty text.
        return expression.replace (text != nullptr ? text : "", replacement);
    }

    void ReReplaceFunction::run (ValueStack& stack)
    {
        if (stack.depth < 3)
            throwScriptError ("re_replace(): stack underflow\n");

        // The first argument is on top; conversions fail before anything is done.
        const char* text = stack.below (0).getStringSafe();
        const char* pattern = stack.below (1).getStringSafe();
        const char* replacement = stack.below (2).getStringSafe();
        const Str result = replace (text, pattern, replacement);
        stack.depth -= 3;
        stack.pushChecked().setString (result);
    }
}
