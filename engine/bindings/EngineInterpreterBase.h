#pragma once

namespace kvn
{
    class EngineInterpreter;
    class Stream_t;

    /** One engine area's binding set: its constructor registers the area's classes, functions and
        constants into the owner's interpreter, and the hooks follow that interpreter through its
        life. The engine interpreter calls begin and end around every use of its interpreter (in
        creation order), clear before the interpreter is cleared, load before a script is
        compiled, streamCall and functionCall around named script calls, and saveState and
        restoreState after the interpreter's own state. Every hook has a default.
    */
    class EngineInterpreterBase
    {
    public:
        explicit EngineInterpreterBase (EngineInterpreter* owner) noexcept : owner (owner) {}
        virtual ~EngineInterpreterBase() = default;

        virtual void clear() {}
        virtual void begin() {}
        virtual void end() {}
        virtual void load() {}
        virtual int streamCall (Stream_t& stream)       { return 1; }
        virtual int functionCall()                      { return 1; }
        virtual int saveState (Stream_t& stream)        { return 1; }
        virtual int restoreState (Stream_t& stream)     { return 1; }

        /** Called for an engine object that is being destroyed, so that sets holding it (current
            objects, callbacks) let it go. */
        virtual void destroyObject (void* object) {}

        EngineInterpreter* getOwner() const noexcept    { return owner; }

    protected:
        EngineInterpreter* owner;
    };
}
