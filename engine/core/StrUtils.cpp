#include "engine/core/StrUtils.h"
#include "engine/core/Format.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        int lengthOf (const char* s) noexcept     { return s == nullptr ? 0 : (int) std::strlen (s); }

        bool endsWith (const Str& s, const char* tail) noexcept
        {
            const int n = (int) std::strlen (tail);
            return s.size() >= n && std::memcmp (s.get() + s.size() - n, tail, (size_t) n) == 0;
        }

        bool startsWithDriveRoot (const char* s) noexcept
        {
            return isAlpha (s[0]) && s[1] == ':' && s[2] == '/';
        }

        // Index of the last '/' or, when there is none, of the last backslash; -1 without either.
        int lastSeparator (const char* path) noexcept
        {
            const char* slash = std::strrchr (path, '/');

            if (slash == nullptr)
                slash = std::strrchr (path, '\\');

            return slash == nullptr ? -1 : (int) (slash - path);
        }
    }

    StrStack<256> substr (const char* s, int pos, int count)
    {
        StrStack<256> result;
        const int length = lengthOf (s);

        if (count == -1)
            count = length - pos;

        for (int k = 0; k < count; ++k)
        {
            const int j = pos + k;
            result.append (j >= 0 && j < length ? s[j] : ' ');
        }

        return result;
    }

    StrStack<256> replace (const char* s, const char* from, const char* to)
    {
        StrStack<256> result;

        if (s == nullptr)
            return result;

        const int fromLength = lengthOf (from);

        if (fromLength == 0)
        {
            result = s;
            return result;
        }

        const int toLength = lengthOf (to);

        for (const char* p = s; *p != 0;)
        {
            const char* hit = std::strstr (p, from);

            if (hit == nullptr)
            {
                result.append (p);
                break;
            }

            result.append (p, (int) (hit - p));

            if (toLength > 0)
                result.append (to, toLength);

            p = hit + fromLength;
        }

        return result;
    }

    StrStack<256> trim (const char* s, const char* chars)
    {
        StrStack<256> result;

        if (s == nullptr)
            return result;

        if (chars == nullptr)
            chars = "";

        const auto isTrimmed = [chars] (char c) { return c != 0 && std::strchr (chars, c) != nullptr; };

        const char* start = s;
        while (isTrimmed (*start))
            ++start;

        const char* end = start + std::strlen (start);
        while (end > start && isTrimmed (end[-1]))
            --end;

        result.copy (start, (int) (end - start));
        return result;
    }

    StrStack<256> addslashes (const char* s)
    {
        StrStack<256> result;

        for (const char* p = s; p != nullptr && *p != 0; ++p)
        {
            switch (*p)
            {
                case '\t': result.append ("\\t", 2); break;
                case '\n': result.append ("\\n", 2); break;
                case '\r': result.append ("\\r", 2); break;
                case '"':  result.append ("\\\"", 2); break;
                case '\\': result.append ("\\\\", 2); break;
                default:   result.append (*p); break;
            }
        }

        return result;
    }

    StrStack<256> stripslashes (const char* s)
    {
        StrStack<256> result;

        if (s == nullptr)
            return result;

        const auto isOctal = [] (char c) { return c >= '0' && c <= '7'; };

        for (const char* p = s; *p != 0; ++p)
        {
            if (*p != '\\')
            {
                result.append (*p);
                continue;
            }

            const char next = p[1];

            if (next == 0)
            {
                result.append ('\\');
                break;
            }

            switch (next)
            {
                case '"':  result.append ('"');  ++p; break;
                case '\\': result.append ('\\'); ++p; break;
                case 'n':  result.append ('\n'); ++p; break;
                case 'r':  result.append ('\r'); ++p; break;
                case 't':  result.append ('\t'); ++p; break;

                case '0':
                    if (isOctal (p[2]) && isOctal (p[3]))
                    {
                        result.append ((char) (8 * (p[2] - '0') + (p[3] - '0')));
                        p += 3;
                    }
                    else
                    {
                        result.append (p, 2);
                        ++p;
                    }
                    break;

                default:
                    result.append (p, 2);
                    ++p;
                    break;
            }
        }

        return result;
    }

    StrStack<256> lower (const char* s)
    {
        StrStack<256> result (s);
        result.lower();
        return result;
    }

    StrStack<256> upper (const char* s)
    {
        StrStack<256> result (s);
        result.upper();
        return result;
    }

    StrStack<256> dirname (const char* path)
    {
        StrStack<256> result;

        if (path != nullptr)
        {
            const int i = lastSeparator (path);
            if (i >= 0)
                result.copy (path, i + 1);
        }

        return result;
    }

    StrStack<256> basename (const char* path)
    {
        if (path == nullptr)
            return {};

        return StrStack<256> (path + lastSeparator (path) + 1);
    }

    StrStack<256> pathname (const char* path)
    {
        StrStack<256> result;
        const char* p = path != nullptr ? path : "";

        while (*p != 0)
        {
            if (*p == '/' && endsWith (result, "/"))
            {
                ++p;
                continue;
            }

            if (std::strncmp (p, "./", 2) == 0)
            {
                p += 2;
                continue;
            }

            if (std::strncmp (p, "../", 3) == 0)
            {
                p += 3;

                if (result.isEmpty() || ! endsWith (result, "/") || endsWith (result, "../"))
                {
                    if (! (result.size() > 2 && startsWithDriveRoot (result.get())))
                        result.append ("../", 3);
                }
                else if (! (result.size() == 3 && startsWithDriveRoot (result.get())))
                {
                    result.removeLast();
                    const int slash = result.rfind ('/');

                    if (slash >= 0)
                        result.copy (result.get(), slash + 1);
                    else
                        result.setEmpty();
                }

                continue;
            }

            const char* slash = std::strchr (p, '/');

            if (slash == nullptr)
                break;

            result.append (p, (int) (slash - p) + 1);
            p = slash + 1;
        }

        return result;
    }

    StrStack<256> absname (const char* base, const char* name)
    {
        if (name != nullptr && name[0] != 0 && name[1] == ':')
            return StrStack<256> (name);

        StrStack<256> result (base);
        result.append (name);
        return result;
    }

    StrStack<256> relname (const char* base, const char* path)
    {
        if (path == nullptr)
            return {};

        if (base == nullptr || base[0] == 0)
            return StrStack<256> (path);

        int i = 0;
        while (base[i] != 0 && base[i] == path[i])
            ++i;

        int b = i, p = i;
        while (b > 0 && base[b] != '/')
            --b;
        while (p > 0 && path[p] != '/')
            --p;

        if (base[b] != '/' || path[p] != '/')
            return StrStack<256> (path);

        StrStack<256> result;

        for (const char* s = base + b + 1; *s != 0; ++s)
            if (*s == '/')
                result.append ("../", 3);

        result.append (path + p + 1);
        return result;
    }

    StrStack<256> extension (const char* path, const char* ext)
    {
        if (path == nullptr)
            return {};

        StrStack<256> result (path);
        const int dot = result.rfind ('.');

        if (dot < 0 || result.rfind ('/') > dot || result.rfind ('\\') > dot)
        {
            result.append (ext);
            return result;
        }

        if (ext == nullptr)
            return result;

        StrStack<256> current (result.get() + dot);
        current.lower();

        if (current != ext)
        {
            result.remove (dot, result.size() - dot);
            result.append (ext);
        }

        return result;
    }

    int match (const char* pattern, const char* name)
    {
        if (pattern == nullptr || name == nullptr)
            return 0;

        const int nameLength = (int) std::strlen (name);
        const char* n = name;
        bool matching = true;

        for (const char* p = pattern; *p != 0; ++p)
        {
            if (*p == '|')
            {
                if (matching)
                    return 1;

                matching = true;
                n = name;
                continue;
            }

            if (*p == '*' && matching)
            {
                if (p[1] == 0 || p[1] == '|')
                    return 1;

                const char* bar = std::strchr (p + 1, '|');
                const int restLength = bar != nullptr ? (int) (bar - (p + 1)) : (int) std::strlen (p + 1);
                n = nameLength - restLength < 0 ? name + nameLength : name + nameLength - restLength;
                continue;
            }

            if (*p != '?' && *p != *n)
                matching = false;

            if (*n != 0)
                ++n;
        }

        return matching && *n == 0 ? 1 : 0;
    }

    StrStack<256> formatMemory (std::uint64_t bytes)
    {
        if (bytes < 1024)
            return format ("%dB", (int) bytes);

        if (bytes <= 1048575)
            return format ("%.1fKB", (double) bytes / 1024.0);

        if (bytes > 1073741823)
            return format ("%.1fGB", (double) bytes / 1073741824.0);

        return format ("%.1fMB", (double) bytes / 1048576.0);
    }

    StrStack<256> operator+ (const Str& a, const Str& b)
    {
        StrStack<256> result (a);
        result.append (b);
        return result;
    }

    StrStack<256> operator+ (const Str& a, const char* b)
    {
        StrStack<256> result (a);
        result.append (b);
        return result;
    }

    StrStack<256> operator+ (const char* a, const Str& b)
    {
        StrStack<256> result (a);
        result.append (b);
        return result;
    }
}
