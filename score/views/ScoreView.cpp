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

        showTablature (scoreSettingsPrefix);
        dockBottomPanels();

        document->setEditingEnabled (false);
    }
}
