#include "score/views/DocEditorsBuilder.h"
#include "editor/BeatEditor.h"
#include "editor/EffectEditor.h"
#include "editor/EffectEditorPanel.h"
#include "editor/FretBoardEditor.h"
#include "editor/MatrixEditor.h"
#include "editor/MeasureEditor.h"
#include "editor/MixerEditor.h"
#include "editor/PianoEditor.h"
#include "editor/PlgHostProcessor.h"
#include "editor/SarnsetEditor.h"
#include "editor/TimelineEditor.h"
#include "editor/TracksEditor.h"
#include "editor/TransportEditor.h"
#include "editor/VornProcessor.h"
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
        make (editors.tracks);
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
}
