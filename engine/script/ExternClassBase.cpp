#include "engine/script/ExternClassBase.h"

#include "engine/script/Interpreter.h"

namespace kvn
{
    void ExternClassBase::forgetObject (void* object)
    {
        Interpreter::forEachInterpreter ([object] (Interpreter& interpreter)
        {
            for (int i = 0; i < interpreter.getNumExternClasses(); ++i)
            {
                auto* c = interpreter.getExternClassEntry (i).externClass;
                const int index = c->find_object (object);

                if (index != -1)
                    c->remove_object (index);
            }
        });
    }
}
