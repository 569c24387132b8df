#pragma once

#include "engine/core/Map.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"

namespace kvn
{
    /** The three string tables of a packed XML file: every distinct element name, argument
        name and argument value once, in order of first appearance (depth-first, parent
        before children). The index maps serve the writer's lookups; the reader leaves them empty.
    */
    struct XmlDictionary
    {
        Vector<Str> nodeNames;
        Vector<Str> argNames;
        Vector<Str> argValues;

        Map<Str, int> nodeNameIndex;
        Map<Str, int> argNameIndex;
        Map<Str, int> argValueIndex;
    };
}
