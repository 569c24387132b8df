#pragma once

#include <memory>

namespace pvl
{
    class GraphicResourceFactory;
    class SongManager;
    class Song;
    class LayoutStyles;
    class Measure;
    class Beat;
    class MeasureHeader;
    class Voice;

    /** The host of a score layout: the tablature view or the printout.

        A layout owns no song; it reaches the song, the song manager, its styles and the view's
        selection state through this interface. Called on the message thread under the
        document's view lock.
    */
    class LayoutController
    {
    public:
        virtual ~LayoutController() = default;

        /** The host's factory of off-screen images. */
        virtual GraphicResourceFactory& getGraphicResourceFactory() = 0;
        virtual SongManager& getSongManager() = 0;
        virtual Song* getSong() = 0;
        /** Writes every style value, font and colour. */
        virtual void fillLayoutStyles (LayoutStyles& styles) = 0;
        /** The number of the single track to lay out, or -1 for all tracks. */
        virtual int getShownTrackNumber() = 0;
        virtual bool isSelectedMeasure (const Measure& measure) = 0;
        virtual bool isCaretBeat (const Beat& beat) = 0;
        virtual bool isLoopEnabled() = 0;
        virtual bool isInLoop (const MeasureHeader& header) = 0;
        virtual bool isLoopStart (const MeasureHeader& header) = 0;
        virtual bool isLoopEnd (const MeasureHeader& header) = 0;

        /** The pitch of the note-entry preview at this voice: the caret's entry pitch when the
            voice is the caret's entry voice, else -1 (the answer of hosts without note entry). */
        virtual int getEntryPitch (const Voice& /*voice*/)                     { return -1; }
    };
}
