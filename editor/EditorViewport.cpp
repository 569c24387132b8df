#include "editor/EditorViewport.h"

#include "score/doc/EditorManager.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    EditorViewport::EditorViewport (EditorManager* manager, int horizontal, int vertical)
        : juce::Viewport (juce::String()),
          editorManager (manager),
          horizontalKind (horizontal),
          verticalKind (vertical)
    {
        setWantsKeyboardFocus (false);
        setMouseClickGrabsKeyboardFocus (false);
        setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    }

    EditorViewport::~EditorViewport() = default;

    void EditorViewport::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        if (! wheelScrolls)
        {
            juce::Component::mouseWheelMove (e, wheel);
            return;
        }

        if (e.eventComponent != this)
            return;

        if (! useMouseWheelMoveIfNeeded (e, wheel))
            juce::Component::mouseWheelMove (e, wheel);
    }

    void EditorViewport::paintOverChildren (juce::Graphics& g)
    {
        auto* content = getViewedComponent();
        auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());

        if (content == nullptr || lnf == nullptr)
            return;

        auto width = getWidth();

        if (getVerticalScrollBar().isVisible())
            width = juce::jmax (0, width - getScrollBarThickness());

        const auto length = juce::jmin (width, content->getWidth());
        const auto top = getViewPositionY();

        if (top > 0)
            lnf->drawEdgeShadow (g, 0, 0, length, true, 1.0f);

        if (top + getViewHeight() < content->getHeight())
        {
            const auto y = juce::jmax (0, getHeight() - (isBottomBarShown() ? getBottomBarHeight() : 0));
            lnf->drawEdgeShadow (g, 0, y, length, false, 1.0f);
        }
    }

    void EditorViewport::visibleAreaChanged (const juce::Rectangle<int>& area)
    {
        if (area != lastArea)
        {
            if (editorManager != nullptr && notify)
            {
                if (area.getX() != lastArea.getX() && horizontalKind > 0)
                    editorManager->postUpdateEvent (horizontalKind, 0, true);

                if (area.getY() != lastArea.getY() && verticalKind > 0)
                    editorManager->postUpdateEvent (verticalKind, 0, true);
            }

            lastArea = area;
        }

        listeners.call ([this, &area] (Listener& l) { l.viewportAreaChanged (*this, area); });
    }

    int EditorViewport::getBottomBarHeight()
    {
        return getScrollBarThickness();
    }

    bool EditorViewport::isBottomBarShown()
    {
        return getHorizontalScrollBar().isVisible();
    }
}
