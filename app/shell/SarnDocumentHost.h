#pragma once

#include "score/doc/DocumentHost.h"

namespace pvl
{
    class SarnGlobal;

    /** The song documents' host inside this application: the settings and recent lists are the
        app-global object's, errors go through the application's message boxes, long operations
        show the application's busy message, the audio formats are those registered at start-up
        and commands go to the application's command chain.

        Registered by the app-global object once its settings are loaded and unregistered at
        shut-down. Message thread.
    */
    class SarnDocumentHost final : public DocumentHost
    {
    public:
        /** A host for the app-global object, which must outlive its registration. */
        explicit SarnDocumentHost (SarnGlobal& application);
        ~SarnDocumentHost() override;

        AppSettings* getSettings() override;
        juce::AudioFormatManager& getAudioFormatManager() override;
        bool askOkCancel (const juce::String& title, const juce::String& message,
                          const juce::String& okText, const juce::String& cancelText) override;
        int askYesNoCancel (const juce::String& title, const juce::String& message,
                            const juce::String& yesText, const juce::String& noText,
                            const juce::String& cancelText) override;
        void showErrorAsync (const juce::String& message) override;
        std::unique_ptr<juce::Component> showBusyMessage (const juce::String& message,
                                                          const juce::String& secondMessage) override;
        void invokeCommandAsync (int commandId) override;
        SongDoc* getCurrentSongDocument() override;
        void fillTransportMenu (SongDoc& document, juce::PopupMenu& menu) override;
        int getActiveViewMode() override;
        void setActiveViewMode (int mode, const juce::String& message) override;

    private:
        SarnGlobal& application;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnDocumentHost)
    };
}
