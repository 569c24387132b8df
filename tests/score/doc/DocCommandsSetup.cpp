#include "commands/framework/ActionManagerHost.h"

namespace pvl::test
{
    // The documents of these tests get their command managers as the application's do.
    const bool documentFactoryInstalled = [] { ActionManagerHost::install(); return true; }();
}
