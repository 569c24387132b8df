#include "app/shell/services/SarnClientWnd.h"
#include "app/shell/SarnGlobal.h"
#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionKeyListener.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"

#include <algorithm>

namespace pvl
{
    SarnClientWnd::SarnClientWnd() : cmn::ClientWndBase (true)
    {
    }

    SarnClientWnd::~SarnClientWnd()
    {
        if (keyListener != nullptr)
            removeKeyListener (keyListener.get());
    }

    bool SarnClientWnd::initialise()
    {
        auto* app = SarnGlobal::getInstance();

        if (app == nullptr)
            return false;

        auto& commandManager = app->getCommandManager();

        // Every command of the application's own manager, Undo and Redo included, in ascending
        // id order, with its texts and default key.
        if (auto* manager = app->getActionManager())
        {
            std::vector<int> ids { ActionManager::undoActionId, ActionManager::redoActionId };

            for (const auto& category : manager->getCategories())
                for (const auto& action : category->getActions())
                    ids.push_back (action->getId());

            std::sort (ids.begin(), ids.end());
            ids.erase (std::unique (ids.begin(), ids.end()), ids.end());

            for (const auto id : ids)
            {
                juce::ApplicationCommandInfo info (id);
                manager->getCommandInfo (id, info);
                commandManager.registerCommand (info);
            }
        }

        commandManager.registerAllCommandsForTarget (this);

        auto& mappings = *commandManager.getKeyMappings();
        mappings.resetToDefaultMappings();

        if (auto* settings = app->getSettings())
            if (auto keys = settings->getXmlValue (shortcutKeysKey))
                mappings.restoreFromXml (*keys);

        // Typed keys reach the mappings in the form the commands store them.
        keyListener = std::make_unique<ActionKeyListener> (mappings);
        addKeyListener (keyListener.get());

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
