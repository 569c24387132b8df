#include "score/views/TablatureBirdEyeView.h"

#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/layout/LayoutStyleDefaults.h"
#include "score/model/Beat.h"
#include "score/model/GSarnset.h"
#include "score/model/Marker.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"
#include "ui/BaseLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int updateCaretMovedKind = 2;
        constexpr int caretOtherTrackBit = 0x1;
        constexpr int caretOtherMeasureBit = 0x2;
        constexpr int tooltipTextColourId = 0x1001c00;    // juce::TooltipWindow::textColourId
        constexpr juce::uint32 playingAccent = 0xFFE51400, idleAccent = 0xFF0078D7;

        /** The song model gives its plug-in sets no colour: the band shows each set after the
            song's base set (index 0) in a colour of its own, from this opaque palette. */
        constexpr juce::uint32 sarnsetPalette[] = { 0xFF2E8B57, 0xFFD2691E, 0xFF6A5ACD, 0xFFB22222,
                                                    0xFF008B8B, 0xFFDAA520, 0xFF8B008B, 0xFF4682B4 };

        juce::Colour withAlphaByte (juce::uint32 argb, juce::uint8 alpha)
        {
            return juce::Colour (argb).withAlpha (alpha);
        }

        bool hasNotesInVoiceZero (const Measure& measure)
        {
            for (const auto& beat : measure.getBeats())
                if (auto* voice = beat->getVoice(); voice != nullptr && ! voice->isEmpty() && ! voice->getNotes().empty())
                    return true;

            return false;
        }
    }

    //==============================================================================
    /** The bubble that names the range being dragged. */
    class TablatureBirdEyeView::PopupDisplayComponent : public juce::BubbleComponent,
                                                        private juce::Timer
    {
    public:
        PopupDisplayComponent (TablatureBirdEyeView& strip, const juce::String& bubbleText)
            : owner (strip), text (bubbleText)
        {
            setAlwaysOnTop (true);
            setAllowedPlacement (above);
            setLookAndFeel (&owner.getLookAndFeel());
            font = juce::LookAndFeel::getDefaultLookAndFeel().getPopupMenuFont();
        }

        ~PopupDisplayComponent() override
        {
            owner.lastBubbleDismissal = juce::Time::getMillisecondCounterHiRes();
            setLookAndFeel (nullptr);
        }

        void setText (const juce::String& newText)
        {
            text = newText;
            startTimer (owner.bubbleHoverTimeout);
        }

        const juce::String& getText() const noexcept                    { return text; }

        void getContentSize (int& w, int& h) override
        {
            w = (int) std::ceil (font.getStringWidthFloat (text)) + 18;
            h = (int) (font.getHeight() * 1.6f);
        }

        void paintContent (juce::Graphics& g, int w, int h) override
        {
            g.setFont (font);
            g.setColour (getLookAndFeel().findColour (tooltipTextColourId));
            g.drawFittedText (text, 0, 0, w, h, juce::Justification::centred, 1);
        }

    private:
        void timerCallback() override
        {
            stopTimer();
            owner.deleteBubble();
        }

        TablatureBirdEyeView& owner;
        juce::Font font;
        juce::String text;
    };

    //==============================================================================
    TablatureBirdEyeView::TablatureBirdEyeView (SongDoc& doc) : document (doc)
    {
        setOpaque (true);
        setWantsKeyboardFocus (false);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);

        readLayoutColours();
        bindCaretTrack();

        if (const auto measure = document.getCurrentMeasure(); measure != nullptr && measure->getHeader() != nullptr)
            currentMeasure = measure->getHeader()->getNumber() - 1;

        repaint();

        auto& bus = document.getEventManager();
        bus.addListener (EventBase::updateType, this);
        bus.addListener (EventBase::transportType, this);
    }

    TablatureBirdEyeView::~TablatureBirdEyeView()
    {
        deleteBubble();

        auto& bus = document.getEventManager();
        bus.removeListener (EventBase::updateType, this);
        bus.removeListener (EventBase::transportType, this);

        measures.clear();
        track.reset();
        setTooltip ({});
    }

    //==============================================================================
    void TablatureBirdEyeView::applyLayoutColours (const LayoutStyles& styles)
    {
        // The layout's resource table takes the style colours 0 to 9 as they are and the last
        // two style colours as its entries 11 and 12.
        backgroundColour = styles.colours[1];
        selectionColour = styles.colours[2];
        outsideLoopColour = styles.colours[3];
        loopStartColour = styles.colours[LayoutStyles::numColours - 2];
        loopEndColour = styles.colours[LayoutStyles::numColours - 1];
        repaint();
    }

    void TablatureBirdEyeView::readLayoutColours()
    {
        LayoutStyleDefaults::Options options;

        if (auto* laf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel()))
        {
            options.dark = laf->usesDarkScore();
            options.darkClass = laf->isDarkTheme();
            options.accent = laf->accentColour;
        }

        LayoutStyles styles;
        LayoutStyleDefaults::fill (styles, options);
        applyLayoutColours (styles);
    }

    //==============================================================================
    void TablatureBirdEyeView::bindCaretTrack()
    {
        const auto& caretTrack = document.getCaret()->getTrack();

        if (caretTrack == track)
            return;

        track = caretTrack;
        trackColour = track != nullptr ? track->getColour() : 0xFF000000;

        const auto& song = document.getSong();

        if (song != nullptr && ! song->getMeasureHeaders().empty())
        {
            const auto& headers = song->getMeasureHeaders();

            if (measures.size() != headers.size())
            {
                measures.assign (headers.size(), {});
                hasSarnsets = false;
                const auto numSets = (int) song->getPluginSets().size();

                for (size_t i = 0; i < headers.size(); ++i)
                {
                    const auto set = headers[i]->getSarnSet();

                    if (set > 0 && set < numSets)
                    {
                        measures[i].colour = sarnsetPalette[(size_t) (set - 1) % std::size (sarnsetPalette)];
                        hasSarnsets = true;
                    }
                }
            }

            for (size_t i = 0; i < measures.size(); ++i)
            {
                const auto measure = track != nullptr ? track->getMeasure ((int) i) : nullptr;
                measures[i].empty = measure == nullptr || ! hasNotesInVoiceZero (*measure);
            }
        }
        else
        {
            measures.clear();
            hasSarnsets = false;
        }

        updateGeometry();
        repaint();
    }

    void TablatureBirdEyeView::setCurrentMeasure (int measureNumber)
    {
        if (measureNumber < 1)
        {
            const auto measure = document.getCurrentMeasure();
            measureNumber = measure != nullptr && measure->getHeader() != nullptr ? measure->getHeader()->getNumber() : 0;
        }

        currentMeasure = measureNumber - 1;
        repaint();
    }

    //==============================================================================
    void TablatureBirdEyeView::updateGeometry()
    {
        const auto width = (float) (getWidth() - 1);
        measureWidth = measures.empty() ? width : width / (float) measures.size();
    }

    int TablatureBirdEyeView::indexAt (int x) const
    {
        if (measureWidth <= 0.0f)
            return 0;

        return juce::roundToInt ((float) x / measureWidth - 0.5f);
    }

    int TablatureBirdEyeView::measureAt (int x) const
    {
        if (x < 0 || x > getWidth())
            return -1;

        return indexAt (x) + 1;
    }

    bool TablatureBirdEyeView::isPlayerBusy() const
    {
        return document.getMidiPlayer().isBusy();
    }

    //==============================================================================
    void TablatureBirdEyeView::onEvent (EventBase& event)
    {
        if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            if (update->getKind() != updateCaretMovedKind)
                return;

            // The caret's change bits travel in the flags; senders that give them as the
            // value are read the same way.
            const auto bits = update->getFlags() | juce::jmax (0, update->getValue());

            if ((bits & caretOtherTrackBit) != 0)
                bindCaretTrack();

            if ((bits & caretOtherMeasureBit) != 0)
                setCurrentMeasure (-1);
            else
                repaint();
        }
        else if (auto* transport = dynamic_cast<TransportEvent*> (&event))
        {
            const auto kind = transport->getKind();

            if (kind == 2 || kind == 3)
                setCurrentMeasure (transport->getState().measureNumber);
            else if (kind >= 4 && kind <= 7)
                setCurrentMeasure (-1);
        }
    }

    //==============================================================================
    void TablatureBirdEyeView::updateTooltip (int x)
    {
        const auto n = measureAt (x);

        if (n == hoveredMeasure)
            return;

        hoveredMeasure = n;
        auto text = "Measure: " + juce::String (n);

        if (const auto& song = document.getSong(); song != nullptr && track != nullptr
                                                    && juce::isPositiveAndBelow (n - 1, (int) track->getMeasures().size())
                                                    && juce::isPositiveAndBelow (n - 1, (int) song->getMeasureHeaders().size()))
        {
            const auto& header = song->getMeasureHeaders()[(size_t) (n - 1)];

            if (const auto& marker = header->getMarker(); marker != nullptr && marker->getText().isNotEmpty())
                text << " - " << marker->getText();

            const auto set = header->getSarnSet();

            if (set > 0 && set < (int) song->getPluginSets().size())
                text << "\r\n" << song->getPluginSets()[(size_t) set]->getName();
        }

        setTooltip (text);
    }

    void TablatureBirdEyeView::mouseMove (const juce::MouseEvent& e)    { updateTooltip (e.x); }
    void TablatureBirdEyeView::mouseEnter (const juce::MouseEvent& e)   { updateTooltip (e.x); }

    void TablatureBirdEyeView::mouseExit (const juce::MouseEvent&)
    {
        deleteBubble();
        updateTooltip (-1);
    }

    void TablatureBirdEyeView::mouseDown (const juce::MouseEvent& e)
    {
        deleteBubble();

        if (const auto index = indexAt (e.x); index != currentMeasure)
            document.getActionManager().runGoto (index + 1, this);

        if (! e.mods.isLeftButtonDown())
            return;

        if (isPlayerBusy())
            return;

        // Another thread holding either lock is editing or refreshing: no drag then.
        const juce::ScopedTryLock viewLock (document.getDocumentLock());

        if (! viewLock.isLocked())
            return;

        const juce::ScopedTryLock commandLock (document.getCommandLock());

        if (! commandLock.isLocked())
            return;

        dragging = true;
        dragStartX = e.x;
        selectRange (e.x, e.x);
    }

    void TablatureBirdEyeView::mouseDrag (const juce::MouseEvent& e)
    {
        if (dragging && e.mods.isLeftButtonDown())
            selectRange (dragStartX, e.x);
    }

    void TablatureBirdEyeView::mouseUp (const juce::MouseEvent& e)
    {
        if (! dragging || ! e.mods.isLeftButtonDown())
            return;

        deleteBubble();
        dragging = false;
        selectRange (dragStartX, e.x);

        if (rangeFirst > 0 && rangeLast > 0 && track != nullptr)
        {
            std::vector<std::shared_ptr<Measure>> chosen;

            for (int n = rangeFirst; n <= rangeLast; ++n)
                if (auto measure = track->getMeasure (n - 1))
                    chosen.push_back (std::move (measure));

            if (! chosen.empty())
                document.selectMeasures (chosen);
        }

        selectRange (e.x, e.x);
    }

    //==============================================================================
    void TablatureBirdEyeView::selectRange (int x1, int x2)
    {
        int first = -1, last = -1;

        if (x1 != x2)
        {
            first = measureAt (std::min (x1, x2));
            last = std::max (first, measureAt (std::max (x1, x2)));
        }

        if (first == rangeFirst && last == rangeLast)
            return;

        rangeFirst = first;
        rangeLast = last;

        if (rangeFirst > 0 && rangeLast > 0)
            showSelectionBubble();

        repaint();
    }

    void TablatureBirdEyeView::showSelectionBubble()
    {
        auto text = juce::String ("Selected measure(s)") + ": " + juce::String (rangeFirst);

        if (rangeLast != rangeFirst)
            text << " - " << rangeLast;

        if (selectionBubble == nullptr)
        {
            selectionBubble = std::make_unique<PopupDisplayComponent> (*this, text);
            selectionBubble->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
            selectionBubble->setVisible (true);
        }

        selectionBubble->setText (text);
        selectionBubble->setPosition (this);
        selectionBubble->repaint();
    }

    void TablatureBirdEyeView::deleteBubble()
    {
        selectionBubble.reset();
    }

    juce::String TablatureBirdEyeView::getSelectionBubbleText() const
    {
        return selectionBubble != nullptr ? selectionBubble->getText() : juce::String();
    }

    //==============================================================================
    void TablatureBirdEyeView::lookAndFeelChanged()
    {
        readLayoutColours();
    }

    void TablatureBirdEyeView::resized()
    {
        updateGeometry();
    }

    void TablatureBirdEyeView::paint (juce::Graphics& g)
    {
        g.fillAll (juce::Colour (backgroundColour));

        if (measures.empty())
            return;

        const float W = measureWidth;
        const float h = (float) std::max (0, getHeight() - 2);
        const float w = (float) std::max (0, getWidth());
        const bool busy = isPlayerBusy();

        float band = 0.0f, gap = 0.0f, boxTop = 1.0f, boxHeight = h;

        if (hasSarnsets)
        {
            band = std::max (0.0f, std::min (h, h * 0.25f - 2.0f));
            gap = std::min (h - band, 4.0f);
            boxTop = band + 1.0f + gap;
            boxHeight = h - band - gap;
        }

        const bool wide = w > 0.75f * boxHeight;
        const auto& selection = document.getSelection();
        juce::Rectangle<float> highlight;

        float x = 0.0f;

        for (size_t i = 0; i < measures.size(); ++i, x += W)
        {
            const auto& entry = measures[i];
            const float boxWidth = std::max (0.0f, std::min (w - x, W));
            const juce::Rectangle<float> box (x, boxTop, boxWidth, boxHeight);
            const int number = (int) i + 1;

            if (hasSarnsets && (entry.colour >> 24) == 0xFF)
            {
                g.setColour (withAlphaByte (entry.colour, 0xBF));
                g.fillRect (x, 0.0f, boxWidth, band);
            }

            if (dragging && number >= rangeFirst && number <= rangeLast)
                highlight = highlight.isEmpty() ? box : highlight.getUnion (box);
            else if ((int) i == currentMeasure)
                highlight = box.expanded (0.0f, 1.0f);

            if (W < 2.0f)
            {
                g.setColour (withAlphaByte (trackColour, 0x80));
                g.fillRect (box);
                continue;
            }

            if (! entry.empty)
            {
                if (wide && boxHeight < boxWidth)
                {
                    g.setColour (withAlphaByte (trackColour, 0x80));
                    g.fillRect (box.reduced (boxHeight * 0.25f));
                }
                else if (wide)
                {
                    g.setColour (withAlphaByte (trackColour, 0x66));
                    g.fillRect (box.reduced (boxWidth <= 3.0f ? 1.0f : 2.0f));
                }
                else
                {
                    g.setColour (withAlphaByte (trackColour, 0xBF));
                    g.fillRect (box);
                }
            }

            g.setColour (withAlphaByte (trackColour, 0xBF));
            g.fillRect (box.getX(), box.getY(), box.getWidth(), 1.0f);
            g.fillRect (box.getX(), box.getBottom() - 1.0f, box.getWidth(), 1.0f);
            g.fillRect (box.getX(), box.getY(), 1.0f, box.getHeight());

            if (i + 1 == measures.size())
                g.fillRect (box.getRight() - 1.0f, box.getY(), 1.0f, box.getHeight());

            if (track != nullptr)
                if (const auto measure = track->getMeasure ((int) i);
                    measure != nullptr && std::find (selection.begin(), selection.end(), measure) != selection.end())
                {
                    g.setColour (juce::Colour (selectionColour));
                    g.fillRect (box.reduced (1.0f));
                }
        }

        const bool loopOn = document.isLoopEnabled();
        const int numHeaders = (int) measures.size();
        int loopStart = 1, loopEnd = numHeaders;

        if (loopOn)
        {
            const auto range = document.getLoopRange();
            loopStart = range.first > 0 ? range.first : 1;
            loopEnd = range.second > 0 && range.second <= numHeaders ? range.second : numHeaders;
            const int m = std::max (loopStart, loopEnd);

            g.setColour (juce::Colour (outsideLoopColour));

            if (loopStart >= 2)
                g.fillRect (0.0f, 0.0f, std::min (w, (float) (loopStart - 1) * W), (float) getHeight());

            if (m < numHeaders)
            {
                const float outside = (float) (numHeaders - m) * W;
                g.fillRect (w - outside, 0.0f, outside, (float) getHeight());
            }

            loopEnd = m;
        }

        if (! highlight.isEmpty())
        {
            auto accent = juce::Colour (busy ? playingAccent : idleAccent);

            if (auto* laf = dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
                accent = busy ? laf->alertColour : laf->accentColour;

            g.setColour (accent.withAlpha ((juce::uint8) 0x80));
            g.fillRect (highlight);
            g.setColour (accent.withAlpha (1.0f));
            g.fillRect (highlight.getX(), highlight.getY(), highlight.getWidth(), 2.0f);
            g.fillRect (highlight.getX(), highlight.getBottom() - 2.0f, highlight.getWidth(), 2.0f);
            g.fillRect (highlight.getX(), highlight.getY(), 1.0f, highlight.getHeight());
            g.fillRect (highlight.getRight() - 1.0f, highlight.getY(), 1.0f, highlight.getHeight());
        }

        if (loopOn)
        {
            const float height = (float) getHeight();
            const float t = std::min (height / 2.0f, W / 3.0f);
            const float x0 = (float) (loopStart - 1) * W;
            const float x1 = (float) loopEnd * W;

            juce::Path startMark;
            startMark.addTriangle (x0, 0.0f, x0 + t, height / 2.0f, x0, height);
            g.setColour (juce::Colour (loopStartColour));
            g.fillPath (startMark);

            juce::Path endMark;
            endMark.addTriangle (x1, 0.0f, x1, height, x1 - t, height / 2.0f);
            g.setColour (juce::Colour (loopEndColour));
            g.fillPath (endMark);
        }
    }
}
