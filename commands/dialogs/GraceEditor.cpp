#include "commands/dialogs/GraceEditor.h"

namespace pvl
{
    GraceEditor::GraceEditor (SongDoc* doc, const std::shared_ptr<Note>& noteToEdit)
        : document (doc), note (noteToEdit)
    {
        setSize (280, 120);
    }

    GraceEditor::~GraceEditor() = default;
}
