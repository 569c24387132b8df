#include "commands/dialogs/HarmonicEditor.h"

namespace pvl
{
    HarmonicEditor::HarmonicEditor (SongDoc* doc, const std::shared_ptr<Note>& noteToEdit)
        : document (doc), note (noteToEdit)
    {
        setSize (280, 120);
    }

    HarmonicEditor::~HarmonicEditor() = default;
}
