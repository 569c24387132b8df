#include "score/views/ScoreView.h"
#include "score/doc/SongDoc.h"
#include "score/views/TablatureEditor.h"
#include "score/views/TransportPanel.h"
#include "score/views/UtilitesPanel.h"

namespace pvl
{
    ScoreView::ScoreView (std::shared_ptr<SongDoc> doc) : PlayerView (std::move (doc))
    {
    }

    ScoreView::~ScoreView() = default;

    const juce::String& ScoreView::getSettingsPrefix() const
    {
        static const juce::String prefix (settingsPrefix);
        return prefix;
    }

    void ScoreView::createContent()
    {
        if (document == nullptr)
            return;

        if (document->getTablatureEditor() == nullptr)
            document->createEditors();

        if (auto tablature = document->getTablatureEditor())
        {
            tablature->applyViewSettings (scoreSettingsPrefix);
            setContent (tablature);
        }

        const auto& prefix = getSettingsPrefix();

        transportPanel = std::make_shared<TransportPanel> (*this, prefix);
        transportPanel->setWantsKeyboardFocus (false);
        transportPanel->attach (cmn::BaseDockingPanel::bottom, false);

        utilitiesPanel = std::make_shared<UtilitesPanel> (*this, prefix);
        utilitiesPanel->setWantsKeyboardFocus (false);
        utilitiesPanel->attach (cmn::BaseDockingPanel::bottom, true);

        document->setEditingEnabled (false);
    }
}
