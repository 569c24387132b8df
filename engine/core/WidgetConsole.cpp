#include "engine/core/WidgetConsole.h"

#include <cstring>

namespace kvn
{
    WidgetConsole::WidgetConsole (Gui*, const char*, int)
    {
    }

    void WidgetConsole::addText (const char* text, int kind)
    {
        const ScopedSpinLock hold (lock);

        for (const char* c = text; *c != 0; ++c)
        {
            if (*c == '\n')
            {
                lines.push_back ({ pending, kind });
                pending = Str();
                continue;
            }

            pending += *c;
        }

        pendingKind = kind;
    }

    void WidgetConsole::clear()
    {
        const ScopedSpinLock hold (lock);
        lines.clear();
        pending = Str();
    }

    std::vector<WidgetConsole::Line> WidgetConsole::getLines()
    {
        const ScopedSpinLock hold (lock);
        std::vector<Line> copy (lines);

        if (pending.size() > 0)
            copy.push_back ({ pending, pendingKind });

        return copy;
    }
}
