#include "commands/app/ViewSetDarkThemeAction.h"

#include "app/AppBase.h"
#include "ui/DarkGrayLookAndFeel.h"

#include <typeinfo>

namespace pvl
{
    ViewSetDarkThemeAction::ViewSetDarkThemeAction (SongDoc* doc)
        : ActionBase (doc, "Dark theme", "action.view.dark-theme", actionId, actionFlags)
    {
    }

    bool ViewSetDarkThemeAction::isChecked() const
    {
        // The exact class counts: a look-and-feel derived from it is another theme.
        return typeid (juce::LookAndFeel::getDefaultLookAndFeel()) == typeid (cmn::DarkGrayLookAndFeel);
    }

    bool ViewSetDarkThemeAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        if (auto* app = dynamic_cast<cmn::AppBase*> (cmn::AppGlobalHook::getInstanceWithoutCreating()))
            app->setColourTheme (2, true);

        return true;
    }
}
