#include "app/shell/Application.h"
#include "app/shell/CrashReporter.h"
#include "app/shell/SarnGlobal.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/FullClientDialog.h"
#include "ui/SplashMessageComponent.h"

namespace
{
    // The executable hands the kit's look-and-feels and splash to the app-global object and
    // tells the kit's alert windows which window they belong to.
    struct AlertWindowOwner final : cmn::BaseLookAndFeel::AlertHost
    {
        juce::Component* getAlertParentWindow() override
        {
            auto* app = pvl::SarnGlobal::getInstanceWithoutCreating();
            return app != nullptr ? app->getMainClientWindow() : nullptr;
        }

        void alertWindowShown() override   {}
        void alertWindowHidden() override  {}
    };

    void installUserInterfaceKit()
    {
        pvl::SarnGlobal::installKitThemes();

        cmn::AppBase::SplashFactory splash;
        splash.create = [] { return std::make_unique<cmn::SplashMessageComponent>(); };
        splash.show = [] (juce::Component& component, const juce::AttributedString& text, int durationMs)
        {
            if (auto* message = dynamic_cast<cmn::SplashMessageComponent*> (&component))
                message->showMessage (text, durationMs);
        };
        cmn::AppBase::setSplashFactory (std::move (splash));
        cmn::FullClientDialog::installAppHook();

        static AlertWindowOwner alertWindowOwner;
        cmn::BaseLookAndFeel::setAlertHost (&alertWindowOwner);
    }
}

// The process entry: JUCE's application main routine runs the application object made by the
// factory, from initialisation through the message loop to shut-down, and its result is the
// process's exit code.
int main (int argc, char* argv[])
{
    // The crash reporter that the program starts beside itself is this executable too.
    if (argc > 1 && juce::String (argv[1]) == pvl::CrashReporter::reporterOption)
        return pvl::CrashReporter::run (argc, argv);

    installUserInterfaceKit();

    juce::JUCEApplicationBase::createInstance = &cmn::Application::createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
