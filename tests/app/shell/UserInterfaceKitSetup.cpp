#include "app/AppBase.h"
#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"

namespace pvl::test
{
    // The application under test gets the kit's two themes, as the executable gives them: the
    // song editor's widgets find the theme in force instead of putting a stand-in of their own.
    const bool userInterfaceKitThemesInstalled = []
    {
        cmn::AppBase::LookAndFeelFactory factory;

        factory.create = [] (bool dark) -> std::unique_ptr<juce::LookAndFeel>
        {
            if (dark)
                return std::make_unique<cmn::DarkGrayLookAndFeel>();

            return std::make_unique<cmn::StandardLookAndFeel>();
        };

        factory.applyColourScheme = [] (juce::LookAndFeel& lookAndFeel)
        {
            if (auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&lookAndFeel))
                base->applyColourScheme();
        };

        cmn::AppBase::setLookAndFeelFactory (std::move (factory));
        return true;
    }();
}
