#include "engine/core/GuiSkinImages.h"

namespace kvn
{
    const GuiSkinImage guiSkinImages[numGuiSkinImages] = {
        { 0, "gui_mouse.png", nullptr },
        { 1, "gui_background.png", nullptr },
        { 2, "gui_selection.png", nullptr },
        { 3, "gui_tooltip.png", nullptr },
        { 4, "gui_vpaned.png", nullptr },
        { 5, "gui_hpaned.png", nullptr },
        { 6, "gui_border.png", nullptr },
        { 7, "gui_tabbox.png", nullptr },
        { 8, "gui_window.png", nullptr },
        { 9, "gui_button.png", nullptr },
        { 10, "gui_checkbox.png", nullptr },
        { 11, "gui_combobox.png", nullptr },
        { 12, "gui_treebox.png", nullptr },
        { 13, "gui_vspacer.png", nullptr },
        { 14, "gui_hspacer.png", nullptr },
        { 15, "gui_vslider.png", nullptr },
        { 16, "gui_hslider.png", nullptr },
        { 17, "gui_vscroll.png", nullptr },
        { 18, "gui_hscroll.png", nullptr },
        { 19, "gui_spinbox.png", nullptr },
        { 20, "gui_editor.png", nullptr },
        { 21, "gui_white.png", nullptr }
    };
}
