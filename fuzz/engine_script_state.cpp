// Fuzz target: the script machinery's state readers. The first byte picks the reader: a run of
// values, an array, a namespace tree or a class descriptor's constructed objects and records.
// Whatever a reader accepts must save again, and nothing may crash, hang or leak.

#include "engine/bindings/ExternClass.h"
#include "engine/core/Buffer.h"
#include "engine/script/Interpreter.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserArray.h"
#include "support/EngineFuzzSupport.h"

#include <cstddef>
#include <cstdint>

namespace
{
    /** A bound class whose script-made objects are saved by value. */
    struct Thing
    {
        virtual ~Thing() = default;
        virtual int saveState (kvn::Stream_t& s)       { return s.writeInt (value); }
        virtual int restoreState (kvn::Stream_t& s)    { value = s.readInt(); return 1; }
        int value = 0;
    };

    void restoreValues (kvn::Buffer& in)
    {
        kvn::Buffer out;

        for (int i = 0; i < 64 && ! in.eof(); ++i)
        {
            kvn::Variable v;
            v.restoreState (in);
            (void) v.getTypeInfo();
            kvn::Variable copy (v);
            copy.saveState (out);
        }
    }

    void restoreArray (kvn::Interpreter& interpreter, kvn::Buffer& in)
    {
        auto* a = new kvn::UserArray();
        interpreter.addArray (a);
        a->restoreState (in);

        kvn::Buffer out;
        a->saveState (out);

        if (a->getKind() == kvn::UserArray::VECTOR)
            a->sort();
    }

    void restoreDescriptor (kvn::Interpreter& interpreter, kvn::Buffer& in)
    {
        auto* things = new kvn::ExternClass<Thing> (&kvn::ExternClassSaveState<Thing>, &kvn::ExternClassRestoreState<Thing>);
        interpreter.addExternClass ("Thing", things);
        things->restore_constructed_objects (in);
        things->restore_objects (in, &interpreter);

        kvn::Buffer out;
        things->save_constructed_objects (out);
        things->save_objects (out, &interpreter);

        // Handles to every record, dropped again: counts and managed objects must stay sound.
        for (int i = 0; i < things->get_num_objects(); ++i)
        {
            kvn::Variable v;
            v.setExternClass (0, i, things->get_instance (i));
            v.setInt (0);
        }
    }
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    kvn::fuzz::silenceEngineLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > (1 << 20))
        return 0;

    kvn::Buffer in;
    in.write (data + 1, 1, size - 1);
    in.seekSet (0);

    kvn::Interpreter interpreter;
    kvn::Interpreter::Scope scope (interpreter);

    try
    {
        switch (data[0] % 4)
        {
            case 0:
                restoreValues (in);
                break;

            case 1:
                restoreArray (interpreter, in);
                break;

            case 2:
            {
                kvn::NameSpace::restoreAll (in);
                kvn::Buffer out;
                kvn::NameSpace::saveAll (out);
                interpreter.getRoot()->clear();
                break;
            }

            default:
                restoreDescriptor (interpreter, in);
                break;
        }
    }
    catch (const char*)
    {
        // A refused record is the expected outcome for most inputs.
    }

    return 0;
}
