#pragma once

#include "score/views/PlayerView.h"

namespace pvl
{
    /** The viewer (view type 5): the document's tablature editor set up for reading, with the
        transport and utilities panels docked below it. Editing is off for the whole document
        while it is shown. Message thread only. */
    class ScoreView : public PlayerView
    {
    public:
        /** The settings prefixes of the view's panels and of its score pane. */
        static constexpr const char* settingsPrefix = "live.";
        static constexpr const char* scoreSettingsPrefix = "viewer.score.";

        explicit ScoreView (std::shared_ptr<SongDoc> document);
        ~ScoreView() override;

        int getViewType() const override                                    { return 5; }
        const juce::String& getSettingsPrefix() const override;
        void createContent() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreView)
    };
}
