#pragma once

#include "engine/bindings/ExternFunction.h"

namespace kvn
{
    /** A script method of bound class T: run takes the object the descriptor resolved. */
    template <typename T>
    class ExternClassFunctionBase
    {
    public:
        virtual ~ExternClassFunctionBase() = default;
        virtual ExternClassFunctionBase* clone() const = 0;
        virtual int getNumArgs() const = 0;
        virtual const Str& getDefaultArgs() const = 0;
        virtual void run (T* object, ValueStack& stack) = 0;
    };

    /** A member function R (T::*)(A...) (const or not), or a free function R (*)(T*, A...) that
        takes the object first. */
    template <typename T, typename List, typename F>
    class ExternClassFunction;

    template <typename T, typename R, typename... A, typename F>
    class ExternClassFunction<T, TypeList<R, A...>, F> : public ExternClassFunctionBase<T>
    {
    public:
        explicit ExternClassFunction (F f, const char* defaultArgs = nullptr) : function (f), defaults (defaultArgs) {}

        ExternClassFunctionBase<T>* clone() const override  { return new ExternClassFunction (*this); }
        int getNumArgs() const override                     { return (int) sizeof... (A); }
        const Str& getDefaultArgs() const override          { return defaults.get(); }

        void run (T* object, ValueStack& stack) override
        {
            detail::callFromStack<R, A...> (stack, [this, object] (auto&&... a) -> R
            {
                if constexpr (std::is_member_function_pointer_v<F>)
                    return (object->*function) (std::forward<decltype (a)> (a)...);
                else
                    return function (object, std::forward<decltype (a)> (a)...);
            }, std::index_sequence_for<A...>());
        }

    private:
        F function;
        detail::DefaultArgs defaults;
    };

    template <typename T, typename R, typename... A>
    ExternClassFunctionBase<T>* makeExternClassFunction (R (T::*f)(A...), const char* defaultArgs = nullptr)
    {
        return new ExternClassFunction<T, TypeList<R, A...>, R (T::*)(A...)> (f, defaultArgs);
    }

    template <typename T, typename R, typename... A>
    ExternClassFunctionBase<T>* makeExternClassFunction (R (T::*f)(A...) const, const char* defaultArgs = nullptr)
    {
        return new ExternClassFunction<T, TypeList<R, A...>, R (T::*)(A...) const> (f, defaultArgs);
    }

    template <typename T, typename R, typename... A>
    ExternClassFunctionBase<T>* makeExternClassFunction (R (*f)(T*, A...), const char* defaultArgs = nullptr)
    {
        return new ExternClassFunction<T, TypeList<R, A...>, R (*)(T*, A...)> (f, defaultArgs);
    }

    //==============================================================================
    /** A script constructor of bound class T: run pops its arguments and gives a new object. */
    template <typename T>
    class ExternClassConstructorBase
    {
    public:
        virtual ~ExternClassConstructorBase() = default;
        virtual ExternClassConstructorBase* clone() const = 0;
        virtual int getNumArgs() const = 0;
        virtual const Str& getDefaultArgs() const = 0;
        virtual T* run (ValueStack& stack) = 0;
    };

    /** F is a factory T* (*)(A...), or int for T's own constructor taking A.... */
    template <typename T, typename List, typename F>
    class ExternClassConstructor;

    template <typename T, typename... A, typename F>
    class ExternClassConstructor<T, TypeList<A...>, F> : public ExternClassConstructorBase<T>
    {
    public:
        explicit ExternClassConstructor (F f = F(), const char* defaultArgs = nullptr) : factory (f), defaults (defaultArgs) {}

        ExternClassConstructorBase<T>* clone() const override   { return new ExternClassConstructor (*this); }
        int getNumArgs() const override                         { return (int) sizeof... (A); }
        const Str& getDefaultArgs() const override              { return defaults.get(); }

        T* run (ValueStack& stack) override
        {
            return make (stack, std::index_sequence_for<A...>());
        }

    private:
        F factory;
        detail::DefaultArgs defaults;

        template <std::size_t... I>
        T* make (ValueStack& stack, std::index_sequence<I...>)
        {
            Variable* top = stack.values + stack.depth - 1;
            std::tuple<ExternArgumentStorage<A>...> args { ExternArgument<A>::get (top[-(int) I])... };
            (void) top;
            stack.depth -= (int) sizeof... (A);

            return std::apply ([this] (auto&&... a) -> T*
            {
                if constexpr (std::is_same_v<F, int>)
                    return new T (std::forward<decltype (a)> (a)...);
                else
                    return factory (std::forward<decltype (a)> (a)...);
            }, args);
        }
    };

    template <typename T, typename... A>
    ExternClassConstructorBase<T>* makeExternClassConstructor (const char* defaultArgs = nullptr)
    {
        return new ExternClassConstructor<T, TypeList<A...>, int> (0, defaultArgs);
    }

    template <typename T, typename... A>
    ExternClassConstructorBase<T>* makeExternClassConstructor (T* (*factory)(A...), const char* defaultArgs = nullptr)
    {
        return new ExternClassConstructor<T, TypeList<A...>, T* (*)(A...)> (factory, defaultArgs);
    }
}
