#include "app/services/ActionManager.h"
#include "app/SarnGlobal.h"

namespace pvl
{
    void ActionManager::attach()
    {
        attached = true;

        // The theme commands call the app-global object with save set, as the view commands do.
        registerAction (lightThemeCommandId, "Light theme", []
        {
            if (auto* app = SarnGlobal::getInstance())
                app->setColourTheme (0, true);
        });

        registerAction (darkThemeCommandId, "Dark theme", []
        {
            if (auto* app = SarnGlobal::getInstance())
                app->setColourTheme (2, true);
        });
    }

    void ActionManager::registerAction (int commandId, const juce::String& name, Perform perform)
    {
        actions[commandId] = { name, std::move (perform) };
    }

    juce::Array<int> ActionManager::getCommandIds() const
    {
        juce::Array<int> ids;

        for (const auto& entry : actions)
            ids.add (entry.first);

        return ids;
    }

    juce::String ActionManager::getCommandName (int commandId) const
    {
        const auto found = actions.find (commandId);
        return found != actions.end() ? found->second.name : juce::String();
    }

    void ActionManager::postAction (int commandId)
    {
        juce::WeakReference<ActionManager> target (this);

        juce::MessageManager::callAsync ([target, commandId]
        {
            if (auto* manager = target.get())
                manager->runAction (commandId);
        });
    }

    void ActionManager::runAction (int commandId)
    {
        const auto found = actions.find (commandId);

        if (found != actions.end() && found->second.perform != nullptr)
            found->second.perform();
    }
}
