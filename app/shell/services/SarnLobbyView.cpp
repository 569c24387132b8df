#include "app/shell/services/SarnLobbyView.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/services/SarnLobbyKeyMappingPage.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "app/shell/SarnGlobal.h"

namespace pvl
{
    SarnLobbyView::SarnLobbyView (SarnClientWnd* clientWindow, const juce::String& audioDeviceReport,
                                  const juce::Image& picture, std::shared_ptr<SongDoc> suspendedDocument)
        : client (clientWindow), deviceReport (audioDeviceReport), document (suspendedDocument)
    {
        if (picture.isValid())
        {
            auto image = std::make_unique<juce::DrawableImage>();
            image->setImage (picture);
            drawable = std::move (image);
        }

        if (suspendedDocument == nullptr)
            return;

        suspendedDocument->getMidiPlayer().stopPlayback();
        suspendedDocument->hidePluginWindows();
        playersSuspended = true;

        if (auto* vorn = getVornDeviceManager())
        {
            vornWasActive = vorn->isActive();
            vorn->setActive (false);
        }
    }

    SarnLobbyView::~SarnLobbyView()
    {
        auto suspended = document.lock();

        if (suspended == nullptr)
            return;

        if (vornWasActive)
            if (auto* vorn = getVornDeviceManager())
                vorn->setActive (true);

        if (playersSuspended)
            suspended->restorePluginWindows();
    }

    vorn::VornDeviceManager* SarnLobbyView::getVornDeviceManager()
    {
        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
            if (auto host = app->getVornHost())
                return &host->getDeviceManager();

        return nullptr;
    }

    void SarnLobbyView::createSheets (int, cmn::ClientWndBase*)
    {
        addSheet (new SarnLobbyKeyMappingPage (shortcutKeysSheetId, this));
        addExitPage();
    }

    void SarnLobbyView::closeRequested()
    {
        juce::Component::SafePointer<SarnClientWnd> safe (client);

        juce::MessageManager::callAsync ([safe]
        {
            if (safe != nullptr)
                safe->closeLobbyView();
        });
    }
}
