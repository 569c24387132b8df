#include "ui/ViewBase.h"

namespace cmn
{
    ViewBase::ViewBase()
    {
        setOpaque (true);
    }
}
