#include "score/views/Tablature.h"

#include "app/SettingsKeys.h"
#include "commands/edit/AddNoteAction.h"
#include "commands/edit/RemoveNoteAction.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "commands/framework/EventManager.h"
#include "editor/EditorKit.h"
#include "score/doc/Caret.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/EditorCache.h"
#include "score/doc/EditorManager.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/layout/BeatImpl.h"
#include "score/layout/LayoutHorizontal.h"
#include "score/layout/LayoutLinear.h"
#include "score/layout/LayoutStyleDefaults.h"
#include "score/layout/LayoutVertical.h"
#include "score/layout/MeasureImpl.h"
#include "score/layout/SpacingTrack.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/InstrString.h"
#include "score/model/MeasureHeader.h"
#include "score/model/Note.h"
#include "score/model/NoteNames.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/SongFactory.h"
#include "score/model/Voice.h"
#include "score/views/TablaturePopupMenu.h"
#include "score/views/painter/GraphicResourceFactoryImpl.h"
#include "score/views/painter/GraphicsPainter.h"
#include "ui/BaseLookAndFeel.h"
#include "ui/DarkGrayLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        Tablature::EditMenuFiller& editMenuFiller()
        {
            static Tablature::EditMenuFiller filler;
            return filler;
        }

        void postZoomReport (SongDoc& document, int percent)
        {
            if (auto* commands = document.findCommands())
                commands->getEventManager().postEvent (std::make_shared<ZoomEvent> (2, percent));
        }
    }

    Tablature::Tablature (SongDoc& doc)
        : document (doc),
          imageFactory (std::make_unique<GraphicResourceFactoryImpl>())
    {
        editorKit = std::make_unique<EditorKit> (*this, document);
        document.getCaret()->setNoteInputHandler ([&doc] (Voice& voice, int pitch) { inputNoteAtPitch (doc, voice, pitch); });
        setOpaque (true);
        setBounds (getX(), getY(), 4096, 4096);
        setWantsKeyboardFocus (true);

        if (auto* commands = document.findCommands())
        {
            commands->getEventManager().addListener (EventBase::updateType, this);
            commands->getEventManager().addListener (EventBase::transportType, this);
        }
    }

    Tablature::~Tablature()
    {
        if (viewport != nullptr)
            viewport->removeListener (this);

        if (auto* commands = document.findCommands())
        {
            commands->getEventManager().removeListener (EventBase::transportType, this);
            commands->getEventManager().removeListener (EventBase::updateType, this);
        }

        for (auto& row : rows)
            removeChildComponent (row.get());

        layout.reset();
        editorKit.reset();
        rows.clear();
    }

    //==============================================================================
    GraphicResourceFactory& Tablature::getGraphicResourceFactory()      { return *imageFactory; }
    SongManager& Tablature::getSongManager()                            { return *document.getSongManager(); }
    Song* Tablature::getSong()                                          { return document.getSong().get(); }

    void Tablature::fillLayoutStyles (LayoutStyles& styles)
    {
        LayoutStyleDefaults::Options options;
        auto& lnf = juce::LookAndFeel::getDefaultLookAndFeel();

        if (auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&lnf))
        {
            options.dark = base->isDarkTheme();
            options.accent = base->accentColour;
        }

        options.darkClass = dynamic_cast<cmn::DarkGrayLookAndFeel*> (&lnf) != nullptr;
        options.highlight = lnf.findColour (juce::TextEditor::highlightColourId).withAlpha (1.0f);

        if (auto* settings = document.getMainSettings())
            options.colourCodedTabs = settings->getBoolValue (SettingsKeys::colorCodedTabs, false);

        LayoutStyleDefaults::fill (styles, options);
    }

    int Tablature::getShownTrackNumber()
    {
        if (layout != nullptr && (layout->getFlags() & LayoutBase::multitrackFlag) != 0)
            return -1;

        const auto& track = getCaret()->getTrack();
        return track != nullptr ? track->getNumber() : -1;
    }

    bool Tablature::isSelectedMeasure (const Measure& measure)
    {
        const auto& track = getCaret()->getTrack();

        if (track == nullptr || measure.getTrack() != track.get())
            return false;

        for (auto& selected : document.getEditorCache().getMeasureSelection())
            if (selected.get() == &measure)
                return true;

        return false;
    }

    bool Tablature::isCaretBeat (const Beat& beat)
    {
        auto* measure = beat.getMeasure();

        if (measure == nullptr || ! isSelectedMeasure (*measure))
            return false;

        auto* caretBeat = getCaret()->getBeat();
        return caretBeat != nullptr && caretBeat->getStart() == beat.getStart();
    }

    bool Tablature::isLoopEnabled()
    {
        return document.getMidiPlayer().isLoopEnabled();
    }

    bool Tablature::isInLoop (const MeasureHeader& header)
    {
        return isMeasureInLoop (header.getNumber());
    }

    bool Tablature::isLoopStart (const MeasureHeader& header)
    {
        if (! isLoopEnabled())
            return false;

        const auto [start, end] = document.getMidiPlayer().getLoopMeasures();
        juce::ignoreUnused (end);
        return header.getNumber() == start || (start <= 0 && header.getNumber() == 1);
    }

    bool Tablature::isLoopEnd (const MeasureHeader& header)
    {
        if (! isLoopEnabled())
            return false;

        const auto [start, end] = document.getMidiPlayer().getLoopMeasures();
        juce::ignoreUnused (start);

        if (header.getNumber() == end)
            return true;

        const auto* song = getSong();
        return end <= 0 && song != nullptr && ! song->getMeasureHeaders().empty()
            && song->getMeasureHeaders().back().get() == &header;
    }

    bool Tablature::isMeasureInLoop (int number)
    {
        if (! isLoopEnabled())
            return false;

        const auto [start, end] = document.getMidiPlayer().getLoopMeasures();

        if (start <= 0 && end <= 0)
            return true;

        return start <= number && (end <= 0 || number <= end);
    }

    int Tablature::getEntryPitch (const Voice& voice)
    {
        return getCaret()->getEntryPitchAt (voice);
    }

    //==============================================================================
    void Tablature::installLayout (int kind, int flags, int zoomPercent)
    {
        std::shared_ptr<LayoutBase> newLayout;

        if (kind == LayoutBase::verticalKind)
            newLayout = std::make_shared<LayoutVertical> (*this, flags);
        else if (kind == LayoutBase::horizontalKind)
            newLayout = std::make_shared<LayoutHorizontal> (*this, flags);
        else
            newLayout = std::make_shared<LayoutLinear> (*this, flags);

        newLayout->setScale ((float) zoomPercent / 100.0f);
        setLayout (newLayout);
        document.getEditorManager().postUpdateEvent (1, 0, false);
    }

    void Tablature::setLayout (std::shared_ptr<LayoutBase> newLayout)
    {
        if (layout != nullptr)
            layout->getResources().clear();

        layout = std::move (newLayout);
        lastPlayBeat = nullptr;
        lastPlayPosition = 0.0;
        applyLayout();
    }

    void Tablature::applyLayout()
    {
        rebuildRows();

        if (viewport != nullptr)
        {
            const bool vertical = layout != nullptr && layout->getKind() == LayoutBase::verticalKind;
            viewport->setScrollBarsShown (true, ! vertical, false, false);
            viewport->setViewPosition (viewport->getViewPosition());
        }

        if (layout == nullptr)
            return;

        layout->clearTiesResolved();
        applyScale();
    }

    void Tablature::applyScale()
    {
        if (layout == nullptr)
            return;

        layout->setScale (layout->getScale());
        laidOut = false;
        backgroundColour = layout->getResources().getColour (1).getARGB();
        // The commands and the caret read the staves shown and whether collapsed tracks are
        // drawn folded (the multi-track layout) from the document.
        document.setViewStyleFlags (layout->getFlags() & (LayoutBase::notationFlag | LayoutBase::tablatureFlag | LayoutBase::multitrackFlag));
        repaint();
    }

    int Tablature::getZoomPercent() const
    {
        return layout != nullptr ? (int) std::lround (layout->getScale() * 100.0f) : 100;
    }

    bool Tablature::setZoomPercent (int percent)
    {
        if (layout == nullptr || layout->getScale() == (float) percent / 100.0f)
            return false;

        layout->setScale ((float) percent / 100.0f);
        laidOut = false;
        backgroundColour = layout->getResources().getColour (1).getARGB();
        postZoomReport (document, percent);
        relayoutAll();
        return true;
    }

    void Tablature::relayoutAll()
    {
        if (layout == nullptr)
            return;

        lastPlayPosition = 0.0;
        lastPlayBeat = nullptr;
        {
            const juce::ScopedLock sl (document.getDocumentLock());
            layout->layoutAllMeasures();
            layout->clearTiesResolved();
            laidOut = true;
        }
        repaint();
    }

    void Tablature::relayoutFrom (int index)
    {
        if (layout == nullptr)
            return;

        const juce::ScopedLock sl (document.getDocumentLock());
        layout->clearTiesResolved();
        lastPlayPosition = 0.0;
        layout->layoutMeasure (index);
        repaint();
    }

    //==============================================================================
    void Tablature::setViewport (EditorViewport* newViewport)
    {
        if (viewport == newViewport)
            return;

        if (viewport != nullptr)
            viewport->removeListener (this);

        viewport = newViewport;

        if (viewport != nullptr)
            viewport->addListener (this);
    }

    void Tablature::setFollowHorizontally (bool shouldFollow)
    {
        followHorizontally = shouldFollow;
        repaintPlayArea();
    }

    bool Tablature::getScrollFollow() const
    {
        return layout != nullptr && layout->getKind() == LayoutBase::verticalKind ? followHorizontally : verticalFollowPending;
    }

    //==============================================================================
    void Tablature::rebuildRows()
    {
        const bool hadRows = ! rows.empty();

        for (auto& row : rows)
            removeChildComponent (row.get());

        rows.clear();
        controlRowsHeight = 0;

        if (layout != nullptr && layout->getKind() == LayoutBase::linearKind
            && (layout->getFlags() & LayoutBase::multitrackFlag) != 0 && viewport != nullptr)
        {
            std::vector<std::shared_ptr<Track>> tracks;
            document.collectTracks (tracks);
            buildControlTrackRows (document, tracks, rows);

            for (auto& row : rows)
            {
                addAndMakeVisible (row.get());
                controlRowsHeight += row->getRowHeight();
            }

            layout->setTopOffset (controlRowsHeight);
            refreshRowColours();
            resized();
        }
        else
        {
            if (layout != nullptr)
                layout->setTopOffset (0);

            if (hadRows)
                resized();
        }
    }

    void Tablature::placeRows (juce::Rectangle<int> area)
    {
        int y = 0;

        for (auto& row : rows)
        {
            const auto h = row->getRowHeight();

            if (h <= 0)
                continue;

            row->setBounds (area.getX(), y, juce::jmin (area.getWidth(), getWidth()), h);
            row->repaint();
            y += h;
        }

        refreshRowColours();
    }

    void Tablature::refreshRowColours()
    {
        if (layout == nullptr)
            return;

        auto outline = juce::Colour (0xFFC2C2C2);

        if (auto* base = dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
            outline = base->outlineColour;

        for (auto& row : rows)
            row->setRowColours (layout->getResources().getColour (1), outline, layout->getResources().getColour (3));
    }

    void Tablature::checkRowHeights()
    {
        int total = 0;

        for (auto& row : rows)
        {
            row->bindTrack();
            total += row->getRowHeight();
        }

        if (total != controlRowsHeight)
            rebuildRows();
    }

    //==============================================================================
    juce::Rectangle<int> Tablature::getVisibleArea() const
    {
        if (viewport != nullptr && viewport->getViewedComponent() == this)
            return viewport->getViewArea();

        return getLocalBounds();
    }

    juce::Rectangle<int> Tablature::getBeatArea (const Beat* beat) const
    {
        auto* impl = dynamic_cast<const BeatImpl*> (beat);
        auto* measure = impl != nullptr ? impl->getMeasureImpl() : nullptr;

        if (measure == nullptr || layout == nullptr)
            return {};

        const auto& stack = measure->getRowStack();
        const auto height = stack != nullptr ? stack->getTotalHeight() : 0;
        const auto multitrack = (layout->getFlags() & LayoutBase::multitrackFlag) != 0;
        const auto width = multitrack ? measure->getDrawnWidth (*layout) : juce::jmax (1, measure->getDrawnWidth (*layout) - impl->x);
        const auto x = multitrack ? measure->x : measure->x + impl->x;
        return { x, measure->y, width, height };
    }

    bool Tablature::scrollToBeat (const Beat* beat, bool horizontally, bool vertically)
    {
        const auto area = getBeatArea (beat);

        if (area.isEmpty() || viewport == nullptr || layout == nullptr)
            return false;

        const auto visible = getVisibleArea();
        const int vx = visible.getX(), vy = visible.getY(), vw = visible.getWidth(), vh = visible.getHeight();
        const int W = getWidth(), H = getHeight();
        const int bxC = area.getX() + paintOriginX, bxR = bxC + area.getWidth();
        const int byC = area.getY() + paintOriginY, byB = byC + area.getHeight();
        const int G = layout->px ((float) layout->trackGap);
        const int half = G / 2;
        const int leftOff = layout->px ((float) layout->leftMargin);
        auto topOff = layout->px ((float) layout->topMargin) + controlRowsHeight;

        if (layout->getKind() == LayoutBase::linearKind)
            topOff += half;

        const bool playing = document.isPlaying();
        int newX = vx, newY = vy;

        if (vertically)
        {
            if (playing && layout->getKind() == LayoutBase::verticalKind)
            {
                if (byC != vy + topOff)
                    newY = byC - topOff;
            }
            else if (area.getHeight() >= vh)
            {
                const bool crossesTop = byC < vy && vy < byB;
                const bool crossesBottom = byC < vy + vh && vy + vh < byB;

                if (! crossesTop && ! crossesBottom)
                    newY = byC - half;
            }
            else if (! (vy < byC && byB < vy + vh))
            {
                if (byC < vy)
                {
                    newY = byC - half;
                }
                else
                {
                    const auto candidate = vy + (byB - (vy + vh)) + G;
                    newY = byC >= candidate ? candidate : byC - half;
                }
            }
        }

        if (horizontally)
        {
            const int mw = area.getWidth();

            if (mw >= vw)
            {
                const bool crossesLeft = bxC < vx && vx < bxR;
                const bool crossesRight = bxC < vx + vw && vx + vw < bxR;
                const bool fullyVisible = vx <= bxC && bxR <= vx + vw;

                if (! crossesLeft && ! crossesRight && ! fullyVisible)
                    newX = bxC - leftOff;
            }
            else if (! (vx <= bxC && bxR <= vx + vw))
            {
                newX = bxC - leftOff;
            }
        }

        newX = juce::jmax (newX, 0);
        if (newX + vw > W)
            newX = juce::jmax (0, W - vw);

        newY = juce::jmax (newY, 0);
        if (newY + vh > H)
            newY = juce::jmax (0, H - vh);

        verticalFollowPending = false;

        if (newX == vx && newY == vy)
        {
            if (paintOriginX != vx || paintOriginY != vy)
            {
                lastPlayPosition = 0.0;
                repaint();
            }

            return false;
        }

        viewport->setViewPosition (newX, newY);
        lastPlayPosition = 0.0;
        repaint();
        return true;
    }

    void Tablature::repaintPlayArea()
    {
        if (painting || layout == nullptr)
            return;

        const juce::ScopedTryLock sl (document.getDocumentLock());

        if (! sl.isLocked())
            return;

        auto& player = document.getMidiPlayer();
        const auto position = (double) player.getPosition();
        const auto beat = document.getEditorCache().getPlayingBeat();
        const auto& track = getCaret()->getTrack();

        if (beat == nullptr || position == lastPlayPosition || track == nullptr
            || beat->getMeasure() == nullptr || beat->getMeasure()->getTrack() != track.get())
            return;

        const bool vertical = layout->getKind() == LayoutBase::verticalKind;

        if (! scrollToBeat (beat.get(), followHorizontally, vertical ? followHorizontally : verticalFollowPending))
        {
            auto area = getBeatArea (beat.get());

            if (lastPlayBeat != nullptr && lastPlayBeat != beat.get())
                area = area.getUnion (getBeatArea (lastPlayBeat));

            repaint (area.translated (paintOriginX, paintOriginY));
        }
    }

    void Tablature::repaintLocked()
    {
        const juce::ScopedLock sl (document.getDocumentLock());
        lastCaretBeat = nullptr;
        repaint();
    }

    void Tablature::repaintRegions (MeasureImpl& measure)
    {
        if (layout != nullptr)
            repaint (measure.getBounds (*layout).translated (paintOriginX, paintOriginY));
    }

    void Tablature::repaintCaret()
    {
        if (auto* measure = findCaretMeasure(); measure != nullptr && layout != nullptr)
            repaintRegions (*measure);
        else
            repaint();
    }

    const std::shared_ptr<Caret>& Tablature::getCaret()
    {
        return document.getCaret();
    }

    void Tablature::resetCaret()
    {
        auto& caret = *getCaret();
        const juce::ScopedLock sl (caret.getLock());
        caret.setPosition (1, 960, 1, caret.getVelocity());
    }

    MeasureImpl* Tablature::findCaretMeasure() const
    {
        return dynamic_cast<MeasureImpl*> (document.getCaret()->getMeasure().get());
    }

    //==============================================================================
    void Tablature::requestContextMenu()
    {
        showContextMenu (*this, document, (document.getActionManager().getMask() & 0x2000) != 0);
    }

    void Tablature::showContextMenu (juce::Component& owner, SongDoc& doc, bool editingState)
    {
        if (editingState)
        {
            showPopupMenu (owner, doc);
            return;
        }

        if (auto& filler = editMenuFiller())
        {
            juce::PopupMenu menu;
            filler (doc, menu);

            if (menu.getNumItems() > 0)
                menu.showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (
                    juce::Rectangle<int> (juce::Desktop::getMousePosition(), juce::Desktop::getMousePosition())));
        }
    }

    int Tablature::showPopupMenu (juce::Component& owner, SongDoc& doc)
    {
        return TablaturePopupMenu::show (owner, doc);
    }

    void Tablature::setEditMenuFiller (EditMenuFiller filler)
    {
        editMenuFiller() = std::move (filler);
    }

    //==============================================================================
    bool Tablature::isEditingWithNotation() const
    {
        return document.isEditingEnabled() && layout != nullptr && layout->showsNotation() && editorKit->isNoteEntry();
    }

    void Tablature::mouseMove (const juce::MouseEvent& e)
    {
        if (editorKit->isLassoVisible() || ! isEditingWithNotation())
            return;

        const juce::ScopedTryLock viewLock (document.getDocumentLock());
        const juce::ScopedTryLock commandLock (document.getCommandLock());

        if (! viewLock.isLocked() || ! commandLock.isLocked() || document.isPlaying())
            return;

        editorKit->trackPointer (e.getPosition() + getPosition());
    }

    void Tablature::mouseExit (const juce::MouseEvent&)
    {
        if (! isEditingWithNotation() || document.getMidiPlayer().isPlaying())
            return;

        if (auto* measure = findCaretMeasure())
            repaintRegions (*measure);

        editorKit->dropPreview();
        editorKit->setHoverPosition ({ -1, -1 });
        getCaret()->clearEntryPreview();
    }

    void Tablature::mouseDown (const juce::MouseEvent& e)
    {
        getCaret()->clearEntryPreview();

        if (e.mods.isPopupMenu())
        {
            requestContextMenu();
            return;
        }

        editorKit->setMouseDownPosition (e.getPosition());
    }

    void Tablature::mouseDrag (const juce::MouseEvent& e)           { editorKit->mouseDrag (e); }
    void Tablature::mouseUp (const juce::MouseEvent& e)             { editorKit->mouseUp (e); }
    void Tablature::mouseDoubleClick (const juce::MouseEvent& e)    { editorKit->mouseDoubleClick (e); }

    void Tablature::lookAndFeelChanged()
    {
        applyScale();
        refreshRowColours();
        repaint();
    }

    void Tablature::resized()
    {
        placeRows (getVisibleArea());
    }

    void Tablature::viewportAreaChanged (EditorViewport& changed, const juce::Rectangle<int>& area)
    {
        if (&changed == viewport)
            placeRows (area);
    }

    //==============================================================================
    void Tablature::paint (juce::Graphics& g)
    {
        g.setOrigin (-getPosition());
        GraphicsPainter painter (g);
        paintContent (painter, g.getClipBounds());
        painter.release();
    }

    void Tablature::paintContent (GraphicsPainter& painter, juce::Rectangle<int> clip)
    {
        if (painting || clip.isEmpty())
            return;

        const juce::ScopedLock sl (document.getDocumentLock());
        const juce::ScopedValueSetter<bool> guard (painting, true);

        painter.fillRect ((float) clip.getX(), (float) clip.getY(), (float) clip.getWidth(), (float) clip.getHeight(),
                          juce::Colour (backgroundColour));

        if (layout == nullptr)
            return;

        const bool playing = document.isPlaying();
        layout->setPlayCursor (playing ? (double) document.getMidiPlayer().getPosition() : 0.0);

        if (repositionPending && viewport != nullptr)
        {
            repositionPending = false;
            viewport->setViewPosition (viewport->getViewPosition());
        }

        const auto visible = getVisibleArea();
        paintOriginX = visible.getX();
        paintOriginY = visible.getY();

        if (! laidOut)
        {
            layout->layoutAllMeasures();
            layout->clearTiesResolved();
            laidOut = true;
        }

        layout->resolveIfNeeded();
        layout->layoutTracks (painter, { 0, 0, visible.getWidth(), visible.getHeight() }, -paintOriginX, -paintOriginY, clip);

        paintCaret (painter);
        editorKit->paintSelection (painter);

        updateContentSize();

        if (playing)
        {
            const auto beat = document.getEditorCache().getPlayingBeat();
            const auto& track = getCaret()->getTrack();

            if (beat != nullptr && track != nullptr && beat->getMeasure() != nullptr && beat->getMeasure()->getTrack() == track.get())
            {
                // Followed once per playing beat: the same beat scrolls to the same place.
                if (beat.get() != lastPlayBeat)
                {
                    const bool vertical = layout->getKind() == LayoutBase::verticalKind;
                    juce::MessageManager::callAsync ([weak = juce::WeakReference<Tablature> (this), followH = followHorizontally,
                                                      followV = vertical ? followHorizontally : verticalFollowPending, b = beat]
                    {
                        if (weak != nullptr)
                            weak->scrollToBeat (b.get(), followH, followV);
                    });
                }

                lastPlayBeat = beat.get();
                lastPlayPosition = (double) document.getMidiPlayer().getPosition();
            }
        }
        else
        {
            auto* caretBeat = getCaret()->getBeat();

            if (caretBeat != lastCaretBeat || newSong)
            {
                lastCaretBeat = caretBeat;
                newSong = false;

                if (caretBeat != nullptr)
                    juce::MessageManager::callAsync ([weak = juce::WeakReference<Tablature> (this), beat = caretBeat]
                    {
                        if (weak != nullptr && weak->getCaret()->getBeat() == beat)
                            weak->scrollToBeat (beat, true, true);
                    });
            }
        }
    }

    void Tablature::inputNoteAtPitch (SongDoc& doc, Voice& voice, int pitch)
    {
        // A note already sounding the pitch goes; otherwise a note joins on a free string that reaches it.
        for (auto& n : voice.getNotes())
            if (n->getValue() == pitch)
            {
                doc.getActionManager().postAction (RemoveNoteAction::makeContext (n));
                return;
            }

        auto* beat = voice.getBeat();
        auto* measure = beat != nullptr ? beat->getMeasure() : nullptr;
        auto* track = measure != nullptr ? dynamic_cast<ScoreTrack*> (measure->getTrack()) : nullptr;

        if (track == nullptr)
            return;

        auto& caret = *doc.getCaret();
        auto isFree = [&voice] (int number)
        {
            for (auto& n : voice.getNotes())
                if (n->getString() == number)
                    return false;

            return true;
        };

        // The free string whose open pitch lies closest below (or at) the pitch; the first of
        // equals in the track's order.
        std::shared_ptr<InstrString> chosen;

        for (auto& string : track->getStrings())
        {
            const int fret = pitch - string->getTuning();

            if (! isFree (string->getNumber()) || fret < 0)
                continue;

            if (chosen == nullptr || fret < pitch - chosen->getTuning())
                chosen = string;
        }

        if (chosen == nullptr)
            return;

        auto note = doc.getSongFactory().createNote();
        note->setString (chosen->getNumber());
        note->setFret (pitch - chosen->getTuning());

        doc.getActionManager().postAction (AddNoteAction::makeContext (beat->getSharedVoice (voice.getIndex()), note, caret.getCurrentDuration(),
                                                                       beat->getStart(), caret.getVelocity(), false));
    }

    void Tablature::paintCaret (Painter& painter)
    {
        auto& caret = *getCaret();
        auto* measure = findCaretMeasure();
        auto* beat = dynamic_cast<const BeatImpl*> (caret.getBeat());
        const auto& track = caret.getTrack();

        if (document.getMidiPlayer().isPlaying() || measure == nullptr || track == nullptr
             || measure->offScreen || measure->getRowStack() == nullptr)
            return;

        auto* lnf = dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
        const bool dark = lnf != nullptr && lnf->isDarkTheme();
        const auto first = lnf != nullptr ? lnf->accentColour : juce::Colour (0xff0078d7);
        const auto second = lnf != nullptr ? lnf->darkAccentColour : juce::Colour (0xff135995);
        const auto alpha = [] (double a) { return (juce::uint8) juce::jlimit (0, 255, (int) std::lrint (a * 255.0)); };

        auto fillAlpha = dark ? 0.25 : 0.12;
        auto frameAlpha = fillAlpha;

        const auto s = layout->getScale();
        const auto r = layout->px ((float) layout->tabLineSpacing);
        const auto l = layout->px ((float) layout->staffLineSpacing);
        const auto noteColumn = layout->getCaretWidth();
        // A measure no view has filled yet has no beat: the caret sits at its start.
        const auto x = (float) (measure->x + layout->px (15.0f) + (beat != nullptr ? beat->x + beat->getStretchShare() : 0));
        const auto my = measure->y;

        // A collapsed track of the multi-track layout shows no beats: its measure is the caret.
        if (layout->alignsTracks() && layout->isTrackCollapsed (*track))
        {
            const auto area = measure->getBounds (*layout).toFloat();
            const auto inset = area.getHeight() / 8.0f;
            const auto box = area.reduced (2.0f, inset);
            painter.fillRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), first.withAlpha (alpha (fillAlpha)));
            painter.drawRect (box.getX(), box.getY(), box.getWidth(), box.getHeight(), 1.0f, second.withAlpha (alpha (frameAlpha)));
            return;
        }

        const auto rowsTop = (float) (my + measure->getRowTop (SpacingTrack::topSpacer));
        const auto rowsBottom = (float) (my + measure->getRowTop (SpacingTrack::caretBottom));

        if (! document.isEditingEnabled() || beat == nullptr || track->isLocked())
        {
            painter.fillRect (x - 2.4f * s, rowsTop, noteColumn + 3.9f * s, rowsBottom - rowsTop, first.withAlpha (alpha (fillAlpha)));
            return;
        }

        if (caret.isBlinkVisible())
        {
            fillAlpha = juce::jmin (1.0, fillAlpha * 1.5);
            frameAlpha = juce::jmin (1.0, frameAlpha * 1.5);
        }

        const auto fill = first.withAlpha (alpha (fillAlpha));
        const auto frame = second.withAlpha (alpha (frameAlpha));
        const auto staffTop = (float) (my + measure->getRowTop (SpacingTrack::staff));
        const auto staffBottom = staffTop + 4.0f * (float) l;

        if (layout->showsTablature())
        {
            const auto y = (float) (my + measure->getRowTop (SpacingTrack::tab) + r * (caret.getStringNumber() - 1));
            const auto rf = (float) r;
            painter.fillRect (x - rf, y - 0.8f * rf, 2.5f * rf, 1.6f * rf, fill);
            painter.drawRect (x - rf, y - 0.8f * rf, 2.5f * rf, 1.6f * rf, 1.0f, frame);

            if (layout->showsNotation())
                painter.fillRect (x + 0.5f * rf - 1.0f, staffTop - 1.5f * (float) l, 2.0f, staffBottom - staffTop + 3.0f * (float) l,
                                  first.withAlpha (alpha (dark ? 0.25 : 0.15)));

            return;
        }

        const int pitch = caret.getSelectedPitch();

        if (! caret.isPitchModeActive() || pitch < 0)
        {
            painter.fillRect (x - 2.4f * s, staffTop, noteColumn + 3.9f * s, staffBottom - staffTop, fill);
            painter.drawRect (x - 2.4f * s, staffTop, noteColumn + 3.9f * s, staffBottom - staffTop, 1.0f, frame);
            return;
        }

        // The pitch cursor: a box at the pitch's height, ledger lines out to it and its name.
        const auto lf = (float) l;
        const auto y = staffTop + (float) Caret::getPitchOffset (*layout, *measure, pitch);
        const auto left = x - 1.08f * lf;
        const auto width = noteColumn + 1.755f * lf;
        const auto top = y - 0.25f * lf;
        const auto height = 1.5f * lf;

        painter.setColour (layout->getResources().getColour (6).withAlpha ((juce::uint8) 128));
        painter.setLineWidth (s);

        for (auto ly = staffTop - lf; ly > top + lf / 2.0f; ly -= lf)
            painter.drawHorizontalLine (ly, left - 0.4f * lf, left + width + 0.4f * lf);

        for (auto ly = staffBottom + lf; ly < top + height - lf / 2.0f; ly += lf)
            painter.drawHorizontalLine (ly, left - 0.4f * lf, left + width + 0.4f * lf);

        painter.fillRect (left, top, width, height, fill);
        painter.drawRect (left, top, width, height, 1.0f, frame);

        auto text = (caret.isPitchFound() ? second : first).withAlpha ((juce::uint8) 128);

        if (dark)
            text = juce::Colour::fromRGBA ((juce::uint8) (255 - (255 - text.getRed()) * 20 / 27), (juce::uint8) (255 - (255 - text.getGreen()) * 20 / 27),
                                           (juce::uint8) (255 - (255 - text.getBlue()) * 20 / 27), text.getAlpha());
        else
            text = text.withAlpha ((juce::uint8) 140);

        auto font = lnf != nullptr ? lnf->font : juce::Font();
        font = font.withHeight (1.5f * height).withStyle (juce::Font::bold | juce::Font::italic);
        painter.setFont (font);
        painter.setColour (text);
        painter.drawText (getNoteName (pitch, true, false), left + width + lf / 3.0f, top + 0.375f * height - painter.getFontAscent());
    }

    void Tablature::updateContentSize()
    {
        if (layout == nullptr)
            return;

        const auto oldWidth = contentWidth, oldHeight = contentHeight;
        contentWidth = layout->getContentWidth();
        contentHeight = layout->getContentHeight() + controlRowsHeight;

        const auto visible = viewport != nullptr ? juce::Rectangle<int> (viewport->getMaximumVisibleWidth(), viewport->getMaximumVisibleHeight())
                                                 : getLocalBounds();
        const auto w = juce::jmax (visible.getWidth(), contentWidth);
        const auto h = juce::jmax (visible.getHeight(), contentHeight);

        if (viewport != nullptr && (w != getWidth() || h != getHeight()))
            setSize (w, h);

        if (contentWidth != oldWidth)
            document.getEditorManager().postUpdateEvent (12, 0, false);

        if (contentHeight != oldHeight)
            document.getEditorManager().postUpdateEvent (13, 0, false);
    }

    //==============================================================================
    void Tablature::onEvent (EventBase& event)
    {
        if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            if (update->getKind() == UpdateEvent::viewsReset)
            {
                const auto flags = update->getFlags();

                if ((flags & 0x10) != 0)
                    applyScale();
                else if ((flags & 0x3) != 0)
                    rebuildRows();
                else
                    checkRowHeights();
            }
            else if (update->getKind() == UpdateEvent::caretChanged && (update->getFlags() & 0x2) != 0)
            {
                verticalFollowPending = true;
            }
        }
        else if (auto* transport = dynamic_cast<TransportEvent*> (&event))
        {
            if (transport->getKind() == 4)
                verticalFollowPending = true;
        }
    }
}
