#pragma once

#include "score/doc/DocEditorsHost.h"

namespace pvl
{
    /** Builds the docked editors and processors of a song document: the tablature, tracks,
        fretboard, piano, transport, matrix, timeline, mixer, measure, beat, effect and plug-in
        set editors in that order, the note-effect panel of the effect editor, then the plug-in
        host and Vorn processors. The application installs it at start-up; test fixtures do the
        same. Message thread only. */
    class DocEditorsBuilder : public DocEditorsHost
    {
    public:
        /** The size the effect editor starts with. */
        static constexpr int effectEditorWidth = 200, effectEditorHeight = 100;

        DocEditorsBuilder();
        ~DocEditorsBuilder() override;

        /** Installs a builder as the editors host of every document made from now on. */
        static void install();

        void createEditors (SongDoc& document, Editors& editors) override;
        void setEditingEnabled (EditorBase& editor, bool enabled) override;
        bool toggleScoreSwitch (SongDoc& document, ScoreSwitch which) override;
        bool isScoreSwitchOn (SongDoc& document, ScoreSwitch which) override;
        void showSongPluginSet (SongDoc& document) override;

    private:
        JUCE_DECLARE_NON_COPYABLE (DocEditorsBuilder)
    };
}
