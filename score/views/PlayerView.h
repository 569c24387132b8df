#pragma once

#include "score/views/BaseSongView.h"

namespace pvl
{
    /** The common base of the two playing views (the 3D view and the viewer): the main menu
        bar's menus for the view, the command that toggles the score window, and the layout of
        its content. It ignores the document's change notifications. Message thread only. */
    class PlayerView : public BaseSongView
    {
    public:
        /** "Score": shows or hides the score window of the playing views. */
        static constexpr int toggleScoreWindowCommand = 0x3201c;

        explicit PlayerView (std::shared_ptr<SongDoc> document);
        ~PlayerView() override;

        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForName (int index, const juce::String& name) override;

        /** Does nothing: the playing views take no layout flags. */
        void applyLayoutFlags (int) override                                {}

        void getAllCommands (juce::Array<juce::CommandID>&) override;
        bool perform (const InvocationInfo&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayerView)
    };
}
