// The user-interface kit's picture and driver helpers, built into this executable as well.
#include "ui/UiTestSupport.cpp"
#include "ui/UiDriver.cpp"
