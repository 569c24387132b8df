#include "ui/FloatingWindowsGuard.h"
#include "ui/FloatingWindow.h"
#include "ui/CallOutDialog.h"

namespace cmn
{
    FloatingWindowsGuard::FloatingWindowsGuard()
    {
        auto& modals = *juce::ModalComponentManager::getInstance();

        for (int i = modals.getNumModalComponents(); --i >= 0;)
            if (auto* callOut = dynamic_cast<CallOutDialog*> (modals.getModalComponent (i)))
                CallOutDialog::dismiss (callOut);

        FloatingWindow::hideAll();
    }

    FloatingWindowsGuard::~FloatingWindowsGuard()
    {
        FloatingWindow::showAll();
    }
}
