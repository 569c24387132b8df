#include "score/views/TableTracksViewport.h"

namespace pvl
{
    TableTracksViewport::TableTracksViewport (EditorManager* manager, int horizontalKind, int verticalKind)
        : EditorViewport (manager, horizontalKind, verticalKind)
    {
    }

    TableTracksViewport::~TableTracksViewport() = default;
}
