#include "commands/edit/AddMeasureAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableMacro.h"
#include "commands/undo/UndoableMeasureAdd.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "ui/AppComboBox.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    AddMeasureAction::AddMeasureAction (SongDoc* doc)
        : EditActionBase (doc, "Add measure...", "Add a measure(s)", actionId, actionFlags, juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool AddMeasureAction::isEnabled() const
    {
        return true;
    }

    bool AddMeasureAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();
        const auto song = getSong();

        if (c == nullptr || c->count < 1 || caret == nullptr || caret->getMeasure() == nullptr || song == nullptr)
            return false;

        int first = 0;

        switch (c->position)
        {
            case 1:  first = caret->getMeasure()->getHeader()->getNumber(); break;
            case 2:  first = caret->getMeasure()->getHeader()->getNumber() + 1; break;
            case 3:  first = song->countMeasureHeaders() + 1; break;
            default: return false;
        }

        auto macro = std::make_shared<UndoableMacro> (*getDocument());
        auto& manager = *getSongManager();

        for (int i = 0; i < c->count; ++i)
        {
            auto record = std::make_shared<UndoableMeasureAdd> (*getDocument(), first);
            manager.insertMeasure (song.get(), first + i);
            record->storeCaretAfter();
            macro->addEdit (record);
        }

        updateViews (0);

        if (const auto header = manager.findMeasureHeader (song.get(), first); header != nullptr && caret->getTrack() != nullptr)
            caret->setPositionLocked (caret->getTrack()->getNumber(), header->getStart(), caret->getStringNumber());

        macro->storeCaretAfter();
        c->undoRecord = macro;
        refreshSong();
        getDocument()->notifyCaretChanged (true, true);
        markModified();
        return true;
    }
}

//==============================================================================
namespace pvl
{
    AddMeasureAction::Dialog::Dialog (SongDoc* document)
        : ActionDialog (document, "Add a measure(s)", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
          positionList (std::make_unique<cmn::AppComboBox>())
    {
        int count = 1, position = 2;

        if (auto* settings = document != nullptr ? document->getMainSettings() : nullptr)
        {
            count = settings->getIntValue (countKey, 1);
            position = settings->getIntValue (positionKey, 2);
        }

        countSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        countSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 20);
        countSlider.setRange (1.0, 128.0, 1.0);
        countSlider.setValue (count, juce::dontSendNotification);

        positionList->addItem ("Add before the current", 1);
        positionList->addItem ("Add after the current", 2);
        positionList->addItem ("Add after the last", 3);
        positionList->setSelectedId (juce::jlimit (1, 3, position), juce::dontSendNotification);

        addAndMakeVisible (countLabel);
        addAndMakeVisible (countSlider);
        addAndMakeVisible (*positionList);
        updateSize();
    }

    AddMeasureAction::Dialog::~Dialog() = default;

    std::pair<int, int> AddMeasureAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);
        const int labelWidth = juce::jmin (inner, 110);

        countLabel.setBounds (margin, margin, labelWidth, row);
        countSlider.setBounds (margin + labelWidth, margin, inner - labelWidth, row);
        positionList->setBounds (margin, margin + row + gap, inner, row);
        return { width, margin + 2 * row + gap + margin };
    }

    void AddMeasureAction::Dialog::onApply()
    {
        const auto count = juce::jlimit (1, 1024, juce::roundToInt (countSlider.getValue()));
        const auto position = juce::jlimit (1, 3, positionList->getSelectedId());

        if (auto* settings = getDocument() != nullptr ? getDocument()->getMainSettings() : nullptr)
        {
            settings->setValue (countKey, count);
            settings->setValue (positionKey, position);
        }

        if (auto* manager = getActionManager())
            manager->runAddMeasure (position, count);
    }
}
