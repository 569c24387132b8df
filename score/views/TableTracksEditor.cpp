#include "score/views/TableTracksEditor.h"

#include "editor/CtrlTrackRowComp.h"
#include "score/model/Track.h"

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionManager.h"
#include "commands/framework/EventManager.h"
#include "commands/framework/RedrawEvent.h"
#include "commands/framework/TransportEvent.h"
#include "commands/framework/UpdateEvent.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int caretTrackChangedBit = 0x1;

        /** The header of a special track's row in the tracks column: the track's name. */
        class ControlTrackHeader : public juce::Component
        {
        public:
            explicit ControlTrackHeader (const juce::String& name)    { setName (name); }

            void paint (juce::Graphics& g) override
            {
                g.setColour (cmn::getAppLookAndFeel().textColour);
                g.setFont (juce::Font ((float) juce::jmin (14, getHeight() - 2)));
                g.drawText (getName(), getLocalBounds().reduced (4, 0), juce::Justification::centredLeft, true);
            }
        };

        /** The rows of the song's special tracks as the tablature shows them, each with a header
            of its height. */
        void buildDefaultControlTracks (SongDoc& document, std::vector<std::shared_ptr<juce::Component>>& headers,
                                        std::vector<std::shared_ptr<juce::Component>>& rows)
        {
            std::vector<std::shared_ptr<Track>> tracks;
            document.collectTracks (tracks);
            CtrlTrackRows built;
            buildControlTrackRows (document, tracks, built);

            for (auto& row : built)
            {
                const int height = row->getRowHeight();

                if (height <= 0 || row->getTrack() == nullptr)
                    continue;

                row->setSize (row->getWidth(), height);
                auto header = std::make_shared<ControlTrackHeader> (row->getTrack()->getName());
                header->setSize (header->getWidth(), height);
                headers.push_back (std::move (header));
                rows.push_back (std::move (row));
            }
        }

        TableTracksEditor::ControlTrackBuilder& controlTrackBuilder()
        {
            static TableTracksEditor::ControlTrackBuilder builder { buildDefaultControlTracks };
            return builder;
        }

        TableTracksEditor::DocumentMenuHandler& documentMenuHandler()
        {
            static TableTracksEditor::DocumentMenuHandler handler;
            return handler;
        }

        /** Turns a viewport's update events off for a scope. */
        struct NotifySwitchOff
        {
            explicit NotifySwitchOff (std::initializer_list<EditorViewport*> viewports)
            {
                for (auto* v : viewports)
                    saved.push_back ({ v, v->isNotify() }), v->setNotify (false);
            }

            ~NotifySwitchOff()
            {
                for (auto& [v, on] : saved)
                    v->setNotify (on);
            }

            std::vector<std::pair<EditorViewport*, bool>> saved;
        };
    }

    //==============================================================================
    /** The headers of the track table, one under the other. */
    class TableTracksEditor::TracksColumn : public juce::Component
    {
    public:
        void clear()
        {
            removeAllChildren();
            headers.clear();
            controlHeaders.clear();
        }

        std::vector<std::unique_ptr<ScoreTrackHeaderComp>> headers;
        std::vector<std::shared_ptr<juce::Component>> controlHeaders;
        std::shared_ptr<ScoreTrack> markedTrack;
    };

    /** The strip of measure numbers over the grid. */
    class TableTracksEditor::HeaderStrip : public juce::Component
    {
    public:
        explicit HeaderStrip (MeasuresColumn& grid) : column (grid) { setOpaque (true); }

        void paint (juce::Graphics& g) override   { column.paintHeaders (g, getLocalBounds()); }

    private:
        MeasuresColumn& column;
    };

    //==============================================================================
    TableTracksEditor::TableTracksEditor (SongDoc& doc) : TracksEditor (doc)
    {
        toolbar = std::make_unique<juce::Component>();
        addAndMakeVisible (*toolbar);

        for (const auto* text : { "Properties", "Delete", "Move Up", "Move Down" })
        {
            auto button = std::make_unique<juce::TextButton> (text);
            const int index = (int) trackButtons.size();
            button->onClick = [this, index] { runTrackCommand (index); };
            button->setWantsKeyboardFocus (false);
            toolbar->addAndMakeVisible (*button);
            trackButtons.push_back (std::move (button));
        }

        headersViewport = std::make_unique<TableTracksViewport> (&doc.getEditorManager(), 0, 0);
        measuresViewport = std::make_unique<TableTracksViewport> (&doc.getEditorManager(), 0, 0);
        headersViewport->setScrollBarsShown (false, false);
        measuresViewport->setScrollBarsShown (true, true);

        tracksColumn = std::make_unique<TracksColumn>();
        measuresColumn = std::make_unique<MeasuresColumn> (doc, this, measuresViewport.get());
        headerStrip = std::make_unique<HeaderStrip> (*measuresColumn);

        headersViewport->setViewedComponent (tracksColumn.get(), false);
        measuresViewport->setViewedComponent (measuresColumn.get(), false);
        headersViewport->addListener (this);
        measuresViewport->addListener (this);

        addAndMakeVisible (*headersViewport);
        addAndMakeVisible (*measuresViewport);
        addAndMakeVisible (*headerStrip);

        auto& bus = doc.getEventManager();
        bus.addListener (EventBase::redrawType, this);
        bus.addListener (EventBase::updateType, this);
        bus.addListener (EventBase::transportType, this);

        rebuildRows();
        refreshCurrentMeasure (-1);
        setSize (600, 300);
    }

    TableTracksEditor::~TableTracksEditor()
    {
        if (auto* doc = getDocument())
        {
            auto& bus = doc->getEventManager();
            bus.removeListener (EventBase::redrawType, this);
            bus.removeListener (EventBase::updateType, this);
            bus.removeListener (EventBase::transportType, this);
        }

        headersViewport->removeListener (this);
        measuresViewport->removeListener (this);
        headersViewport->setViewedComponent (nullptr, false);
        measuresViewport->setViewedComponent (nullptr, false);
    }

    void TableTracksEditor::setControlTrackBuilder (ControlTrackBuilder builder)
    {
        controlTrackBuilder() = builder != nullptr ? std::move (builder) : ControlTrackBuilder (buildDefaultControlTracks);
    }

    void TableTracksEditor::setDocumentMenuHandler (DocumentMenuHandler handler)   { documentMenuHandler() = std::move (handler); }

    juce::Component& TableTracksEditor::getTracksColumn() noexcept                { return *tracksColumn; }

    const std::vector<std::unique_ptr<ScoreTrackHeaderComp>>& TableTracksEditor::getTrackHeaders() const noexcept
    {
        return tracksColumn->headers;
    }

    //==============================================================================
    void TableTracksEditor::updateCommandButtons()
    {
        auto& commands = getDocument()->getActionManager();
        const int ids[] = { trackPropertiesCommand, trackRemoveCommand, trackMoveUpCommand, trackMoveDownCommand };

        for (size_t i = 0; i < trackButtons.size(); ++i)
            commands.updateCommandControl (*trackButtons[i], ids[i], false);
    }

    void TableTracksEditor::runTrackCommand (int index)
    {
        auto& doc = *getDocument();
        auto& commands = doc.getActionManager();
        const auto& track = doc.getCaret()->getTrack();

        switch (index)
        {
            case 0: commands.runScoreTrackProps (track, trackButtons[0].get()); break;
            case 1: if (track != nullptr) commands.runScoreTrackRemove (track->getNumber()); break;
            case 2: commands.runScoreTrackMoveUp(); break;
            case 3: commands.runScoreTrackMoveDown(); break;
            default: break;
        }
    }

    void TableTracksEditor::showContextMenu()
    {
        if (auto& handler = documentMenuHandler())
            handler (*getDocument(), *this);
    }

    void TableTracksEditor::onCaretTrackChanged()
    {
        const auto& caretTrack = getDocument()->getCaret()->getTrack();

        if (caretTrack != tracksColumn->markedTrack)
        {
            for (auto& header : tracksColumn->headers)
                if (header->getTrack() != nullptr
                    && (header->getTrack() == tracksColumn->markedTrack || header->getTrack() == caretTrack))
                    header->repaint();

            tracksColumn->markedTrack = caretTrack;
        }

        refreshCurrentMeasure (-1);
    }

    void TableTracksEditor::refreshCurrentMeasure (int measureNumber)
    {
        if (measureNumber < 1)
            measureNumber = getCurrentMeasureNumber();

        if (measureNumber < 1)
        {
            headerStrip->repaint();
            measuresColumn->repaint();
            return;
        }

        measuresColumn->setHighlightedMeasure (measureNumber);
        headerStrip->repaint();
    }

    juce::Rectangle<int> TableTracksEditor::getHeaderStripArea() const
    {
        const int t = toolbar != nullptr ? std::min (getHeight(), toolbarHeight) : 0;
        const int x = std::min (getWidth(), trackColumnWidth);
        return { x, t, getWidth() - x, std::min (getHeight() - t, headerStripHeight) };
    }

    void TableTracksEditor::layoutMeasureColumns()
    {
        measuresColumn->clearColumns();
        int x = 0;

        if (const auto& song = getDocument()->getSong())
        {
            auto* laf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());
            const auto font = laf != nullptr ? laf->font : juce::Font (14.0f);
            const auto& headers = song->getMeasureHeaders();

            for (size_t i = 0; i < headers.size(); ++i)
            {
                const auto label = MeasureHeadersPainter::getHeaderLabel (*headers[i]);
                const int width = std::max (measuresColumn->getMinCellWidth(), (int) std::ceil (font.getStringWidthFloat (label)));
                measuresColumn->addColumn (x, width, (int) i);
                x += width;
            }
        }

        measuresColumn->setSize (x, measuresColumn->getHeight());
        resized();
    }

    void TableTracksEditor::rebuildRows()
    {
        const NotifySwitchOff quiet { headersViewport.get(), measuresViewport.get() };
        auto& doc = *getDocument();

        tracksColumn->clear();
        measuresColumn->clear();

        controlHeaders.clear();
        controlRows.clear();

        if (auto& builder = controlTrackBuilder())
            builder (doc, controlHeaders, controlRows);

        int y = 0;

        if (! controlHeaders.empty() && controlHeaders.size() == controlRows.size())
        {
            for (size_t i = 0; i < controlHeaders.size(); ++i)
            {
                auto& header = controlHeaders[i];
                auto& row = controlRows[i];
                const int height = header->getHeight();

                // A pair whose heights differ would put the two columns out of line: left out.
                if (height != row->getHeight())
                    continue;

                header->setBounds (0, y, trackColumnWidth, height);
                tracksColumn->addAndMakeVisible (*header);
                tracksColumn->controlHeaders.push_back (header);
                measuresColumn->addRowComponent (row, y, height);
                y += height;
            }
        }

        if (const auto& song = doc.getSong())
        {
            for (const auto& track : song->getScoreTracks())
            {
                auto header = std::make_unique<ScoreTrackHeaderComp> (doc, track->getNumber());
                int height = 0;

                if (header->bindTrack())
                {
                    height = header->getPreferredHeight();
                    header->setBounds (0, y, trackColumnWidth, height);
                    tracksColumn->addAndMakeVisible (*header);
                }

                measuresColumn->addRow (y, height, track);
                tracksColumn->headers.push_back (std::move (header));
                y += height;
            }
        }

        tracksColumn->setSize (trackColumnWidth, y);
        measuresColumn->setSize (measuresColumn->getWidth(), y);
        layoutMeasureColumns();

        const auto area = measuresViewport->getViewArea();
        measuresColumn->placeRowComponents (area.isEmpty() ? measuresColumn->getLocalBounds() : area);
        updateCommandButtons();
    }

    void TableTracksEditor::syncScroll (EditorViewport& source, juce::Rectangle<int>)
    {
        const NotifySwitchOff quiet { headersViewport.get(), measuresViewport.get() };
        const auto headersY = headersViewport->getViewPositionY();
        const auto measuresY = measuresViewport->getViewPositionY();

        if (headersY == measuresY)
        {
            headerStrip->repaint();
            return;
        }

        if (&source == headersViewport.get())
            measuresViewport->setViewPosition (measuresViewport->getViewPositionX(), headersY);
        else if (&source == measuresViewport.get())
            headersViewport->setViewPosition (0, measuresY);
    }

    void TableTracksEditor::viewportAreaChanged (EditorViewport& source, const juce::Rectangle<int>& visibleArea)
    {
        syncScroll (source, visibleArea);
    }

    //==============================================================================
    void TableTracksEditor::onEvent (EventBase& event)
    {
        if (auto* redraw = dynamic_cast<RedrawEvent*> (&event))
        {
            if (redraw->getKind() == 1)
                refreshCurrentMeasure (-1);
        }
        else if (auto* update = dynamic_cast<UpdateEvent*> (&event))
        {
            switch (update->getKind())
            {
                case UpdateEvent::caretChanged:
                    if (((update->getFlags() | juce::jmax (0, update->getValue())) & caretTrackChangedBit) != 0)
                        onCaretTrackChanged();
                    break;

                case UpdateEvent::measureChanged:
                    layoutMeasureColumns();
                    refreshCurrentMeasure (-1);
                    break;

                case UpdateEvent::viewsReset:
                case UpdateEvent::songInstalled:
                    rebuildRows();
                    refreshCurrentMeasure (-1);
                    break;

                default:
                    break;
            }
        }
        else if (auto* transport = dynamic_cast<TransportEvent*> (&event))
        {
            const auto kind = transport->getKind();

            if (kind == 2 || kind == 3)
                refreshCurrentMeasure (transport->getState().measureNumber);
            else if (kind >= 4 && kind <= 7)
                refreshCurrentMeasure (-1);

            updateCommandButtons();
        }
    }

    void TableTracksEditor::setEditingEnabled (bool)
    {
        updateCommandButtons();
    }

    //==============================================================================
    void TableTracksEditor::resized()
    {
        const int t = std::min (getHeight(), toolbarHeight);
        toolbar->setBounds (0, 0, getWidth(), t);

        auto buttonArea = toolbar->getLocalBounds().reduced (2);

        for (auto& button : trackButtons)
            button->setBounds (buttonArea.removeFromLeft (80).reduced (1, 0));

        const auto strip = getHeaderStripArea();
        headerStrip->setBounds (strip);

        const int top = strip.getBottom();
        const int columnWidth = std::min (getWidth(), trackColumnWidth);
        headersViewport->setBounds (0, top, columnWidth, std::max (0, getHeight() - top));
        measuresViewport->setBounds (columnWidth, top, std::max (0, getWidth() - columnWidth), std::max (0, getHeight() - top));
    }

    void TableTracksEditor::paint (juce::Graphics& g)
    {
        auto* laf = dynamic_cast<cmn::BaseLookAndFeel*> (&getLookAndFeel());
        g.fillAll (laf != nullptr ? laf->windowBackgroundColour : juce::Colours::lightgrey);
    }

    void TableTracksEditor::mouseDown (const juce::MouseEvent& e)
    {
        if (e.mods.isPopupMenu())
            showContextMenu();
    }
}
