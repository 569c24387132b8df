#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** Shows a file or folder selected in the desktop's file manager (used to show a recording in
        its folder). Asks the file manager through the freedesktop call, and failing that opens the
        containing folder with xdg-open; nothing is ever executed. Answers whether the request was
        taken; false when the path names nothing that exists.
    */
    bool revealInExplorer (const juce::String& path);

    /** The file URI of an absolute path, with every byte outside [A-Za-z0-9-._~/] percent-encoded
        (so it holds no comma, which the D-Bus command-line client would take as a separator). */
    juce::String makeFileUri (const juce::String& path);
}
