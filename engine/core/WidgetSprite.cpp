#include "engine/core/WidgetSprite.h"

namespace kvn
{
    WidgetSprite::WidgetSprite (Gui* g, const char* imageName) : Widget (g)
    {
        setImage (imageName);
    }
}
