#include "score/views/TablatureEditor.h"

#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/RedrawEvent.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "commands/framework/ZoomEvent.h"
#include "editor/MeasureHeadersRowComp.h"
#include "score/doc/Caret.h"
#include "score/doc/DocCommandsHost.h"
#include "score/doc/EditorManager.h"
#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"
#include "score/layout/LayoutBase.h"
#include "score/model/Track.h"
#include "score/views/Tablature.h"
#include "score/views/TablatureViewport.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int notationFlag = 0x4, tablatureFlag = 0x8, multitrackFlag = 0x2, toolbarFlag = 0x400;

        EventManager* busOf (SongDoc* document)
        {
            auto* commands = document != nullptr ? document->findCommands() : nullptr;
            return commands != nullptr ? &commands->getEventManager() : nullptr;
        }

        constexpr int eventTypes[] = { EventBase::redrawType, EventBase::updateType, EventBase::zoomType, EventBase::transportType };
    }

    //==============================================================================
    ScoreViewSettings TablatureEditor::ownSettings()        { return { "def.score.", 3, true, false, false, 124 }; }
    ScoreViewSettings TablatureEditor::editorViewSettings() { return { "editor.score.", 3, true, false, false, 1276 }; }
    ScoreViewSettings TablatureEditor::viewerSettings()     { return { "viewer.score.", 1, false, true, true, 1148 }; }
    ScoreViewSettings TablatureEditor::windowSettings()     { return { "3d.score.", 3, false, true, true, 120 }; }

    TablatureEditor::TablatureEditor (SongDoc& doc) : EditorBase (doc)
    {
        measureHeadersRow = std::make_shared<MeasureHeadersRowComp> (doc);
        measureHeadersRow->setWantsKeyboardFocus (false);
        measureHeadersRow->setSize (100, 100);
        rows.push_back (measureHeadersRow);
        rows.insert (rows.end(), songRows.begin(), songRows.end());

        tablature = std::make_shared<Tablature> (doc);
        viewport = std::make_shared<TablatureViewport> (&doc.getEditorManager(), *this);
        viewport->setViewedComponent (tablature.get(), false);
        tablature->setViewport (viewport.get());
        tablature->rebuildRows();

        // The wheel over the score reaches the pane, which steps the caret; the pane hands it
        // to the viewport to scroll (Alt or Shift held, or the player busy).
        viewport->setWheelScrolls (false);

        if (auto* bus = busOf (&doc))
            for (auto type : eventTypes)
                bus->addListener (type, this);

        addAndMakeVisible (viewport.get());

        for (auto& row : rows)
            addAndMakeVisible (row.get());

        updateRowVisibility();
        applyViewSettings (ownSettings(), 100);
        setSize (250, 250);
        setOpaque (true);
        setWantsKeyboardFocus (true);
    }

    TablatureEditor::~TablatureEditor()
    {
        stopTimer();

        if (auto* bus = busOf (getDocument()))
            for (auto type : { EventBase::transportType, EventBase::zoomType, EventBase::redrawType, EventBase::updateType })
                bus->removeListener (type, this);

        // Taking the view apart changes the visible area: nothing of it is news to the document.
        if (viewport != nullptr)
        {
            viewport->setNotify (false);
            viewport->setViewedComponent (nullptr, false);
        }

        tablature.reset();
        viewport.reset();
        rows.clear();
        songRows.clear();
        measureHeadersRow.reset();
    }

    //==============================================================================
    void TablatureEditor::setEditingEnabled (bool enabled)
    {
        setEditMode (enabled);
    }

    void TablatureEditor::setEditMode (bool enabled)
    {
        if (enabled)
        {
            startTimer (blinkPeriodMs);
        }
        else
        {
            stopTimer();
            getDocument()->getCaret()->setBlinkVisible (true);
            tablature->repaintCaret();
        }

        viewport->setWheelScrolls (false);
        updateCaretStaffEntry();
    }

    void TablatureEditor::timerCallback()
    {
        auto* doc = getDocument();

        if (doc == nullptr || doc->getMidiPlayer().isBusy() || ! doc->isEditingEnabled())
            return;

        auto& caret = *doc->getCaret();
        caret.setBlinkVisible (! caret.isBlinkVisible());
        tablature->repaintCaret();
    }

    //==============================================================================
    void TablatureEditor::applyViewSettings (const juce::String& prefix)
    {
        if (prefix == "editor.score.")
            applyViewSettings (editorViewSettings(), 100);
        else if (prefix == "viewer.score.")
            applyViewSettings (viewerSettings(), 100);
        else if (prefix == "3d.score.")
            applyViewSettings (windowSettings(), 75);
        else
        {
            auto own = ownSettings();
            own.prefix = prefix;
            applyViewSettings (own, 100);
        }
    }

    void TablatureEditor::applyViewSettings (const ScoreViewSettings& settings, int defaultZoom)
    {
        auto* doc = getDocument();
        auto* stored = doc->getMainSettings();

        const auto options = stored != nullptr ? stored->getIntValue (settings.prefix + "options", settings.defaultOptions) : settings.defaultOptions;
        const auto zoom = juce::jlimit (25, 400, stored != nullptr ? stored->getIntValue (settings.prefix + "zoom", defaultZoom) : defaultZoom);
        const auto catchPlayhead = stored != nullptr ? stored->getBoolValue (settings.prefix + "catch.playhead", true) : true;
        settingsPrefix = settings.prefix;

        auto flags = options;

        if ((flags & (notationFlag | tablatureFlag)) == 0)
            flags |= tablatureFlag;

        flags = settings.multitrack ? (flags | multitrackFlag) : (flags & ~multitrackFlag);
        flags = settings.option100 ? (flags | 0x100) : (flags & ~0x100);
        flags = settings.option200 ? (flags | 0x200) : (flags & ~0x200);

        const bool wasMultitrack = hasFlag (multitrackFlag);

        tablature->installLayout (settings.layoutKind, flags, zoom);
        tablature->setFollowHorizontally (catchPlayhead);

        const bool toolbarWanted = (settings.defaultOptions & toolbarFlag) != 0;

        if (toolbarWanted != viewport->isToolbarVisible())
            viewport->setToolbarVisible (toolbarWanted);

        viewport->setBirdEyeViewShown (settings.layoutKind == LayoutBase::verticalKind);

        if (wasMultitrack != hasFlag (multitrackFlag))
            tablature->relayoutAll();

        updateCaretStaffEntry();

        if (auto* bus = busOf (doc))
            bus->postEvent (std::make_shared<ZoomEvent> (2, zoom));

        showRows = settings.layoutKind != LayoutBase::verticalKind && settings.multitrack;
        updateRowVisibility();
        resized();

        doc->postUpdateEvent (UpdateEvent::viewsReset, false, 16);
        repaint();
    }

    //==============================================================================
    bool TablatureEditor::hasFlag (int flag) const
    {
        auto* layout = tablature != nullptr ? tablature->getLayout() : nullptr;
        return layout != nullptr && (layout->getFlags() & flag) != 0;
    }

    bool TablatureEditor::isCatchPlayhead() const
    {
        return tablature->isFollowHorizontally();
    }

    int TablatureEditor::getZoomPercent() const
    {
        return tablature->getZoomPercent();
    }

    void TablatureEditor::storeInt (const juce::String& suffix, int value)
    {
        if (auto* stored = getDocument()->getMainSettings())
            stored->setInt (settingsPrefix + suffix, value);
    }

    void TablatureEditor::toggleFlag (int flag, bool staff)
    {
        auto* layout = tablature->getLayout();

        if (layout == nullptr)
            return;

        auto flags = layout->getFlags() ^ flag;

        if (staff && (flags & (notationFlag | tablatureFlag)) == 0)
            flags |= (flag == tablatureFlag ? notationFlag : tablatureFlag);

        {
            const juce::ScopedLock sl (getDocument()->getDocumentLock());
            layout->setFlags (flags);
        }

        tablature->applyScale();

        if (staff)
            updateCaretStaffEntry();

        storeInt ("options", flags);
        getDocument()->updateViews (staff ? 4 : 0);
        tablature->repaintLocked();
    }

    void TablatureEditor::toggleTablature()         { toggleFlag (tablatureFlag, true); }
    void TablatureEditor::toggleScore()             { toggleFlag (notationFlag, true); }
    void TablatureEditor::toggleCompactView()       { toggleFlag (0x10, false); }
    void TablatureEditor::toggleChordNames()        { toggleFlag (0x20, false); }
    void TablatureEditor::toggleChordDiagrams()     { toggleFlag (0x40, false); }

    void TablatureEditor::toggleCatchPlayhead()
    {
        const auto follow = ! tablature->isFollowHorizontally();
        tablature->setFollowHorizontally (follow);

        if (auto* stored = getDocument()->getMainSettings())
            stored->setBool (settingsPrefix + "catch.playhead", follow);

        getDocument()->getEditorManager().postUpdateEvent (9, 0, true);
        tablature->repaint();
    }

    //==============================================================================
    bool TablatureEditor::updateRowVisibility()
    {
        bool changed = false;

        for (auto& row : rows)
        {
            bool visible = false;

            if (showRows)
            {
                if (row == measureHeadersRow)
                    visible = true;
                else
                    visible = row->getTrack() != nullptr && row->getTrack()->isVisible();
            }

            if (row->isVisible() != visible)
            {
                row->setVisible (visible);
                changed = true;
            }
        }

        return changed;
    }

    void TablatureEditor::refreshRows (bool force)
    {
        const auto n = getCurrentMeasureNumber();

        if (n <= 0)
            return;

        auto refresh = [n, force] (CtrlTrackRowComp& row)
        {
            const auto changed = row.setCurrentMeasureNumber (n);

            if (row.isVisible() && (changed || force))
                row.repaint();
        };

        for (auto& row : rows)
            refresh (*row);

        for (auto& row : tablature->getRows())
            refresh (*row);
    }

    void TablatureEditor::updateCaretStaffEntry()
    {
        auto* doc = getDocument();
        const bool wanted = doc->isEditingEnabled() && hasFlag (notationFlag) && ! hasFlag (tablatureFlag);
        auto& caret = *doc->getCaret();

        if (caret.isPitchMode() != wanted)
            caret.setPitchMode (wanted);
    }

    void TablatureEditor::syncVerticalScroll (juce::Viewport* source)
    {
        if (source != nullptr)
            viewport->setViewPosition (viewport->getViewPositionX(), source->getViewPositionY());
    }

    void TablatureEditor::stepCaretOrSeek (bool forward, bool seek)
    {
        auto& manager = getDocument()->getActionManager();

        if (seek)
            forward ? manager.runTransportSeekForward() : manager.runTransportSeekBackward();
        else
            forward ? manager.runMoveCaretRight() : manager.runMoveCaretLeft();
    }

    void TablatureEditor::focusTablatureAsync()
    {
        juce::Component::SafePointer<Tablature> weak (tablature.get());

        juce::MessageManager::callAsync ([weak]
        {
            if (weak != nullptr && weak->isShowing())
                weak->grabKeyboardFocus();
        });
    }

    //==============================================================================
    void TablatureEditor::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        if (e.eventTime == lastWheelEventTime)
            return;

        lastWheelEventTime = e.eventTime;
        auto* doc = getDocument();

        if ((! viewport->isWheelScrolls() && (e.mods.isAltDown() || e.mods.isShiftDown())) || doc->getMidiPlayer().isBusy())
        {
            // Alt only asks for scrolling here; the viewport itself scrolls with no modifier but Shift.
            const auto r = e.getEventRelativeTo (viewport.get());
            const juce::MouseEvent forViewport (r.source, r.position, r.mods.withoutFlags (juce::ModifierKeys::altModifier), r.pressure,
                                                r.orientation, r.rotation, r.tiltX, r.tiltY, viewport.get(), r.originalComponent,
                                                r.eventTime, r.mouseDownPosition, r.mouseDownTime, r.getNumberOfClicks(),
                                                r.mouseWasDraggedSinceMouseDown());
            viewport->setWheelScrolls (true);
            viewport->mouseWheelMove (forViewport, wheel);
            viewport->setWheelScrolls (false);
            return;
        }

        auto v = std::abs (wheel.deltaX) > std::abs (wheel.deltaY) ? -wheel.deltaX : wheel.deltaY;

        if (wheel.isReversed)
            v = -v;

        if (v == 0.0f)
            return;

        stepCaretOrSeek (v < 0.0f, e.mods.isCtrlDown());
    }

    void TablatureEditor::paint (juce::Graphics& g)
    {
        if (tablature->getLayout() != nullptr)
            g.fillAll (tablature->getBackgroundColour());
        else
            g.fillAll (getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId));
    }

    void TablatureEditor::resized()
    {
        for (auto& row : rows)
            row->setVisible (false);

        updateRowVisibility();
        auto area = getLocalBounds();

        for (auto& row : rows)
            if (row->isVisible())
                row->takeStrip (area);

        viewport->setBounds (area);
    }

    //==============================================================================
    void TablatureEditor::onEvent (EventBase& event)
    {
        auto* doc = getDocument();

        if (auto* redraw = dynamic_cast<RedrawEvent*> (&event))
        {
            if (redraw->getKind() == 1)
            {
                tablature->repaintLocked();
                refreshRows (true);
            }
            else if (redraw->getKind() == 3)
            {
                tablature->repaintPlayArea();
                refreshRows (false);
            }
        }
        else if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            switch (update->getKind())
            {
                case UpdateEvent::caretChanged:
                    if ((update->getFlags() & 0x2) != 0)
                        refreshRows (true);
                    break;

                case 10:
                case 12:
                    refreshRows (true);
                    break;

                case UpdateEvent::measureChanged:
                    if (auto* layout = tablature->getLayout(); layout != nullptr && update->getValue() > 0)
                    {
                        {
                            const juce::ScopedLock sl (doc->getDocumentLock());
                            layout->clearTiesResolved();
                            layout->layoutMeasureByNumber (update->getValue());
                        }
                        doc->getCaret()->refresh();
                        tablature->repaint();
                    }
                    break;

                case UpdateEvent::viewsReset:
                case UpdateEvent::songInstalled:
                {
                    for (auto& row : songRows)
                        row->bindTrack();

                    if (updateRowVisibility())
                        resized();

                    if (update->getKind() == UpdateEvent::viewsReset)
                    {
                        tablature->relayoutAll();
                        refreshRows (true);
                        doc->getEditorManager().postUpdateEvent (9, 0, true);
                    }
                    else
                    {
                        tablature->relayoutAll();
                        tablature->setNewSong (true);
                        {
                            auto& caret = *doc->getCaret();
                            const juce::ScopedLock sl (caret.getLock());
                            caret.setPosition (1, 960, caret.getStringNumber(), caret.getVelocity());
                        }
                        updateRowVisibility();
                        refreshRows (true);
                        doc->getEditorManager().postUpdateEvent (8, 0, true);
                        repaint();
                    }
                    break;
                }

                case 16:
                    break;   // the tracks column's vertical scroll; followed through syncVerticalScroll

                default:
                    break;
            }
        }
        else if (auto* transport = dynamic_cast<TransportEvent*> (&event))
        {
            if (transport->getKind() == 7)
                refreshRows (true);
        }
        else if (auto* zoom = dynamic_cast<ZoomEvent*> (&event))
        {
            if (zoom->getKind() == 1)
            {
                if (tablature->setZoomPercent (zoom->getValue()))
                {
                    doc->updateViews (16);
                    doc->notifyCaretChanged (false, true);
                }
            }
            else if (zoom->getKind() == 2)
            {
                storeInt ("zoom", tablature->getZoomPercent());
            }
        }
    }
}
