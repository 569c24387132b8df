#include "commands/edit/GotoAction.h"

#include "commands/edit/GotoMarkerAction.h"
#include "commands/framework/ActionCategoty.h"
#include "commands/framework/ActionManager.h"
#include "platform/Clock.h"
#include "score/doc/Caret.h"
#include "score/doc/EditorCache.h"
#include "score/doc/SongDoc.h"
#include "score/layout/SongManager.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "ui/AppComboBox.h"
#include "ui/AppLabel.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    GotoAction::GotoAction (SongDoc* doc)
        : EditActionBase (doc, "Go to...", "Go to", actionId, actionFlags, juce::KeyPress ('g', juce::ModifierKeys (juce::ModifierKeys::ctrlModifier), 0))
    {
    }

    bool GotoAction::isEnabled() const
    {
        const auto song = getSong();
        return song != nullptr && song->countMeasureHeaders() > 0;
    }

    bool GotoAction::execute (const std::shared_ptr<ActionContextBase>& context)
    {
        auto* c = dynamic_cast<ActionContext*> (context.get());
        return c != nullptr && goToMeasure (c->measureNumber);
    }
}

//==============================================================================
namespace pvl
{
    namespace
    {
        /** The number typed so far and when its last digit came, shared by every go-to dialog. */
        struct TypedNumber
        {
            int number = 0;
            std::int64_t lastDigitMs = 0;
        };

        TypedNumber& typedNumber()
        {
            static TypedNumber typed;
            return typed;
        }

        constexpr const char* gotoTypeKey = "app.goto.type";
    }

    GotoAction::Dialog::Dialog (SongDoc* document)
        : ActionDialog (document, "Go to", cmn::AppDialogPanel::okButton | cmn::AppDialogPanel::cancelButton),
          modeList (std::make_unique<cmn::AppComboBox>()),
          targetList (std::make_unique<cmn::AppComboBox>()),
          caption (std::make_unique<cmn::AppLabel> (juce::String(), juce::String()))
    {
        setWantsKeyboardFocus (true);
        const auto song = getSong();

        if (document != nullptr)
        {
            std::shared_ptr<Measure> measure;

            if (document->isPlaying())
                measure = document->getEditorCache().getPlayingMeasure();

            if (measure == nullptr)
                measure = document->getCaret()->getMeasure();

            if (measure != nullptr && measure->getHeader() != nullptr)
                initialMeasure = measure->getHeader()->getNumber();
        }

        if (song != nullptr)
            for (const auto& header : song->getMeasureHeaders())
                if (header->getMarker() != nullptr)
                    markers.emplace_back (header->getNumber(), header->getMarker()->getText());

        juce::String gotoLabel ("Go To");

        if (auto* manager = getActionManager())
            if (const auto action = manager->findAction (GotoMarkerAction::actionId))
                gotoLabel = action->getName();

        modeList->addItem (gotoLabel + " " + categoryName (10, "Measure"), measureMode);

        if (! markers.empty())
            modeList->addItem (gotoLabel + " " + categoryName (18, "Label"), labelMode);

        int mode = measureMode;

        if (! markers.empty() && document != nullptr)
            if (auto* settings = document->getMainSettings())
                mode = juce::jlimit ((int) measureMode, (int) labelMode, settings->getIntValue (gotoTypeKey, measureMode));

        modeList->onChange = [this] { fillTargets(); };
        caption->setJustificationType (juce::Justification::centredRight);

        addAndMakeVisible (*modeList);
        addAndMakeVisible (*caption);
        addAndMakeVisible (*targetList);

        modeList->setSelectedId (mode, juce::sendNotificationAsync);
        updateSize();
    }

    GotoAction::Dialog::~Dialog() = default;

    juce::String GotoAction::Dialog::categoryName (int categoryId, const juce::String& fallback) const
    {
        if (auto* manager = getActionManager())
            if (const auto category = manager->findCategory (categoryId))
                return category->getName();

        return fallback;
    }

    void GotoAction::Dialog::fillTargets()
    {
        const bool labels = modeList->getSelectedId() == labelMode;
        const auto measureWord = categoryName (10, "Measure");
        caption->setText ((labels ? categoryName (18, "Label") : measureWord) + ":", juce::dontSendNotification);
        targetList->clear (juce::dontSendNotification);

        if (labels)
        {
            for (const auto& [number, text] : markers)
                targetList->addItem (measureWord + " " + juce::String (number) + " - " + text, number);

            if (! markers.empty())
                targetList->setSelectedId (markers.front().first, juce::dontSendNotification);

            return;
        }

        if (const auto song = getSong())
        {
            for (const auto& header : song->getMeasureHeaders())
            {
                auto text = measureWord + " " + juce::String (header->getNumber());

                if (header->getMarker() != nullptr)
                    text << " - " << header->getMarker()->getText();

                targetList->addItem (text, header->getNumber());
            }
        }

        targetList->setSelectedId (initialMeasure, juce::dontSendNotification);
    }

    void GotoAction::Dialog::typeDigit (int digit)
    {
        if (modeList->getSelectedId() == labelMode)
            return;

        auto& typed = typedNumber();
        const auto now = plat::Clock::get().getMilliseconds();
        const bool extends = now - typed.lastDigitMs <= typingIntervalMs;

        // Keep the number within an int: a long run of digits simply starts again.
        typed.number = extends && typed.number < 100000000 ? typed.number * 10 + digit : digit;
        typed.lastDigitMs = now;

        if (typed.number >= 1 && typed.number <= targetList->getNumItems())
            targetList->setSelectedId (typed.number, juce::dontSendNotification);
    }

    bool GotoAction::Dialog::keyPressed (const juce::KeyPress& key)
    {
        const auto c = key.getTextCharacter();

        if (c >= '0' && c <= '9' && ! key.getModifiers().isAnyModifierKeyDown())
        {
            typeDigit ((int) (c - '0'));
            return true;
        }

        return ActionDialog::keyPressed (key);
    }

    std::pair<int, int> GotoAction::Dialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);
        const int captionWidth = inner / 3;
        int y = margin;

        modeList->setBounds (margin, y, inner, row);
        y += row + gap;
        caption->setBounds (margin, y, captionWidth, row);
        targetList->setBounds (margin + captionWidth + gap, y, juce::jmax (0, inner - captionWidth - gap), row);
        y += row + margin;
        return { width, y };
    }

    void GotoAction::Dialog::onOk()
    {
        if (auto* settings = getDocument() != nullptr ? getDocument()->getMainSettings() : nullptr)
            settings->setValue (gotoTypeKey, modeList->getSelectedId());

        if (auto* manager = getActionManager())
            manager->runGoto (targetList->getSelectedId(), nullptr);
    }
}
