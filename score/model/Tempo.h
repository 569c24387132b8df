#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** A tempo in quarter notes per minute. */
    class Tempo
    {
    public:
        /** The tempo of a new bar. */
        static constexpr int defaultValue = 120;

        Tempo() = default;
        virtual ~Tempo() = default;

        int getValue() const noexcept                   { return value; }
        void setValue (int newValue) noexcept           { value = newValue; }

        /** Back to 120. */
        void reset() noexcept                           { value = defaultValue; }

        /** Gives the target this value. */
        void copyTo (Tempo& target) const noexcept      { target.value = value; }

        /** A new tempo from the factory with this value. */
        std::shared_ptr<Tempo> clone (SongFactory& factory) const;

    private:
        int value = defaultValue;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Tempo)
    };
}
