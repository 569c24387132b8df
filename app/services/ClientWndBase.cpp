#include "app/services/ClientWndBase.h"
#include "app/AppBase.h"

namespace cmn
{
    namespace
    {
        AppBase* getAppBase()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }
    }

    ClientWndBase::ClientWndBase (bool isMainWindow) : mainWindow (isMainWindow)
    {
        if (mainWindow)
            if (auto* app = getAppBase())
                app->setMainClientWindow (this);
    }

    ClientWndBase::~ClientWndBase()
    {
        if (mainWindow)
            if (auto* app = getAppBase())
                if (app->getMainClientWindow() == this)
                    app->setMainClientWindow (nullptr);
    }

    void ClientWndBase::requestQuit()
    {
        juce::Component::SafePointer<ClientWndBase> safe (this);

        juce::MessageManager::callAsync ([safe]
        {
            if (safe == nullptr || ! safe->canCloseDocument (true))
                return;

            if (auto* application = juce::JUCEApplicationBase::getInstance())
                application->systemRequestedQuit();
            else if (auto* app = getAppBase())
                app->systemRequestedQuit();
        });
    }
}
