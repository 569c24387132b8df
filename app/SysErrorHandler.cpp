#include "app/SysErrorHandler.h"

#include "platform/CrashGuard.h"

#include <sys/utsname.h>

namespace cmn
{
    SysErrorHandler::SysErrorHandler (const juce::File& recordFile, const juce::StringArray& reporterCommand)
        : result (plat::CrashGuard::install (recordFile, reporterCommand))
    {
    }

    juce::String SysErrorHandler::getSystemDescription()
    {
        auto text = juce::SystemStats::getOperatingSystemName() + " 64-bit";
        utsname names {};

        if (::uname (&names) == 0 && names.release[0] != 0)
            text << " (ver " << juce::String (juce::CharPointer_UTF8 (names.release)) << ")";

        return text;
    }
}
