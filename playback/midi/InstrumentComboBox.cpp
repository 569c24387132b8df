#include "playback/midi/InstrumentComboBox.h"

#include "playback/midi/InstrumentManager.h"
#include "score/model/GeneralMidiTables.h"

namespace pvl
{
    InstrumentComboBox::InstrumentComboBox (int selectedInstrument, bool mappings, const InstrumentManager* m)
        : showMappings (mappings), manager (m)
    {
        auto* root = getRootMenu();

        for (const auto& group : getMidiInstrumentGroups())
        {
            juce::PopupMenu sub;
            bool holdsSelected = false;

            for (const int instrument : group.getInstruments())
            {
                sub.addItem (instrument + 1, getItemText (instrument), true, instrument == selectedInstrument);
                holdsSelected = holdsSelected || instrument == selectedInstrument;

                if (instrument == 0)
                    sub.addSeparator();
            }

            root->addSubMenu (group.getName(), sub, true, nullptr, holdsSelected);
        }

        setSelectedId (selectedInstrument > 0 ? selectedInstrument + 1 : 1, juce::dontSendNotification);
        addListener (this);
    }

    InstrumentComboBox::~InstrumentComboBox()
    {
        removeListener (this);
    }

    juce::String InstrumentComboBox::getItemText (int instrument) const
    {
        auto text = InstrumentManager::getInstrumentName (instrument);

        if (showMappings && manager != nullptr)
            {
                juce::String name, synth;
                manager->getInstrumentSynthNames (instrument, name, synth);
                if (synth.isNotEmpty())
                    text << " [ " << synth << " ]";
            }

        return text;
    }

    void InstrumentComboBox::comboBoxChanged (juce::ComboBox*)
    {
        tickGroups (getSelectedId());
    }

    void InstrumentComboBox::tickGroups (int selectedId)
    {
        // The root menu's sub-menu items are rebuilt with the new ticks.
        juce::PopupMenu rebuilt;
        const auto& groups = getMidiInstrumentGroups();
        size_t g = 0;

        for (juce::PopupMenu::MenuItemIterator it (*getRootMenu()); it.next();)
        {
            auto item = it.getItem();

            if (item.subMenu != nullptr && g < groups.size())
            {
                const auto& list = groups[g++].getInstruments();
                item.isTicked = std::find (list.begin(), list.end(), selectedId - 1) != list.end();
            }

            rebuilt.addItem (item);
        }

        *getRootMenu() = rebuilt;
    }
}
