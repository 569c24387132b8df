#include "commands/edit/ChangeAltRepeatAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeAltRepeat.h"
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
    ChangeAltRepeatAction::ChangeAltRepeatAction (SongDoc* doc)
        : EditActionBase (doc, "Alternate endings...", "Alternate endings", actionId, actionFlags, juce::KeyPress())
    {
        setRefreshesSong (true);
    }

    bool ChangeAltRepeatAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr;
    }

    bool ChangeAltRepeatAction::isChecked() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getMeasure()->getHeader()->getAlternateEndings() != 0;
    }

    bool ChangeAltRepeatAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());
        const auto song = getSong();

        if (c == nullptr || song == nullptr || c->mask < 0)
            return false;

        const auto segment = getTargetSegment();
        const auto& headers = segment->headers;

        if (headers.empty() || segment->trackSegments.empty())
            return false;

        if (std::all_of (headers.begin(), headers.end(), [c] (auto& h) { return h->getAlternateEndings() == c->mask; }))
            return false;

        auto record = std::make_shared<UndoableChangeAltRepeat> (*getDocument(), headers);
        auto& manager = *getSongManager();

        for (size_t i = 0; i < headers.size(); ++i)
        {
            auto& header = *headers[i];

            // A new ending other than the first closes the section before it with a repeat.
            if (i == 0 && (c->mask & 1) == 0)
                if (auto previous = manager.findMeasureHeader (song.get(), header.getNumber() - 1))
                    if (previous->getCloseRepeat() == 0 && previous->getAlternateEndings() != c->mask)
                        previous->setCloseRepeat (1);

            header.setAlternateEndings (c->mask);

            if (header.getCloseRepeat() >= 1)
                break;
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
    namespace
    {
        /** The header of the measure number (below 0: the caret's measure), with the number. */
        std::shared_ptr<MeasureHeader> findRepeatHeader (SongDoc* document, int& measureNumber)
        {
            if (document == nullptr)
                return nullptr;

            if (measureNumber < 0)
                if (const auto& measure = document->getCaret()->getMeasure())
                    measureNumber = measure->getHeader()->getNumber();

            const auto song = document->getSong();
            return song != nullptr && measureNumber >= 1 ? song->getMeasureHeader (measureNumber - 1) : nullptr;
        }

        constexpr int endingsRadioGroup = 0;     // the toggles are independent
    }

    ChangeAltRepeatAction::Dialog::Dialog (SongDoc* document, int measure)
        : ActionDialog (document, "Alternate endings", cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::clearButton),
          measureNumber (measure)
    {
        if (const auto header = findRepeatHeader (document, measureNumber))
            startMask = header->getAlternateEndings();

        for (int i = 0; i < 8; ++i)
        {
            toggles[(size_t) i] = std::make_unique<juce::ToggleButton> (juce::String (i + 1));
            toggles[(size_t) i]->setRadioGroupId (endingsRadioGroup);
            toggles[(size_t) i]->setToggleState ((startMask & (1 << i)) != 0, juce::dontSendNotification);
            addAndMakeVisible (*toggles[(size_t) i]);
        }

        updateSize();
    }

    ChangeAltRepeatAction::Dialog::~Dialog() = default;

    int ChangeAltRepeatAction::Dialog::getMask() const
    {
        int mask = 0;

        for (int i = 0; i < 8; ++i)
            if (toggles[(size_t) i]->getToggleState())
                mask |= 1 << i;

        return mask;
    }

    std::pair<int, int> ChangeAltRepeatAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);

        for (int i = 0; i < 8; ++i)
        {
            const int column = i % 4, line = i / 4;
            toggles[(size_t) i]->setBounds (margin + column * inner / 4, margin + line * (row + gap), inner / 4, row);
        }

        return { width, margin + 2 * row + gap + margin };
    }

    void ChangeAltRepeatAction::Dialog::onApply()
    {
        const auto mask = getMask();

        if (mask != startMask)
            if (auto* manager = getActionManager())
                manager->runChangeAltRepeat (mask, measureNumber, nullptr);
    }

    void ChangeAltRepeatAction::Dialog::onClear()
    {
        if (startMask != 0)
            if (auto* manager = getActionManager())
                manager->runChangeAltRepeat (0, measureNumber, nullptr);
    }
}
