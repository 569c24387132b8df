#include "commands/edit/EffectDialogBase.h"

#include "commands/framework/ActionManager.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/SongFactory.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        int sideMargin()    { return cmn::uiScaleY (0.52f); }
        int lineGap()       { return cmn::uiScaleX (0.4f); }
    }

    EffectDialogBase::EffectDialogBase (SongDoc* document, int actionId, std::unique_ptr<juce::Component> content)
        : ActionDialog (document, titleFor (document, actionId),
                        cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::clearButton | cmn::AppDialogPanel::cancelButton),
          editor (std::move (content)),
          editorHeight (editor->getHeight())
    {
        addAndMakeVisible (*editor);
        updateSize();
    }

    EffectDialogBase::~EffectDialogBase() = default;

    juce::String EffectDialogBase::titleFor (SongDoc* document, int actionId)
    {
        return document != nullptr ? document->getActionManager().getActionDescription (actionId) : juce::String();
    }

    std::shared_ptr<Note> EffectDialogBase::getCaretNote (SongDoc* document)
    {
        return document != nullptr ? document->getCaret()->getNote() : nullptr;
    }

    std::shared_ptr<SongFactory> EffectDialogBase::getFactory (SongDoc* document)
    {
        return document != nullptr ? document->getSongFactoryPtr() : std::make_shared<SongFactory>();
    }

    int EffectDialogBase::getPreferredWidth()
    {
        return editor->getWidth() + 2 * sideMargin();
    }

    std::pair<int, int> EffectDialogBase::layoutContent (int width)
    {
        const int m = sideMargin(), g = lineGap();
        const int x = juce::jmin (width, m);
        const int y = 2 * g;
        const int w = width - x - juce::jmin (width - x, m);
        const int h = juce::jmin (editorHeight, juce::jmax (0, maxContentHeight - y));

        editor->setBounds (x, y, w, h);
        return { width, juce::jmin (y + h + g, maxContentHeight) };
    }
}
