#include "app/shell/SarnVornAppAdapter.h"
#include "app/AppBase.h"

namespace pvl
{
    SarnVornAppAdapter::SarnVornAppAdapter (cmn::AppBase& app) : vorn::VornAppAdapter (app)
    {
        for (auto* name : { backupListName, presetListName, impulseListName })
            app.registerRecentList (name);

        commandManager = std::make_unique<juce::ApplicationCommandManager>();
    }

    SarnVornAppAdapter::~SarnVornAppAdapter()
    {
        commandManager.reset();
    }

    juce::ApplicationCommandManager& SarnVornAppAdapter::getCommandManager()
    {
        return *commandManager;
    }

    bool SarnVornAppAdapter::hasOwnCommands() const
    {
        return commandManager->getNumCommands() > 0;
    }

    juce::String SarnVornAppAdapter::getCommandName (int commandId)
    {
        if (hasOwnCommands())
            return commandManager->getNameOfCommand (commandId);

        return vorn::VornAppAdapter::getCommandName (commandId);
    }

    juce::String SarnVornAppAdapter::getCommandDescription (int commandId)
    {
        if (hasOwnCommands())
        {
            if (auto* info = commandManager->getCommandForID (commandId))
                return info->description.isNotEmpty() ? info->description : info->shortName;

            return {};
        }

        return vorn::VornAppAdapter::getCommandDescription (commandId);
    }
}
