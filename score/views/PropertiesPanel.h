#pragma once

#include "ui/BaseDockingPanel.h"

namespace pvl
{
    class BaseSongView;

    /** The panel docked on the right of the editor view: the measure, beat and note-effect
        property editors of the document, one tab each. It starts collapsed when the main window
        is narrower than 1400 pixels. Message thread only. */
    class PropertiesPanel : public cmn::BaseDockingPanel
    {
    public:
        static constexpr const char* title = "Properties";

        /** The main window's width from which the panel starts expanded. */
        static constexpr int expandedFromWidth = 1400;

        /** The commands whose names title the measure, beat and note-effect tabs. */
        static constexpr int measureWindowCommand = 0x32011;
        static constexpr int beatWindowCommand = 0x32012;
        static constexpr int noteWindowCommand = 0x32013;

        PropertiesPanel (BaseSongView& view, const juce::String& settingsPrefix);
        ~PropertiesPanel() override;

        void createPages() override;
        juce::String getSettingsKey() const override                    { return settingsKey; }
        int getPreferredThickness() const override;
        int getMinimumThickness() const override                        { return getPreferredThickness(); }
        int getMaximumThickness() const override                        { return 500; }
        int getDefaultState() const override;

    private:
        BaseSongView& view;
        juce::String settingsKey;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PropertiesPanel)
    };
}
