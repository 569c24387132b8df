#include "score/views/TransportPanel.h"
#include "editor/TransportEditor.h"
#include "score/doc/SongDoc.h"
#include "score/views/BaseSongView.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    TransportPanel::TransportPanel (BaseSongView& view, const juce::String& prefix)
        : cmn::BaseDockingPanel (view), settingsKey (prefix + title)
    {
        setName (settingsKey);
        setShowCollapseExpandButtons (false);
        pages.setVisible (false);

        if (auto& doc = view.getDocument())
        {
            doc->createEditorsIfMissing();
            transportEditor = doc->getTransportEditor();
        }

        if (transportEditor != nullptr)
        {
            transportEditor->setVisible (true);
            addAndMakeVisible (transportEditor.get());
        }
    }

    TransportPanel::~TransportPanel()
    {
        if (transportEditor != nullptr)
            removeChildComponent (transportEditor.get());
    }

    int TransportPanel::getPreferredThickness() const
    {
        const auto u = (double) cmn::getAppLookAndFeel().lineHeight;
        return (int) std::nearbyint (0.03333 * u + std::nearbyint (1.7 * u));
    }

    int TransportPanel::getMaximumThickness() const
    {
        return resizable ? maximumResizableThickness : getPreferredThickness();
    }

    void TransportPanel::resized()
    {
        if (transportEditor != nullptr)
            transportEditor->setBounds (getLocalBounds());
    }
}
