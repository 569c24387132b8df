#pragma once

#include <vector>

namespace kvn
{
    class Widget;

    /** The engine's GUI as far as the engine object uses it until the engine GUI is built: its
        size and the stack of top-level widgets, each with the alignment flags it was added with,
        the newest on top. It owns none of them and draws nothing.
    */
    class Gui
    {
    public:
        /** Alignment flags of widgets added to the GUI. */
        static constexpr int alignCenter = 1;
        static constexpr int alignLeft = 2;
        static constexpr int alignRight = 4;
        static constexpr int alignTop = 8;
        static constexpr int alignBottom = 16;
        static constexpr int alignExpand = 32;
        static constexpr int alignOverlap = 64;

        /** The flags of a modal window: centred over everything else. */
        static constexpr int modalWindowFlags = alignCenter | alignOverlap;

        Gui() = default;
        ~Gui();

        Gui (const Gui&) = delete;
        Gui& operator= (const Gui&) = delete;

        void setSize (int w, int h) noexcept        { width = w < 0 ? 0 : w; height = h < 0 ? 0 : h; }
        int getWidth() const noexcept               { return width; }
        int getHeight() const noexcept              { return height; }

        /** Puts a widget on top with flags; a widget already added moves to the top. */
        void addChild (Widget* widget, int flags);

        /** Takes a widget off the stack; nothing when it is not there. */
        void removeChild (Widget* widget);

        bool isChild (const Widget* widget) const;
        int getNumChildren() const noexcept         { return (int) children.size(); }
        Widget* getChild (int index) const          { return children[(std::size_t) index].widget; }
        int getChildFlags (int index) const         { return children[(std::size_t) index].flags; }

    private:
        struct Child
        {
            Widget* widget;
            int flags;
        };

        int width = 0, height = 0;
        std::vector<Child> children;
    };
}
