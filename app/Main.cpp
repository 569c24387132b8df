#include "app/Application.h"

// The process entry: JUCE's application main routine runs the application object made by the
// factory, from initialisation through the message loop to shut-down, and its result is the
// process's exit code.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &cmn::Application::createApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
