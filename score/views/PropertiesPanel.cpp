#include "score/views/PropertiesPanel.h"
#include "commands/framework/ActionManager.h"
#include "editor/BeatEditor.h"
#include "editor/EffectEditor.h"
#include "editor/MeasureEditor.h"
#include "score/doc/SongDoc.h"
#include "score/views/BaseSongView.h"
#include "score/views/SongViewsHost.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    PropertiesPanel::PropertiesPanel (BaseSongView& v, const juce::String& prefix)
        : cmn::BaseDockingPanel (v), view (v), settingsKey (prefix + title)
    {
        setName (settingsKey);
    }

    PropertiesPanel::~PropertiesPanel()
    {
        pages.clearTabs();
    }

    void PropertiesPanel::createPages()
    {
        auto& doc = view.getDocument();

        if (doc == nullptr)
            return;

        doc->createEditorsIfMissing();
        auto& actions = doc->getActionManager();

        addPage (actions.getActionName (measureWindowCommand), doc->getMeasureEditor().get(), false);
        addPage (actions.getActionName (beatWindowCommand), doc->getBeatEditor().get(), false);
        addPage (actions.getActionName (noteWindowCommand), doc->getEffectEditor().get(), false);
    }

    int PropertiesPanel::getPreferredThickness() const
    {
        const auto font = cmn::getAppLookAndFeel().getFont();
        const auto w = (int) std::ceil (font.getStringWidthFloat ("W"));
        const auto t = (int) std::ceil (font.getStringWidthFloat (pages.getTabNames().joinIntoString ({})));
        return 4 * w * (pages.getNumTabs() + 1) + t;
    }

    int PropertiesPanel::getDefaultState() const
    {
        const auto window = SongViewsHost::getInstance().getMainWindowBounds();
        return window.getWidth() < expandedFromWidth || window.getHeight() == 0 ? collapsed : expanded;
    }
}
