#include "editor/EditorKit.h"

#include "app/SettingsKeys.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    EditorKit::EditorKit (juce::Component& viewToEdit, SongDoc& doc)
        : view (viewToEdit), document (doc)
    {
        if (auto* settings = document.getMainSettings())
            editFlags = settings->getIntValue (SettingsKeys::editorOptions, 7);

        view.addChildComponent (lasso);
    }

    EditorKit::~EditorKit()
    {
        view.removeChildComponent (&lasso);
    }

    void EditorKit::setEditFlags (int flags, bool store)
    {
        editFlags = flags;

        if (store)
            if (auto* settings = document.getMainSettings())
                settings->setInt (SettingsKeys::editorOptions, flags);
    }

    void EditorKit::trackPointer (juce::Point<int> position)
    {
        hoverPosition = position;
    }

    void EditorKit::mouseDrag (const juce::MouseEvent& e)
    {
        if (e.mods.isPopupMenu() || ! e.mouseWasDraggedSinceMouseDown())
            return;

        lasso.showBetween (mouseDownPosition, e.getPosition());
    }

    void EditorKit::mouseUp (const juce::MouseEvent&)
    {
        lasso.dismiss();
    }

    void EditorKit::mouseDoubleClick (const juce::MouseEvent& e)
    {
        mouseDownPosition = e.getPosition();
    }

    void EditorKit::paintSelection (Painter&)
    {
        // The lasso draws itself as a child of the view; note entry draws no preview of its own yet.
    }
}
