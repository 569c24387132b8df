#include "commands/app/ViewSetColorThemeAction.h"

#include "app/AppBase.h"
#include "ui/StandardLookAndFeel.h"

#include <typeinfo>

namespace pvl
{
    ViewSetColorThemeAction::ViewSetColorThemeAction (SongDoc* doc)
        : ActionBase (doc, "Light theme", "action.view.standard-theme", actionId, actionFlags)
    {
    }

    bool ViewSetColorThemeAction::isChecked() const
    {
        // The exact class counts: a look-and-feel derived from it is another theme.
        return typeid (juce::LookAndFeel::getDefaultLookAndFeel()) == typeid (cmn::StandardLookAndFeel);
    }

    bool ViewSetColorThemeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()))
            app->setColourTheme (0, true);

        return true;
    }
}
