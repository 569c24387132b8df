// Fuzz target: the packed engine XML reader. Inputs get the packed magic put in front when
// they lack it; every tree the reader accepts must save and load back unchanged.

#include "engine/core/Xml.h"
#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
    bool isSameTree (const kvn::Xml& a, const kvn::Xml& b)
    {
        if (a.getName() != b.getName() || a.getNumArgs() != b.getNumArgs() || a.getNumChilds() != b.getNumChilds()
             || a.getData() != b.getData())
            return false;

        // Raw data that is empty is stored as no data at all.
        if (! a.getData().isEmpty() && a.isRawData() != b.isRawData())
            return false;

        for (int i = 0; i < a.getNumArgs(); ++i)
            if (a.getArgName (i) != b.getArgName (i) || a.getArgValue (i) != b.getArgValue (i))
                return false;

        for (int i = 0; i < a.getNumChilds(); ++i)
            if (! isSameTree (*a.getChild (i), *b.getChild (i)))
                return false;

        return true;
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static kvn::fuzz::MemoryFileSystem fileSystem;

    auto& input = fileSystem.files["in.xml"];
    input.clear();

    if (size < 4 || std::memcmp (data, "xml0", 4) != 0)
        input.assign ({ 'x', 'm', 'l', '0' });

    input.insert (input.end(), data, data + size);

    kvn::Xml root;

    if (root.load ("in.xml") == 0)
        return 0;

    if (root.save ("out.xml", 1) == 0)
        __builtin_trap();

    kvn::Xml again;

    if (again.load ("out.xml") == 0 || ! isSameTree (root, again))
        __builtin_trap();

    root.getFormattedSubTree();
    return 0;
}
