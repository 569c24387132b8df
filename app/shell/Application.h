#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace cmn
{
    /** The JUCE application object of the program. It owns nothing of the program's state: every
        application callback is forwarded to the app-global object (pvl::SarnGlobal).

        Beside the forwarding it watches whether the application is in the foreground and reports
        a change once it has lasted a while, retries a quit request of the system while modal
        dialogs are being closed, shows a message box for an exception that reached the main loop,
        and takes the system's termination signal as a quit request. Message thread.
    */
    class Application : public juce::JUCEApplication,
                        private juce::Timer
    {
    public:
        /** How often the foreground state is sampled, and how long a change must last to be reported. */
        static constexpr int foregroundSamplingIntervalMs = 50;
        static constexpr int foregroundSettlingTimeMs = 150;

        /** How long a quit request waits for modal dialogs to go before it is asked again. */
        static constexpr int quitRetryIntervalMs = 500;

        /** Set to 1, the application writes the time start-up completed to the standard output and
            quits at once: for the start-up benchmark only. */
        static constexpr const char* startupBenchmarkVariable = "QUENDRA_SARN_STARTUP_BENCH";

        /** Set to 1, the song shown after start-up is marked as edited: for the crash tests only. */
        static constexpr const char* testEditVariable = "QUENDRA_SARN_TEST_EDIT";

        /** JUCE's factory of the application object. */
        static juce::JUCEApplicationBase* createApplication();

        Application();

        /** Deletes the app-global object, then the current damper. */
        ~Application() override;

        //==============================================================================
        const juce::String getApplicationName() override;
        const juce::String getApplicationVersion() override;
        bool moreThanOneInstanceAllowed() override;
        void initialise (const juce::String& commandLine) override;
        void shutdown() override;
        void anotherInstanceStarted (const juce::String& commandLine) override;
        void systemRequestedQuit() override;
        void suspended() override;
        void resumed() override;
        void unhandledException (const std::exception* exception, const juce::String& sourceFile, int lineNumber) override;

        //==============================================================================
        /** True when this process is the foreground process and its main window (when there is
            one) is visible and not minimised. */
        static bool isApplicationInForeground();

        /** The text of the message box for an exception; empty when none is shown. */
        static juce::String getUnhandledExceptionText (const std::exception* exception);

        /** Reports a foreground change once the sampled state has held for the settling time; a
            newer change replaces it. */
        class UpdateAppForegroundStateDamper : public juce::Timer
        {
        public:
            explicit UpdateAppForegroundStateDamper (Application& owner) : application (owner) {}
            ~UpdateAppForegroundStateDamper() override    { stopTimer(); }

            void timerCallback() override;

        private:
            Application& application;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateAppForegroundStateDamper)
        };

    private:
        void timerCallback() override;
        void reportSettledForegroundState();

        bool sampledForeground = false;
        bool reportedForeground = false;
        std::unique_ptr<UpdateAppForegroundStateDamper> damper;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Application)
    };
}
