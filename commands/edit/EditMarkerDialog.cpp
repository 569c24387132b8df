#include "commands/edit/EditMarkerDialog.h"

#include "commands/edit/EditMarkerAction.h"
#include "commands/framework/ActionManager.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Song.h"
#include "ui/AppComboBox.h"
#include "ui/AppTextEditor.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    namespace
    {
        juce::String getMarkerDialogTitle (SongDoc* document, int actionId)
        {
            return document != nullptr ? document->getActionManager().getActionDescription (actionId) : juce::String ("Label");
        }

        unsigned buttonsFor (int actionId)
        {
            return actionId == EditMarkerAction::actionId
                       ? cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::clearButton | cmn::AppDialogPanel::cancelButton
                       : cmn::AppDialogPanel::applyButton | cmn::AppDialogPanel::cancelButton;
        }

        std::shared_ptr<Marker> markerOf (const Song* song, int number)
        {
            if (song == nullptr || number < 1)
                return nullptr;

            const auto header = song->getMeasureHeader (number - 1);
            return header != nullptr ? header->getMarker() : nullptr;
        }
    }

    EditMarkerDialog::EditMarkerDialog (SongDoc* doc, int id, int measure)
        : ActionDialog (doc, getMarkerDialogTitle (doc, id), buttonsFor (id)),
          actionId (id), measureNumber (measure),
          measureList (std::make_unique<cmn::AppComboBox>()),
          titleEditor (std::make_unique<cmn::AppTextEditor> (juce::String(), (juce::juce_wchar) 0)),
          namesButton (std::make_unique<juce::TextButton>())
    {
        const auto song = getSong();
        dialogMeasure = measure;
        bool titleSet = false;

        if (dialogMeasure < 1)
        {
            if (doc != nullptr)
                if (const auto& caretMeasure = doc->getCaret()->getMeasure())
                    dialogMeasure = caretMeasure->getHeader()->getNumber();

            titleSet = true;        // the default title, a new marker's empty text
        }

        const int count = song != nullptr ? song->countMeasureHeaders() : 0;
        dialogMeasure = count > 0 ? juce::jlimit (1, count, dialogMeasure) : 0;

        if (song != nullptr)
        {
            for (const auto& header : song->getMeasureHeaders())
            {
                auto text = "Measure " + juce::String (header->getNumber());

                if (const auto& marker = header->getMarker())
                    text << " - " << marker->getText();

                measureList->addItem (text, header->getNumber());
            }
        }

        if (! titleSet)
            if (const auto marker = markerOf (song.get(), dialogMeasure))
                startTitle = marker->getText();

        titleEditor->setText (startTitle, false);
        namesButton->onClick = [this]
        {
            juce::Component::SafePointer<EditMarkerDialog> safe (this);
            makeNamesMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (namesButton.get()),
                                           [safe] (int result) { if (safe != nullptr) safe->choosePredefinedName (result); });
        };

        measureList->onChange = [this] { showMarkerOfSelection(); };

        for (auto* c : std::initializer_list<juce::Component*> { &measureLabel, measureList.get(), &titleLabel, titleEditor.get(), namesButton.get() })
            addAndMakeVisible (*c);

        measureList->setSelectedId (dialogMeasure, juce::sendNotificationSync);
        updateSize();
    }

    EditMarkerDialog::~EditMarkerDialog() = default;

    bool EditMarkerDialog::isEditing() const noexcept
    {
        return actionId == EditMarkerAction::actionId;
    }

    const juce::StringArray& EditMarkerDialog::getPredefinedNames()
    {
        static const juce::StringArray names { "Intro", "Verse", "Chorus", "Bridge", "Solo", "Outro" };
        return names;
    }

    void EditMarkerDialog::choosePredefinedName (int menuId)
    {
        if (juce::isPositiveAndNotGreaterThan (menuId, getPredefinedNames().size()) && menuId > 0)
            titleEditor->setText (getPredefinedNames()[menuId - 1], false);
    }

    juce::PopupMenu EditMarkerDialog::makeNamesMenu() const
    {
        juce::PopupMenu menu;
        const auto& names = getPredefinedNames();

        for (int i = 0; i < names.size(); ++i)
            menu.addItem (i + 1, names[i], true, titleEditor->getText() == names[i]);

        return menu;
    }

    void EditMarkerDialog::showMarkerOfSelection()
    {
        if (const auto marker = markerOf (getSong().get(), measureList->getSelectedId()))
            titleEditor->setText (marker->getText(), false);
        else
            titleEditor->setText (isEditing() ? startTitle : juce::String(), false);
    }

    std::pair<int, int> EditMarkerDialog::layoutContent (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f), gap = cmn::uiScaleY (0.3f);
        const int inner = juce::jmax (0, width - 2 * margin);
        const int labelWidth = juce::jmin (inner, 70), buttonWidth = juce::jmin (juce::jmax (0, inner - labelWidth), row);

        measureLabel.setBounds (margin, margin, labelWidth, row);
        measureList->setBounds (margin + labelWidth, margin, inner - labelWidth, row);

        const int y = margin + row + gap;
        titleLabel.setBounds (margin, y, labelWidth, row);
        titleEditor->setBounds (margin + labelWidth, y, juce::jmax (0, inner - labelWidth - buttonWidth), row);
        namesButton->setBounds (margin + inner - buttonWidth, y, buttonWidth, row);
        return { width, y + row + margin };
    }

    void EditMarkerDialog::onApply()
    {
        auto* manager = getActionManager();

        if (manager == nullptr)
            return;

        const auto selected = measureList->getSelectedId();
        const auto text = titleEditor->getText();

        if (isEditing())
            manager->runEditMarker (dialogMeasure, selected, {}, text, markerColour);
        else
            manager->runAddMarker (selected, {}, text, markerColour);
    }

    void EditMarkerDialog::onClear()
    {
        if (isEditing())
            if (auto* manager = getActionManager())
                manager->runRemoveMarker (measureList->getSelectedId());
    }
}
