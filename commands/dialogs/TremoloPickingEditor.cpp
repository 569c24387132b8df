#include "commands/dialogs/TremoloPickingEditor.h"

namespace pvl
{
    TremoloPickingEditor::TremoloPickingEditor (SongDoc* doc, const std::shared_ptr<Note>& noteToEdit)
        : document (doc), note (noteToEdit)
    {
        setSize (280, 120);
    }

    TremoloPickingEditor::~TremoloPickingEditor() = default;
}
