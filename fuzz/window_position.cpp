// Fuzz target: the stored main-window position ("wnd.pos" of the main settings file), read
// against a few display layouts. A placed window must have a positive size within the limits,
// a window pulled on-screen must lie inside the display it was pulled to, and a maximised one
// must fill a display.

#include "ui/FrameWndBase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
    using Rect = juce::Rectangle<int>;

    juce::int64 visibleArea (Rect r, const juce::Array<Rect>& areas)
    {
        juce::int64 sum = 0;

        for (auto& a : areas)
        {
            const auto i = a.getIntersection (r);
            sum += (juce::int64) i.getWidth() * i.getHeight();
        }

        return sum;
    }

    void check (bool condition)
    {
        if (! condition)
            std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;

    // The value reaches the window as a string of the settings file, which holds valid UTF-8 only.
    const auto* chars = reinterpret_cast<const char*> (data);

    if (! juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return 0;

    const auto text = juce::String::fromUTF8 (chars, (int) size);

    const juce::Array<Rect> layouts[] = {
        { Rect (0, 0, 1920, 1040) },
        { Rect (0, 0, 1920, 1040), Rect (1920, -200, 1280, 1024) },
        { Rect (-1280, 0, 1280, 1024), Rect (0, 0, 800, 600) },
        {},
    };

    for (const auto& areas : layouts)
    {
        const auto p = cmn::FrameWndBase::computePlacement (text, areas);

        if (! p.placed)
            continue;

        check (p.rectangle.getWidth() > 0 && p.rectangle.getHeight() > 0);
        check (p.rectangle.getWidth() <= cmn::FrameWndBase::maximumSize);
        check (p.rectangle.getHeight() <= cmn::FrameWndBase::maximumSize);
        check (! p.bounds.isEmpty());

        if (areas.isEmpty())
            continue;

        if (p.maximised)
            check (areas.contains (p.bounds));
        else
            check (p.bounds == p.rectangle);

        // A window that was not left where it was now lies on one display.
        if (visibleArea (p.rectangle, areas) < cmn::FrameWndBase::minimumVisibleArea)
        {
            bool inside = false;

            for (auto& a : areas)
                inside = inside || a.contains (p.rectangle);

            check (inside);
        }
    }

    return 0;
}
