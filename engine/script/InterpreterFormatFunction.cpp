#include "engine/script/InterpreterFormatFunction.h"

#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/ValueStack.h"

#include <cstdarg>
#include <cstring>

namespace kvn
{
    namespace
    {
        constexpr const char* conversionCharacters = "0123456789.-+#lL ";

        /** Appends one conversion formatted by the engine's printf; each piece is at most 1023
            characters however wide the conversion asks it to be. */
        void appendPiece (Str& result, const char* conversion, ...)
        {
            va_list args;
            va_start (args, conversion);
            const StrStack<256> piece (conversion, args);
            va_end (args);
            result.append (piece);
        }

        /** The next value after the format, taken off the running interpreter's stack. */
        const Variable& popValue (const char* format)
        {
            Interpreter* interpreter = Interpreter::getCurrent();

            if (interpreter == nullptr || interpreter->getStack().depth <= 0)
                throwScriptError ("InterpreterFormatFunction(): bad arguments for \"%s\" string\n", format);

            return interpreter->getStack().pop();
        }
    }

    StrStack<256> InterpreterFormatFunction (const char* format)
    {
        StrStack<256> result;

        if (format == nullptr)
            return result;

        StrStack<32> conversion;
        const char* p = format;

        while (*p != 0)
        {
            if (*p != '%')
            {
                const char* run = p;

                while (*p != 0 && *p != '%')
                    ++p;

                result.append (run, (int) (p - run));
                continue;
            }

            conversion.setEmpty();
            conversion.append (*p++);
            bool isLong = false;

            for (; *p != 0 && std::strchr (conversionCharacters, *p) != nullptr; ++p)
            {
                if (*p == 'l' || *p == 'L')
                    isLong = true;

                conversion.append (*p);
            }

            const char letter = *p;

            if (letter == 0)
                throwScriptError ("InterpreterFormatFunction(): bad format \"%s\" in \"%s\" string\n", conversion.get(), format);

            conversion.append (letter);
            ++p;

            if (std::strchr ("cdiouxX", letter) != nullptr)
            {
                const Variable& value = popValue (format);

                if (isLong)
                    appendPiece (result, conversion.get(), (long long) value.getLongSafe());
                else
                    appendPiece (result, conversion.get(), value.getIntSafe());
            }
            else if (std::strchr ("fgGeE", letter) != nullptr)
            {
                const double value = popValue (format).getDoubleSafe();
                appendPiece (result, conversion.get(), value);
            }
            else if (letter == 's')
            {
                result.append (popValue (format).getStringSafe());
            }
            else if (letter == '%')
            {
                result.append ('%');
            }
            else
            {
                throwScriptError ("InterpreterFormatFunction(): unknown format \"%s\" in \"%s\" string\n", conversion.get(), format);
            }
        }

        return result;
    }
}
