#pragma once

#include "engine/bindings/ExternArgument.h"
#include "engine/script/machine/ValueStack.h"

#include <cstddef>
#include <tuple>
#include <utility>

namespace kvn::detail
{
    /** Converts the top N slots into native arguments (the first argument on top, converted
        first), lowers the stack past them and calls f with them; the result goes into the slot
        of the deepest argument, which becomes the new top. */
    template <typename R, typename... A, typename F, std::size_t... I>
    void callFromStack (ValueStack& stack, F&& f, std::index_sequence<I...>)
    {
        constexpr int count = (int) sizeof... (A);
        Variable* top = stack.values + stack.depth - 1;

        // Braced initialisation converts left to right: the first argument first.
        std::tuple<ExternArgumentStorage<A>...> args { ExternArgument<A>::get (top[-(int) I])... };
        (void) top;

        stack.depth -= count;

        if constexpr (std::is_void_v<R>)
        {
            std::apply (f, args);
            stack.push().setInt (0);
        }
        else
        {
            // The result may refer to an argument slot (a text): keep it until it is stored.
            decltype (auto) result = std::apply (f, args);
            Variable& slot = stack.values[stack.depth];
            ExternResultOf<R>::set (slot, result);
            ++stack.depth;
        }
    }
}
