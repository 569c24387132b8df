#include "app/RevealInExplorer.h"

#include "platform/Launcher.h"

namespace pvl
{
    juce::String makeFileUri (const juce::String& path)
    {
        return plat::Launcher::makeFileUrl (juce::File (path));
    }

    bool revealInExplorer (const juce::String& path)
    {
        if (! juce::File::isAbsolutePath (path))
            return false;

        return plat::Launcher::revealInFileManager (juce::File (path)).wasOk();
    }
}
