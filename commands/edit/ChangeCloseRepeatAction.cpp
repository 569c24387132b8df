#include "commands/edit/ChangeCloseRepeatAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeCloseRepeat.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    ChangeCloseRepeatAction::ChangeCloseRepeatAction (SongDoc* doc)
        : EditActionBase (doc, "Closing repeat...", "Closing repeat", actionId, actionFlags, juce::KeyPress (']', juce::ModifierKeys (0), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeCloseRepeatAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeCloseRepeatAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getCloseRepeat() > 0;
    }

    bool ChangeCloseRepeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto caret = getCaret();
        const auto song = getSong();

        if (c == nullptr || song == nullptr || caret == nullptr || caret->getMeasure() == nullptr || c->count < 0)
            return false;

        if (c->measureNumber < 1)
            c->measureNumber = caret->getMeasure()->getHeader()->getNumber();

        const auto header = getSongManager()->findMeasureHeader (song.get(), c->measureNumber);

        if (header == nullptr || header->getCloseRepeat() == c->count)
            return false;

        auto record = std::make_shared<UndoableChangeCloseRepeat> (*getDocument(), c->measureNumber, c->count);
        header->setCloseRepeat (c->count);
        updateViews (0);
        record->storeCaretAfter();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}

//==============================================================================
namespace pvl
{
    ChangeCloseRepeatAction::Dialog::Dialog (SongDoc* document, int measure)
        : ActionDialog (document, "Closing repeat", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::clearButton),
          measureNumber (measure)
    {
        if (document != nullptr)
        {
            if (measureNumber < 0)
                if (const auto& caretMeasure = document->getCaret()->getMeasure())
                    measureNumber = caretMeasure->getHeader()->getNumber();

            if (const auto song = document->getSong(); song != nullptr && measureNumber >= 1)
                if (const auto header = song->getMeasureHeader (measureNumber - 1))
                    startCount = header->getCloseRepeat();
        }

        playsSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        playsSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 20);
        playsSlider.setRange (2.0, 64.0, 1.0);
        playsSlider.setValue (startCount + 1, juce::dontSendNotification);
        addAndMakeVisible (playsSlider);
        updateSize();
    }

    ChangeCloseRepeatAction::Dialog::~Dialog() = default;

    std::pair<int, int> ChangeCloseRepeatAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f);
        playsSlider.setBounds (margin, margin, juce::jmax (0, width - 2 * margin), row);
        return { width, row + 2 * margin };
    }

    void ChangeCloseRepeatAction::Dialog::onApply()
    {
        const auto count = juce::roundToInt (playsSlider.getValue()) - 1;

        if (count != startCount && count >= 0)
            if (auto* manager = getActionManager())
                manager->runChangeCloseRepeat (count, measureNumber, nullptr);
    }

    void ChangeCloseRepeatAction::Dialog::onClear()
    {
        if (startCount != 0)
            if (auto* manager = getActionManager())
                manager->runChangeCloseRepeat (0, measureNumber, nullptr);
    }
}
