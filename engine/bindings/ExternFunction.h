#pragma once

#include "engine/bindings/ExternCall.h"
#include "engine/bindings/TypeList.h"
#include "engine/script/ExternFunctionBase.h"

#include <memory>

namespace kvn
{
    namespace detail
    {
        /** The default-argument text of a call object: a heap string, null when empty. */
        class DefaultArgs
        {
        public:
            DefaultArgs() = default;
            explicit DefaultArgs (const char* argText)     { if (argText != nullptr && *argText != 0) text = std::make_unique<Str> (argText); }
            DefaultArgs (const DefaultArgs& other)      { if (other.text != nullptr) text = std::make_unique<Str> (*other.text); }

            const Str& get() const noexcept             { return text != nullptr ? *text : empty(); }

            static const Str& empty() noexcept
            {
                static const Str none;
                return none;
            }

        private:
            std::unique_ptr<Str> text;
        };
    }

    //==============================================================================
    /** A free function R f (A...) bound as a script function. */
    template <typename List, typename F>
    class ExternFunction;

    template <typename R, typename... A>
    class ExternFunction<TypeList<R, A...>, R (*)(A...)> : public ExternFunctionBase
    {
    public:
        using Function = R (*)(A...);

        explicit ExternFunction (Function f, const char* defaultArgs = nullptr) : function (f), defaults (defaultArgs) {}

        ExternFunctionBase* clone() const override          { return new ExternFunction (*this); }
        int getNumArgs() const override                     { return (int) sizeof... (A); }
        const Str& getDefaultArgs() const override          { return defaults.get(); }

        void run (ValueStack& stack) override
        {
            detail::callFromStack<R, A...> (stack, function, std::index_sequence_for<A...>());
        }

    private:
        Function function;
        detail::DefaultArgs defaults;
    };

    //==============================================================================
    /** A function that writes its result into a script value: void f (Variable& result, A...).
        The result slot is the deepest argument's slot (a fresh slot without arguments); script
        value arguments are passed in place. */
    template <typename List, typename F>
    class ExternRetFunction;

    template <typename... A>
    class ExternRetFunction<TypeList<A...>, void (*)(Variable&, A...)> : public ExternFunctionBase
    {
    public:
        using Function = void (*)(Variable&, A...);

        explicit ExternRetFunction (Function f, const char* defaultArgs = nullptr) : function (f), defaults (defaultArgs) {}

        ExternFunctionBase* clone() const override          { return new ExternRetFunction (*this); }
        int getNumArgs() const override                     { return (int) sizeof... (A); }
        const Str& getDefaultArgs() const override          { return defaults.get(); }

        void run (ValueStack& stack) override
        {
            runWith (stack, std::index_sequence_for<A...>());
        }

    private:
        Function function;
        detail::DefaultArgs defaults;

        template <std::size_t... I>
        void runWith (ValueStack& stack, std::index_sequence<I...>)
        {
            constexpr int count = (int) sizeof... (A);

            if constexpr (count == 0)
            {
                function (stack.push());
            }
            else
            {
                Variable* top = stack.values + stack.depth - 1;
                std::tuple<ExternArgumentStorage<A>...> args { ExternArgument<A>::get (top[-(int) I])... };
                stack.depth -= count - 1;
                Variable& result = stack.values[stack.depth - 1];
                std::apply ([this, &result] (auto&&... a) { function (result, std::forward<decltype (a)> (a)...); }, args);
            }
        }
    };

    //==============================================================================
    /** A method of one engine object fixed at registration, bound as a script function. */
    template <typename C, typename List, typename F>
    class ExternObjectFunction;

    template <typename C, typename R, typename... A, typename F>
    class ExternObjectFunction<C, TypeList<R, A...>, F> : public ExternFunctionBase
    {
    public:
        ExternObjectFunction (C* object, F method, const char* defaultArgs = nullptr)
            : object (object), method (method), defaults (defaultArgs) {}

        ExternFunctionBase* clone() const override          { return new ExternObjectFunction (*this); }
        int getNumArgs() const override                     { return (int) sizeof... (A); }
        const Str& getDefaultArgs() const override          { return defaults.get(); }

        void run (ValueStack& stack) override
        {
            detail::callFromStack<R, A...> (stack, [this] (auto&&... a) -> R { return (object->*method) (std::forward<decltype (a)> (a)...); },
                                            std::index_sequence_for<A...>());
        }

    private:
        C* object;
        F method;
        detail::DefaultArgs defaults;
    };

    //==============================================================================
    // Helpers that deduce the signature.
    template <typename R, typename... A>
    ExternFunctionBase* makeExternFunction (R (*f)(A...), const char* defaultArgs = nullptr)
    {
        return new ExternFunction<TypeList<R, A...>, R (*)(A...)> (f, defaultArgs);
    }

    template <typename... A>
    ExternFunctionBase* makeExternRetFunction (void (*f)(Variable&, A...), const char* defaultArgs = nullptr)
    {
        return new ExternRetFunction<TypeList<A...>, void (*)(Variable&, A...)> (f, defaultArgs);
    }

    template <typename C, typename R, typename... A>
    ExternFunctionBase* makeExternObjectFunction (C* object, R (C::*method)(A...), const char* defaultArgs = nullptr)
    {
        return new ExternObjectFunction<C, TypeList<R, A...>, R (C::*)(A...)> (object, method, defaultArgs);
    }

    template <typename C, typename R, typename... A>
    ExternFunctionBase* makeExternObjectFunction (C* object, R (C::*method)(A...) const, const char* defaultArgs = nullptr)
    {
        return new ExternObjectFunction<C, TypeList<R, A...>, R (C::*)(A...) const> (object, method, defaultArgs);
    }
}
