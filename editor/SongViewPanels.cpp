#include "editor/SongViewPanels.h"

#include "score/doc/SongDoc.h"
#include "ui/BaseDockingPanel.h"

namespace pvl
{
    SongViewPanels::SongViewPanels() = default;
    SongViewPanels::~SongViewPanels() = default;

    void SongViewPanels::setPanel (Panel which, cmn::BaseDockingPanel* panel)
    {
        if (which >= 0 && which < numPanels)
            panels[which] = panel;
    }

    cmn::BaseDockingPanel* SongViewPanels::getPanel (Panel which) const
    {
        return which >= 0 && which < numPanels ? panels[which].getComponent() : nullptr;
    }

    bool SongViewPanels::isShown (Panel which) const
    {
        const auto* panel = getPanel (which);
        return panel != nullptr && panel->isVisible();
    }

    void SongViewPanels::savePanelStates (SongDoc* document) const
    {
        if (document == nullptr)
            return;

        for (auto* settings : { document->getSettings(), document->getMainSettings() })
        {
            if (settings == nullptr)
                continue;

            for (int i = 0; i < numPanels; ++i)
                settings->setValue (keys[i], isShown ((Panel) i));
        }
    }

    void SongViewPanels::collapsePropsPanel()
    {
        auto* panel = getPanel (properties);

        if (panel == nullptr)
            return;

        panel->collapse (false);

        if (auto* parent = panel->getParentComponent())
            parent->resized();
    }
}
