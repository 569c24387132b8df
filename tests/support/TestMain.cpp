// The one main of every test executable: the process gets a private, empty HOME (so no test
// reads or writes the user's settings), JUCE is initialised, and GoogleTest runs.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    /** JUCE makes X errors harmless only inside an application object; a test process has none,
        and a bare X server without a window manager (Xvfb) refuses some of the window-state
        queries JUCE makes, which Xlib's own handler would answer by ending the process. */
    int ignoreXError (Display*, XErrorEvent*)   { return 0; }

    std::string makePrivateHome()
    {
        const char* base = std::getenv ("TMPDIR");
        std::string pattern = std::string (base != nullptr && *base != 0 ? base : "/tmp") + "/pvltest-XXXXXX";
        if (mkdtemp (pattern.data()) == nullptr)
            return {};
        return pattern;
    }
}

int main (int argc, char** argv)
{
    const auto home = makePrivateHome();
    if (! home.empty())
    {
        setenv ("HOME", home.c_str(), 1);
        setenv ("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
        setenv ("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
        setenv ("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    }

    ::testing::InitGoogleTest (&argc, argv);
    XSetErrorHandler (ignoreXError);

    // A connection that breaks (the X server's, a child's pipe) then fails the write that met it,
    // with Xlib or the caller naming the cause, instead of ending the process without a word.
    std::signal (SIGPIPE, SIG_IGN);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }

    if (! home.empty() && std::getenv ("PVL_KEEP_TEST_HOME") == nullptr)
        juce::File (juce::String (home)).deleteRecursively();

    return result;
}
