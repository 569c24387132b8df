#include "score/views/UtilitesPanel.h"
#include "commands/framework/ActionManager.h"
#include "editor/FretBoardEditor.h"
#include "editor/MatrixEditor.h"
#include "editor/MixerEditor.h"
#include "editor/PianoEditor.h"
#include "editor/SarnsetEditor.h"
#include "editor/TimelineEditor.h"
#include "score/doc/SongDoc.h"
#include "score/views/BaseSongView.h"
#include "score/views/SongViewsHost.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    UtilitesPanel::UtilitesPanel (BaseSongView& v, const juce::String& prefix)
        : cmn::BaseDockingPanel (v), view (v), settingsKey (prefix + title)
    {
        setName (settingsKey);
    }

    UtilitesPanel::~UtilitesPanel()
    {
        pages.clearTabs();
    }

    std::array<int, UtilitesPanel::numPageKinds>& UtilitesPanel::pageTable() noexcept
    {
        static std::array<int, numPageKinds> table { -1, -1, -1, -1, -1, -1, -1, -1 };
        return table;
    }

    int UtilitesPanel::getPageTab (int pageKind) noexcept
    {
        return juce::isPositiveAndBelow (pageKind, (int) numPageKinds) ? pageTable()[(size_t) pageKind] : -1;
    }

    void UtilitesPanel::createPages()
    {
        auto& doc = view.getDocument();

        if (doc == nullptr)
            return;

        auto& table = pageTable();
        table.fill (-1);

        doc->createEditorsIfMissing();
        auto& actions = doc->getActionManager();

        auto add = [&] (int kind, int command, juce::Component* page)
        {
            const auto index = addPage (actions.getActionName (command), page, false);

            if (index >= 0)
                table[(size_t) kind] = index;
        };

        add (mixerPage, mixerCommand, doc->getMixerEditor().get());

        // The 3D view's score window page belongs to the 3D view, which has no content yet.

        if (view.getViewType() == 2)
        {
            add (fretBoardPage, fretBoardCommand, doc->getFretBoardEditor().get());
            add (pianoPage, pianoCommand, doc->getPianoEditor().get());
            add (measureMatrixPage, measureMatrixCommand, doc->getMatrixEditor().get());
        }

        add (timelinePage, timelineCommand, doc->getTimelineEditor().get());
        add (plgHostPage, plgHostCommand, doc->getSarnsetEditor().get());
    }

    int UtilitesPanel::getPreferredThickness() const
    {
        return cmn::uiScaleX (14.0f);
    }

    int UtilitesPanel::getMaximumThickness() const
    {
        return resizable ? 3 * getPreferredThickness() : getPreferredThickness();
    }

    int UtilitesPanel::getDefaultState() const
    {
        const auto window = SongViewsHost::getInstance().getMainWindowBounds();
        return window.getHeight() < expandedFromHeight || window.getWidth() < 1 ? collapsed : expanded;
    }
}
