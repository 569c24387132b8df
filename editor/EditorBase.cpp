#include "editor/EditorBase.h"

#include "commands/framework/ActionManager.h"
#include "commands/app/TransportSeekBackwardAction.h"
#include "commands/app/TransportSeekForwardAction.h"
#include "score/doc/SongDoc.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"

#include <cmath>

namespace pvl
{
    EditorBase::EditorBase (SongDoc& doc) : document (&doc)
    {
    }

    EditorBase::~EditorBase()
    {
        document = nullptr;
    }

    void EditorBase::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        handleMouseWheel (e, wheel, e.mods.isCtrlDown());
    }

    void EditorBase::setToolbarItemVisible (juce::Component*, bool)
    {
    }

    bool EditorBase::isToolbarItemVisible (juce::Component*) const
    {
        return true;
    }

    void EditorBase::handleMouseWheel (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel, bool ctrlHeld)
    {
        if (e.eventTime == lastWheelTime)
            return;

        lastWheelTime = e.eventTime;

        const auto dominant = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;
        const auto delta = (wheel.isReversed ? -1.0f : 1.0f) * dominant;

        if (delta == 0.0f || document == nullptr)
            return;

        auto& actions = document->getActionManager();
        const auto towardsEnd = delta < 0.0f;

        if (caretWheel)
        {
            if (ctrlHeld)
                towardsEnd ? actions.runTransportSeekForward() : actions.runTransportSeekBackward();
            else
                towardsEnd ? actions.runMoveCaretRight() : actions.runMoveCaretLeft();
        }
        else if (towardsEnd)
        {
            if (actions.isActionEnabled (TransportSeekForwardAction::actionId))
                actions.runTransportSeekForward();
        }
        else if (actions.isActionEnabled (TransportSeekBackwardAction::actionId))
        {
            actions.runTransportSeekBackward();
        }
    }

    int EditorBase::getCurrentMeasureNumber() const
    {
        if (document == nullptr || document->getSong() == nullptr)
            return -1;

        const auto& headers = document->getSong()->getMeasureHeaders();

        if (headers.empty())
            return -1;

        const auto measure = document->getCurrentMeasure();

        if (measure == nullptr || measure->getHeader() == nullptr)
            return -1;

        return juce::jlimit (headers.front()->getNumber(), headers.back()->getNumber(), measure->getHeader()->getNumber());
    }

    std::shared_ptr<Measure> EditorBase::getCurrentMeasure() const
    {
        return document != nullptr ? document->getCurrentMeasure() : nullptr;
    }
}
