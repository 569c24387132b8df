#include "app/shell/services/SarnClientWnd.h"
#include "app/shell/SarnGlobal.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    SarnClientWnd::SarnClientWnd() : cmn::ClientWndBase (true)
    {
    }

    bool SarnClientWnd::initialise()
    {
        auto* app = SarnGlobal::getInstance();

        if (app == nullptr)
            return false;

        auto& commandManager = app->getCommandManager();
        commandManager.registerAllCommandsForTarget (this);

        if (auto* settings = app->getSettings())
            if (auto keys = settings->getXmlValue (shortcutKeysKey))
                commandManager.getKeyMappings()->restoreFromXml (*keys);

        return true;
    }

    void SarnClientWnd::showDocument (std::shared_ptr<SongDoc> document, int)
    {
        currentDocument = std::move (document);
        repaint();
    }

    void SarnClientWnd::paint (juce::Graphics& g)
    {
        auto& lf = getLookAndFeel();
        g.fillAll (lf.findColour (juce::ResizableWindow::backgroundColourId));

        const auto font = lf.getAlertWindowMessageFont();
        auto area = getLocalBounds().withSizeKeepingCentre (getWidth(), (int) (font.getHeight() * 4.0f));

        juce::String name, version;

        if (auto* app = SarnGlobal::getInstanceWithoutCreating())
        {
            name = app->getApplicationName();
            version = app->getVersionString().trim();
        }

        g.setColour (lf.findColour (juce::Label::textColourId));
        g.setFont (font.withHeight (font.getHeight() * 2.0f));
        g.drawText (name, area.removeFromTop (area.getHeight() / 2), juce::Justification::centredBottom);
        g.setFont (font);
        g.drawText (version, area, juce::Justification::centredTop);
    }
}
