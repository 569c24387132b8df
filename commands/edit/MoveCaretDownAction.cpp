#include "commands/edit/MoveCaretDownAction.h"

#include "commands/undo/UndoableMeasureAdd.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureManager.h"
#include "score/layout/SongManager.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"

namespace pvl
{
    MoveCaretDownAction::MoveCaretDownAction (SongDoc* doc)
        : EditActionBase (doc, "Move Down", "Move caret down", actionId, actionFlags, juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (0), 0))
    {
    }

    bool MoveCaretDownAction::isEnabled() const
    {
        return getDocument() != nullptr && (getDocument()->getViewStyleFlags() & 0xc) != 0;
    }

    bool MoveCaretDownAction::execute (const std::shared_ptr<ActionContextBase>&)
    {
        const auto caret = getCaret();

        if (caret == nullptr || caret->getTrack() == nullptr)
            return false;

        const auto& track = caret->getTrack();

        if ((getDocument()->getViewStyleFlags() & 0x2) != 0 && track->isCollapsed())
            return false;

        // In pitch entry the caret steps through its pitch list and finds the string itself.
        if (caret->isPitchModeActive() && caret->getPitchCount() > 0)
        {
            const juce::ScopedLock sl (caret->getLock());
            caret->moveDown();
            return true;
        }

        const int numStrings = juce::jmax (1, track->getNumStrings());
        int string = caret->getStringNumber() + (1);

        if (string < 1)
            string = numStrings;
        else if (string > numStrings)
            string = 1;

        caret->setPositionLocked (track->getNumber(), caret->getTick(), string);
        return true;
    }
}
