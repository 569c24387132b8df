#pragma once

#include "engine/core/SpinLock.h"
#include "engine/core/Str.h"

#include <vector>

namespace kvn
{
    class Gui;

    /** The console's on-screen widget as far as the console needs it until the engine GUI
        exists: the open flag, the printed lines with their kinds, the command history and the
        prompt. Lines arrive from any thread that logs, so they are guarded by a spin lock.
    */
    class WidgetConsole
    {
    public:
        /** One printed line and its kind (1 message, 2 warning, 3 error, 4 text). */
        struct Line
        {
            Str text;
            int kind = 1;
        };

        WidgetConsole (Gui* gui, const char* fontName, int fontSize);

        /** Splits text into lines and keeps them with their kind. */
        void addText (const char* text, int kind);

        /** Empties the line buffer. */
        void clear();

        /** A copy of the printed lines. */
        std::vector<Line> getLines();

        bool isOpened() const noexcept                      { return opened; }
        void setOpened (bool shouldBeOpen) noexcept         { opened = shouldBeOpen; }

        /** The prompt printed before an echoed command line. */
        const char* getPrompt() const noexcept              { return prompt.get(); }

        /** Command history, oldest first, and the browsing position (one past the newest). */
        std::vector<Str> history;
        int historyPosition = 0;

    private:
        SpinLock lock;
        std::vector<Line> lines;
        Str pending;
        int pendingKind = 1;
        bool opened = false;
        Str prompt { "kvn>" };
    };
}
