#include "score/views/MeasuresColumn.h"
#include "score/views/Tablature.h"

#include "commands/framework/ActionManager.h"
#include "editor/EditorBase.h"
#include "score/doc/Caret.h"
#include "score/doc/SongDoc.h"
#include "score/layout/MeasureHeaderImpl.h"
#include "score/model/Beat.h"
#include "score/model/Measure.h"
#include "score/model/MeasureHeader.h"
#include "score/model/ScoreTrack.h"
#include "score/model/Song.h"
#include "score/model/Voice.h"
#include "ui/BaseLookAndFeel.h"

#include <cmath>

namespace pvl
{
    namespace
    {
        constexpr int editingStateBit = 0x2000;

        MeasuresColumn::ContextMenuHandler& contextMenuHandler()
        {
            static MeasuresColumn::ContextMenuHandler handler;
            return handler;
        }

        /** The entry holding a, over entries sorted by start, each {start, size}. */
        template <typename Entries, typename Start, typename Size>
        int findEntry (const Entries& entries, int a, Start start, Size size)
        {
            if (entries.empty())
                return -1;

            if (a < start (entries.front()) + size (entries.front()))
                return 0;

            const int last = (int) entries.size() - 1;

            if (a >= start (entries[(size_t) last]))
                return last;

            int low = 0, high = last;

            while (low <= high)
            {
                const int mid = (low + high) / 2;
                const auto& e = entries[(size_t) mid];

                if (a < start (e))
                    high = mid - 1;
                else if (a >= start (e) + size (e))
                    low = mid + 1;
                else
                    return mid;
            }

            return -1;
        }

        bool hasContent (const Measure& measure)
        {
            for (const auto& beat : measure.getBeats())
                if (auto* voice = beat->getVoice(); voice != nullptr && ! voice->isEmpty() && ! voice->getNotes().empty())
                    return true;

            return false;
        }

        cmn::BaseLookAndFeel* baseLookAndFeel()
        {
            return dynamic_cast<cmn::BaseLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel());
        }
    }

    //==============================================================================
    MeasuresColumn::MeasuresColumn (SongDoc& doc, EditorBase* owningEditor, TableTracksViewport* owningViewport)
        : document (doc), editor (owningEditor), viewport (owningViewport)
    {
        setOpaque (true);
        setWantsKeyboardFocus (false);

        if (viewport != nullptr)
            viewport->addListener (this);

        lookAndFeelChanged();
    }

    MeasuresColumn::~MeasuresColumn()
    {
        if (viewport != nullptr)
            viewport->removeListener (this);

        clear();
    }

    void MeasuresColumn::setContextMenuHandler (ContextMenuHandler handler)
    {
        contextMenuHandler() = std::move (handler);
    }

    //==============================================================================
    int MeasuresColumn::buildColumns()
    {
        columns.clear();
        int x = 0;

        if (const auto& song = document.getSong())
        {
            const auto& headers = song->getMeasureHeaders();

            for (size_t i = 0; i < headers.size(); ++i)
            {
                int width;

                if (auto* impl = dynamic_cast<MeasureHeaderImpl*> (headers[i].get()))
                    width = impl->getLabelWidth();
                else
                    width = (int) std::ceil (juce::Font (12.0f).getStringWidthFloat (getHeaderLabel (*headers[i]))) + 20;

                columns.push_back ({ x, width, (int) i });
                x += width;
            }
        }

        return x;
    }

    void MeasuresColumn::addRow (int y, int height, std::shared_ptr<Track> track)
    {
        rows.push_back ({ y, height, std::move (track) });
    }

    void MeasuresColumn::addRowComponent (std::shared_ptr<juce::Component> component, int y, int height)
    {
        if (component == nullptr)
            return;

        component->setBounds (0, y, 100, height);
        component->setVisible (true);
        addAndMakeVisible (*component);
        rowComponents.push_back (std::move (component));
    }

    void MeasuresColumn::clear()
    {
        removeAllChildren();
        rowComponents.clear();
        rows.clear();
        area = {};
    }

    int MeasuresColumn::rowAt (int y) const
    {
        return findEntry (rows, y, [] (const Row& r) { return r.y; }, [] (const Row& r) { return r.height; });
    }

    int MeasuresColumn::columnAt (int x) const
    {
        return findEntry (columns, x, [] (const Column& c) { return c.x; }, [] (const Column& c) { return c.width; });
    }

    std::shared_ptr<Track> MeasuresColumn::trackAt (int y) const
    {
        const auto index = rowAt (y);
        return index >= 0 ? rows[(size_t) index].track : nullptr;
    }

    void MeasuresColumn::placeRowComponents (juce::Rectangle<int> newArea)
    {
        if (newArea.isEmpty() || newArea == area)
            return;

        area = newArea;
        int y = 0;

        for (auto& c : rowComponents)
        {
            const int height = c->getHeight();

            if (height > 0)
            {
                c->setBounds (area.getX(), y, std::min (area.getWidth(), c->getWidth()), height);
                c->setVisible (true);
                y += height;
            }
            else
            {
                c->setVisible (false);
            }
        }

        refreshRowColours();
    }

    juce::Point<int> MeasuresColumn::getViewPosition() const
    {
        return viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();
    }

    void MeasuresColumn::scrollColumnIntoView (int index)
    {
        if (viewport == nullptr || ! juce::isPositiveAndBelow (index, (int) columns.size()))
            return;

        const auto& column = columns[(size_t) index];
        const auto visible = viewport->getViewArea();

        if (column.x < visible.getX() || column.x + column.width > visible.getRight())
            viewport->setViewPosition (column.x, visible.getY());
    }

    //==============================================================================
    void MeasuresColumn::getMeasureSpan (int index, int& x, int& width)
    {
        if (! juce::isPositiveAndBelow (index, (int) columns.size()))
        {
            x = 0;
            width = 0;
            return;
        }

        const auto& column = columns[(size_t) index];
        x = column.x - getViewPosition().x - 1;
        width = column.width;
    }

    void MeasuresColumn::setHighlightedMeasure (int measureNumber)
    {
        MeasureHeadersPainter::setHighlightedMeasure (measureNumber);
        caretColumn = measureNumber;

        if (juce::isPositiveAndBelow (measureNumber - 1, (int) columns.size()))
            scrollColumnIntoView (measureNumber - 1);

        repaint();
    }

    void MeasuresColumn::viewportAreaChanged (EditorViewport& source, const juce::Rectangle<int>& visibleArea)
    {
        if (&source == viewport)
            placeRowComponents (visibleArea);
    }

    //==============================================================================
    void MeasuresColumn::moveCaretTo (const std::shared_ptr<Track>& track, int measureIndex)
    {
        auto* scoreTrack = dynamic_cast<ScoreTrack*> (track.get());

        if (scoreTrack == nullptr)
            return;

        const auto measure = scoreTrack->getMeasure (measureIndex);

        if (measure == nullptr)
            return;

        const auto& caret = document.getCaret();
        const auto before = std::make_pair (caret->getTrack(), caret->getMeasure());

        if (! caret->moveToMeasure (measure))
            return;

        if (before != std::make_pair (caret->getTrack(), caret->getMeasure()))
        {
            document.updateViews (0);
            document.notifyCaretChanged (true, true);
        }
    }

    void MeasuresColumn::selectCell (int x, int y)
    {
        auto track = trackAt (y);

        if (track == nullptr || track->getNumber() < 0)
            track = document.getCaret()->getTrack();

        const auto column = columnAt (x);

        if (column >= 0)
            moveCaretTo (track, columns[(size_t) column].headerIndex);
    }

    void MeasuresColumn::selectColumnAt (int x)
    {
        const auto column = columnAt (x + getViewPosition().x);

        if (column >= 0)
            moveCaretTo (document.getCaret()->getTrack(), columns[(size_t) column].headerIndex);
    }

    void MeasuresColumn::mouseUp (const juce::MouseEvent& e)
    {
        if (e.mods.isLeftButtonDown())
            selectCell (e.x, e.y);
    }

    void MeasuresColumn::mouseDown (const juce::MouseEvent& e)
    {
        if (! e.mods.isPopupMenu() || editor == nullptr)
            return;

        // The event is in the grid's own coordinates, which are those of its rows: the view's
        // scroll offset is already part of them.
        const auto& caret = document.getCaret();
        const auto caretMeasure = caret->getMeasure();

        if (caretMeasure != nullptr && caretMeasure->getHeader() != nullptr)
            if (auto track = trackAt (e.y); track != nullptr && track->getNumber() >= 0)
                moveCaretTo (track, caretMeasure->getHeader()->getNumber() - 1);

        const auto editingState = (document.getActionManager().getMask() & editingStateBit) != 0;

        if (auto& handler = contextMenuHandler())
            handler (document, *this, editingState);
        else
            Tablature::showContextMenu (*this, document, editingState);
    }

    void MeasuresColumn::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
    {
        if (editor != nullptr)
            editor->mouseWheelMove (e.getEventRelativeTo (editor), wheel);
    }

    //==============================================================================
    void MeasuresColumn::refreshRowColours()
    {
        for (auto& c : rowComponents)
            c->sendLookAndFeelChange();
    }

    void MeasuresColumn::lookAndFeelChanged()
    {
        const auto font = baseLookAndFeel() != nullptr ? baseLookAndFeel()->font : juce::Font (14.0f);
        minCellWidth = std::max (40, (int) std::ceil (font.getStringWidthFloat ("WWWW")));
        refreshRowColours();
    }

    void MeasuresColumn::resized()
    {
        if (viewport != nullptr)
            placeRowComponents (viewport->getViewArea());
    }

    void MeasuresColumn::paint (juce::Graphics& g)
    {
        auto* laf = baseLookAndFeel();
        const auto clip = g.getClipBounds();

        g.setColour (laf != nullptr ? laf->editorBackgroundColour : juce::Colours::white);
        g.fillRect (clip);

        if (rows.empty() || columns.empty())
            return;

        const auto view = getViewPosition();
        const int firstColumn = std::max (0, columnAt (view.x));
        const int firstRow = std::max (0, rowAt (view.y));
        const auto& caret = document.getCaret();
        const auto caretTrack = caret->getTrack();
        const bool playing = document.isPlaying() && ! document.isCountingDown();
        const auto caretColour = laf != nullptr ? (playing ? laf->alertColour : laf->accentColour)
                                                : juce::Colour (playing ? 0xFFE51400 : 0xFF0078D7);

        for (int r = firstRow; r < (int) rows.size() && rows[(size_t) r].y <= clip.getBottom(); ++r)
        {
            const auto& row = rows[(size_t) r];
            auto* track = dynamic_cast<ScoreTrack*> (row.track.get());
            const auto trackColour = juce::Colour (row.track != nullptr ? row.track->getColour() : 0xFF808080);

            for (int c = firstColumn; c < (int) columns.size() && columns[(size_t) c].x <= clip.getRight(); ++c)
            {
                const auto& column = columns[(size_t) c];
                const int x = column.x, y = row.y, width = column.width, height = row.height;

                // The frame: 2 pixels wide inside a 1-pixel margin, thinner in small cells.
                const int d = width < 3 ? 0 : width - 2;
                const int e = height < 3 ? 0 : height - 2;

                if (d > 0 && e > 0)
                {
                    const int thickness = std::min ({ 2, d / 2, e / 2 });
                    g.setColour (trackColour);

                    if (thickness > 0)
                        g.drawRect (x + 1, y + 1, d, e, thickness);
                }

                if (track != nullptr)
                    if (const auto measure = track->getMeasure (column.headerIndex); measure != nullptr && hasContent (*measure))
                    {
                        const int innerWidth = d - 16 < 1 ? 0 : d - 16;
                        const int innerHeight = e - 12 < 1 ? 0 : e - 12;
                        g.setColour (trackColour.withAlpha ((juce::uint8) 0xBF));
                        g.fillRect (x + 1 + 8, y + 1 + 6, innerWidth, innerHeight);
                    }

                if (row.track != nullptr && row.track == caretTrack && caretColumn == c + 1)
                {
                    g.setColour (caretColour.withAlpha ((juce::uint8) 0x40));
                    g.fillRect (x + 1, y + 1, width - 2, height - 2);
                }
            }
        }
    }
}
