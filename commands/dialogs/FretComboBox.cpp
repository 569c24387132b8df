#include "commands/dialogs/FretComboBox.h"

namespace pvl
{
    FretComboBox::FretComboBox()
    {
        for (int fret = 0; fret <= highestFret; ++fret)
            addItem (juce::String (fret), fret + 1);
    }

    void FretComboBox::setFret (int fret)
    {
        setSelectedId (juce::isPositiveAndNotGreaterThan (fret, highestFret) ? fret + 1 : 0, juce::dontSendNotification);
    }
}
