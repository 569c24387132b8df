#include "app/shell/SarnDocumentHost.h"
#include "score/views/SongViewsHost.h"

#include "app/AppLog.h"
#include "app/shell/PopupMenus.h"
#include "app/shell/SarnGlobal.h"

namespace pvl
{
    namespace
    {
        // A question the documents ask waits for its answer, so it cannot be one of the
        // application's asynchronous boxes; it is logged as those are, so that the log still
        // shows what the user was asked.
        void logQuestion (const juce::String& message)
        {
            if (message.isEmpty() || ! cmn::AppLog::isOpen())
                return;

            juce::StringPairArray parameters (false);
            parameters.set ("text", message);
            cmn::AppLog::logEvent ("app_ask_msg", parameters);
        }
    }

    SarnDocumentHost::SarnDocumentHost (SarnGlobal& app) : application (app) {}
    SarnDocumentHost::~SarnDocumentHost() = default;

    AppSettings* SarnDocumentHost::getSettings()
    {
        return application.getAppSettings();
    }

    juce::AudioFormatManager& SarnDocumentHost::getAudioFormatManager()
    {
        return application.getRegisteredAudioFormats();
    }

    bool SarnDocumentHost::askOkCancel (const juce::String& title, const juce::String& message,
                                        const juce::String& okText, const juce::String& cancelText)
    {
        logQuestion (message);
        return DocumentHost::askOkCancel (title, message, okText, cancelText);
    }

    int SarnDocumentHost::askYesNoCancel (const juce::String& title, const juce::String& message,
                                          const juce::String& yesText, const juce::String& noText,
                                          const juce::String& cancelText)
    {
        logQuestion (message);
        return DocumentHost::askYesNoCancel (title, message, yesText, noText, cancelText);
    }

    void SarnDocumentHost::showErrorAsync (const juce::String& message)
    {
        cmn::AppBase::showErrorAsync (&application, message);
    }

    std::unique_ptr<juce::Component> SarnDocumentHost::showBusyMessage (const juce::String& message,
                                                                        const juce::String& secondMessage)
    {
        return application.showBusyMessage (message, secondMessage);
    }

    void SarnDocumentHost::invokeCommandAsync (int commandId)
    {
        application.invokeCommandAsync (commandId);
    }

    SongDoc* SarnDocumentHost::getCurrentSongDocument()
    {
        return application.getCurrentDocument().get();
    }

    void SarnDocumentHost::fillTransportMenu (SongDoc& document, juce::PopupMenu& menu)
    {
        if (auto* commands = SarnGlobal::getCommandManagerOf())
            PopupMenus::fillTransportMenu (&document, *commands, menu, 0);
    }

    int SarnDocumentHost::getActiveViewMode()
    {
        return SongViewsHost::getInstance().getActiveViewMode();
    }

    void SarnDocumentHost::setActiveViewMode (int mode, const juce::String& message)
    {
        SongViewsHost::getInstance().setActiveViewMode (mode, message);
    }
}
