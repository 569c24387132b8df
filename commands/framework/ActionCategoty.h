#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class ActionBase;

    /** A group of commands of one command manager, for the menus and the key-mapping editor:
        an id unique within the manager, a name and the commands in order of addition.
    */
    class ActionCategoty
    {
    public:
        /** An empty category. */
        ActionCategoty (int id, const juce::String& name);
        virtual ~ActionCategoty();

        /** Gives the command this category's name and appends it. */
        void addAction (const std::shared_ptr<ActionBase>& action);

        /** True when a command of the category may be given a key and shares a bit with the
            availability mask. */
        bool hasKeyMappableAction (int mask) const;

        int getId() const noexcept                                              { return id; }
        const juce::String& getName() const noexcept                            { return name; }
        const std::vector<std::shared_ptr<ActionBase>>& getActions() const noexcept { return actions; }

    private:
        const int id;
        const juce::String name;
        std::vector<std::shared_ptr<ActionBase>> actions;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionCategoty)
    };
}
