#pragma once

#include "ui/AppComboBox.h"

namespace pvl
{
    class InstrumentManager;

    /** A chooser of the 129 General MIDI instruments (0 the drum kit), grouped in sub-menus by
        instrument group; item id = instrument + 1. The group holding the selected instrument is
        ticked. */
    class InstrumentComboBox : public cmn::AppComboBox,
                               private juce::ComboBox::Listener
    {
    public:
        /** With showMappings and a manager, an instrument whose synth is not the default names its
            synth configuration after it. */
        InstrumentComboBox (int selectedInstrument, bool showMappings, const InstrumentManager* manager = nullptr);
        ~InstrumentComboBox() override;

        /** The selected instrument, −1 when nothing is selected. */
        int getSelectedInstrument() const                           { return getSelectedId() - 1; }

        /** An instrument's text in the list. */
        juce::String getItemText (int instrument) const;

    private:
        void comboBoxChanged (juce::ComboBox*) override;
        void tickGroups (int selectedId);

        const bool showMappings;
        const InstrumentManager* const manager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentComboBox)
    };
}
