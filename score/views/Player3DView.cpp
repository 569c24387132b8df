#include "score/views/Player3DView.h"

namespace pvl
{
    Player3DView::Player3DView (std::shared_ptr<SongDoc> doc) : PlayerView (std::move (doc))
    {
    }

    Player3DView::~Player3DView() = default;

    const juce::String& Player3DView::getSettingsPrefix() const
    {
        static const juce::String prefix (settingsPrefix);
        return prefix;
    }

    void Player3DView::paint (juce::Graphics& g)
    {
        // An opaque view must cover its area even while it has no content.
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
    }
}
