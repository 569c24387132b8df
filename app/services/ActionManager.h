#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <map>

namespace pvl
{
    // The application's interim form of this service lives in its own inline namespace, so it
    // can never be mistaken by the linker for the full class of the same name elsewhere.
    inline namespace shell { class ActionManager; }

    /** The command manager, in the least form the application shell needs: the application's own
        manager is made without a document at start-up, attached (which registers the commands),
        given the application's flag mask, and runs commands posted to it by id on the message
        thread.

        The command framework's own implementation (commands/) replaces this one, with contexts,
        undo records and the event bus. Until then the commands known here are those of the shell.
    */
    class shell::ActionManager
    {
    public:
        /** Command ids the shell posts. */
        static constexpr int optionsDevicesCommandId = 0x31101;  ///< "Audio Devices..."
        static constexpr int lightThemeCommandId     = 0x32006;  ///< "Light theme"
        static constexpr int darkThemeCommandId      = 0x32008;  ///< "Dark theme"

        /** The flag mask of the application's own manager (no editor open). */
        static constexpr int applicationFlagMask = 4096;

        /** What a command does when it runs. */
        using Perform = std::function<void()>;

        /** A manager without a document. */
        ActionManager() = default;
        virtual ~ActionManager() = default;

        /** Registers every command this manager knows. */
        void attach();

        /** True once attach has run. */
        bool isAttached() const noexcept                        { return attached; }

        /** Registers one command (a second registration of the id replaces the first). */
        void registerAction (int commandId, const juce::String& name, Perform perform);

        /** True when a command with this id is registered. */
        bool isRegistered (int commandId) const                 { return actions.count (commandId) > 0; }

        /** The registered command ids, ascending. */
        juce::Array<int> getCommandIds() const;

        /** The short name of a registered command; empty for others. */
        juce::String getCommandName (int commandId) const;

        /** The mask whose bits tell the kind of editor the manager serves. */
        int getFlagMask() const noexcept                        { return flagMask; }
        void setFlagMask (int newMask) noexcept                 { flagMask = newMask; }

        /** Posts the execution of a command; it runs later on the message thread, and not at all
            when the id is not registered or the manager is gone by then. Message thread. */
        void postAction (int commandId);

        /** Posts "Audio Devices...". */
        void runOptionsDevices()                                { postAction (optionsDevicesCommandId); }

    private:
        struct Action
        {
            juce::String name;
            Perform perform;
        };

        void runAction (int commandId);

        std::map<int, Action> actions;
        int flagMask = 0;
        bool attached = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (ActionManager)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionManager)
    };
}
