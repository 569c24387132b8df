#pragma once

#include "engine/core/Str.h"
#include "engine/core/Widget.h"

namespace kvn
{
    /** A widget that shows an image, named by its file. Until the engine GUI draws, it keeps the
        name and its size, which its owner sets. */
    class WidgetSprite : public Widget
    {
    public:
        WidgetSprite (Gui* gui, const char* imageName);

        void setImage (const char* imageName)           { image = imageName != nullptr ? imageName : ""; }
        const char* getImage() const noexcept           { return image.get(); }

    private:
        Str image;
    };
}
