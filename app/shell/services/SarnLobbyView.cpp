#include "app/shell/services/SarnLobbyView.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/services/SarnLobbyKeyMappingPage.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"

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

        if (suspendedDocument != nullptr)
            suspendedDocument->getMidiPlayer().stopPlayback();
    }

    SarnLobbyView::~SarnLobbyView() = default;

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
