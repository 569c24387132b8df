#include "app/shell/Application.h"

#include "app/shell/SarnGlobal.h"
#include "score/doc/SongDoc.h"
#include "ui/FloatingWindow.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace cmn
{
    namespace
    {
        // Set by the termination signal; the sampling timer turns it into a quit request on the
        // message thread, since nothing else may be done inside a signal handler.
        volatile std::sig_atomic_t terminationRequested = 0;

        extern "C" void onTerminationSignal (int)
        {
            terminationRequested = 1;
        }

        void installTerminationHandler()
        {
            struct sigaction action {};
            action.sa_handler = onTerminationSignal;
            sigemptyset (&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction (SIGTERM, &action, nullptr);
        }

        bool isStartupBenchmark()
        {
            return juce::SystemStats::getEnvironmentVariable (Application::startupBenchmarkVariable, {}) == "1";
        }

        void reportStartupForBenchmark (const char* stage)
        {
            std::printf ("%s %lld\n", stage, (long long) juce::Time::currentTimeMillis());
            std::fflush (stdout);
        }
    }

    //==============================================================================
    juce::JUCEApplicationBase* Application::createApplication()
    {
        return new Application();
    }

    Application::Application() = default;

    Application::~Application()
    {
        pvl::SarnGlobal::deleteInstance();
        damper.reset();
    }

    //==============================================================================
    const juce::String Application::getApplicationName()
    {
        auto* app = pvl::SarnGlobal::getInstance();
        return app != nullptr ? app->getApplicationName() : juce::String();
    }

    const juce::String Application::getApplicationVersion()
    {
        auto* app = pvl::SarnGlobal::getInstance();
        return app != nullptr ? app->getVersionString() : juce::String();
    }

    bool Application::moreThanOneInstanceAllowed()
    {
        // JUCE's own rule (one machine-wide lock file, no hand-over here) is not used: the
        // app-global object's rule runs at the start of initialise.
        return true;
    }

    void Application::initialise (const juce::String& commandLine)
    {
        auto* app = pvl::SarnGlobal::getInstance();

        if (app == nullptr)
        {
            quit();
            return;
        }

        // A start that handed its command line to the running instance ends here.
        if (! app->moreThanOneInstanceAllowed())
        {
            quit();
            return;
        }

        app->installCrashHandler();

        const auto benchmark = isStartupBenchmark();

        app->startUp();

        if (benchmark)
            reportStartupForBenchmark ("init complete");

        app->initialiseWithCommandLine (commandLine);

        if (juce::SystemStats::getEnvironmentVariable (testEditVariable, {}) == "1")
            if (auto& document = app->getCurrentDocument())
                document->markChangedAndNotify (true);

        app->startRecoveryCopies();
        installTerminationHandler();
        startTimer (foregroundSamplingIntervalMs);

        if (benchmark)
        {
            reportStartupForBenchmark ("main window");
            juce::MessageManager::callAsync ([this] { systemRequestedQuit(); });
        }
    }

    void Application::shutdown()
    {
        stopTimer();

        if (auto* app = pvl::SarnGlobal::getInstance())
        {
            app->closeMainWindow();
            app->shutDown();
        }
    }

    void Application::anotherInstanceStarted (const juce::String& commandLine)
    {
        auto* app = pvl::SarnGlobal::getInstance();

        if (app == nullptr)
            return;

        app->anotherInstanceStarted (commandLine);
    }

    void Application::systemRequestedQuit()
    {
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            // Closing a modal dialog may take a while (it may ask to save first): ask again later.
            struct AsyncQuitRetrier : public juce::Timer
            {
                void timerCallback() override
                {
                    stopTimer();
                    delete this;

                    if (auto* application = juce::JUCEApplicationBase::getInstance())
                        application->systemRequestedQuit();
                }
            };

            (new AsyncQuitRetrier())->startTimer (quitRetryIntervalMs);
            return;
        }

        if (auto* app = pvl::SarnGlobal::getInstance())
            app->systemRequestedQuit();
    }

    void Application::suspended()
    {
        if (auto* app = pvl::SarnGlobal::getInstance())
            app->suspended();
    }

    void Application::resumed()
    {
        if (auto* app = pvl::SarnGlobal::getInstance())
            app->resumed();
    }

    juce::String Application::getUnhandledExceptionText (const std::exception* exception)
    {
        return exception != nullptr ? juce::String (exception->what()) : juce::String();
    }

    void Application::unhandledException (const std::exception* exception, const juce::String&, int)
    {
        const auto text = getUnhandledExceptionText (exception);

        if (text.isNotEmpty())
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "Error", text, "OK");
    }

    //==============================================================================
    bool Application::isApplicationInForeground()
    {
        if (! juce::Process::isForegroundProcess())
            return false;

        auto* app = pvl::SarnGlobal::getInstanceWithoutCreating();
        auto* window = app != nullptr ? app->getMainWindow() : nullptr;

        if (window == nullptr)
            return true;

        for (juce::Component* c = window; c != nullptr; c = c->getParentComponent())
            if (! c->isVisible())
                return false;

        auto* peer = window->getTopLevelComponent()->getPeer();
        return peer != nullptr && ! peer->isMinimised();
    }

    void Application::timerCallback()
    {
        if (terminationRequested != 0)
        {
            // The system is ending the program (a session that closes, a service manager): nobody
            // is there to answer a question, so nothing is asked and the program ends in order.
            terminationRequested = 0;
            juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            quit();
        }

        const auto inFront = isApplicationInForeground();

        if (inFront == sampledForeground)
            return;

        sampledForeground = inFront;
        damper = std::make_unique<UpdateAppForegroundStateDamper> (*this);
        damper->startTimer (foregroundSettlingTimeMs);
    }

    void Application::UpdateAppForegroundStateDamper::timerCallback()
    {
        application.reportSettledForegroundState();
        stopTimer();
    }

    void Application::reportSettledForegroundState()
    {
        const auto inFront = isApplicationInForeground();

        if (inFront == reportedForeground)
            return;

        reportedForeground = inFront;

        if (sampledForeground)
            FloatingWindow::showAll();
        else
            FloatingWindow::hideAll();

        if (auto* app = pvl::SarnGlobal::getInstance())
            app->foregroundChanged (reportedForeground);
    }
}
