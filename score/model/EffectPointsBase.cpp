#include "score/model/EffectPointsBase.h"
#include "score/model/ModelXml.h"

namespace pvl
{
    namespace
    {
        juce::int8 toInt8 (int value) noexcept
        {
            return (juce::int8) juce::jlimit (-128, 127, value);
        }
    }

    void EffectPointsBase::setPoint (int position, int value)
    {
        const auto pos = toInt8 (position);
        const auto val = toInt8 (value);

        auto existing = std::find_if (points.begin(), points.end(),
                                      [pos] (const EffectPoint& p) { return p.position == pos; });

        if (existing != points.end())
            points.erase (existing);

        points.push_back ({ pos, val });
        maxValue = std::max (maxValue, val);
        minValue = std::min (minValue, val);
    }

    void EffectPointsBase::clearPoints()
    {
        points.clear();
        maxValue = 0;
        minValue = 0;
    }

    void EffectPointsBase::copyTo (EffectPointsBase& target) const
    {
        target.clearPoints();

        for (auto& p : points)
            target.setPoint (p.position, p.value);

        target.curveFlag = curveFlag;
        target.maxValue = maxValue;
        target.minValue = minValue;
    }

    std::shared_ptr<EffectPointsBase> EffectPointsBase::clone (SongFactory& factory) const
    {
        auto copy = createEmpty (factory);
        copyTo (*copy);
        return copy;
    }

    bool EffectPointsBase::equals (const EffectPointsBase* other) const noexcept
    {
        if (other == nullptr || other->points.size() != points.size())
            return false;

        for (size_t i = 0; i < points.size(); ++i)
            if (points[i].position != other->points[i].position || points[i].value != other->points[i].value)
                return false;

        return true;
    }

    void EffectPointsBase::readXml (const juce::XmlElement& element)
    {
        for (auto* point : element.getChildWithTagNameIterator ("Point"))
            setPoint (ModelXml::getInt (*point, "pos", 0), ModelXml::getInt (*point, "val", 0));
    }

    void EffectPointsBase::writeXml (juce::XmlElement& element) const
    {
        for (auto& p : points)
        {
            auto* point = element.createNewChildElement ("Point");
            point->setAttribute ("pos", (int) p.position);
            point->setAttribute ("val", (int) p.value);
        }
    }
}
