#include "commands/edit/EditMarkerDialog.h"

#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    namespace
    {
        juce::String getMarkerDialogTitle (SongDoc* document, int actionId)
        {
            return document != nullptr ? document->getActionManager().getActionDescription (actionId) : juce::String ("Label");
        }
    }

    EditMarkerDialog::EditMarkerDialog (SongDoc* doc, int id, int measure)
        : ActionDialog (doc, getMarkerDialogTitle (doc, id), cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
          actionId (id), measureNumber (measure)
    {
    }

    EditMarkerDialog::~EditMarkerDialog() = default;
}
