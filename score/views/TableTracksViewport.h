#pragma once

#include "editor/EditorViewport.h"

namespace pvl
{
    /** The viewport of one column of the track table: the track headers, or the grid of
        measures beside them. Its listeners hear of every change of its visible area; the track
        table keeps the two columns' vertical positions in step through them. */
    class TableTracksViewport : public EditorViewport
    {
    public:
        /** Told of every visible-area change of the viewport it listens to. */
        using Listener = EditorViewport::Listener;

        /** The editor manager may be null; scrolling then posts no update events. */
        TableTracksViewport (EditorManager* editorManager, int horizontalKind, int verticalKind);
        ~TableTracksViewport() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableTracksViewport)
    };
}
