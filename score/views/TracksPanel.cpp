#include "score/views/TracksPanel.h"
#include "app/BinResManager.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventBase.h"
#include "commands/framework/MidiPlayerEvent.h"
#include "editor/TracksEditor.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/views/BaseSongView.h"
#include "score/views/SongViewsHost.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        struct CommandTab
        {
            int commandId, iconResourceId;
        };

        // The command tabs after the tracks editor's, by tab index.
        constexpr CommandTab commandTabs[] = { { 0x3d027, 130 }, { 0x3d028, 120 }, { 0x36000, 138 } };
        constexpr const char* commandTabTitles[] = { "e", "c", "+" };

        constexpr int buttonPlayerStarted = 1, buttonPlayerStopped = 2;

        int nearestPixel (double x)      { return (int) std::nearbyint (x); }
    }

    //==============================================================================
    TracksPanel::TracksPanelButton::TracksPanelButton (const juce::String& name, cmn::TabbedPagesBar& bar,
                                                       std::shared_ptr<SongDoc> doc, int command, int iconId)
        : cmn::TabbedPagesButton (name, bar), document (std::move (doc)), commandId (command), iconResourceId (iconId)
    {
        setWantsKeyboardFocus (false);

        if (document != nullptr)
        {
            setTooltip (document->getActionManager().getActionName (commandId));
            document->getMidiPlayer().addPlayerListener (this);
            document->getActionManager().addPostExecutionListener (this);
        }

        loadIcon();
        updateEnabledState();
    }

    TracksPanel::TracksPanelButton::~TracksPanelButton()
    {
        if (document != nullptr)
        {
            document->getMidiPlayer().removePlayerListener (this);
            document->getActionManager().removePostExecutionListener (this);
        }
    }

    void TracksPanel::TracksPanelButton::updateEnabledState()
    {
        setEnabled (document != nullptr && document->getActionManager().isActionEnabled (commandId));
    }

    void TracksPanel::TracksPanelButton::onEvent (EventBase& event)
    {
        if (event.getType() == EventBase::postExecutionType)
        {
            updateEnabledState();
        }
        else if (event.getType() == EventBase::midiPlayerType)
        {
            if (auto* playerEvent = dynamic_cast<MidiPlayerEvent*> (&event))
                if (playerEvent->getKind() == buttonPlayerStarted || playerEvent->getKind() == buttonPlayerStopped)
                    updateEnabledState();
        }
    }

    void TracksPanel::TracksPanelButton::loadIcon()
    {
        auto svg = cmn::BinResManager::loadXml (iconResourceId);

        if (auto drawable = cmn::BinResManager::loadSvgDrawable (svg.get(), cmn::getAppLookAndFeel().textColour))
            icon = std::move (drawable);
    }

    void TracksPanel::TracksPanelButton::lookAndFeelChanged()
    {
        loadIcon();
        cmn::TabbedPagesButton::lookAndFeelChanged();
    }

    void TracksPanel::TracksPanelButton::clicked (const juce::ModifierKeys&)
    {
        if (document == nullptr)
            return;

        setState (juce::Button::buttonNormal);
        repaint();

        const auto command = commandId;
        juce::MessageManager::callAsync ([command] { SongViewsHost::getInstance().invokeCommand (command, true); });
    }

    void TracksPanel::TracksPanelButton::paintButton (juce::Graphics& g, bool over, bool down)
    {
        if (over || down)
            g.fillAll (cmn::getAppLookAndFeel().buttonOverColour);

        if (icon == nullptr)
            return;

        const auto inset = (float) getWidth() / 3.25f;
        auto area = getLocalBounds().toFloat().reduced (inset, inset);
        area.setSize (juce::jmax (0.0f, area.getWidth()), juce::jmax (0.0f, area.getHeight()));

        const auto disabled = ! isEnabled() || (getParentComponent() != nullptr && ! getParentComponent()->isEnabled());
        icon->drawWithin (g, area, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          disabled ? 0.5f : 1.0f);
    }

    //==============================================================================
    TracksPanel::TracksPanel (BaseSongView& v, const juce::String& prefix)
        : cmn::BaseDockingPanel (v), view (v), settingsKey (prefix + title)
    {
        setName (settingsKey);

        if (auto& doc = view.getDocument())
        {
            doc->createEditorsIfMissing();
            tracksEditor = doc->getTracksEditor();
        }
    }

    TracksPanel::~TracksPanel()
    {
        pages.clearTabs();
    }

    void TracksPanel::createPages()
    {
        auto& doc = view.getDocument();

        if (doc == nullptr)
            return;

        addPage (doc->getActionManager().getActionName (tracksWindowCommand), tracksEditor.get(), false);

        for (auto* name : commandTabTitles)
            addPage (name, nullptr, false);
    }

    int TracksPanel::getPreferredThickness() const
    {
        const auto u = (double) cmn::getAppLookAndFeel().lineHeight;
        return nearestPixel (nearestPixel (1.8 * u) * 8.5);
    }

    cmn::TabbedPagesButton* TracksPanel::createTabButton (cmn::TabbedPagesBar& bar, const juce::String& name, int index)
    {
        if (index >= 1 && index <= 3)
        {
            const auto& tab = commandTabs[index - 1];
            return new TracksPanelButton (name, bar, view.getDocument(), tab.commandId, tab.iconResourceId);
        }

        return cmn::BaseDockingPanel::createTabButton (bar, name, index);
    }

    void TracksPanel::visibilityChanged()
    {
        if (tracksEditor != nullptr)
            tracksEditor->setVisible (isVisible());
    }
}
