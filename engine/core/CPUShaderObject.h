#pragma once

#include "engine/core/CPUShaderBase.h"
#include "engine/core/Log.h"

#include <cstring>
#include <tuple>
#include <type_traits>

namespace kvn
{
    /** A CPU job that calls a member function of an object with the item index and count,
        followed by stored extra arguments (plain values such as floats and pointers).
    */
    template <typename T, typename... Args>
    class CPUShaderObject : public CPUShaderBase
    {
    public:
        static_assert (sizeof... (Args) <= 8, "a CPU job takes at most 8 extra arguments");
        static_assert ((std::is_trivially_copyable_v<Args> && ...), "CPU job arguments are plain values");

        using Function = void (T::*) (int, int, Args...);

        /** Calls function on object for every item, with the given extra arguments. */
        CPUShaderObject (T* object_, Function function_, Args... args)
            : object (object_), function (function_), arguments (args...) {}

        int getNumArgs() const override                             { return (int) sizeof... (Args); }

        void setArgument0 (const void* value, int size) override    { store<0> (value, size); }
        void setArgument1 (const void* value, int size) override    { store<1> (value, size); }
        void setArgument2 (const void* value, int size) override    { store<2> (value, size); }
        void setArgument3 (const void* value, int size) override    { store<3> (value, size); }
        void setArgument4 (const void* value, int size) override    { store<4> (value, size); }
        void setArgument5 (const void* value, int size) override    { store<5> (value, size); }
        void setArgument6 (const void* value, int size) override    { store<6> (value, size); }
        void setArgument7 (const void* value, int size) override    { store<7> (value, size); }

        void run (int index, int count) override
        {
            std::apply ([&] (auto&... a) { (object->*function) (index, count, a...); }, arguments);
        }

    private:
        template <std::size_t K>
        void store (const void* value, int size)
        {
            if constexpr (K < sizeof... (Args))
            {
                auto& argument = std::get<K> (arguments);

                if (value == nullptr || size != (int) sizeof (argument))
                {
                    Log::error ("CPUShaderObject::setArgument(): argument %d takes %d bytes, not %d\n",
                                (int) K, (int) sizeof (argument), size);
                    return;
                }

                std::memcpy (&argument, value, sizeof (argument));
            }
        }

        T* object;
        Function function;
        std::tuple<Args...> arguments;
    };

    template <typename T>
    using CPUShaderObject0 = CPUShaderObject<T>;

    template <typename T, typename A0>
    using CPUShaderObject1 = CPUShaderObject<T, A0>;

    template <typename T, typename A0, typename A1>
    using CPUShaderObject2 = CPUShaderObject<T, A0, A1>;

    template <typename T, typename A0, typename A1, typename A2, typename A3>
    using CPUShaderObject4 = CPUShaderObject<T, A0, A1, A2, A3>;
}
