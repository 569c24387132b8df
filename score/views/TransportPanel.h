#pragma once

#include "ui/BaseDockingPanel.h"

#include <memory>

namespace pvl
{
    class BaseSongView;
    class TransportEditor;

    /** The panel docked at the bottom of a song view that holds the document's transport bar:
        no tabs, the transport editor fills it. Message thread only. */
    class TransportPanel : public cmn::BaseDockingPanel
    {
    public:
        static constexpr const char* title = "Transport";

        /** The largest thickness when the panel is docked with a resizer. */
        static constexpr int maximumResizableThickness = 720;

        TransportPanel (BaseSongView& view, const juce::String& settingsPrefix);
        ~TransportPanel() override;

        TransportEditor* getTransportEditor() const noexcept                { return transportEditor.get(); }

        void createPages() override                                         {}
        juce::String getSettingsKey() const override                        { return settingsKey; }
        int getPreferredThickness() const override;
        int getMinimumThickness() const override                            { return getPreferredThickness(); }
        int getMaximumThickness() const override;
        int getDefaultState() const override                                { return expanded; }

        void paint (juce::Graphics&) override                               {}
        void resized() override;

    private:
        std::shared_ptr<TransportEditor> transportEditor;
        juce::String settingsKey;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransportPanel)
    };
}
