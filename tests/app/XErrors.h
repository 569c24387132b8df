#pragma once

namespace pvl::test
{
    /** Makes X errors harmless for windows made in a test process, as JUCE does for a real
        application: without a window manager (Xvfb), the window-state atoms do not exist and
        Xlib's own handler would end the process at the first query of them. */
    void ignoreXErrors();
}
