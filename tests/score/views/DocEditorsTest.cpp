#include "SongViewsTestSupport.h"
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
#include "editor/TransportEditor.h"
#include "score/doc/VornProcessor.h"
#include "score/views/TablatureEditor.h"

using namespace pvl;
using namespace pvl::test;

using DocEditors = SongViewsTest;

TEST_F (DocEditors, ADocumentBuildsItsTwelveEditorsInOrderAndItsTwoProcessors)
{
    auto doc = makeDocument();
    const auto& list = doc->getEditors();
    ASSERT_EQ (list.size(), 12u);

    const std::vector<std::pair<EditorBase*, EditorBase*>> expected
    {
        { list[0].get(), doc->getTablatureEditor().get() }, { list[1].get(), doc->getTracksEditor().get() },
        { list[2].get(), doc->getFretBoardEditor().get() }, { list[3].get(), doc->getPianoEditor().get() },
        { list[4].get(), doc->getTransportEditor().get() }, { list[5].get(), doc->getMatrixEditor().get() },
        { list[6].get(), doc->getTimelineEditor().get() },  { list[7].get(), doc->getMixerEditor().get() },
        { list[8].get(), doc->getMeasureEditor().get() },   { list[9].get(), doc->getBeatEditor().get() },
        { list[10].get(), doc->getEffectEditor().get() },   { list[11].get(), doc->getSarnsetEditor().get() }
    };

    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE ((int) i);
        ASSERT_NE (expected[i].second, nullptr);
        EXPECT_EQ (expected[i].first, expected[i].second);
        EXPECT_EQ (expected[i].first->getDocument(), doc.get());
    }

    // The note-effect panel sits in the effect editor, which starts 200 x 100.
    auto& effect = *doc->getEffectEditor();
    ASSERT_EQ (effect.getNumPanels(), 1);
    EXPECT_NE (dynamic_cast<EffectEditorPanel*> (effect.getPanel (0)), nullptr);
    EXPECT_EQ (effect.getPanel (0)->getParentComponent(), &effect);
    EXPECT_EQ (effect.getWidth(), 200);
    EXPECT_EQ (effect.getHeight(), 100);

    ASSERT_NE (doc->getPlgHostProcessor(), nullptr);
    ASSERT_NE (doc->getVornProcessor(), nullptr);
    EXPECT_EQ (&doc->getPlgHostProcessor()->getDocument(), doc.get());
}

TEST_F (DocEditors, TheEditingFlagReachesEveryEditorAndARebuildKeepsIt)
{
    auto doc = makeDocument();
    doc->setEditingEnabled (false);

    for (PropertyEditor* editor : std::initializer_list<PropertyEditor*> { doc->getMeasureEditor().get(), doc->getBeatEditor().get(), doc->getEffectEditor().get() })
        EXPECT_FALSE (editor->isEditingEnabled());

    EXPECT_FALSE (doc->getEffectEditor()->getPanel (0)->getEditingState());

    // A rebuild replaces every editor and hands the new ones the flag in force.
    const auto oldTablature = doc->getTablatureEditor();
    doc->createEditors();
    EXPECT_NE (doc->getTablatureEditor(), oldTablature);
    EXPECT_EQ (doc->getEditors().size(), 12u);
    EXPECT_FALSE (doc->getMeasureEditor()->isEditingEnabled());

    // Installing a song keeps the editors that exist.
    const auto tablature = doc->getTablatureEditor();
    doc->setSong ({});
    EXPECT_EQ (doc->getTablatureEditor(), tablature);

    doc->setEditingEnabled (true);
    EXPECT_TRUE (doc->getMeasureEditor()->isEditingEnabled());
    EXPECT_TRUE (doc->getEffectEditor()->getPanel (0)->getEditingState());
}

TEST_F (DocEditors, WithoutAnEditorsHostADocumentHasNoEditors)
{
    DocEditorsHost::setInstance (nullptr);
    auto doc = makeDocument();

    EXPECT_TRUE (doc->hasEditors());
    EXPECT_TRUE (doc->getEditors().empty());
    EXPECT_EQ (doc->getTablatureEditor(), nullptr);
    doc->setEditingEnabled (false);
    EXPECT_FALSE (doc->isEditingEnabled());
}
