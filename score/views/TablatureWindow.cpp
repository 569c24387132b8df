#include "score/views/TablatureWindow.h"

#include "commands/framework/ActionContextBase.h"
#include "commands/framework/ActionEvent.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/SongDoc.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TablatureZoomCombo.h"
#include "ui/SvgDrawableButton.h"

namespace pvl
{
    namespace
    {
        constexpr int showScoreId = 0x3200A, showTablatureId = 0x3200B;
    }

    TablatureWindow::TablatureWindow (SongDoc& doc, TablatureEditor& scorePane)
        : document (doc), pane (scorePane)
    {
        auto& manager = document.getActionManager();
        notationButton = std::make_unique<cmn::SvgDrawableButton> (149, 0.15f, juce::DrawableButton::ImageFitted, 1.0f, true);
        tablatureButton = std::make_unique<cmn::SvgDrawableButton> (151, 0.15f, juce::DrawableButton::ImageFitted, 1.0f, true);

        for (auto* button : { notationButton.get(), tablatureButton.get() })
        {
            button->setWantsKeyboardFocus (false);
            button->addListener (this);
            addAndMakeVisible (button);
        }

        notationButton->setTooltip (manager.getActionDescription (showScoreId));
        tablatureButton->setTooltip (manager.getActionDescription (showTablatureId));

        pane.applyViewSettings (TablatureEditor::windowSettings(), 75);
        addAndMakeVisible (pane);

        zoomCombo = std::make_unique<TablatureZoomCombo> (document, pane);
        addAndMakeVisible (zoomCombo.get());

        setSize (100, 100);
        document.getEventManager().addListener (EventBase::updateType, this);
        manager.addPostExecutionListener (this);
        updateButtons();
    }

    TablatureWindow::~TablatureWindow()
    {
        if (auto* commands = document.findCommands())
        {
            commands->getEventManager().removeListener (EventBase::updateType, this);
            commands->getActionManager().removePostExecutionListener (this);
        }

        removeChildComponent (&pane);
    }

    void TablatureWindow::updateButtons()
    {
        auto& manager = document.getActionManager();
        notationButton->setToggleState (manager.isActionChecked (showScoreId) || pane.isScoreShown(), juce::dontSendNotification);
        notationButton->setEnabled (manager.isActionEnabled (showScoreId));
        tablatureButton->setToggleState (manager.isActionChecked (showTablatureId) || pane.isTablatureShown(), juce::dontSendNotification);
        tablatureButton->setEnabled (manager.isActionEnabled (showTablatureId));
    }

    void TablatureWindow::onEvent (EventBase& event)
    {
        if (auto* done = dynamic_cast<ActionPostExecutionEvent*> (&event))
        {
            if (done->getActionId() == showScoreId || done->getActionId() == showTablatureId)
                updateButtons();
        }
        else if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            if (update->getKind() == UpdateEvent::viewsReset && (update->getFlags() & 0x10) != 0)
                updateButtons();
        }
    }

    void TablatureWindow::buttonClicked (juce::Button* button)
    {
        const auto id = button == notationButton.get() ? showScoreId : showTablatureId;
        document.getActionManager().postAction (std::make_shared<ActionContextBase> (id));
    }

    void TablatureWindow::paint (juce::Graphics& g)
    {
        g.fillAll (juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void TablatureWindow::resized()
    {
        auto area = getLocalBounds();
        auto row = area.removeFromTop (juce::jmin (toolbarHeight, area.getHeight()));
        notationButton->setBounds (row.removeFromLeft (row.getHeight()));
        tablatureButton->setBounds (row.removeFromLeft (row.getHeight()));
        row.removeFromLeft (row.getHeight() / 2);
        zoomCombo->setBounds (row.removeFromLeft (juce::jmin (row.getWidth(), 90)).reduced (0, 3));
        pane.setBounds (area);
    }
}
