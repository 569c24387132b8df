#include "app/BinaryResources.h"

namespace cmn
{
    const ResourceTable& BinaryResources::getTable() noexcept
    {
        static const ResourceTable table (embeddedResources);
        jassert (table.getNumResources() == numResources);  // the count given to the generator
        return table;
    }
}
