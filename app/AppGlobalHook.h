#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** The one app-global object as seen by shared code that may run before it exists, while it is
        being built, or after it has gone (version records, the crash handler).

        The app-global object registers itself here once it is constructed and unregisters in its
        destructor; until then the instance is null and nothing here creates one.
    */
    class AppGlobalHook
    {
    public:
        virtual ~AppGlobalHook() = default;

        /** The text that marks a special edition of the application; empty for the standard one. */
        virtual juce::String getEditionSuffix() const = 0;

        //==============================================================================
        /** The registered app-global object, or null. Never creates one; safe on any thread. */
        static AppGlobalHook* getInstanceWithoutCreating() noexcept;

        /** Registers the app-global object (null when it goes away). */
        static void setInstance (AppGlobalHook* instance) noexcept;
    };
}
