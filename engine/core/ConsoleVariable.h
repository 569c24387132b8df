#pragma once

#include "engine/core/Str.h"

#include <cstdint>

namespace kvn
{
    /** A tunable engine setting with static storage duration: a name, a help text, a value and,
        for numbers, a range that every set() clamps to.

        Each variable links itself into one global list while the program is initialised; the
        console, when it is created, asks every variable on the list to register with it and
        then restores the archived values from the engine configuration. Engine code reads the
        value directly through the global object and changes it through set().

        Variables are registered on the engine's thread; afterwards they are read without a
        lock (a number is one aligned 32-bit word).
    */
    class ConsoleVariableBase
    {
    public:
        /** Links the variable at the head of the global list. name and help must be static texts. */
        ConsoleVariableBase (const char* name, const char* help, int flags) noexcept;

        virtual ~ConsoleVariableBase() = default;

        ConsoleVariableBase (const ConsoleVariableBase&) = delete;
        ConsoleVariableBase& operator= (const ConsoleVariableBase&) = delete;

        /** Adds the variable to the current console. */
        virtual void registerVariable() = 0;

        /** Removes the variable from the current console. */
        virtual void unregisterVariable() = 0;

        /** Frees what the value holds on the heap (strings only). */
        virtual void clear() = 0;

        const char* getName() const noexcept                { return name; }
        const char* getHelp() const noexcept                { return help; }

        /** 1 when the value is archived in the engine configuration, else 0. */
        int getFlags() const noexcept                       { return flags; }

        /** The next variable of the global list, or null. */
        ConsoleVariableBase* getNext() const noexcept       { return next; }

    private:
        ConsoleVariableBase* next;
        const char* name;
        const char* help;
        std::int32_t flags;
    };

    /** The head of the global list: the variable initialised last. */
    extern ConsoleVariableBase* console_variable_list;

    //==============================================================================
    /** A number variable (int or float) with its range. */
    template <typename T>
    class ConsoleVariable : public ConsoleVariableBase
    {
    public:
        ConsoleVariable (const char* name, const char* help, int flags, T defaultValue, T minValue, T maxValue) noexcept
            : ConsoleVariableBase (name, help, flags), value (defaultValue), min (minValue), max (maxValue) {}

        void registerVariable() override;
        void unregisterVariable() override;
        void clear() override               {}

        /** Stores v clamped to min .. max (a float NaN is stored as it is). */
        virtual void set (T v) noexcept     { value = v < min ? min : (v > max ? max : v); }

        virtual T* get() noexcept               { return &value; }
        virtual const T* get() const noexcept   { return &value; }
        virtual int isNumber() const noexcept   { return 1; }

        T getMin() const noexcept           { return min; }
        T getMax() const noexcept           { return max; }

        T value;

    private:
        T min;
        T max;
    };

    using ConsoleVariableInt = ConsoleVariable<int>;
    using ConsoleVariableFloat = ConsoleVariable<float>;

    /** A boolean: to the console an integer variable with the range 0 .. 1. */
    class ConsoleVariableBool : public ConsoleVariable<int>
    {
    public:
        ConsoleVariableBool (const char* name, const char* help, int flags, int defaultValue) noexcept
            : ConsoleVariable<int> (name, help, flags, defaultValue, 0, 1) {}
    };

    /** A text variable. */
    class ConsoleVariableString : public ConsoleVariableBase
    {
    public:
        ConsoleVariableString (const char* name, const char* help, int flags, const char* defaultValue)
            : ConsoleVariableBase (name, help, flags), value (defaultValue) {}

        void registerVariable() override;
        void unregisterVariable() override;
        void clear() override               { value.clear(); }

        /** Stores a copy of v. */
        virtual void set (const Str& v)     { value = v; }

        virtual Str* get() noexcept             { return &value; }
        virtual const Str* get() const noexcept { return &value; }
        virtual int isNumber() const noexcept   { return 0; }

        Str value;
    };

    extern template class ConsoleVariable<int>;
    extern template class ConsoleVariable<float>;
}
