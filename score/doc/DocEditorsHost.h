#pragma once

#include <memory>
#include <vector>

namespace pvl
{
    class SongDoc;
    class EditorBase;
    class TablatureEditor;
    class TracksEditor;
    class FretBoardEditor;
    class PianoEditor;
    class TransportEditor;
    class MatrixEditor;
    class TimelineEditor;
    class MixerEditor;
    class MeasureEditor;
    class BeatEditor;
    class EffectEditor;
    class SarnsetEditor;
    class PlgHostProcessor;
    class VornProcessor;

    /** How a song document gets its docked editors and audio processors. The editors are
        components of the libraries above the document, so the document knows them only through
        this interface: the application installs a host at start-up (test fixtures install their
        own), and every document then builds its editors through it.

        Without an installed host a document has no editors (tools, and tests of the document
        alone). Message thread only.
    */
    class DocEditorsHost
    {
    public:
        /** What a document holds of its editors: one shared pointer per kind, and the twelve
            docked editors in creation order in the list through which editing is switched. */
        struct Editors
        {
            std::shared_ptr<TablatureEditor> tablature;
            std::shared_ptr<TracksEditor> tracks;
            std::shared_ptr<FretBoardEditor> fretBoard;
            std::shared_ptr<PianoEditor> piano;
            std::shared_ptr<TransportEditor> transport;
            std::shared_ptr<MatrixEditor> matrix;
            std::shared_ptr<TimelineEditor> timeline;
            std::shared_ptr<MixerEditor> mixer;
            std::shared_ptr<MeasureEditor> measure;
            std::shared_ptr<BeatEditor> beat;
            std::shared_ptr<EffectEditor> effect;
            std::shared_ptr<SarnsetEditor> sarnset;
            std::shared_ptr<PlgHostProcessor> plgHostProcessor;
            std::shared_ptr<VornProcessor> vornProcessor;
            std::vector<std::shared_ptr<EditorBase>> list;
        };

        virtual ~DocEditorsHost() = default;

        /** Installs the host every document uses from now on (null removes it). */
        static void setInstance (std::shared_ptr<DocEditorsHost> host);

        /** The installed host, or null. */
        static std::shared_ptr<DocEditorsHost> getInstance();

        /** Replaces every editor and processor of the document by new ones made for it, filling
            the list in creation order. */
        virtual void createEditors (SongDoc& document, Editors& editors) = 0;

        /** Passes the document's editing flag to one of its editors. */
        virtual void setEditingEnabled (EditorBase& editor, bool enabled) = 0;

        /** The display switches of a document's score pane that the view commands flip. */
        enum class ScoreSwitch { notation, tablature, compactView, chordNames, chordDiagrams, catchPlayhead };

        /** Flips one switch of the document's score pane (which stores it under the pane's
            current settings prefix); false when the document has no pane. */
        virtual bool toggleScoreSwitch (SongDoc& document, ScoreSwitch which);

        /** The state of one switch of the document's score pane; false without a pane. */
        virtual bool isScoreSwitchOn (SongDoc& document, ScoreSwitch which);

        /** Has the document's plug-in set editor show the song's plug-in sets again, after the
            song's list was replaced. */
        virtual void showSongPluginSet (SongDoc& document);
    };
}
