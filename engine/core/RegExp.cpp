#include "engine/core/RegExp.h"
#include "engine/core/Log.h"
#include "engine/core/Regexpr.h"
#include "engine/core/Vector.h"

#include <climits>
#include <cstring>

namespace kvn
{
    struct RegExp::Data
    {
        ~Data()     { regexpr_free (&pattern); }

        int compiled = 0;
        regexpr_pattern pattern;
        unsigned char fastmap[256] = {};
        regexpr_registers registers {};
        VectorStack<Str, 128> groups;
    };

    namespace
    {
        // Texts longer than an int can index are never matched.
        int lengthOf (const char* text) noexcept
        {
            const std::size_t n = text != nullptr ? std::strlen (text) : 0;
            return n > (std::size_t) INT_MAX ? -1 : (int) n;
        }
    }

    RegExp::RegExp() : data (std::make_unique<Data>())
    {
        data->pattern.fastmap = data->fastmap;
    }

    RegExp::RegExp (const char* pattern) : RegExp()
    {
        compile (pattern);
    }

    RegExp::~RegExp() = default;

    //==============================================================================
    int RegExp::compile (const char* pattern)
    {
        data->compiled = 0;
        data->groups.clear();

        if (pattern == nullptr)
            return 0;

        regexpr_set_syntax (regexprEngineSyntax);
        regexpr_build_tables();

        const int length = lengthOf (pattern);
        const char* error = length < 0 ? "Regular expression too complex"
                                       : regexpr_compile (pattern, length, &data->pattern);

        if (error != nullptr)
        {
            Log::error ("RegExp::compile(): can't compile \"%s\" pattern \"%s\"\n", pattern, error);
            return 0;
        }

        regexpr_compile_fastmap (&data->pattern);
        data->compiled = 1;
        return 1;
    }

    int RegExp::isCompiled() const noexcept
    {
        return data->compiled;
    }

    int RegExp::match (const char* text)
    {
        const int length = lengthOf (text);

        if (data->compiled == 0 || length < 0)
            return 0;

        return regexpr_match (&data->pattern, text != nullptr ? text : "", length, 0, &data->registers) == length ? 1 : 0;
    }

    int RegExp::search (const char* text)
    {
        data->groups.clear();
        const int length = lengthOf (text);

        if (data->compiled == 0 || length < 0)
            return 0;

        if (text == nullptr)
            text = "";

        auto& r = data->registers;

        if (regexpr_search (&data->pattern, text, length, 0, length, &r) < 0)
            return 0;

        for (int i = 1; i < regexprNumRegisters && r.start[i] != -1; ++i)
        {
            // Never a negative count, whatever positions an abandoned path left behind.
            const int count = r.end[i] > r.start[i] ? r.end[i] - r.start[i] : 0;
            Str group;
            group.copy (text + r.start[i], count);
            data->groups.append (std::move (group));
        }

        return data->groups.size();
    }

    int RegExp::getNumGroups() const noexcept
    {
        return data->groups.size();
    }

    const char* RegExp::getGroup (int index) const
    {
        if (index < 0 || index >= data->groups.size())
        {
            Log::error ("RegExp::getGroup(): bad group number %d\n", index);
            return "";
        }

        return data->groups[index].get();
    }

    Str RegExp::replace (const char* text, const char* replacement) const
    {
        Str result;
        const int length = lengthOf (text);

        if (data->compiled == 0 || length < 0)
        {
            result = text;
            return result;
        }

        if (text == nullptr)
            text = "";

        regexpr_registers r {};
        int pos = 0;

        for (;;)
        {
            const int found = regexpr_search (&data->pattern, text, length, pos, length - pos, &r);

            if (found < 0)
                break;

            const bool groupValid = r.start[1] != -1 && r.end[1] >= r.start[1];
            int spanStart = groupValid ? r.start[1] : r.start[0];
            int spanEnd = groupValid ? r.end[1] : r.end[0];

            spanStart = spanStart < pos ? pos : spanStart;
            spanEnd = spanEnd < spanStart ? spanStart : spanEnd;

            result.append (text + pos, spanStart - pos);
            result.append (replacement);

            // A replaced span that is empty where the search began would be found again
            // there: take one character over as it stands and search on after it.
            if (spanEnd <= pos)
            {
                if (pos >= length)
                    return result;

                result.append (text[pos]);
                pos += 1;
                continue;
            }

            pos = spanEnd;
        }

        result.append (text + pos, length - pos);
        return result;
    }
}
