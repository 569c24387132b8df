#pragma once

#include "commands/framework/EventListener.h"
#include "score/views/BaseSongView.h"

namespace pvl
{
    /** The editing view (view type 2): the document's tablature editor in the centre, the
        tracks panel on the left, the properties panel on the right, the transport and utilities
        panels at the bottom. It switches editing on for the document and serves the editing
        commands besides those of every song view. Message thread only. */
    class EditorView : public BaseSongView,
                       public EventListener
    {
    public:
        /** The settings prefixes of the view's panels and of its score pane. */
        static constexpr const char* settingsPrefix = "editor_";
        static constexpr const char* scoreSettingsPrefix = "editor.score.";

        /** The height the utilities panel takes when layout flags are applied. */
        static constexpr int presetUtilitiesHeight = 360;

        explicit EditorView (std::shared_ptr<SongDoc> document);
        ~EditorView() override;

        int getViewType() const override                                    { return 2; }
        const juce::String& getSettingsPrefix() const override;
        juce::StringArray getMenuBarNames() override;
        juce::PopupMenu getMenuForName (int index, const juce::String& name) override;
        void createContent() override;
        void applyLayoutFlags (int flags) override;

        void getAllCommands (juce::Array<juce::CommandID>&) override;
        bool perform (const InvocationInfo&) override;

        void onEvent (EventBase&) override;

    private:
        /** Runs one of the editing commands; false for any other id. */
        bool performEditingCommand (int commandId);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorView)
    };
}
