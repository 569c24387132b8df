#include "engine/fs/Package.h"

namespace kvn
{
    bool Package::isSafeName (const char* name) noexcept
    {
        if (name == nullptr || *name == 0 || *name == '/' || *name == '\\')
            return false;

        const bool hasDriveLetter = ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z')) && name[1] == ':';

        if (hasDriveLetter)
            return false;

        const char* component = name;

        for (const char* c = name;; ++c)
        {
            if (*c == '/' || *c == '\\' || *c == 0)
            {
                if (c - component == 2 && component[0] == '.' && component[1] == '.')
                    return false;

                if (*c == 0)
                    return true;

                component = c + 1;
            }
        }
    }
}
