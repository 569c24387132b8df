#include "commands/dialogs/EffectPointsEditor.h"

#include "score/doc/SongDoc.h"
#include "score/model/EffectBend.h"
#include "score/model/EffectTremoloBar.h"
#include "score/model/SongFactory.h"
#include "ui/BaseLookAndFeel.h"

#include <algorithm>
#include <cstdlib>

namespace pvl
{
    namespace
    {
        constexpr int numColumns = 13;
        constexpr int rowHeight = 24;       // the preset row
        constexpr int gap = 4;
        constexpr float pointSize = 10.0f;
        constexpr float highlightDistance = 5.0f;

        void sortByPosition (std::vector<EffectPointsBase::EffectPoint>& points)
        {
            std::stable_sort (points.begin(), points.end(),
                              [] (const auto& a, const auto& b) { return a.position < b.position; });
        }

        juce::String rowLabel (bool tremoloBar, int value)
        {
            if (tremoloBar)
            {
                if (value % 4 != 0)
                    return {};

                return value > 0 ? "+" + juce::String (value / 4) : juce::String (value / 4);
            }

            switch (value)
            {
                case 12:    return "3";
                case 8:     return "2";
                case 4:     return "Full";
                case 2:     return "1/2";
                case 0:     return "0";
                default:    return {};
            }
        }
    }

    //==============================================================================
    std::shared_ptr<EffectPointsEditor::Preset> EffectPointsEditor::Preset::make (std::shared_ptr<EffectPointsBase> curve,
                                                                                const juce::String& presetName,
                                                                                std::initializer_list<std::pair<int, int>> points)
    {
        for (auto [position, value] : points)
            curve->setPoint (position, value);

        auto preset = std::make_shared<Preset>();
        preset->name = presetName;
        preset->points = std::move (curve);
        return preset;
    }

    //==============================================================================
    EffectPointsEditor::EditorPanel::EditorPanel (std::shared_ptr<SongFactory> songFactory, bool isTremoloBar)
        : factory (std::move (songFactory)), tremoloBar (isTremoloBar)
    {
        workingCopy = tremoloBar ? std::static_pointer_cast<EffectPointsBase> (factory->createEffectTremoloBar())
                                 : std::static_pointer_cast<EffectPointsBase> (factory->createEffectBend());
        setRepaintsOnMouseActivity (false);
    }

    EffectPointsEditor::EditorPanel::~EditorPanel() = default;

    void EffectPointsEditor::EditorPanel::setCurve (const EffectPointsBase* curve)
    {
        points.clear();

        if (curve != nullptr)
        {
            workingCopy = curve->clone (*factory);

            for (const auto& p : curve->getPoints())
            {
                // One point a column, on the grid: the last one given for a column wins.
                if (p.position < 0 || p.position >= numColumns)
                    continue;

                points.erase (std::remove_if (points.begin(), points.end(),
                                              [&p] (const auto& q) { return q.position == p.position; }),
                              points.end());
                points.push_back ({ p.position, (juce::int8) juce::jlimit (-12, 12, (int) p.value) });
            }

            sortByPosition (points);
        }

        highlighted = -1;
        changed();
    }

    std::shared_ptr<EffectPointsBase> EffectPointsEditor::EditorPanel::makeCurve() const
    {
        auto curve = workingCopy->createEmpty (*factory);

        for (const auto& p : points)
            curve->setPoint (p.position, p.value);

        return curve;
    }

    std::shared_ptr<EffectPointsBase> EffectPointsEditor::EditorPanel::getEffect() const
    {
        if (std::none_of (points.begin(), points.end(), [] (const auto& p) { return p.value != 0; }))
            return nullptr;

        return makeCurve();
    }

    bool EffectPointsEditor::EditorPanel::showsPoints (const EffectPointsBase* curve) const
    {
        return makeCurve()->equals (curve);
    }

    int EffectPointsEditor::EditorPanel::getColumnX (int column) const noexcept
    {
        return (column + 1) * (getWidth() / 14);
    }

    int EffectPointsEditor::EditorPanel::getRowY (int row) const noexcept
    {
        return (row + 1) * (getHeight() / (tremoloBar ? 26 : 14));
    }

    int EffectPointsEditor::EditorPanel::nearestColumn (int x) const noexcept
    {
        int best = 0;

        for (int i = 1; i < numColumns; ++i)
            if (std::abs (x - getColumnX (i)) < std::abs (x - getColumnX (best)))
                best = i;

        return best;
    }

    int EffectPointsEditor::EditorPanel::nearestRow (int y) const noexcept
    {
        int best = 0;

        for (int j = 1; j < getNumRows(); ++j)
            if (std::abs (y - getRowY (j)) < std::abs (y - getRowY (best)))
                best = j;

        return best;
    }

    juce::Point<float> EffectPointsEditor::EditorPanel::pointPosition (const EffectPointsBase::EffectPoint& p) const noexcept
    {
        return { (float) getColumnX (p.position), (float) getRowY (12 - p.value) };
    }

    void EffectPointsEditor::EditorPanel::clickAt (juce::Point<int> position)
    {
        const int column = nearestColumn (position.x);
        const int value = getRowValue (nearestRow (position.y));

        const auto here = std::find_if (points.begin(), points.end(),
                                        [&] (const auto& p) { return p.position == column && p.value == value; });

        if (here != points.end())
        {
            if (here == points.begin() || here == points.end() - 1)
                return;

            points.erase (here);
        }
        else
        {
            points.erase (std::remove_if (points.begin(), points.end(),
                                          [column] (const auto& p) { return p.position == column; }),
                          points.end());
            points.push_back ({ (juce::int8) column, (juce::int8) value });
            sortByPosition (points);
        }

        highlighted = -1;
        changed();
    }

    void EffectPointsEditor::EditorPanel::changed()
    {
        repaint();
        const auto curve = getEffect();
        listeners.call ([&curve] (EffectPointsPanelListener& l) { l.effectPointsChanged (curve); });
    }

    void EffectPointsEditor::EditorPanel::mouseMove (const juce::MouseEvent& e)
    {
        int found = -1;

        for (size_t i = 0; i < points.size() && found < 0; ++i)
            if (pointPosition (points[i]).getDistanceFrom (e.position) <= highlightDistance)
                found = (int) i;

        if (found != highlighted)
        {
            highlighted = found;
            repaint();
        }
    }

    void EffectPointsEditor::EditorPanel::mouseExit (const juce::MouseEvent&)
    {
        if (highlighted >= 0)
        {
            highlighted = -1;
            repaint();
        }
    }

    void EffectPointsEditor::EditorPanel::mouseUp (const juce::MouseEvent& e)
    {
        if (! e.mods.isPopupMenu())
            clickAt (e.getPosition());
    }

    void EffectPointsEditor::EditorPanel::paint (juce::Graphics& g)
    {
        const auto& lf = cmn::getAppLookAndFeel();
        const auto ink = lf.textColour;
        const auto gridColour = lf.outlineColour;
        const float left = (float) getColumnX (0), right = (float) getColumnX (numColumns - 1);
        const float top = (float) getRowY (0), bottom = (float) getRowY (getNumRows() - 1);

        g.setFont (lf.smallFont);

        for (int j = 0; j < getNumRows(); ++j)
        {
            const int value = getRowValue (j);
            const float y = (float) getRowY (j);
            const auto label = rowLabel (tremoloBar, value);
            g.setColour (label.isEmpty() ? gridColour.withMultipliedAlpha (0.4f) : gridColour);
            g.drawHorizontalLine (juce::roundToInt (y), left, right);

            if (label.isNotEmpty())
            {
                g.setColour (ink);
                const int w = (int) left - 4;
                g.drawText (label, 0, (int) y - 7, w, 14, juce::Justification::centredRight, false);
                g.drawText (label, (int) right + 4, (int) y - 7, getWidth() - (int) right - 4, 14,
                            juce::Justification::centredLeft, false);
            }
        }

        g.setColour (gridColour);

        for (int i = 0; i < numColumns; ++i)
            g.drawVerticalLine (getColumnX (i), top, bottom);

        if (points.empty())
            return;

        const auto curveColour = lf.accentColour;
        juce::Path curve;
        curve.startNewSubPath (pointPosition (points.front()));

        for (size_t i = 1; i < points.size(); ++i)
            curve.lineTo (pointPosition (points[i]));

        g.setColour (curveColour);
        g.strokePath (curve, juce::PathStrokeType (2.0f));

        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto area = juce::Rectangle<float> (pointSize, pointSize).withCentre (pointPosition (points[i]));
            g.setColour ((int) i == highlighted ? lf.alertColour : curveColour);
            g.fillEllipse (area);
        }
    }

    //==============================================================================
    EffectPointsEditor::EffectPointsEditor (SongDoc* document, std::vector<std::shared_ptr<Preset>> presetList_,
                                            bool tremoloBar, std::shared_ptr<EffectPointsBase> currentCurve)
        : factory (document != nullptr ? document->getSongFactoryPtr() : std::make_shared<SongFactory>()),
          presets (std::move (presetList_)),
          current (std::move (currentCurve)),
          presetLabel ("preset", "Preset: "),
          resetButton ("Reset", {})
    {
        panel = std::make_unique<EditorPanel> (factory, tremoloBar);

        for (size_t i = 0; i < presets.size(); ++i)
            if (presets[i] != nullptr && presets[i]->name.isNotEmpty())
                presetList.addItem (presets[i]->name, (int) i + 1);

        presetList.onChange = [this] { showPreset (presetList.getSelectedId()); };
        resetButton.onClick = [this] { showStartingCurve(); };
        panel->addListener (this);

        addAndMakeVisible (presetLabel);
        addAndMakeVisible (presetList);
        addAndMakeVisible (resetButton);
        addAndMakeVisible (*panel);

        setSize (editorWidth, tremoloBar ? tremoloBarHeight : bendHeight);
        showStartingCurve();
    }

    EffectPointsEditor::~EffectPointsEditor()
    {
        panel->removeListener (this);
    }

    void EffectPointsEditor::showPreset (int itemId)
    {
        const int index = itemId - 1;

        if (! juce::isPositiveAndBelow (index, (int) presets.size()) || presets[(size_t) index] == nullptr)
            return;

        panel->setCurve (presets[(size_t) index]->points.get());
    }

    void EffectPointsEditor::showStartingCurve()
    {
        if (current != nullptr)
            panel->setCurve (current.get());
        else if (! presets.empty() && presets.front() != nullptr)
            panel->setCurve (presets.front()->points.get());
        else
            panel->setCurve (nullptr);
    }

    void EffectPointsEditor::effectPointsChanged (const std::shared_ptr<EffectPointsBase>&)
    {
        selectMatchingPreset();
    }

    void EffectPointsEditor::selectMatchingPreset()
    {
        for (size_t i = 0; i < presets.size(); ++i)
        {
            if (presets[i] != nullptr && presets[i]->name.isNotEmpty() && panel->showsPoints (presets[i]->points.get()))
            {
                presetList.setSelectedId ((int) i + 1, juce::dontSendNotification);
                return;
            }
        }

        presetList.setSelectedId (0, juce::dontSendNotification);
    }

    void EffectPointsEditor::resized()
    {
        auto area = getLocalBounds();
        auto row = area.removeFromTop (rowHeight);
        presetLabel.setBounds (row.removeFromLeft (60));
        resetButton.setBounds (row.removeFromRight (64));
        row.removeFromRight (gap);
        presetList.setBounds (row);
        area.removeFromTop (gap);
        panel->setBounds (area);
    }
}
