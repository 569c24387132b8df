#include "app/shell/SarnFrameWindow.h"
#include "app/AppLog.h"
#include "app/shell/SarnGlobal.h"

namespace pvl
{
    namespace
    {
        constexpr int firstStartTopOffset = 16, firstStartHeightReduction = 32;

        juce::String toText (juce::Rectangle<int> r)
        {
            return juce::String (r.getX()) + " " + juce::String (r.getY()) + " " + juce::String (r.getWidth()) + " "
                   + juce::String (r.getHeight());
        }

        juce::String getApplicationName()
        {
            auto* app = SarnGlobal::getInstanceWithoutCreating();
            return app != nullptr ? app->getApplicationName() : juce::String();
        }
    }

    juce::Rectangle<int> SarnFrameWindow::getFirstStartBounds (juce::Rectangle<int> userArea)
    {
        return { userArea.getX(), userArea.getY() + firstStartTopOffset, juce::jmax (0, userArea.getWidth()),
                 juce::jmax (0, userArea.getHeight() - firstStartHeightReduction) };
    }

    SarnFrameWindow::SarnFrameWindow (std::shared_ptr<cmn::ClientWndBase> clientWindow)
        : cmn::FrameWndBase (getApplicationName(), std::move (clientWindow))
    {
        auto* app = SarnGlobal::getInstanceWithoutCreating();
        auto& displays = juce::Desktop::getInstance().getDisplays();

        if (app != nullptr)
            if (auto* settings = app->getSettings())
                if (settings->getValue (lastShutdownKey).isEmpty())
                    if (auto* display = displays.getDisplayForPoint (juce::Desktop::getMousePosition()))
                        setBounds (getFirstStartBounds (display->userArea));

        if (cmn::AppLog::isOpen())
        {
            juce::String text = "desktop ";

            if (auto* display = displays.getDisplayForPoint (getBounds().getCentre()))
                text << toText (display->userArea);

            text << " frame " << toText (getBounds());
            cmn::AppLog::logEvent (text);
        }
    }

    void SarnFrameWindow::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (0xfff0e68c));
    }
}
