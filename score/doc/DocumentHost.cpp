#include "score/doc/DocumentHost.h"

#include "app/AppLog.h"
#include "app/AppSettings.h"
#include "platform/PrivateFolder.h"

#include <atomic>

namespace pvl
{
    namespace
    {
        std::atomic<DocumentHost*> registeredHost { nullptr };

        /** The host used until the application registers its own; deleted with JUCE's other
            singletons at shut-down. */
        struct DefaultHost final : DocumentHost,
                                   juce::DeletedAtShutdown
        {
            ~DefaultHost() override   { clearSingletonInstance(); }

            JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (DefaultHost)
        };

        JUCE_IMPLEMENT_SINGLETON (DefaultHost)
    }

    DocumentHost::DocumentHost() = default;
    DocumentHost::~DocumentHost() = default;

    DocumentHost& DocumentHost::getInstance()
    {
        if (auto* host = registeredHost.load())
            return *host;

        return *DefaultHost::getInstance();
    }

    void DocumentHost::setInstance (DocumentHost* host) noexcept
    {
        registeredHost = host;
    }

    //==============================================================================
    AppSettings* DocumentHost::getSettings()
    {
        // The settings belong to the app-global object, which answers here once it registers.
        return nullptr;
    }

    juce::AudioFormatManager& DocumentHost::getAudioFormatManager()
    {
        if (ownAudioFormats == nullptr)
        {
            ownAudioFormats = std::make_unique<juce::AudioFormatManager>();
            ownAudioFormats->registerBasicFormats();
        }

        return *ownAudioFormats;
    }

    juce::File DocumentHost::getDownloadFolder()
    {
        auto folder = plat::PrivateFolder::getCacheFolder().getChildFile ("Downloads");
        plat::PrivateFolder::makePrivate (folder);
        return folder;
    }

    //==============================================================================
    juce::String DocumentHost::chooseFile (const FileRequest& request)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        juce::FileChooser chooser (request.title, request.initialFile, request.wildcard);

        if (request.saving ? chooser.browseForFileToSave (request.warnAboutOverwrite)
                           : chooser.browseForFileToOpen())
            return chooser.getResult().getFullPathName();
       #else
        juce::ignoreUnused (request);
       #endif

        return {};
    }

    bool DocumentHost::askOkCancel (const juce::String& title, const juce::String& message,
                                    const juce::String& okText, const juce::String& cancelText)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        return juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, title, message,
                                                   okText, cancelText, nullptr, nullptr);
       #else
        juce::ignoreUnused (title, message, okText, cancelText);
        return false;
       #endif
    }

    int DocumentHost::askYesNoCancel (const juce::String& title, const juce::String& message,
                                      const juce::String& yesText, const juce::String& noText,
                                      const juce::String& cancelText)
    {
       #if JUCE_MODAL_LOOPS_PERMITTED
        return juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message,
                                                      yesText, noText, cancelText, nullptr, nullptr);
       #else
        juce::ignoreUnused (title, message, yesText, noText, cancelText);
        return 0;
       #endif
    }

    void DocumentHost::showErrorAsync (const juce::String& message)
    {
        juce::StringPairArray parameters;
        parameters.set ("text", message);
        cmn::AppLog::logEvent ("app_err_msg", parameters);

        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, "Error", message);
    }

    std::unique_ptr<juce::Component> DocumentHost::showBusyMessage (const juce::String& message,
                                                                    const juce::String& secondMessage)
    {
        if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
            return {};

        std::unique_ptr<juce::Component> window (juce::LookAndFeel::getDefaultLookAndFeel()
                                                     .createAlertWindow (message, secondMessage, {}, {}, {},
                                                                         juce::MessageBoxIconType::NoIcon, 0, nullptr));
        window->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        window->setVisible (true);
        return window;
    }

    void DocumentHost::invokeCommandAsync (int)
    {
        // Without the app-global object there is no application command manager to ask.
    }

    SongDoc* DocumentHost::getCurrentSongDocument()
    {
        return nullptr;
    }

    void DocumentHost::showBubbleMessage (juce::Component& target, const juce::String& text)
    {
        constexpr int bubbleMilliseconds = 2000;

        auto* bubble = new juce::BubbleMessageComponent();
        bubble->addToDesktop (0);

        juce::AttributedString attributed;
        attributed.append (text, juce::Font (15.0f), juce::Colours::black);
        bubble->showAt (&target, attributed, bubbleMilliseconds, true, true);
    }

    void DocumentHost::fillTransportMenu (SongDoc&, juce::PopupMenu&)
    {
    }

    int DocumentHost::getActiveViewMode()
    {
        return 0;
    }

    void DocumentHost::setActiveViewMode (int, const juce::String&)
    {
    }
}
