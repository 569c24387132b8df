#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class SongFactory;

    /** One tuned string of a score track: its 1-based number (string 1 the highest) and the
        MIDI note of the open string. */
    class InstrString
    {
    public:
        InstrString() = default;
        virtual ~InstrString() = default;

        int getNumber() const noexcept                  { return number; }
        void setNumber (int newNumber) noexcept         { number = newNumber; }
        int getTuning() const noexcept                  { return tuning; }
        void setTuning (int newTuning) noexcept         { tuning = newTuning; }

        /** Number and tuning 0. */
        void clear() noexcept                           { number = 0; tuning = 0; }

        /** Gives the target this number and tuning. */
        void copyTo (InstrString& target) const noexcept { target.number = number; target.tuning = tuning; }

        /** A new string from the factory with this number and tuning. */
        std::shared_ptr<InstrString> clone (SongFactory& factory) const;

        /** Takes the given number and reads the tuning from "tuning" (0 when missing). */
        void readXml (const juce::XmlElement& element, int stringNumber);

        /** Writes "id" (the number) and "tuning". */
        void writeXml (juce::XmlElement& element) const;

    private:
        int number = 0;
        int tuning = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrString)
    };
}
