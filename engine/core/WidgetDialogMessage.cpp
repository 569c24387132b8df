#include "engine/core/WidgetDialogMessage.h"

#include <algorithm>
#include <cstring>

namespace kvn
{
    WidgetDialogMessage::WidgetDialogMessage (Gui* g) : Widget (g)
    {
    }

    void WidgetDialogMessage::setText (const char* newText)
    {
        text = newText != nullptr ? newText : "";
        arrangeNeeded = true;
    }

    void WidgetDialogMessage::setTitle (const char* newTitle)
    {
        title = newTitle != nullptr ? newTitle : "";
        arrangeNeeded = true;
    }

    void WidgetDialogMessage::arrange()
    {
        // Without fonts yet, a line of text counts as one row of a fixed cell size: the widest
        // line sets the width, the lines of title and text (and the buttons' row) the height.
        constexpr int cellWidth = 8, rowHeight = 16, border = 8;
        int rows = 2, widest = 0;

        for (const char* part : { title.get(), text.get() })
        {
            for (const char* line = part; *line != 0;)
            {
                const char* end = std::strchr (line, '\n');
                const int length = end != nullptr ? (int) (end - line) : (int) std::strlen (line);
                widest = std::max (widest, length);
                ++rows;

                if (end == nullptr)
                    break;

                line = end + 1;
            }
        }

        minWidth = widest * cellWidth + 2 * border;
        minHeight = rows * rowHeight + 2 * border;
        width = std::max (width, minWidth);
        height = std::max (height, minHeight);
        arrangeNeeded = false;
    }

    void WidgetDialogMessage::setClicked (Button button, std::function<void()> callback)
    {
        clicked[button == ok ? 0 : 1] = std::move (callback);
    }

    void WidgetDialogMessage::click (Button button)
    {
        // The callback may delete the dialog: run a copy.
        const auto callback = clicked[button == ok ? 0 : 1];

        if (callback)
            callback();
    }
}
