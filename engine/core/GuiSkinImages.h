#pragma once

namespace kvn
{
    /** One image of the engine GUI's skin. */
    struct GuiSkinImage
    {
        int index;              // the entry's own position
        const char* fileName;   // inside the GUI's directory
        void* texture;          // always null; the skin loader keeps its textures elsewhere
    };

    /** Number of skin images. */
    constexpr int numGuiSkinImages = 22;

    /** The skin images in the order the GUI's skin loader loads them. */
    extern const GuiSkinImage guiSkinImages[numGuiSkinImages];
}
