#include "XErrors.h"

#include <X11/Xlib.h>

namespace pvl::test
{
    namespace
    {
        int ignoreError (Display*, XErrorEvent*)
        {
            return 0;
        }
    }

    void ignoreXErrors()
    {
        XSetErrorHandler (ignoreError);
    }
}
