#pragma once

#include "engine/core/Str.h"
#include "engine/core/Widget.h"

#include <functional>

namespace kvn
{
    /** A message dialog: a title, a text and two buttons ("OK" and "Cancel"), each with a click
        callback. A change of text or title asks for the layout to be made again.
    */
    class WidgetDialogMessage : public Widget
    {
    public:
        explicit WidgetDialogMessage (Gui* gui);

        void setText (const char* text);
        void setTitle (const char* title);
        const char* getText() const noexcept            { return text.get(); }
        const char* getTitle() const noexcept           { return title.get(); }

        /** True after a change of text or title until arrange() ran. */
        bool needsArrange() const noexcept              { return arrangeNeeded; }
        void arrange() override;

        enum Button { ok, cancel };

        /** Sets what clicking a button does. */
        void setClicked (Button button, std::function<void()> callback);

        /** A click on a button: runs its callback, if any. */
        void click (Button button);

    private:
        Str text, title;
        bool arrangeNeeded = true;
        std::function<void()> clicked[2];
    };
}
