#pragma once

#include "commands/framework/EventListener.h"
#include "ui/AppComboBox.h"

namespace pvl
{
    class SongDoc;
    class TablatureEditor;

    /** The zoom drop-down of the instrument-panel toolbar: one item per zoom step. Choosing one
        asks for that zoom (zoom event of kind 1); a zoom that took effect elsewhere (kind 2) is
        shown without a new request. */
    class TablatureZoomCombo : public cmn::AppComboBox,
                               public EventListener,
                               private juce::ComboBox::Listener
    {
    public:
        /** The pane gives the current zoom and takes the focus after a choice. */
        TablatureZoomCombo (SongDoc& document, TablatureEditor& pane);
        ~TablatureZoomCombo() override;

        void onEvent (EventBase&) override;

    private:
        void comboBoxChanged (juce::ComboBox*) override;

        SongDoc& document;
        TablatureEditor& pane;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TablatureZoomCombo)
    };
}
