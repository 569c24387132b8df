#include "score/views/DocEditorsBuilder.h"
#include "editor/BeatEditor.h"
#include "editor/EffectEditor.h"
#include "editor/EffectEditorPanel.h"
#include "editor/FretBoardEditor.h"
#include "editor/MatrixEditor.h"
#include "editor/MeasureEditor.h"
#include "editor/MixerEditor.h"
#include "editor/PianoEditor.h"
#include "score/doc/PlgHostProcessor.h"
#include "editor/SarnsetEditor.h"
#include "editor/TimelineEditor.h"
#include "editor/TracksEditor.h"
#include "score/views/TableTracksEditor.h"
#include "editor/TransportEditor.h"
#include "score/doc/VornProcessor.h"
#include "score/views/TablatureEditor.h"

namespace pvl
{
    DocEditorsBuilder::DocEditorsBuilder() = default;
    DocEditorsBuilder::~DocEditorsBuilder() = default;

    void DocEditorsBuilder::install()
    {
        DocEditorsHost::setInstance (std::make_shared<DocEditorsBuilder>());
    }

    void DocEditorsBuilder::createEditors (SongDoc& doc, Editors& editors)
    {
        editors.list.clear();

        auto make = [&] (auto& member)
        {
            using Editor = typename std::decay_t<decltype (member)>::element_type;
            member = std::make_shared<Editor> (doc);
            editors.list.push_back (member);
        };

        make (editors.tablature);
        // The tracks are listed in table form.
        editors.tracks = std::make_shared<TableTracksEditor> (doc);
        editors.list.push_back (editors.tracks);
        make (editors.fretBoard);
        make (editors.piano);
        make (editors.transport);
        make (editors.matrix);
        make (editors.timeline);
        make (editors.mixer);
        make (editors.measure);
        make (editors.beat);
        make (editors.effect);
        make (editors.sarnset);

        editors.effect->addPanel (std::make_unique<EffectEditorPanel> (doc));
        editors.effect->setSize (effectEditorWidth, effectEditorHeight);

        editors.plgHostProcessor = std::make_shared<PlgHostProcessor> (doc);
        editors.vornProcessor = std::make_shared<VornProcessor> (doc);
    }

    void DocEditorsBuilder::setEditingEnabled (EditorBase& editor, bool enabled)
    {
        editor.setEditingEnabled (enabled);
    }

    bool DocEditorsBuilder::toggleScoreSwitch (SongDoc& document, ScoreSwitch which)
    {
        auto pane = document.getTablatureEditor();

        if (pane == nullptr)
            return false;

        switch (which)
        {
            case ScoreSwitch::notation:         pane->toggleScore(); break;
            case ScoreSwitch::tablature:        pane->toggleTablature(); break;
            case ScoreSwitch::compactView:      pane->toggleCompactView(); break;
            case ScoreSwitch::chordNames:       pane->toggleChordNames(); break;
            case ScoreSwitch::chordDiagrams:    pane->toggleChordDiagrams(); break;
            case ScoreSwitch::catchPlayhead:    pane->toggleCatchPlayhead(); break;
        }

        return true;
    }

    bool DocEditorsBuilder::isScoreSwitchOn (SongDoc& document, ScoreSwitch which)
    {
        auto pane = document.getTablatureEditor();

        if (pane == nullptr)
            return false;

        switch (which)
        {
            case ScoreSwitch::notation:         return pane->isScoreShown();
            case ScoreSwitch::tablature:        return pane->isTablatureShown();
            case ScoreSwitch::compactView:      return pane->isCompactView();
            case ScoreSwitch::chordNames:       return pane->isChordNamesShown();
            case ScoreSwitch::chordDiagrams:    return pane->isChordDiagramsShown();
            case ScoreSwitch::catchPlayhead:    return pane->isCatchPlayhead();
        }

        return false;
    }

    void DocEditorsBuilder::showSongPluginSet (SongDoc& document)
    {
        if (auto editor = document.getSarnsetEditor())
            editor->showSongPluginSet();
    }
}
