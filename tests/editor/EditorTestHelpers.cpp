// The kit's picture and driver helpers and the command tests' document fixture, built into this
// executable as well.
#include "ui/UiTestSupport.cpp"
#include "ui/UiDriver.cpp"
#include "commands/CommandTestSupport.cpp"
