#include "commands/edit/PasteSpecialAction.h"

#include "commands/edit/MeasureTransferable.h"
#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableMacro.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "ui/BaseLookAndFeel.h"
#include "score/model/Song.h"

namespace pvl
{
    PasteSpecialAction::PasteSpecialAction (SongDoc* doc)
        : EditActionBase (doc, "Special paste...", "Special paste", actionId, actionFlags, juce::KeyPress ('v', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool PasteSpecialAction::isEnabled() const
    {
        return getDocument() != nullptr && getDocument()->getMeasureClipboard() != nullptr;
    }

    bool PasteSpecialAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || getDocument() == nullptr)
            return false;

        const auto content = getDocument()->getMeasureClipboard();

        if (content == nullptr)
            return false;

        content->setCopies (c->copies);
        content->setMode (c->replace ? MeasureTransferable::replaceMode : MeasureTransferable::insertMode);
        const auto record = content->paste();

        if (record == nullptr)
            return false;

        c->undoRecord = record;
        refreshSong();
        updateViews (0);
        markModified();
        return true;
    }
}

//==============================================================================
namespace pvl
{
    PasteSpecialAction::Dialog::Dialog (SongDoc* document)
        : ActionDialog (document, "Special paste", cmn::AppDialogPanel::okButton | cmn::AppDialogPanel::cancelButton)
    {
        int copies = 1;
        bool replace = false;

        if (auto* settings = document != nullptr ? document->getMainSettings() : nullptr)
        {
            copies = settings->getIntValue (copiesKey, 1);
            replace = settings->getBoolValue (replaceKey, false);
        }

        copiesSlider.setSliderStyle (juce::Slider::IncDecButtons);
        copiesSlider.setIncDecButtonsMode (juce::Slider::incDecButtonsDraggable_Vertical);
        copiesSlider.setTextBoxStyle (juce::Slider::TextBoxLeft, false, 50, 20);
        copiesSlider.setRange (1.0, 128.0, 1.0);
        copiesSlider.setValue (copies, juce::dontSendNotification);
        replaceToggle.setToggleState (replace, juce::dontSendNotification);

        addAndMakeVisible (copiesLabel);
        addAndMakeVisible (copiesSlider);
        addAndMakeVisible (replaceToggle);
        updateSize();
    }

    PasteSpecialAction::Dialog::~Dialog() = default;

    std::pair<int, int> PasteSpecialAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);
        const int labelWidth = juce::jmin (inner, 70);

        copiesLabel.setBounds (margin, margin, labelWidth, row);
        copiesSlider.setBounds (margin + labelWidth, margin, juce::jmin (inner - labelWidth, 120), row);
        replaceToggle.setBounds (margin, margin + row + gap, inner, row);
        return { width, margin + 2 * row + gap + margin };
    }

    void PasteSpecialAction::Dialog::onOk()
    {
        const auto copies = juce::roundToInt (copiesSlider.getValue());
        const auto replace = replaceToggle.getToggleState();

        if (auto* settings = getDocument() != nullptr ? getDocument()->getMainSettings() : nullptr)
        {
            settings->setValue (copiesKey, copies);
            settings->setValue (replaceKey, replace);
        }

        if (auto* manager = getActionManager())
            manager->runPasteSpecial (copies, replace);
    }
}
