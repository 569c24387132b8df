#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn { class AppBase; }

namespace vorn
{
    /** How the Vorn modelling side reaches the application it runs in: the command manager, the
        settings, command names and a current object of its own. This is the least form the
        application shell needs; the modelling side's own issue (modelling/) takes the class over.
    */
    class VornAppAdapter
    {
    public:
        /** An adapter onto the given app-global object, which must outlive it. */
        explicit VornAppAdapter (cmn::AppBase& application);
        virtual ~VornAppAdapter() = default;

        /** The command manager the modelling side registers its commands with. */
        virtual juce::ApplicationCommandManager& getCommandManager();

        /** The application's main settings file. */
        virtual juce::PropertiesFile* getSettings();

        /** The modelling side's current object (none at first). */
        virtual void setCurrent (juce::Component* newCurrent)      { current = newCurrent; }
        virtual juce::Component* getCurrent() const                { return current; }

        /** The short name of a command. */
        virtual juce::String getCommandName (int commandId);

        /** The description of a command, or its short name when it has none. */
        virtual juce::String getCommandDescription (int commandId);

        /** The application this adapter serves. */
        cmn::AppBase& getApplication() const noexcept              { return application; }

    private:
        cmn::AppBase& application;
        juce::Component* current = nullptr;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VornAppAdapter)
    };
}
