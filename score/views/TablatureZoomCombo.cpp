#include "score/views/TablatureZoomCombo.h"

#include "commands/framework/EventManager.h"
#include "commands/framework/ZoomEvent.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/SongDoc.h"
#include "score/views/ScoreViewSettings.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureEditor.h"

namespace pvl
{
    TablatureZoomCombo::TablatureZoomCombo (SongDoc& doc, TablatureEditor& zoomPane)
        : document (doc), pane (zoomPane)
    {
        for (auto level : zoomLevels)
            addItem (juce::String (level) + "%", level);

        setSelectedId (pane.getZoomPercent(), juce::dontSendNotification);
        setEditableText (false);
        addListener (this);

        if (auto* commands = document.findCommands())
            commands->getEventManager().addListener (EventBase::zoomType, this);
    }

    TablatureZoomCombo::~TablatureZoomCombo()
    {
        if (auto* commands = document.findCommands())
            commands->getEventManager().removeListener (EventBase::zoomType, this);

        removeListener (this);
    }

    void TablatureZoomCombo::onEvent (EventBase& event)
    {
        if (auto* zoom = dynamic_cast<ZoomEvent*> (&event); zoom != nullptr && zoom->getKind() == 2)
            setSelectedId (zoom->getValue(), juce::dontSendNotification);
    }

    void TablatureZoomCombo::comboBoxChanged (juce::ComboBox*)
    {
        if (auto* commands = document.findCommands())
            commands->getEventManager().postEvent (std::make_shared<ZoomEvent> (1, getSelectedId()));

        if (auto* tablature = pane.getTablature(); tablature != nullptr && tablature->isShowing())
            tablature->grabKeyboardFocus();
    }
}
