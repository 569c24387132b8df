#include "ui/DocBase.h"

namespace cmn
{
    void DocBase::setModified()
    {
        modified = true;
        sendChangeMessage();
    }

    void DocBase::setChanged (bool shouldBeModified)
    {
        if (modified == shouldBeModified)
            return;

        modified = shouldBeModified;
        sendChangeMessage();
    }
}
