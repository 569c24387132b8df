#include "commands/dialogs/ScaleSelector.h"

namespace pvl
{
    ScaleSelector::ScaleSelector (SongDoc* doc, bool openedWithoutAnchor)
        : AppDialogPanel ("Scales", openedWithoutAnchor ? (unsigned) closeButton : (unsigned) (applyButton | closeButton)),
          document (doc)
    {
    }

    ScaleSelector::~ScaleSelector() = default;
}
