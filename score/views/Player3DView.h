#pragma once

#include "score/views/PlayerView.h"

namespace pvl
{
    /** The 3D view (view type 4). Its 3D content is not built yet: the view shows nothing but
        serves the commands of every playing view. Message thread only. */
    class Player3DView : public PlayerView
    {
    public:
        static constexpr const char* settingsPrefix = "3d.";

        explicit Player3DView (std::shared_ptr<SongDoc> document);
        ~Player3DView() override;

        int getViewType() const override                                    { return 4; }
        const juce::String& getSettingsPrefix() const override;
        void createContent() override                                       {}
        void paint (juce::Graphics&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Player3DView)
    };
}
