#pragma once

#include "commands/framework/EventListener.h"
#include "ui/BaseDockingPanel.h"
#include "ui/TabbedPagesButton.h"

#include <memory>

namespace pvl
{
    class BaseSongView;
    class SongDoc;
    class TracksEditor;

    /** The panel docked on the left of the editor view: the document's tracks editor on its
        first tab, and three command buttons as further tabs (collapse all tracks, expand all
        tracks, add a score track). Message thread only. */
    class TracksPanel : public cmn::BaseDockingPanel
    {
    public:
        static constexpr const char* title = "Tracks";

        /** The command of the first tab's title (the Tracks window command). */
        static constexpr int tracksWindowCommand = 0x32010;

        /** A tab that runs a command: an icon that is enabled while the command is available. */
        class TracksPanelButton : public cmn::TabbedPagesButton,
                                  public EventListener
        {
        public:
            TracksPanelButton (const juce::String& name, cmn::TabbedPagesBar& bar, std::shared_ptr<SongDoc> document,
                               int commandId, int iconResourceId);
            ~TracksPanelButton() override;

            int getCommandId() const noexcept                           { return commandId; }
            int getIconResourceId() const noexcept                      { return iconResourceId; }
            bool hasIcon() const noexcept                               { return icon != nullptr; }

            /** Takes the command's availability as the enabled state. */
            void updateEnabledState();

            void onEvent (EventBase&) override;
            void lookAndFeelChanged() override;
            void paintButton (juce::Graphics&, bool over, bool down) override;

        protected:
            void clicked (const juce::ModifierKeys&) override;

        private:
            void loadIcon();

            std::unique_ptr<juce::Drawable> icon;
            std::shared_ptr<SongDoc> document;
            int commandId = 0;
            int iconResourceId = 0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracksPanelButton)
        };

        TracksPanel (BaseSongView& view, const juce::String& settingsPrefix);
        ~TracksPanel() override;

        const std::shared_ptr<TracksEditor>& getTracksEditor() const noexcept  { return tracksEditor; }

        void createPages() override;
        juce::String getSettingsKey() const override                    { return settingsKey; }
        int getPreferredThickness() const override;
        int getMinimumThickness() const override                        { return 50; }
        int getMaximumThickness() const override                        { return 500; }
        int getDefaultState() const override                            { return expanded; }
        cmn::TabbedPagesButton* createTabButton (cmn::TabbedPagesBar&, const juce::String& name, int index) override;
        void visibilityChanged() override;

    private:
        BaseSongView& view;
        std::shared_ptr<TracksEditor> tracksEditor;
        juce::String settingsKey;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracksPanel)
    };
}
