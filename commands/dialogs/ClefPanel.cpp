#include "commands/dialogs/ClefPanel.h"

#include "score/model/Measure.h"
#include "ui/AppComboBox.h"
#include "ui/BaseLookAndFeel.h"

namespace pvl
{
    ClefPanel::ClefPanel (int initialClef)
        : startClef (initialClef), clefList (std::make_unique<cmn::AppComboBox>())
    {
        for (int code = 1; code <= 4; ++code)
            clefList->addItem (Measure::getClefName (code), code);

        addAndMakeVisible (*clefList);
        setClef (initialClef);
        layoutForWidth (240);
    }

    ClefPanel::~ClefPanel() = default;

    int ClefPanel::getClef() const noexcept
    {
        const auto id = clefList->getSelectedId();
        return id != 0 ? id : startClef;
    }

    void ClefPanel::setClef (int newClef)
    {
        clefList->setSelectedId (juce::isPositiveAndNotGreaterThan (newClef, 4) ? newClef : 0, juce::dontSendNotification);
    }

    void ClefPanel::layoutForWidth (int width)
    {
        const int margin = cmn::uiScaleX (0.6f), row = cmn::uiScaleY (1.6f);
        setSize (width, row + 2 * margin);
        resized();
    }

    void ClefPanel::resized()
    {
        const int margin = cmn::uiScaleX (0.6f);
        clefList->setBounds (getLocalBounds().reduced (margin));
    }
}
