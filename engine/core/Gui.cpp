#include "engine/core/Gui.h"
#include "engine/core/Widget.h"

#include <algorithm>

namespace kvn
{
    Gui::~Gui()
    {
        // Widgets that outlive the GUI no longer reach it.
        for (const Child& c : children)
            if (c.widget->gui == this)
                c.widget->gui = nullptr;
    }

    void Gui::addChild (Widget* widget, int flags)
    {
        if (widget == nullptr)
            return;

        removeChild (widget);
        children.push_back ({ widget, flags });
    }

    void Gui::removeChild (Widget* widget)
    {
        children.erase (std::remove_if (children.begin(), children.end(), [widget] (const Child& c) { return c.widget == widget; }),
                        children.end());
    }

    bool Gui::isChild (const Widget* widget) const
    {
        return std::any_of (children.begin(), children.end(), [widget] (const Child& c) { return c.widget == widget; });
    }
}
