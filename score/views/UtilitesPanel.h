#pragma once

#include "ui/BaseDockingPanel.h"

#include <array>

namespace pvl
{
    class BaseSongView;

    /** The resizable panel docked at the bottom of a song view: the mixer, the instrument panels
        of the editor view, the timeline and the plug-in host, one tab each, by view type. It
        starts collapsed when the main window is lower than 800 pixels. Message thread only. */
    class UtilitesPanel : public cmn::BaseDockingPanel
    {
    public:
        static constexpr const char* title = "Utilites";

        /** The main window's height from which the panel starts expanded. */
        static constexpr int expandedFromHeight = 800;

        /** The kinds of page, as indexes of the page table. */
        enum PageKind
        {
            fretBoardPage = 0,
            measureMatrixPage,
            mixerPage,
            plgHostPage,
            pianoPage,
            scoreWindowPage,
            timelinePage,
            sparePage,
            numPageKinds
        };

        /** The commands whose names title the pages. */
        static constexpr int mixerCommand = 0x3201b;
        static constexpr int scoreWindowCommand = 0x3201c;
        static constexpr int fretBoardCommand = 0x32015;
        static constexpr int pianoCommand = 0x32014;
        static constexpr int measureMatrixCommand = 0x32016;
        static constexpr int timelineCommand = 0x32018;
        static constexpr int plgHostCommand = 0x32019;

        UtilitesPanel (BaseSongView& view, const juce::String& settingsPrefix);
        ~UtilitesPanel() override;

        /** The tab index each kind of page got in the utilities panel built last, or -1; the
            view-panel commands read it to open the right tab. Process-wide. */
        static int getPageTab (int pageKind) noexcept;

        void createPages() override;
        juce::String getSettingsKey() const override                    { return settingsKey; }
        int getPreferredThickness() const override;
        int getMinimumThickness() const override                        { return getPreferredThickness(); }
        int getMaximumThickness() const override;
        int getDefaultState() const override;

    private:
        static std::array<int, numPageKinds>& pageTable() noexcept;

        BaseSongView& view;
        juce::String settingsKey;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UtilitesPanel)
    };
}
