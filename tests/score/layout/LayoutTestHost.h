#pragma once

#include "LayoutTestUtils.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutBase.h"
#include "score/layout/LayoutController.h"
#include "score/layout/LayoutHorizontal.h"
#include "score/layout/LayoutLinear.h"
#include "score/layout/LayoutStyleDefaults.h"
#include "score/layout/LayoutVertical.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/NoteImpl.h"
#include "score/layout/SongFactoryImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/layout/VoiceImpl.h"
#include "score/views/painter/GraphicResourceFactoryImpl.h"
#include "score/views/painter/GraphicsPainter.h"

namespace pvl::test
{
    /** A song built with the implementation classes, and a host for layouts over it. */
    struct LayoutFixture : public LayoutController
    {
        LayoutFixture()
            : factory (std::make_shared<SongFactoryImpl>()),
              manager (std::make_shared<SongManager> (factory)),
              song (factory->createSong())
        {
        }

        //==============================================================================
        GraphicResourceFactory& getGraphicResourceFactory() override    { return images; }
        SongManager& getSongManager() override                          { return *manager; }
        Song* getSong() override                                        { return song.get(); }
        void fillLayoutStyles (LayoutStyles& styles) override           { LayoutStyleDefaults::fill (styles, options); styles.switchB = prerendered; }
        int getShownTrackNumber() override                              { return shownTrack; }
        bool isSelectedMeasure (const Measure& m) override              { return &m == selected; }
        bool isCaretBeat (const Beat& b) override                       { return &b == caretBeat; }
        bool isLoopEnabled() override                                   { return false; }
        bool isInLoop (const MeasureHeader&) override                   { return true; }
        bool isLoopStart (const MeasureHeader&) override                { return false; }
        bool isLoopEnd (const MeasureHeader&) override                  { return false; }
        int getEntryPitch (const Voice& v) override                     { return &v == entryVoice ? entryPitch : -1; }

        //==============================================================================
        std::shared_ptr<ScoreTrack> addTrack (int instrument = -1)
        {
            auto track = manager->createScoreTrack (song.get(), instrument);
            manager->insertTrack (song.get(), track, -1);
            return track;
        }

        void addMeasures (int count, int numerator = 4, int denominator = 4)
        {
            for (int i = 0; i < count; ++i)
            {
                auto header = manager->appendMeasure (song.get());
                header->getTimeSignature().setNumerator (numerator);
                header->getTimeSignature().getDenominator().setValue (denominator);
            }
        }

        ScoreTrack& track (int index = 0)
        {
            return *dynamic_cast<ScoreTrack*> (song->getScoreTracks()[(size_t) index].get());
        }

        MeasureImpl* measure (int number, int trackIndex = 0)
        {
            return dynamic_cast<MeasureImpl*> (track (trackIndex).getMeasure (number - 1).get());
        }

        /** A filled beat at the offset from the measure's start; notes are {fret, string}. */
        BeatImpl* addBeat (Measure* m, juce::int64 offset, const Duration& duration,
                           const std::vector<FretString>& notes = {}, bool tied = false)
        {
            auto beat = factory->createBeat();
            beat->setStart (m->getHeader()->getStart() + offset);
            beat->setDuration (duration);
            beat->getVoice()->setEmpty (false);
            for (auto [fret, string] : notes)
            {
                auto note = factory->createNote();
                note->setFret (fret);
                note->setString (string);
                note->setTied (tied);
                beat->getVoice()->addNote (note);
            }
            return dynamic_cast<BeatImpl*> (m->addBeat (beat).get());
        }

        /** A layout of the kind over this song at the scale. */
        template <typename LayoutType>
        std::unique_ptr<LayoutType> makeLayout (int flags, float scale = 1.0f)
        {
            auto layout = std::make_unique<LayoutType> (*this, flags);
            layout->setScale (scale);
            return layout;
        }

        std::shared_ptr<SongFactoryImpl> factory;
        std::shared_ptr<SongManager> manager;
        std::shared_ptr<Song> song;
        GraphicResourceFactoryImpl images;
        LayoutStyleDefaults::Options options;
        int shownTrack = -1;
        const Measure* selected = nullptr;
        const Beat* caretBeat = nullptr;
        bool prerendered = false;
        const Voice* entryVoice = nullptr;
        int entryPitch = -1;
    };

    /** A painter that records what it is asked to draw. */
    struct RecordingPainter : public GraphicsPainter
    {
        struct Text { juce::String text; float x, y; };
        struct Rect { float x, y, w, h; };
        struct Line { float x1, y1, x2, y2; };
        struct Image { const GraphicImage* image; int x, y; };

        void drawText (const juce::String& text, float x, float y, bool) override     { texts.push_back ({ text, x, y }); }
        void drawText (const juce::String& text, float x, float y) override           { texts.push_back ({ text, x, y }); }
        void fillRect (float x, float y, float w, float h, juce::Colour c) override   { fills.push_back ({ x, y, w, h }); fillColours.push_back (c); }
        void fillRect (float x, float y, float w, float h) override                   { fills.push_back ({ x, y, w, h }); fillColours.push_back (getFillColour()); }
        void drawLine (float x1, float y1, float x2, float y2) override               { lines.push_back ({ x1, y1, x2, y2 }); }
        void drawHorizontalLine (float y, float x1, float x2) override                { lines.push_back ({ x1, y, x2, y }); }
        void beginPath (int mode) override                                            { GraphicsPainter::beginPath (mode); ++paths; }
        void moveTo (float x, float y) override                                       { points.push_back ({ x, y }); GraphicsPainter::moveTo (x, y); }
        void fillEllipse (float x, float y, float w, float h) override                { ellipses.push_back ({ x, y, w, h }); }
        void drawImage (const std::shared_ptr<GraphicImage>& image, int x, int y) override { images.push_back ({ image.get(), x, y }); }

        bool hasText (const juce::String& text) const
        {
            for (auto& t : texts)
                if (t.text == text)
                    return true;
            return false;
        }

        std::vector<Text> texts;
        std::vector<Rect> fills;
        std::vector<juce::Colour> fillColours;
        std::vector<Line> lines;
        std::vector<juce::Point<float>> points;
        std::vector<Rect> ellipses;
        std::vector<Image> images;
        int paths = 0;
    };
}
