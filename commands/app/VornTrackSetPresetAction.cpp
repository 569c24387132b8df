#include "commands/app/VornTrackSetPresetAction.h"

namespace pvl
{
    VornTrackSetPresetAction::VornTrackSetPresetAction (SongDoc* doc, int id, const juce::String& name, const juce::String& description)
        : TrackBaseAction (doc, name, description, id, 0x1f043, {})
    {
    }

    VornTrackSetPresetAction::ModalDialog::ModalDialog (SongDoc* doc, int track, int measure, bool addingSet)
        : document (doc), trackNumber (track), measureNumber (measure), adding (addingSet)
    {
        setName (addingSet ? "Add an FX set" : "Edit the FX set");
        setSize (480, 320);
    }
}
