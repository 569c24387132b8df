#pragma once

namespace kvn
{
    class Gui;

    /** The base of the engine's widgets as far as the engine object uses them until the engine
        GUI's widgets are built: the GUI it belongs to, a position, a minimum and a current size,
        and the process-wide keyboard focus. It draws nothing.

        A widget removes itself from its GUI and gives up the focus when it is deleted; widgets
        still on a GUI that is deleted first forget it.
    */
    class Widget
    {
    public:
        explicit Widget (Gui* gui) noexcept : gui (gui) {}
        virtual ~Widget();

        Widget (const Widget&) = delete;
        Widget& operator= (const Widget&) = delete;

        Gui* getGui() const noexcept                    { return gui; }

        void setPosition (int newX, int newY) noexcept  { x = newX; y = newY; }
        int getPositionX() const noexcept               { return x; }
        int getPositionY() const noexcept               { return y; }

        void setWidth (int w) noexcept                  { width = w; }
        void setHeight (int h) noexcept                 { height = h; }
        int getWidth() const noexcept                   { return width; }
        int getHeight() const noexcept                  { return height; }
        int getMinWidth() const noexcept                { return minWidth; }
        int getMinHeight() const noexcept               { return minHeight; }

        /** Recomputes the minimum size from the content. */
        virtual void arrange() {}

        /** Makes this widget the one that holds the keyboard focus. */
        void setFocus() noexcept                        { focus = this; }

        /** The widget holding the keyboard focus, or null. */
        static Widget* getFocus() noexcept              { return focus; }

        /** Clears the focus when this widget holds it. */
        void removeFocus() noexcept;

    protected:
        Gui* gui;
        int x = 0, y = 0;
        int width = 0, height = 0;
        int minWidth = 0, minHeight = 0;

    private:
        friend class Gui;
        static inline Widget* focus = nullptr;
    };
}
