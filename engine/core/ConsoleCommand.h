#pragma once

namespace kvn
{
    /** A console command: called with the token count, the tokens (token 0 is the command's
        name) and the entry's data pointer. The console owns the objects added to it. */
    class ConsoleCommandBase
    {
    public:
        virtual ~ConsoleCommandBase() = default;
        virtual void operator() (int argc, const char* const* argv, void* data) = 0;
    };

    /** Calls a non-const member without arguments. */
    template <typename Owner>
    class ConsoleCommand_ : public ConsoleCommandBase
    {
    public:
        ConsoleCommand_ (Owner* o, void (Owner::*f)()) : owner (o), func (f) {}
        void operator() (int, const char* const*, void*) override       { (owner->*func)(); }
    private:
        Owner* owner;
        void (Owner::*func)();
    };

    /** Calls a const member without arguments. */
    template <typename Owner>
    class ConsoleCommand_Const : public ConsoleCommandBase
    {
    public:
        ConsoleCommand_Const (const Owner* o, void (Owner::*f)() const) : owner (o), func (f) {}
        void operator() (int, const char* const*, void*) override       { (owner->*func)(); }
    private:
        const Owner* owner;
        void (Owner::*func)() const;
    };

    /** Calls a non-const member with the count and the tokens. */
    template <typename Owner>
    class ConsoleCommand_Args : public ConsoleCommandBase
    {
    public:
        ConsoleCommand_Args (Owner* o, void (Owner::*f) (int, const char* const*)) : owner (o), func (f) {}
        void operator() (int argc, const char* const* argv, void*) override  { (owner->*func) (argc, argv); }
    private:
        Owner* owner;
        void (Owner::*func) (int, const char* const*);
    };

    /** Calls a const member with the count and the tokens. */
    template <typename Owner>
    class ConsoleCommand_ArgsConst : public ConsoleCommandBase
    {
    public:
        ConsoleCommand_ArgsConst (const Owner* o, void (Owner::*f) (int, const char* const*) const) : owner (o), func (f) {}
        void operator() (int argc, const char* const* argv, void*) override  { (owner->*func) (argc, argv); }
    private:
        const Owner* owner;
        void (Owner::*func) (int, const char* const*) const;
    };
}
