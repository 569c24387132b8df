#include "commands/edit/ChangeTempoAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeTempo.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Tempo.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    ChangeTempoAction::ChangeTempoAction (SongDoc* doc)
        : EditActionBase (doc, "Tempo...", "Tempo", actionId, actionFlags, juce::KeyPress ('t', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier), 0))
    {
        setRefreshesSong (true);
    }

    bool ChangeTempoAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeTempoAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr || c->applyOption == 0)
            return false;

        if (redoRecorded (*context))
            return true;

        const auto song = getSong();
        const auto caret = getCaret();

        if (song == nullptr)
            return false;

        const int tempo = juce::jlimit (32, 320, c->tempo);
        int number = c->measureNumber;

        if (number < 1)
        {
            if (caret == nullptr || caret->getMeasure() == nullptr)
                return false;

            number = caret->getMeasure()->getHeader()->getNumber();
        }

        if (number < 1 || number > song->countMeasureHeaders())
            return false;

        auto& manager = *getSongManager();
        auto record = std::make_shared<UndoableChangeTempo> (*getDocument());
        const auto& headers = song->getMeasureHeaders();

        switch (c->applyOption)
        {
            case 1:
            {
                const auto segment = getTargetSegment();
                const auto [first, last] = segment->getNumberRange();

                if (first < 1)
                    return false;

                manager.setTempoRange (song.get(), first, last - first + 1, tempo);
                break;
            }

            case 2:
                manager.setTempoAll (song.get(), tempo);
                break;

            case 3:
                for (auto& header : headers)
                    if (header->getNumber() >= number)
                        manager.setTempo (*header, tempo);
                break;

            case 4:
            {
                // The run of headers that shared the tempo of the first one.
                int previous = -1;

                for (auto& header : headers)
                {
                    if (header->getNumber() < number)
                        continue;

                    const int old = header->getTempoValue();

                    if (previous >= 0 && old != previous)
                        break;

                    previous = old;
                    manager.setTempo (*header, tempo);
                }

                break;
            }

            case 5:
                manager.setTempo (*headers[(size_t) number - 1], tempo);
                break;

            default:
                return false;
        }

        updateViews (0);
        record->storeNewState();
        c->undoRecord = record;
        refreshSong();
        markModified();
        return true;
    }
}

//==============================================================================
namespace pvl
{
    ChangeTempoAction::Dialog::Dialog (SongDoc* document, int tempoToShow)
        : ApplyOptionsDialog (document, "Tempo")
    {
        startTempo = tempoToShow;

        if (startTempo < 0)
        {
            startTempo = 120;

            if (document != nullptr)
                if (const auto& measure = document->getCaret()->getMeasure())
                    startTempo = measure->getHeader()->getTempoValue();
        }

        tapCounter = std::make_unique<cmn::TapCounter> ((double) startTempo, 20);

        tempoSlider.setSliderStyle (juce::Slider::LinearHorizontal);
        tempoSlider.setTextBoxStyle (juce::Slider::TextBoxRight, false, 70, 20);
        tempoSlider.setRange (32.0, 320.0, 1.0);
        tempoSlider.setTextValueSuffix (" bpm");
        tempoSlider.setValue (startTempo, juce::dontSendNotification);
        tapButton.onClick = [this] { tap(); };

        addAndMakeVisible (tempoLabel);
        addAndMakeVisible (tempoSlider);
        addAndMakeVisible (tapButton);

        int option = toWholeSong;

        if (document != nullptr)
            if (auto* settings = document->getSettings())
                option = settings->getIntValue (applyOptionKey, toWholeSong);

        setOption (option);
        updateSize();
    }

    ChangeTempoAction::Dialog::~Dialog() = default;

    void ChangeTempoAction::Dialog::tap()
    {
        if (! tapping)
        {
            // Opening the dialog is not a beat: the first tap starts the count.
            tapping = true;
            tapCounter->reset ((double) startTempo);
        }

        tempoSlider.setValue (tapCounter->tap(), juce::sendNotificationSync);
    }

    std::pair<int, int> ChangeTempoAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);
        const int labelWidth = juce::jmin (inner, 56), tapWidth = juce::jmin (juce::jmax (0, inner - labelWidth), 48);

        tempoLabel.setBounds (margin, margin, labelWidth, row);
        tapButton.setBounds (margin + inner - tapWidth, margin, tapWidth, row);
        tempoSlider.setBounds (margin + labelWidth, margin, juce::jmax (0, inner - labelWidth - tapWidth - gap), row);

        juce::Rectangle<int> area (margin, margin + row + gap, inner, 10000);
        layoutOptions (area, row, margin, gap);
        return { width, area.getY() + margin };
    }

    void ChangeTempoAction::Dialog::onApply()
    {
        const auto option = getApplyOption();
        const auto tempo = juce::roundToInt (tempoSlider.getValue());

        if (auto* settings = getDocument() != nullptr ? getDocument()->getSettings() : nullptr)
        {
            settings->setValue (applyOptionKey, option);
            settings->saveIfNeeded();
        }

        if (tempo == startTempo && option == tillNextValue)
            return;

        if (auto* manager = getActionManager())
            manager->runChangeTempo (tempo, option, -1, nullptr);
    }
}
