#include "commands/edit/ChangeKeySignAction.h"

#include "commands/framework/ActionManager.h"
#include "commands/undo/UndoableChangeKeySignature.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/layout/SongSegment.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/views/painter/GraphicsPainter.h"
#include "ui/AppComboBox.h"
#include "ui/BaseLookAndFeel.h"

#include <algorithm>

namespace pvl
{
    ChangeKeySignAction::ChangeKeySignAction (SongDoc* doc)
        : EditActionBase (doc, "Key Signature...", "Key signature", actionId, actionFlags, juce::KeyPress ('k', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool ChangeKeySignAction::isEnabled() const
    {
        const auto caret = getCaret();
        return caret != nullptr && caret->getMeasure() != nullptr && caret->getTrack() != nullptr
                && caret->getTrack()->getInstrument() != 0;
    }

    bool ChangeKeySignAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        if (redoRecorded (*context))
            return true;

        auto* c = dynamic_cast<ActionContext*> (context.get());

        if (c == nullptr)
            return false;

        // Keys index the accidental tables: 0 to 14, with the minor flag beside them.
        const int value = c->key;

        if ((value & ~Measure::minorKeyFlag) < 0 || (value & ~Measure::minorKeyFlag) > 14)
            return false;

        return changeTargetMeasureValues (*c, [&] { return std::make_shared<UndoableChangeKeySignature> (*getDocument(), value); });
    }
}

//==============================================================================
namespace pvl
{
    namespace
    {
        constexpr int keyModeRadioGroup = 16100;

        /** The measure the dialog works on: the caret's for -1, else the score track and its
            measure with those numbers. */
        std::shared_ptr<Measure> findDialogMeasure (SongDoc* document, int& track, int& measure)
        {
            if (document == nullptr)
                return nullptr;

            std::shared_ptr<Measure> found;
            const auto caret = document->getCaret();

            if (track < 0 && caret != nullptr && caret->getTrack() != nullptr)
                track = caret->getTrack()->getNumber();

            if (measure < 0 && caret != nullptr && caret->getMeasure() != nullptr)
                measure = caret->getMeasure()->getHeader()->getNumber();

            if (const auto song = document->getSong())
                if (auto scoreTrack = std::dynamic_pointer_cast<ScoreTrack> (song->findScoreTrack (track)))
                    found = scoreTrack->getMeasure (measure - 1);

            return found;
        }
    }

    ChangeKeySignAction::Dialog::Dialog (SongDoc* document, int key, int track, int measure)
        : ActionDialog (document, "Key signature", cmn::AppDialogPanel::applyButton),
          trackNumber (track), measureNumber (measure),
          keyList (std::make_unique<cmn::AppComboBox>())
    {
        if (const auto m = findDialogMeasure (document, trackNumber, measureNumber))
        {
            clef = m->getClef();
            measureKey = m->getKeySignature();
        }

        startKey = key == -1 ? measureKey : key;

        for (auto* toggle : { &majorToggle, &minorToggle })
        {
            toggle->setRadioGroupId (keyModeRadioGroup);
            addAndMakeVisible (*toggle);
        }

        const bool minor = (startKey & Measure::minorKeyFlag) != 0;
        (minor ? minorToggle : majorToggle).setToggleState (true, juce::dontSendNotification);
        majorToggle.onClick = [this] { if (majorToggle.getToggleState()) setMode (false); };
        minorToggle.onClick = [this] { if (minorToggle.getToggleState()) setMode (true); };

        addAndMakeVisible (*keyList);
        fillKeyList (startKey & ~Measure::minorKeyFlag);
        keyList->onChange = [this] { repaint(); };

        updateSize();
    }

    ChangeKeySignAction::Dialog::~Dialog() = default;

    const std::array<int, 15>& ChangeKeySignAction::Dialog::getKeyOrder()
    {
        static const std::array<int, 15> order { 14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7 };
        return order;
    }

    std::vector<int> ChangeKeySignAction::Dialog::getAccidentalSteps (int clefCode, int key)
    {
        static const int sharps[4][7] = { { 1, 4, 0, 3, 6, 2, 5 }, { 3, 6, 2, 5, 8, 4, 7 },
                                          { 7, 3, 6, 2, 5, 1, 4 }, { 2, 5, 1, 4, 7, 3, 6 } };
        static const int flats[4][7]  = { { 5, 2, 6, 3, 7, 4, 8 }, { 7, 4, 8, 5, 9, 6, 10 },
                                          { 4, 1, 5, 2, 6, 3, 7 }, { 6, 3, 7, 4, 8, 5, 9 } };

        if (clefCode < 1 || clefCode > 4 || key < 1 || key > 14)
            return {};

        const auto* row = key <= 7 ? sharps[clefCode - 1] : flats[clefCode - 1];
        const auto count = key <= 7 ? key : key - 7;
        return { row, row + count };
    }

    void ChangeKeySignAction::Dialog::fillKeyList (int keyCode)
    {
        const auto& order = getKeyOrder();
        const int flag = minorToggle.getToggleState() ? Measure::minorKeyFlag : 0;
        const auto key = keyCode & ~Measure::minorKeyFlag;

        keyList->clear (juce::dontSendNotification);

        for (size_t i = 0; i < order.size(); ++i)
            keyList->addItem (Measure::getKeySignatureName (order[i] | flag), (int) i + 1);

        const auto at = std::find (order.begin(), order.end(), key);
        keyList->setSelectedId (at == order.end() ? 1 : (int) (at - order.begin()) + 1, juce::dontSendNotification);
        repaint();
    }

    int ChangeKeySignAction::Dialog::getSelectedKey() const
    {
        const auto index = keyList->getSelectedId() - 1;
        const auto key = juce::isPositiveAndBelow (index, (int) getKeyOrder().size()) ? getKeyOrder()[(size_t) index] : getKeyOrder()[0];
        return key | (minorToggle.getToggleState() ? Measure::minorKeyFlag : 0);
    }

    void ChangeKeySignAction::Dialog::setMode (bool)
    {
        fillKeyList (getSelectedKey());
    }

    std::pair<int, int> ChangeKeySignAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);

        // The preview: a third of the width high, its width half-way between that and the width.
        const int previewHeight = inner / 3;
        const int previewWidth = (previewHeight + inner) / 2;
        int y = margin;
        previewArea = { margin + (inner - previewWidth) / 2, y, previewWidth, previewHeight };
        y += previewHeight + gap;

        majorToggle.setBounds (margin, y, inner / 2, row);
        minorToggle.setBounds (margin + inner / 2, y, inner - inner / 2, row);
        y += row + gap;

        keyList->setBounds (margin, y, inner, row);
        y += row + margin;
        return { width, y };
    }

    void ChangeKeySignAction::Dialog::paint (juce::Graphics& g)
    {
        ActionDialog::paint (g);

        if (previewArea.isEmpty())
            return;

        const auto area = previewArea.toFloat();
        const float s = area.getHeight() / 6.0f;
        const auto colour = cmn::getAppLookAndFeel().textColour;

        GraphicsPainter painter (g);
        painter.setColour (colour);
        painter.setFillColour (colour);
        painter.setLineWidth (1.0f);

        for (int line = 0; line < 5; ++line)
            painter.drawHorizontalLine (area.getY() + (float) line * s, area.getX(), area.getRight());

        const float clefX = area.getX() + 0.5f * s;

        if (clef >= 1 && clef <= 4)
        {
            painter.beginPath (pathFill);
            painter.drawClef (clef, juce::roundToInt (clefX), juce::roundToInt (area.getY()), s);
            painter.endPath();
        }

        const auto key = getSelectedKey() & ~Measure::minorKeyFlag;
        float x = clefX + 3.0f * s;

        for (auto step : getAccidentalSteps (clef, key))
        {
            const float y = area.getY() + (float) (step - 1) * s * 0.5f;
            painter.beginPath (pathFill);

            if (key <= 7)
                painter.drawSharp (x, y, s);
            else
                painter.drawFlat (x, y, s);

            painter.endPath();
            x += 0.75f * s;
        }
    }

    void ChangeKeySignAction::Dialog::onApply()
    {
        const auto key = getSelectedKey();

        if (key != measureKey)
            if (auto* manager = getActionManager())
                manager->runChangeKeySign (key, trackNumber, measureNumber, nullptr);
    }
}
