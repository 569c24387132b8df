#include "commands/edit/ChangeTimeSignatureAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeTimeSignature.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/TimeSignature.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    ChangeTimeSignatureAction::ChangeTimeSignatureAction (SongDoc* doc)
        : EditActionBase (doc, "Time Signature...", "Time signature", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeTimeSignatureAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeTimeSignatureAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        // A numerator of 0 would make empty measures, and the denominator is a note value.
        const int value = c->numerator;
        const int denominator = c->denominator;

        if (value < 1 || value > 32 || ! (denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8
                                             || denominator == 16 || denominator == 32))
            return false;

        return changeTargetMeasureValues (*c, [&] { return std::make_shared<UndoableChangeTimeSignature> (*getDocument(), value, denominator); });
    }
}

//==============================================================================
namespace pvl
{
    ChangeTimeSignatureAction::Dialog::Dialog (SongDoc* document, int numeratorToShow, int denominatorToShow)
        : ActionDialog (document, "Time signature", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton),
          numerator (numeratorToShow), denominator (denominatorToShow)
    {
        if (numerator < 0 || denominator < 0)
        {
            numerator = 4;
            denominator = 4;

            if (document != nullptr)
            {
                if (const auto& measure = document->getCaret()->getMeasure())
                {
                    const auto& signature = measure->getHeader()->getTimeSignature();
                    numerator = signature.getNumerator();
                    denominator = signature.getDenominator().getValue();
                }
            }
        }

        for (auto* slider : { &numeratorSlider, static_cast<juce::Slider*> (&denominatorSlider) })
        {
            slider->setSliderStyle (juce::Slider::LinearHorizontal);
            slider->setTextBoxStyle (juce::Slider::TextBoxRight, false, 40, 20);
            addAndMakeVisible (*slider);
        }

        numeratorSlider.setRange (1.0, 32.0, 1.0);
        numeratorSlider.setValue (numerator, juce::dontSendNotification);
        denominatorSlider.setValue (denominator, juce::dontSendNotification);
        updateSize();
    }

    ChangeTimeSignatureAction::Dialog::~Dialog() = default;

    std::pair<int, int> ChangeTimeSignatureAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);

        numeratorSlider.setBounds (margin, margin, inner, row);
        denominatorSlider.setBounds (margin, margin + row + gap, inner, row);
        return { width, margin + 2 * row + gap + margin };
    }

    void ChangeTimeSignatureAction::Dialog::onApply()
    {
        const auto newNumerator = juce::roundToInt (numeratorSlider.getValue());
        const auto newDenominator = juce::roundToInt (denominatorSlider.getValue());

        if (newNumerator != numerator || newDenominator != denominator)
            if (auto* manager = getActionManager())
                manager->runChangeTimeSignature (newNumerator, newDenominator, 3, nullptr);
    }
}
