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
}
