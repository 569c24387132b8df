#include "engine/core/Widget.h"
#include "engine/core/Gui.h"

namespace kvn
{
    Widget::~Widget()
    {
        removeFocus();

        if (gui != nullptr)
            gui->removeChild (this);
    }

    void Widget::removeFocus() noexcept
    {
        if (focus == this)
            focus = nullptr;
    }
}
