#pragma once

#include "ui/LobbyKeyMappingPage.h"

namespace pvl
{
    /** The shortcut-keys settings page. It keeps the text of the key mappings (their differences
        from the defaults) from when it was built; when it goes and the text differs, the new
        mappings replace the value "sortcuts" of the main settings file, which is saved at once.
        Unchanged keys write nothing.
    */
    class SarnLobbyKeyMappingPage : public cmn::LobbyKeyMappingPage
    {
    public:
        SarnLobbyKeyMappingPage (int id, cmn::LobbyViewBase* view);
        ~SarnLobbyKeyMappingPage() override;

    private:
        juce::String createMappingsText() const;

        juce::String initialText;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnLobbyKeyMappingPage)
    };
}
