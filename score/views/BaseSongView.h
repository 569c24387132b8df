#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace pvl
{
    class SongDoc;
    class TracksPanel;
    class PropertiesPanel;
    class UtilitesPanel;
    class TransportPanel;

    /** The base of the song views a song editor shows one at a time: the editor view (view type
        2), the 3D view (4) and the viewer (5). A view owns its docked panels around a central
        component (the document's tablature editor, which the document owns and the view only
        shares), lays them out, serves a fixed set of application commands through the
        document's command manager, accepts dropped song and audio files and recordings, and
        keeps the document's MIDI channels in step with instrument and audio-device changes.

        Made by the song editor, which calls activate when it installs the view and deactivate
        when it replaces it. Message thread only.
    */
    class BaseSongView : public juce::Component,
                         public juce::ApplicationCommandTarget,
                         public juce::ChangeListener,
                         public juce::DragAndDropTarget,
                         public juce::FileDragAndDropTarget,
                         public juce::Timer
    {
    public:
        /** Period of the timer that gives the central component the focus once the view shows. */
        static constexpr int focusPollMs = 30;

        /** Width of the frame drawn while an accepted drag is over the view. */
        static constexpr int dragFrameWidth = 3;

        /** The update kind posted after a tracks refresh owed while the view was hidden. */
        static constexpr int tracksRefreshUpdateKind = 19;

        /** The extension of the native song file, compared exactly. */
        static constexpr const char* songExtension = "song";

        /** The component id of the recordings history tree: recordings dragged from it (or
            from a component inside it) may be dropped on a view as backing tracks. */
        static constexpr const char* recordingsHistoryId = "recordingsHistory";

        explicit BaseSongView (std::shared_ptr<SongDoc> document);
        ~BaseSongView() override;

        //==============================================================================
        /** 2 editor view, 4 3D view, 5 viewer. */
        virtual int getViewType() const = 0;

        /** The prefix of the settings keys of the view's docked panels. */
        virtual const juce::String& getSettingsPrefix() const = 0;

        virtual juce::StringArray getMenuBarNames() = 0;
        virtual juce::PopupMenu getMenuForName (int index, const juce::String& name) = 0;

        /** Makes the central component and the docked panels. */
        virtual void createContent() = 0;

        /** Sets the bounds of the central component, when there is one. */
        virtual void setContentBounds (juce::Rectangle<int> area);

        /** Applies the layout flags the song editor hands on after opening a document. */
        virtual void applyLayoutFlags (int flags) = 0;

        /** The song editor installed the view: it starts listening and makes its content. */
        virtual void activate();

        /** The song editor replaced the view: it stops listening and lets go of its content. */
        virtual void deactivate();

        //==============================================================================
        const std::shared_ptr<SongDoc>& getDocument() const noexcept            { return document; }
        juce::Component* getContent() const noexcept                            { return content.get(); }
        TracksPanel* getTracksPanel() const noexcept                            { return tracksPanel.get(); }
        PropertiesPanel* getPropertiesPanel() const noexcept                    { return propertiesPanel.get(); }
        UtilitesPanel* getUtilitiesPanel() const noexcept                       { return utilitiesPanel.get(); }
        TransportPanel* getTransportPanel() const noexcept                      { return transportPanel.get(); }
        bool isInitialised() const noexcept                                     { return initialised; }
        bool isDragHighlighted() const noexcept                                 { return dragHighlight; }

        /** The extension of a path as the drop checks see it: the text after the last dot when
            that dot comes after the last separator, leading dots removed; else empty. */
        static juce::String getDropExtension (const juce::String& path);

        /** A hook for the panel state and audio drops of the timeline side: told of every file
            accepted by filesDropped before the view handles it; answering true means handled. */
        std::function<bool (const juce::StringArray& files)> onFilesDropped;

        //==============================================================================
        void setVisible (bool shouldBeVisible) override;
        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void paintOverChildren (juce::Graphics&) override;
        bool keyPressed (const juce::KeyPress&) override;
        void resized() override;
        void childBoundsChanged (juce::Component*) override;
        void handleCommandMessage (int) override                                {}
        void timerCallback() override                                           {}

        // juce::ApplicationCommandTarget
        juce::ApplicationCommandTarget* getNextCommandTarget() override;
        void getAllCommands (juce::Array<juce::CommandID>&) override;
        void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override;
        bool perform (const InvocationInfo&) override;

        // juce::ChangeListener: the instrument manager or the audio device manager
        void changeListenerCallback (juce::ChangeBroadcaster*) override;

        // juce::DragAndDropTarget: recordings dragged from the recordings history
        bool isInterestedInDragSource (const SourceDetails&) override;
        void itemDragEnter (const SourceDetails&) override;
        void itemDragMove (const SourceDetails&) override                       {}
        void itemDragExit (const SourceDetails&) override;
        void itemDropped (const SourceDetails&) override;

        // juce::FileDragAndDropTarget
        bool isInterestedInFileDrag (const juce::StringArray& files) override;
        void fileDragEnter (const juce::StringArray&, int, int) override;
        void fileDragMove (const juce::StringArray&, int, int) override         {}
        void fileDragExit (const juce::StringArray&) override;
        void filesDropped (const juce::StringArray& files, int x, int y) override;

    protected:
        /** Runs one of the commands every song view serves; false for any other id. */
        bool performSongViewCommand (int commandId);

        /** Whether the file can be read by an audio format and is no folder. */
        static bool isOpenableAudioFile (const juce::String& path);

        /** Adds the audio file as a backing track on a later message-loop turn, if the document
            is still the current one then. */
        void addBackingTrackLater (const juce::String& path);

        void setContent (std::shared_ptr<juce::Component> newContent);

        /** Shows the document's tablature pane (built when missing) as the content, set up with
            the settings of the view whose score keys start with the prefix. */
        void showTablature (const juce::String& scoreSettingsPrefix);

        /** Docks the transport panel and, above it, the utilities panel at the bottom. */
        void dockBottomPanels();

        bool syncPending = false;
        bool refreshPending = false;
        bool dragHighlight = false;
        std::shared_ptr<SongDoc> document;
        std::shared_ptr<juce::Component> content;
        std::shared_ptr<TracksPanel> tracksPanel;
        std::shared_ptr<PropertiesPanel> propertiesPanel;
        std::shared_ptr<UtilitesPanel> utilitiesPanel;
        std::shared_ptr<TransportPanel> transportPanel;
        bool initialised = false;
        bool inLayout = false;

        /** Gives the central component the keyboard focus once the view is on screen. */
        class InitialFocusSetter : public juce::Timer
        {
        public:
            explicit InitialFocusSetter (BaseSongView& view);
            void timerCallback() override;

        private:
            juce::Component::SafePointer<BaseSongView> view;
        };

        std::unique_ptr<InitialFocusSetter> focusSetter;

    private:
        void setDragHighlight (bool highlighted);
        void listenToApplication (bool shouldListen);
        void resyncChannels();

        int nestedDrops = 0;

        JUCE_DECLARE_WEAK_REFERENCEABLE (BaseSongView)
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BaseSongView)
    };
}
