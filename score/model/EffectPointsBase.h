#pragma once

#include <juce_core/juce_core.h>
#include <memory>
#include <vector>

namespace pvl
{
    class SongFactory;

    /** A curve of points along a note: the base of bends and tremolo-bar dives.

        Positions run from 0 to 12 along the note; values count quarter tones. The points are
        kept in insertion order.
    */
    class EffectPointsBase
    {
    public:
        /** One point of the curve. */
        struct EffectPoint
        {
            juce::int8 position = 0;
            juce::int8 value = 0;
        };

        virtual ~EffectPointsBase() = default;

        /** A new, empty curve of the same class. */
        virtual std::shared_ptr<EffectPointsBase> createEmpty (SongFactory& factory) const = 0;

        /** The height of the value grid of the curve editor. */
        virtual int getValueSteps() const = 0;

        //==============================================================================
        const std::vector<EffectPoint>& getPoints() const noexcept  { return points; }
        int getNumPoints() const noexcept                           { return (int) points.size(); }
        bool hasPoints() const noexcept                             { return ! points.empty(); }

        /** Replaces the first point at the position (if any) by a new point appended at the end,
            and widens the value range seen so far. Values are limited to the 8-bit range. */
        void setPoint (int position, int value);

        /** Removes all points and the value range (the curve flag stays). */
        void clearPoints();

        juce::int8 getCurveFlag() const noexcept                    { return curveFlag; }
        void setCurveFlag (juce::int8 newFlag) noexcept             { curveFlag = newFlag; }
        juce::int8 getMaxValue() const noexcept                     { return maxValue; }
        juce::int8 getMinValue() const noexcept                     { return minValue; }

        /** Gives the target this curve's points, flag and value range. */
        void copyTo (EffectPointsBase& target) const;

        /** An empty curve of the same class filled by copyTo. */
        std::shared_ptr<EffectPointsBase> clone (SongFactory& factory) const;

        /** True when the other curve exists and has the same points in the same order. */
        bool equals (const EffectPointsBase* other) const noexcept;

        /** Adds the "Point" children of the element to the curve. */
        void readXml (const juce::XmlElement& element);

        /** Writes one "Point" child per point. */
        void writeXml (juce::XmlElement& element) const;

    protected:
        explicit EffectPointsBase (juce::int8 initialCurveFlag) noexcept : curveFlag (initialCurveFlag) {}

    private:
        std::vector<EffectPoint> points;
        juce::int8 curveFlag = 0;
        juce::int8 maxValue = 0;
        juce::int8 minValue = 0;

        JUCE_DECLARE_NON_COPYABLE (EffectPointsBase)
    };
}
