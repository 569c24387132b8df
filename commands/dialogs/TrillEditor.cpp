#include "commands/dialogs/TrillEditor.h"

namespace pvl
{
    TrillEditor::TrillEditor (SongDoc* doc, const std::shared_ptr<Note>& noteToEdit)
        : document (doc), note (noteToEdit)
    {
        setSize (280, 120);
    }

    TrillEditor::~TrillEditor() = default;
}
