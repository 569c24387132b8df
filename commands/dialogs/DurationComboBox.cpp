#include "commands/dialogs/DurationComboBox.h"

namespace pvl
{
    DurationComboBox::DurationComboBox (int longestValue)
    {
        if (longestValue <= Duration::whole)
            values.push_back (Duration::whole);

        if (longestValue <= Duration::half)
            values.push_back (Duration::half);

        for (int value : { (int) Duration::quarter, (int) Duration::eighth, (int) Duration::sixteenth,
                           (int) Duration::thirtySecond, (int) Duration::sixtyFourth })
            values.push_back (value);

        for (size_t i = 0; i < values.size(); ++i)
            addItem (Duration::getNameOfValue (values[i]), (int) i + 1);

        setDuration (Duration (Duration::quarter));
    }

    DurationComboBox::~DurationComboBox() = default;

    void DurationComboBox::setDuration (const Duration& duration)
    {
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (values[i] == duration.getValue())
            {
                setSelectedId ((int) i + 1, juce::dontSendNotification);
                return;
            }
        }

        setSelectedId (0, juce::dontSendNotification);
    }

    Duration DurationComboBox::getDurationForId (int itemId) const
    {
        if (itemId < 1 || itemId > (int) values.size())
            return Duration (Duration::quarter);

        return Duration (values[(size_t) itemId - 1]);
    }
}
