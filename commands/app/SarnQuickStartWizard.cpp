#include "commands/app/SarnQuickStartWizard.h"

#include "app/Version.h"
#include "commands/dialogs/SarnQuickStartEditorPage1.h"
#include "commands/dialogs/SarnQuickStartEditorPage2.h"
#include "commands/dialogs/SarnQuickStartEditorPage3.h"
#include "commands/dialogs/SarnQuickStartEditorPage4.h"
#include "commands/dialogs/SarnQuickStartEditorPage5.h"

namespace pvl
{
    SarnQuickStartWizard::SarnQuickStartWizard (std::function<void()> callback)
        : QuickStartWizard (std::move (callback))
    {
    }

    SarnQuickStartWizard::~SarnQuickStartWizard() = default;

    void SarnQuickStartWizard::createPages (juce::Component*)
    {
        pagePanel.addPage ("1", new SarnQuickStartEditorPage1());
        pagePanel.addPage ("2", new SarnQuickStartEditorPage2());
        pagePanel.addPage ("3", new SarnQuickStartEditorPage3());
        pagePanel.addPage ("4", new SarnQuickStartEditorPage4());
        pagePanel.addPage ("5", new SarnQuickStartEditorPage5());
    }

    void SarnQuickStartWizard::dontShowAgainChanged (bool shouldNotShowAgain)
    {
        dontShowAgain = shouldNotShowAgain;
    }

    void showQuickStartWizard (juce::Component* parent, const std::function<void()>& onClose)
    {
        const auto title = juce::String ("How to use _APP_").replace ("_APP_", cmn::Version().productName);
        cmn::QuickStartWizard::showWizard (new SarnQuickStartWizard (onClose), parent, title);
    }
}
