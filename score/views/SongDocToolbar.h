#pragma once

#include "commands/framework/EventListener.h"
#include "dsp/gui/MeterComp.h"
#include "score/model/Track.h"
#include "ui/SvgButtonsGroup.h"
#include "ui/SvgDrawableButton.h"

#include <memory>

namespace pvl
{
    class TransportEditor;
    class TransportIndicator;
    class SongDoc;

    /** The strip across the top of the song editor: the main-menu, open, save, undo, redo and
        tuner buttons on the left, the master level meter with its volume control and the three
        view-mode buttons on the right. Every button runs its command through the application on
        a later message-loop turn; the toolbar keeps the buttons' enabled and toggle states in
        step with the document and drops what does not fit when it is narrow: first the tuner,
        then open, save, undo and redo, then the main-menu button; on the right the meter before
        the view-mode buttons. Undo and Redo show only in the editor view.

        The transport's position indicator in the middle belongs to the transport bar, which
        does not make one yet: the toolbar leaves it out. Message thread only.
    */
    class SongDocToolbar : public juce::Component,
                           public juce::ChangeListener,
                           public juce::Button::Listener,
                           public EventListener,
                           public cmn::SvgButtonsGroup::Listener,
                           public cmn::LevelWatcher::MeterCompBase::Listener,
                           public Track::Listener
    {
    public:
        /** The commands of the buttons. */
        static constexpr int mainMenuCommand = 0x30009;
        static constexpr int newSongCommand = 0x30000;
        static constexpr int openCommand = 0x30004;
        static constexpr int saveCommand = 0x30005;
        static constexpr int undoCommand = 0x31006;
        static constexpr int redoCommand = 0x31007;
        static constexpr int tunerCommand = 0x3d02c;
        static constexpr int editorModeCommand = 0x3201f;
        static constexpr int viewerModeCommand = 0x32022;
        static constexpr int mode3dCommand = 0x32021;

        /** The tooltip of the main-menu button. */
        static constexpr const char* mainMenuText = "Main menu";

        explicit SongDocToolbar (std::shared_ptr<SongDoc> document);
        ~SongDocToolbar() override;

        /** The editor-mode flag becomes (mode == 2), then the toolbar lays itself out again. */
        void setViewMode (int mode);
        bool isEditorMode() const noexcept                              { return editorMode; }

        /** Brings the buttons' enabled and toggle states in step with the document. */
        void updateButtons();

        /** The command of one of the toolbar's buttons, or -1. */
        int getCommandId (juce::Component* component) const;

        /** The controls, for the song editor and tests. */
        cmn::SvgDrawableButton* getMainMenuButton() const noexcept      { return mainMenuButton.get(); }
        cmn::SvgDrawableButton* getOpenButton() const noexcept          { return openButton.get(); }
        cmn::SvgDrawableButton* getSaveButton() const noexcept          { return saveButton.get(); }
        cmn::SvgDrawableButton* getUndoButton() const noexcept          { return undoButton.get(); }
        cmn::SvgDrawableButton* getRedoButton() const noexcept          { return redoButton.get(); }
        cmn::SvgDrawableButton* getTunerButton() const noexcept         { return tunerButton.get(); }
        cmn::SvgButtonsGroup* getViewModeGroup() const noexcept         { return viewModeGroup.get(); }
        cmn::LevelWatcher::MeterComp* getLevelMeter() const noexcept    { return levelMeter.get(); }
        TransportIndicator* getIndicator() const noexcept               { return indicator.get(); }
        int getButtonSize() const noexcept                              { return buttonSize; }

        void changeListenerCallback (juce::ChangeBroadcaster*) override;
        void buttonClicked (juce::Button*) override;
        void onEvent (EventBase&) override;
        void groupButtonClicked (int buttonId) override;
        void gainChanged (cmn::LevelWatcher::MeterCompBase*, float db) override;
        void gainDragEnded (cmn::LevelWatcher::MeterCompBase*, float startDb, float endDb) override;
        void trackVolumeChanged (Track&) override;

        void lookAndFeelChanged() override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        std::unique_ptr<cmn::SvgDrawableButton> makeButton (int iconResourceId, const juce::String& tooltip);
        void computeSizes();
        void postCommand (int commandId);
        std::shared_ptr<Track> getMasterTrack() const;

        std::shared_ptr<SongDoc> document;
        bool editorMode = true;
        int buttonSize = 0;
        int indicatorWidth = 0;
        int meterWidth = 0;
        int groupWidth = 0;
        std::unique_ptr<cmn::SvgDrawableButton> mainMenuButton, newSongButton, openButton, saveButton,
                                                undoButton, redoButton, tunerButton;
        std::unique_ptr<cmn::SvgButtonsGroup> viewModeGroup;
        std::unique_ptr<TransportIndicator> indicator;
        std::shared_ptr<TransportEditor> indicatorOwner;
        std::unique_ptr<cmn::LevelWatcher::MeterComp> levelMeter;
        std::shared_ptr<Track> listenedMasterTrack;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDocToolbar)
    };
}
