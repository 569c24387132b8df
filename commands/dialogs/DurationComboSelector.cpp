#include "commands/dialogs/DurationComboSelector.h"

namespace pvl
{
    DurationComboSelector::DurationComboSelector (SongDoc* doc) : document (doc)
    {
        addAndMakeVisible (box);
        setSize (240, 40);
    }

    DurationComboSelector::~DurationComboSelector() = default;

    void DurationComboSelector::resized()
    {
        box.setBounds (getLocalBounds().reduced (6));
    }
}
