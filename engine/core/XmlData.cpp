#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Xml.h"

#include <cstring>

/*  Text forms of typed values: bool "1"/"0" (read also as true/TRUE and false/FALSE), int "%d"
    (read in decimal or 0x hexadecimal), float "%g", double "%.16lg", lists of numbers separated
    by one blank, lists of strings joined by ",". List elements are read as tokens separated by
    blanks or one comma, so two commas with nothing between them give an empty element.
    Every number goes through the engine's formatter and parsers, which ignore the locale.
*/

namespace kvn
{
    namespace
    {
        const Str emptyString;

        bool isTokenBlank (char c) noexcept     { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
        bool isTokenEnd (char c) noexcept       { return c == 0 || c == ',' || isTokenBlank (c); }

        const char* skipTokenBlanks (const char* p) noexcept
        {
            while (isTokenBlank (*p))
                ++p;

            return p;
        }

        /** Reads one list element into out; gives the characters consumed, 0 only at the end. */
        int read_token (const char* text, Str& out)
        {
            out.setEmpty();

            if (*text == 0)
                return 0;

            const char* p = skipTokenBlanks (text);
            const char* begin = p;

            while (! isTokenEnd (*p))
                ++p;

            out.copy (begin, (int) (p - begin));
            p = skipTokenBlanks (p);

            if (*p == ',')
                p = skipTokenBlanks (p + 1);

            return (int) (p - text);
        }

        /** 1 or 0 for the bool texts, -1 for anything else. */
        int parseBool (const char* text) noexcept
        {
            if (std::strcmp (text, "1") == 0 || std::strcmp (text, "true") == 0 || std::strcmp (text, "TRUE") == 0)
                return 1;

            if (std::strcmp (text, "0") == 0 || std::strcmp (text, "false") == 0 || std::strcmp (text, "FALSE") == 0)
                return 0;

            return -1;
        }

        template <typename T> T parseNumber (const char* text) noexcept;
        template <> int parseNumber<int> (const char* text) noexcept         { return atoi (text); }
        template <> float parseNumber<float> (const char* text) noexcept     { return atofFloat (text); }
        template <> double parseNumber<double> (const char* text) noexcept   { return atof (text); }

        void appendNumber (Str& out, int value)     { out.append (format ("%d", value)); }
        void appendNumber (Str& out, float value)   { out.append (format ("%g", (double) value)); }
        void appendNumber (Str& out, double value)  { out.append (format ("%.16lg", value)); }

        template <typename T>
        StrStack<256> listText (const T* values, int size)
        {
            StrStack<256> text;

            for (int i = 0; i < size; ++i)
            {
                if (i > 0)
                    text.append (' ');

                appendNumber (text, values[i]);
            }

            return text;
        }

        StrStack<256> joinedText (const Vector<Str>& values)
        {
            StrStack<256> text;

            for (int i = 0; i < values.size(); ++i)
            {
                if (i > 0)
                    text.append (',');

                text.append (values[i]);
            }

            return text;
        }

        template <typename T>
        int readVector (const Str& text, Vector<T>& values)
        {
            values.clear();
            Str token;

            for (const char* p = text.get(); *p != 0;)
            {
                p += read_token (p, token);

                if constexpr (std::is_same_v<T, Str>)
                    values.append (token);
                else
                    values.append (parseNumber<T> (token.get()));
            }

            return values.isEmpty() ? 0 : 1;
        }

        template <typename T>
        int readFixed (const Str& text, T* values, int size, const Str& nodeName, const char* method)
        {
            Str token;
            const char* p = text.get();

            for (int i = 0; i < size; ++i)
            {
                const int n = read_token (p, token);

                if (n == 0)
                {
                    Log::error ("Xml::%s(): can't read %d array element in \"%s\" node\n", method, i, nodeName.get());
                    return 0;
                }

                p += n;
                values[i] = parseNumber<T> (token.get());
            }

            if (*p != 0)
            {
                Log::error ("Xml::%s(): too many array elements in \"%s\" node\n", method, nodeName.get());
                return 0;
            }

            return 1;
        }
    }

    //==============================================================================
    const Xml::Arg* Xml::findArg (const char* argName) const noexcept
    {
        if (argName != nullptr)
            for (const Arg& arg : args)
                if (arg.name == argName)
                    return &arg;

        return nullptr;
    }

    const Str& Xml::getArgValue (int index) const noexcept
    {
        args[index].used |= 1;
        return args[index].value;
    }

    int Xml::isArg (const char* argName) const noexcept
    {
        return findArg (argName) != nullptr ? 1 : 0;
    }

    const Str& Xml::getArg (const char* argName) const
    {
        if (const Arg* arg = findArg (argName))
        {
            arg->used |= 1;
            return arg->value;
        }

        Log::error ("Xml::getArg(): can't find \"%s\" argument in \"%s\" node\n", argName, name.get());
        return emptyString;
    }

    int Xml::setArg (const char* argName, const char* value)
    {
        for (Arg& arg : args)
        {
            if (argName != nullptr && arg.name == argName)
            {
                arg.value = value;
                arg.used = 0;
                return 1;
            }
        }

        if (args.size() >= maxArgs)
        {
            Log::error ("Xml::setArg(): too many arguments in \"%s\" node\n", name.get());
            return 0;
        }

        Arg arg;
        arg.name = argName;
        arg.value = value;
        args.append (std::move (arg));
        return 1;
    }

    int Xml::getBoolArg (const char* argName) const
    {
        const Str& value = getArg (argName);
        const int result = parseBool (value.get());

        if (result >= 0)
            return result;

        Log::error ("Xml::getBoolArg(): unknown bool value \"%s\" in \"%s\" node\n", value.get(), name.get());
        return 0;
    }

    int Xml::setBoolArg (const char* argName, int value)      { return setArg (argName, value != 0 ? "1" : "0"); }
    int Xml::getIntArg (const char* argName) const            { return atoi (getArg (argName).get()); }
    int Xml::setIntArg (const char* argName, int value)       { return setArg (argName, format ("%d", value).get()); }
    float Xml::getFloatArg (const char* argName) const        { return atofFloat (getArg (argName).get()); }
    int Xml::setFloatArg (const char* argName, float value)   { return setArg (argName, format ("%g", (double) value).get()); }
    double Xml::getDoubleArg (const char* argName) const      { return atof (getArg (argName).get()); }
    int Xml::setDoubleArg (const char* argName, double value) { return setArg (argName, format ("%.16lg", value).get()); }

    int Xml::getIntArrayArg (const char* argName, Vector<int>& values) const        { return readVector (getArg (argName), values); }
    int Xml::getFloatArrayArg (const char* argName, Vector<float>& values) const    { return readVector (getArg (argName), values); }
    int Xml::getDoubleArrayArg (const char* argName, Vector<double>& values) const  { return readVector (getArg (argName), values); }
    int Xml::getStringArrayArg (const char* argName, Vector<Str>& values) const     { return readVector (getArg (argName), values); }

    int Xml::getIntArrayArg (const char* argName, int* values, int size) const
    {
        return readFixed (getArg (argName), values, size, name, "getIntArrayArg");
    }

    int Xml::getFloatArrayArg (const char* argName, float* values, int size) const
    {
        return readFixed (getArg (argName), values, size, name, "getFloatArrayArg");
    }

    int Xml::getDoubleArrayArg (const char* argName, double* values, int size) const
    {
        return readFixed (getArg (argName), values, size, name, "getDoubleArrayArg");
    }

    int Xml::setIntArrayArg (const char* argName, const Vector<int>& values)       { return setArg (argName, listText (values.get(), values.size()).get()); }
    int Xml::setFloatArrayArg (const char* argName, const Vector<float>& values)   { return setArg (argName, listText (values.get(), values.size()).get()); }
    int Xml::setDoubleArrayArg (const char* argName, const Vector<double>& values) { return setArg (argName, listText (values.get(), values.size()).get()); }
    int Xml::setIntArrayArg (const char* argName, const int* values, int size)       { return setArg (argName, listText (values, size).get()); }
    int Xml::setFloatArrayArg (const char* argName, const float* values, int size)   { return setArg (argName, listText (values, size).get()); }
    int Xml::setDoubleArrayArg (const char* argName, const double* values, int size) { return setArg (argName, listText (values, size).get()); }
    int Xml::setStringArrayArg (const char* argName, const Vector<Str>& values)      { return setArg (argName, joinedText (values).get()); }

    //==============================================================================
    const Str& Xml::getData() const noexcept
    {
        flags |= dataReadFlag;
        return data;
    }

    int Xml::storeData (const Str& text, bool raw, const char* method)
    {
        if (! childs.isEmpty())
        {
            Log::error ("Xml::%s(): can't set data to the node with %d childs\n", method, childs.size());
            return 0;
        }

        data = text;

        if (raw)
            flags |= rawDataFlag;
        else
            flags &= (std::uint8_t) ~rawDataFlag;

        return 1;
    }

    int Xml::setData (const char* text)
    {
        return storeData (StrStack<256> (text), false, "setData");
    }

    int Xml::setRawData (const char* text)
    {
        if (text != nullptr && std::strstr (text, "]]>") != nullptr)
        {
            Log::error ("Xml::setRawData(): raw data can't contain \"]]>\"\n");
            return 0;
        }

        return storeData (StrStack<256> (text), true, "setRawData");
    }

    int Xml::getBoolData() const
    {
        flags |= dataReadFlag;
        const int result = parseBool (data.get());

        if (result >= 0)
            return result;

        Log::error ("Xml::getBoolData(): unknown bool value \"%s\" in \"%s\" node\n", data.get(), name.get());
        return 0;
    }

    int Xml::setBoolData (int value)          { return storeData (StrStack<256> (value != 0 ? "1" : "0"), false, "setData"); }
    int Xml::getIntData() const               { return atoi (getData().get()); }
    int Xml::setIntData (int value)           { return storeData (format ("%d", value), false, "setData"); }
    float Xml::getFloatData() const           { return atofFloat (getData().get()); }
    int Xml::setFloatData (float value)       { return storeData (format ("%g", (double) value), false, "setData"); }
    double Xml::getDoubleData() const         { return atof (getData().get()); }
    int Xml::setDoubleData (double value)     { return storeData (format ("%.16lg", value), false, "setData"); }

    int Xml::getIntArrayData (Vector<int>& values) const          { return readVector (getData(), values); }
    int Xml::getFloatArrayData (Vector<float>& values) const      { return readVector (getData(), values); }
    int Xml::getDoubleArrayData (Vector<double>& values) const    { return readVector (getData(), values); }
    int Xml::getStringArrayData (Vector<Str>& values) const       { return readVector (getData(), values); }

    int Xml::getIntArrayData (int* values, int size) const        { return readFixed (getData(), values, size, name, "getIntArrayData"); }
    int Xml::getFloatArrayData (float* values, int size) const    { return readFixed (getData(), values, size, name, "getFloatArrayData"); }
    int Xml::getDoubleArrayData (double* values, int size) const  { return readFixed (getData(), values, size, name, "getDoubleArrayData"); }

    int Xml::setIntArrayData (const Vector<int>& values)          { return storeData (listText (values.get(), values.size()), false, "setData"); }
    int Xml::setFloatArrayData (const Vector<float>& values)      { return storeData (listText (values.get(), values.size()), false, "setData"); }
    int Xml::setDoubleArrayData (const Vector<double>& values)    { return storeData (listText (values.get(), values.size()), false, "setData"); }
    int Xml::setIntArrayData (const int* values, int size)        { return storeData (listText (values, size), false, "setData"); }
    int Xml::setFloatArrayData (const float* values, int size)    { return storeData (listText (values, size), false, "setData"); }
    int Xml::setDoubleArrayData (const double* values, int size)  { return storeData (listText (values, size), false, "setData"); }
    int Xml::setStringArrayData (const Vector<Str>& values)       { return storeData (joinedText (values), false, "setData"); }

    //==============================================================================
    void Xml::printUnusedData (const char* file) const
    {
        for (const Arg& arg : args)
        {
            if ((arg.used & 1) != 0)
                continue;

            if (! arg.value.isEmpty())
                Log::warning ("Xml::printUnusedData(): unused argument \"%s=%s\" in \"%s\" node in \"%s\" file\n",
                              arg.name.get(), arg.value.get(), name.get(), file);
            else
                Log::warning ("Xml::printUnusedData(): unused argument \"%s\" in \"%s\" node in \"%s\" file\n",
                              arg.name.get(), name.get(), file);
        }

        if (! data.isEmpty() && (flags & dataReadFlag) == 0)
        {
            const char* text = data.get();

            while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r')
                ++text;

            Log::warning ("Xml::printUnusedData(): unused data \"%s\" in \"%s\" node in \"%s\" file\n", text, name.get(), file);
        }

        for (const Xml* child : childs)
            child->printUnusedData (file);
    }
}
