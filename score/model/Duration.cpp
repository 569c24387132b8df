#include "score/model/Duration.h"
#include "score/model/ModelXml.h"

namespace pvl
{
    namespace
    {
        // Single-precision division truncated toward zero, as the stored tick lengths have
        // always been computed.
        juce::int64 getBaseTicks (int value) noexcept
        {
            // The note values give the same ticks as the division below, without it.
            switch (value)
            {
                case 0:  return 0;
                case 1:  return 4 * Duration::ticksPerQuarter;
                case 2:  return 2 * Duration::ticksPerQuarter;
                case 4:  return Duration::ticksPerQuarter;
                case 8:  return Duration::ticksPerQuarter / 2;
                case 16: return Duration::ticksPerQuarter / 4;
                case 32: return Duration::ticksPerQuarter / 8;
                case 64: return Duration::ticksPerQuarter / 16;
                default: break;
            }

            return (juce::int64) (4.0f / (float) value * (float) Duration::ticksPerQuarter);
        }

        juce::int64 applyDivision (juce::int64 ticks, const DivisionType& division) noexcept
        {
            // A broken ratio never divides by zero or turns a length negative: it counts as 1:1.
            if (division.getEnters() <= 0 || division.getTimes() <= 0 || division.getEnters() == division.getTimes())
                return ticks;

            return (ticks * division.getTimes()) / division.getEnters();
        }

        constexpr int noteValues[] = { 1, 2, 4, 8, 16, 32, 64 };
    }

    Duration::Duration (int v, bool d, bool dd, const DivisionType& division) noexcept
        : value (v), dotted (d), doubleDotted (dd), divisionType (division)
    {
    }

    juce::int64 Duration::getTicks() const noexcept
    {
        const auto base = getBaseTicks (value);

        if (base == 0)
            return 0;

        auto x = base;

        if (dotted)
            x = base + base / 2;
        else if (doubleDotted)
            x = base + 3 * (base / 4);

        return applyDivision (x, divisionType);
    }

    bool Duration::equals (const Duration& other) const noexcept
    {
        return value == other.value && dotted == other.dotted && doubleDotted == other.doubleDotted
            && divisionType.equals (other.divisionType);
    }

    void Duration::reset() noexcept
    {
        value = quarter;
        dotted = false;
        doubleDotted = false;
        divisionType.reset();
    }

    //==============================================================================
    Duration Duration::fromTicks (juce::int64 ticks, const Duration& start, int tolerance,
                                  bool allowTriplet, bool allowDotted)
    {
        Duration result (start);
        auto bestDistance = std::abs (result.getTicks() - ticks);

        // Nothing beats an exact fit, and the first exact fit in the order below wins. A plain
        // note value is the only candidate of its length (no dotted or triplet value shares
        // it), so the common case of an exact plain value needs no search.
        if (bestDistance == 0)
            return result;

        if (tolerance >= 0)
            for (auto candidateValue : noteValues)
                if (getBaseTicks (candidateValue) == ticks)
                    return Duration (candidateValue, false, false, DivisionType::getNormal());

        auto consider = [&] (int candidateValue, bool candidateDotted, const DivisionType& division)
        {
            auto length = getBaseTicks (candidateValue);

            if (candidateDotted)
                length += length / 2;

            length = applyDivision (length, division);

            if (ticks < length - tolerance)
                return;

            const auto distance = std::abs (length - ticks);

            if (distance < bestDistance)
            {
                result = Duration (candidateValue, candidateDotted, false, division);
                bestDistance = distance;
            }
        };

        const DivisionType triplet (3, 2);

        for (auto candidateValue : noteValues)
        {
            if (allowDotted)
                consider (candidateValue, true, DivisionType::getNormal());

            consider (candidateValue, false, DivisionType::getNormal());

            if (allowTriplet)
                consider (candidateValue, false, triplet);
        }

        return result;
    }

    Duration Duration::fromTicksDefault (juce::int64 ticks, bool plainOnly)
    {
        const Duration sixtyFourthTriplet (sixtyFourth, false, false, DivisionType (3, 2));
        return fromTicks (ticks, sixtyFourthTriplet, 10, ! plainOnly, ! plainOnly);
    }

    int Duration::floorToPlainTicks (juce::int64 ticks) noexcept
    {
        for (auto plain : { 3840, 1920, 960, 480, 240, 120 })
            if (ticks >= plain)
                return plain;

        return 60;
    }

    bool Duration::isValidNoteValue (int v) noexcept
    {
        for (auto candidate : noteValues)
            if (v == candidate)
                return true;

        return false;
    }

    //==============================================================================
    int Duration::getIndex() const noexcept
    {
        int index = 0;

        for (auto v = value; v >= 2; v /= 2)
            ++index;

        return index;
    }

    juce::String Duration::getName() const
    {
        return getNameOfValue (value);
    }

    juce::String Duration::getNameOfValue (int v)
    {
        switch (v)
        {
            case whole:         return "Whole";
            case half:          return "Half";
            case quarter:       return "Quarter";
            case eighth:        return "Eighth";
            case sixteenth:     return "Sixteenth";
            case thirtySecond:  return "Thirty Second";
            case sixtyFourth:   return "Sixty Fourth";
            default:            return {};
        }
    }

    juce::String Duration::getFullName() const
    {
        auto name = getName();

        if (dotted)
            name << " dotted";

        if (doubleDotted)
            name << " double dotted";

        if (! divisionType.isNormal())
            name << " tuplet " << divisionType.getEnters() << "/" << divisionType.getTimes();

        return name;
    }

    //==============================================================================
    void Duration::readXml (const juce::XmlElement& element)
    {
        value = ModelXml::getInt (element, "duration", quarter);

        if (! isValidNoteValue (value))
            value = quarter;

        dotted = element.getBoolAttribute ("dotted", false);
        doubleDotted = element.getBoolAttribute ("ddotted", false);

        divisionType.setTimes (ModelXml::getInt (element, "t", 1));
        divisionType.setEnters (ModelXml::getInt (element, "n", 1));

        if (! divisionType.isValid())
            divisionType.reset();
    }

    void Duration::writeXml (juce::XmlElement& element) const
    {
        element.setAttribute ("duration", value);

        if (dotted)
            element.setAttribute ("dotted", 1);

        if (doubleDotted)
            element.setAttribute ("ddotted", 1);

        if (! divisionType.isNormal())
        {
            element.setAttribute ("n", divisionType.getEnters());
            element.setAttribute ("t", divisionType.getTimes());
        }
    }
}
