#include "ui/EditorViewBase.h"

namespace cmn
{
    EditorViewBase::EditorViewBase (std::shared_ptr<DocBase> documentToEdit)
        : document (documentToEdit != nullptr ? std::move (documentToEdit) : std::make_shared<DocBase>())
    {
    }

    EditorViewBase::EditorViewBase() : document (std::make_shared<DocBase>())
    {
    }
}
