#include "app/shell/SarnGlobal.h"

namespace pvl::test
{
    // The application under test gets the kit's two themes, as the executable gives them: the
    // song editor's widgets find the theme in force instead of putting a stand-in of their own.
    const bool userInterfaceKitThemesInstalled = []
    {
        SarnGlobal::installKitThemes();
        return true;
    }();
}
