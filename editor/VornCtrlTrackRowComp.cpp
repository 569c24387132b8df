#include "editor/VornCtrlTrackRowComp.h"

#include "commands/framework/EventManager.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    VornCtrlTrackRowComp::VornCtrlTrackRowComp (SongDoc& doc) : CtrlTrackRowComp (doc, vornTrack)
    {
        if (auto* commands = doc.findCommands())
            commands->getEventManager().addListener (EventBase::updateType, this);
    }

    VornCtrlTrackRowComp::~VornCtrlTrackRowComp()
    {
        if (auto* commands = document.findCommands())
            commands->getEventManager().removeListener (EventBase::updateType, this);
    }

    void VornCtrlTrackRowComp::onEvent (EventBase& event)
    {
        if (auto* update = dynamic_cast<UpdateEvent*> (&event); update != nullptr && update->getKind() == UpdateEvent::vornTrackRepaint)
            repaint();
    }
}
