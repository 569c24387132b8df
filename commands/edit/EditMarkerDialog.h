#pragma once

#include "commands/framework/ActionDialog.h"

namespace pvl
{
    /** The marker dialog of the add-marker (0x35000) and edit-marker (0x35001) commands, for a
        measure (-1: the caret's). In its least form until the marker commands are built: it
        keeps the command and the measure, titled with the command's description. */
    class EditMarkerDialog : public ActionDialog
    {
    public:
        EditMarkerDialog (SongDoc* document, int actionId, int measureNumber);
        ~EditMarkerDialog() override;

        int getActionId() const noexcept                { return actionId; }
        int getMeasureNumber() const noexcept           { return measureNumber; }

    private:
        const int actionId, measureNumber;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditMarkerDialog)
    };
}
