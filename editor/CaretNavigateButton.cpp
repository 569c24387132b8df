#include "editor/CaretNavigateButton.h"

#include "commands/app/TransportSeekBackwardAction.h"
#include "commands/app/TransportSeekForwardAction.h"
#include "commands/edit/MoveCaretLeftAction.h"
#include "commands/edit/MoveCaretRightAction.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    CaretNavigateButton::CaretNavigateButton (SongDoc& doc, int newDirection, bool steppingCaret)
        : cmn::SvgDrawableButton (newDirection == forward ? forwardImage : backImage, 0.15f,
                                  juce::DrawableButton::ImageFitted, 0.9f, false),
          ActionPropAdapter (&doc, getActionIdFor (newDirection, steppingCaret), this),
          direction (newDirection == forward ? forward : back),
          caretMode (steppingCaret)
    {
        doc.getActionManager().updateCommandControl (*this, getBoundActionId(), true);
        addListener (this);
    }

    CaretNavigateButton::~CaretNavigateButton()
    {
        removeListener (this);
    }

    int CaretNavigateButton::getActionIdFor (int direction, bool caretMode)
    {
        if (caretMode)
            return direction == forward ? MoveCaretRightAction::actionId : MoveCaretLeftAction::actionId;

        return direction == forward ? TransportSeekForwardAction::actionId : TransportSeekBackwardAction::actionId;
    }

    void CaretNavigateButton::buttonClicked (juce::Button*)
    {
        auto* doc = getDocument();

        if (doc == nullptr)
            return;

        auto& actions = doc->getActionManager();

        if (direction == back)
            caretMode ? actions.runMoveCaretLeft() : actions.runTransportSeekBackward();
        else
            caretMode ? actions.runMoveCaretRight() : actions.runTransportSeekForward();
    }

    void CaretNavigateButton::applyState (bool enabled, bool ticked)
    {
        setEnabled (enabled);
        setToggleState (ticked, juce::dontSendNotification);
    }

    void CaretNavigateButton::onMeasureChanged (Caret&, bool enabled, bool ticked)
    {
        if (! caretMode)
            applyState (enabled, ticked);
    }

    void CaretNavigateButton::onBeatChanged (Caret&, Beat*, bool enabled, bool ticked)
    {
        if (caretMode)
            applyState (enabled, ticked);
    }
}
