// Fuzz target: the engine XML text reader, then the writers and the typed readers on
// whatever tree it accepted.

#include "engine/core/Xml.h"
#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
    void readEverything (const kvn::Xml& node)
    {
        kvn::Vector<float> floats;
        kvn::Vector<kvn::Str> words;
        kvn::Vector<double> doubles;
        int ints[3];

        node.getFloatArrayData (floats);
        node.getStringArrayData (words);
        node.getIntArrayData (ints, 3);
        node.getBoolData();

        for (int i = 0; i < node.getNumArgs(); ++i)
            node.getDoubleArrayArg (node.getArgName (i).get(), doubles);

        for (int i = 0; i < node.getNumChilds(); ++i)
            readEverything (*node.getChild (i));
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);
    kvn::Xml root;

    if (root.parse (text.c_str()) == 0)
        return 0;

    root.printUnusedData ("fuzz");
    readEverything (root);
    root.find ("a/b");
    root.find ("/*/item name=\"x\"");

    // What the writers make of any accepted tree must be safe to read again.
    const kvn::StrStack<256> compact = root.getSubTree();
    const kvn::StrStack<256> formatted = root.getFormattedSubTree();
    kvn::Xml again;
    again.parse (compact.get());
    again.parse (formatted.get());
    return 0;
}
