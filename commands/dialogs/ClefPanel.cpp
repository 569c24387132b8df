#include "commands/dialogs/ClefPanel.h"

namespace pvl
{
    ClefPanel::ClefPanel (int initialClef) : clef (initialClef)
    {
        setSize (240, 64);
    }

    ClefPanel::~ClefPanel() = default;
}
