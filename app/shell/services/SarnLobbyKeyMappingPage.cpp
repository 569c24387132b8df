#include "app/shell/services/SarnLobbyKeyMappingPage.h"
#include "app/shell/SarnClientWnd.h"
#include "app/shell/SarnGlobal.h"

namespace pvl
{
    SarnLobbyKeyMappingPage::SarnLobbyKeyMappingPage (int id, cmn::LobbyViewBase* view)
        : cmn::LobbyKeyMappingPage (id, view)
    {
        setName ("Shortcut keys");
        initialText = createMappingsText();
    }

    SarnLobbyKeyMappingPage::~SarnLobbyKeyMappingPage()
    {
        const auto text = createMappingsText();

        if (text == initialText)
            return;

        auto* app = SarnGlobal::getInstanceWithoutCreating();
        auto* settings = app != nullptr ? app->getSettings() : nullptr;

        if (settings == nullptr)
            return;

        settings->removeValue (SarnClientWnd::shortcutKeysKey);

        if (auto xml = getKeyMappings().createXml (true))
            settings->setValue (SarnClientWnd::shortcutKeysKey, xml.get());

        app->saveMainSettingsIfNeeded();
    }

    juce::String SarnLobbyKeyMappingPage::createMappingsText() const
    {
        if (auto xml = getKeyMappings().createXml (true))
            return xml->toString();

        return {};
    }
}
