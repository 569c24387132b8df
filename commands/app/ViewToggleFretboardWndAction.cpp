#include "commands/app/ViewToggleFretboardWndAction.h"

#include "score/doc/Caret.h"
#include "score/model/ScoreTrack.h"

namespace pvl
{
    ViewToggleFretboardWndAction::ViewToggleFretboardWndAction (SongDoc* doc)
        : ViewTogglePanelTabAction (doc, "Fretboard", "action.view.toggle-fretboard-wnd", actionId, actionFlags, juce::KeyPress())
    {
    }

    juce::String ViewToggleFretboardWndAction::getName() const
    {
        // A drum track (the drum-kit bank) shows its kit in the same panel.
        if (auto caret = getCaret())
            if (const auto& track = caret->getTrack(); track != nullptr && track->getBank() == Track::drumKitBank)
                return "Drumkit";

        return ActionBase::getName();
    }
}
