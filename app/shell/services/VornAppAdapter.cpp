#include "app/shell/services/VornAppAdapter.h"
#include "app/AppBase.h"

namespace vorn
{
    VornAppAdapter::VornAppAdapter (cmn::AppBase& app) : application (app)
    {
    }

    juce::ApplicationCommandManager& VornAppAdapter::getCommandManager()
    {
        return application.getCommandManager();
    }

    juce::PropertiesFile* VornAppAdapter::getSettings()
    {
        return application.getSettings();
    }

    juce::String VornAppAdapter::getCommandName (int commandId)
    {
        return application.getCommandName (commandId);
    }

    juce::String VornAppAdapter::getCommandDescription (int commandId)
    {
        return application.getCommandDescription (commandId);
    }
}
