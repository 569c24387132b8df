#pragma once

#include "score/model/Chord.h"
#include <juce_graphics/juce_graphics.h>

namespace pvl
{
    class LayoutBase;
    class Painter;
    class GraphicImage;
    class BeatImpl;

    /** The chord the application uses: draws its name and, optionally, a fretboard diagram
        above its beat, caching the diagram as an image when the layout uses prerendered images.

        Every setter of a drawing field and every model setter drops a cached diagram when the
        value changes, so the next layout renders it anew.
    */
    class ChordImpl : public Chord
    {
    public:
        explicit ChordImpl (int numStrings);
        ~ChordImpl() override;

        void setFret (int stringIndex, int fret) override;
        void setFirstFret (int newFirstFret) override;
        void setTonic (int newTonic) override;

        //==============================================================================
        // Drawing configuration (LayoutBase::configureChordDiagram).
        void setFlags (int newFlags);
        void setColours (juce::uint32 ink, juce::uint32 background, juce::uint32 dot, juce::uint32 tonicDot, juce::uint32 frame);
        void setFonts (const juce::Font& nameFont, const juce::Font& fretFont);
        void setMetrics (int margin, int stringSpacing, int fretSpacing, int dotSize);
        const juce::Font& getNameFont() const noexcept          { return nameFont; }
        juce::uint32 getInkColour() const noexcept              { return inkColour; }

        //==============================================================================
        void autoFirstFret();
        void layout (Painter* painter, bool renderImage);
        void paint (Painter& painter, int x, int y);
        void paintAt (LayoutBase& layout, Painter& painter, int x, int y);
        void drawDiagram (Painter& painter, int x, int y);
        void renderDiagramImage (Painter& painter);

        int getX() const;
        int getRowTop() const;
        int getStringTuning (int stringNumber) const;
        BeatImpl* getBeatImpl() const;
        bool isImageReleased() const;
        void releaseImage();
        bool hasImage() const noexcept                          { return diagramImage != nullptr; }

        //==============================================================================
        int flags = 0;
        int ownX = 0;
        int rowOffset = 0;
        int extent = 0;
        int totalHeight = 0;
        int diagramWidth = 0, diagramHeight = 0;
        int nameWidth = 0, nameHeight = 0;
        bool ownPosition = false;

    private:
        std::shared_ptr<GraphicImage> diagramImage;
        juce::uint32 inkColour = 0, backgroundColour = 0, dotColour = 0, tonicDotColour = 0, frameColour = 0;
        juce::Font nameFont, fretFont;
        int margin = 0, stringSpacing = 0, fretSpacing = 0, dotSize = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChordImpl)
    };
}
