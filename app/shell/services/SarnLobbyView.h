#pragma once

#include "ui/LobbyViewBase.h"

#include <memory>

namespace vorn
{
    class VornDeviceManager;
}

namespace pvl
{
    class SarnClientWnd;
    class SongDoc;

    /** The score side's settings view, in the least form the main client window needs until the
        settings pages are built: the shortcut-keys page and the exit entry. While it exists the
        current song document is suspended (its player stopped, the modelling engine off until the
        view goes, its plug-in host off the audio device); "Back" leaves it.
    */
    class SarnLobbyView : public cmn::LobbyViewBase
    {
    public:
        /** Sheet ids. */
        static constexpr int shortcutKeysSheetId = 7;

        SarnLobbyView (SarnClientWnd* clientWindow, const juce::String& audioDeviceReport, const juce::Image& picture,
                       std::shared_ptr<SongDoc> suspendedDocument);
        ~SarnLobbyView() override;

        const juce::String& getAudioDeviceReport() const noexcept  { return deviceReport; }

        /** The suspended document is no longer the one shown: its players stay off the audio
            device when the view goes. */
        void suspendedDocumentLeft() noexcept                       { playersSuspended = false; }

        void createSheets (int sheetId, cmn::ClientWndBase* mainWindow) override;
        void closeRequested() override;

    private:
        static vorn::VornDeviceManager* getVornDeviceManager();

        SarnClientWnd* client;
        bool vornWasActive = false;
        bool playersSuspended = false;
        juce::String deviceReport;
        std::unique_ptr<juce::Drawable> drawable;
        std::weak_ptr<SongDoc> document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnLobbyView)
    };
}
