#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A harmonic: its kind and a value whose meaning depends on the kind. */
    class EffectHarmonic
    {
    public:
        /** Harmonic kinds. */
        enum Type
        {
            none = 0,
            natural = 1,
            artificial = 2,
            tapped = 3,
            pinch = 4,
            semi = 5
        };

        EffectHarmonic() = default;
        virtual ~EffectHarmonic() = default;

        int getType() const noexcept                    { return type; }
        void setType (int newType) noexcept             { type = newType; }
        int getData() const noexcept                    { return data; }
        void setData (int newData) noexcept             { data = newData; }

        /** "N.H", "A.H", "T.H", "P.H" or "S.H" for the kinds 1 to 5; empty otherwise. */
        static juce::String getShortLabel (int type);

        /** Type and data 0. */
        void reset() noexcept                           { type = none; data = 0; }

        /** Resets the target, then gives it type and data. */
        void copyTo (EffectHarmonic& target) const noexcept;

        /** A new harmonic from the factory filled by copyTo. */
        std::shared_ptr<EffectHarmonic> clone (SongFactory& factory) const;

        /** Reads "type", and "val" unless the type is natural. */
        void readXml (const juce::XmlElement& element);

        /** Writes "type", and "val" unless the type is natural. */
        void writeXml (juce::XmlElement& element) const;

    private:
        int type = none;
        int data = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectHarmonic)
    };
}
