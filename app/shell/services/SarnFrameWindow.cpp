#include "app/shell/services/SarnFrameWindow.h"

namespace pvl
{
    SarnFrameWindow::SarnFrameWindow (const juce::String& applicationName, std::shared_ptr<cmn::ClientWndBase> clientWindow)
        : cmn::FrameWndBase (applicationName, std::move (clientWindow))
    {
    }
}
