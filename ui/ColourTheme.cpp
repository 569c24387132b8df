#include "ui/ColourTheme.h"

#include "app/SettingsKeys.h"

namespace cmn
{
    int ColourTheme::install (int theme, BaseLookAndFeel& light, BaseLookAndFeel& dark)
    {
        const int inForce = theme == lightTheme ? lightTheme : darkTheme;
        auto& chosen = inForce == lightTheme ? light : dark;

        if (&juce::Desktop::getInstance().getDefaultLookAndFeel() != &chosen)
        {
            juce::LookAndFeel::setDefaultLookAndFeel (&chosen);

            // Fonts resolved while another look-and-feel was the default may have another face.
            juce::Typeface::clearTypefaceCache();
        }

        return inForce;
    }

    int ColourTheme::readStored (const juce::PropertySet& settings)
    {
        return settings.getIntValue (pvl::SettingsKeys::appColourTheme, lightTheme);
    }

    void ColourTheme::store (pvl::ConfigManager& settings, int themeInForce, bool saveNow)
    {
        settings.getProperties().setValue (pvl::SettingsKeys::appColourTheme, themeInForce);

        if (saveNow)
            settings.saveIfNeeded();
    }
}
