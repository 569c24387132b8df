#include "engine/script/machine/UserClass.h"

#include "engine/core/Stream.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Machine.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/UserArray.h"

#include <cstring>

namespace kvn
{
    namespace
    {
        /** The function name and argument count behind each special method. */
        struct SpecialName
        {
            const char* name;
            int numArgs;
        };

        const SpecialName specialNames[UserClass::SPECIAL_DESTRUCTOR] = {
            { "__operator*__", 2 }, { "__operator/__", 2 }, { "__operator%__", 2 }, { "__operator+__", 2 },
            { "__operator-__", 2 }, { "__operator<<__", 2 }, { "__operator>>__", 2 },
            { "__operator==__", 2 }, { "__operator!=__", 2 }, { "__operator<=__", 2 }, { "__operator>=__", 2 },
            { "__operator<__", 2 }, { "__operator>__", 2 },
            { "__get__", 2 }, { "__set__", 3 },
            { "__save__", 0 }, { "__restore__", 0 }, { "__save__", 1 }, { "__restore__", 1 }
        };
    }

    const char* UserClass::getOperatorName (int op) noexcept
    {
        static const char* const names[NUM_SPECIALS] = {
            "operator*", "operator/", "operator%", "operator+", "operator-", "operator<<", "operator>>",
            "operator==", "operator!=", "operator<=", "operator>=", "operator<", "operator>",
            "operator[]", "operator[]=", "__save__", "__restore__", "__save__", "__restore__", "__~destructor__"
        };

        return op >= 0 && op < NUM_SPECIALS ? names[op] : "";
    }

    UserClass::UserClass() : interpreter (Interpreter::getCurrent())
    {
        for (auto& f : specials)
            f = -1;
    }

    UserClass::~UserClass()
    {
        // Storage only: no script code runs while a class goes away.
        for (auto* o : objects)
            delete o;
    }

    //==============================================================================
    NameSpace* UserClass::lookUpNameSpace (unsigned stamp) const
    {
        if (interpreter == nullptr || classId == -1)
            return nullptr;

        auto& spaces = interpreter->getNameSpaces();
        const int index = classId & 0xffff, slot = (classId >> 16) & 0xffff;
        NameSpace* ns = classId >= 0 && index < spaces.size() ? spaces[index] : nullptr;

        if (ns == nullptr || slot >= ns->getClasses().size())
            return interpreter->getClassEntry (classId).nameSpace;     // raises

        NameSpace* const found = ns->getClasses()[slot].nameSpace;

        if (found != nullptr)
        {
            space = found;
            spaceStamp = stamp;
        }

        return found;
    }

    Str UserClass::getName() const
    {
        return interpreter != nullptr ? interpreter->getUserClassName (classId) : Str();
    }

    int UserClass::isKindOf (int id) const noexcept
    {
        if (id == classId)
            return 1;

        for (auto a : ancestors)
            if (a == id)
                return 1;

        return 0;
    }

    int UserClass::getOverride (int function) const noexcept
    {
        if (baseClassId == -1)
            return function;

        auto* node = overrides.find (function);
        return node != nullptr ? node->value : function;
    }

    void UserClass::setBaseClass (int id)
    {
        baseClassId = id;
        baseClass = nullptr;
        ancestors.clear();
        overrides.clear();

        if (id == -1 || interpreter == nullptr)
            return;

        baseClass = interpreter->getUserClass (id);

        if (baseClass == nullptr)
            throwScriptError ("UserClass::setBaseClass(): bad base class %d\n", id);

        inherited = 1;
        baseClass->inherited = 1;

        Vector<NameSpace*> spaces;

        for (auto* c = baseClass; c != nullptr; c = c->baseClass)
        {
            if (c == this || ancestors.size() > NameSpace::maxLookupDepth)
                throwScriptError ("UserClass::setBaseClass(): class \"%s\" derives from itself\n", getName().get());

            ancestors.append (c->classId);
            spaces.append (c->getNameSpace());
        }

        NameSpace* own = getNameSpace();

        if (own == nullptr)
            return;

        for (auto* ns : spaces)
        {
            if (ns == nullptr)
                continue;

            for (auto& f : ns->getFunctions())
            {
                const char* name = f.name.get();
                const int n = f.arguments.size();

                if (name == nullptr || *name == 0 || ! own->isFunction (name, n))
                    continue;

                overrides[ns->getFunctionID (name, n)] = own->getFunctionID (name, n);
            }
        }
    }

    void UserClass::updateLayout()
    {
        NameSpace* ns = getNameSpace();

        if (ns == nullptr)
            return;

        memberLayout.clear();

        for (auto& v : ns->getValues())
            memberLayout.append ({ v.getType(), v.getType() >= Variable::USER_CLASS ? v.getClassLane() : 0 });

        arrayLayout.clear();

        for (auto h : ns->getArrayHandles())
        {
            const UserArray* a = interpreter->getArray (h);
            arrayLayout.append ({ a != nullptr ? a->getElementType() : 0, a != nullptr ? a->getElementClass() : -1 });
        }

        addresses.clear();

        for (auto a : ns->getFunctionAddresses())
            addresses.append (a);

        if (baseClassId != -1)
        {
            baseClass = interpreter->getUserClass (baseClassId);

            if (baseClass != nullptr)
                for (int i = 0; i < SPECIAL_DESTRUCTOR; ++i)
                    specials[i] = baseClass->specials[i];
        }

        Str destructorName ("__~");
        destructorName.append (interpreter->getClassEntry (classId).name);
        destructorName.append ("__");
        auto& functions = ns->getFunctions();

        for (int slot = 0; slot < functions.size(); ++slot)
        {
            auto& f = functions[slot];
            const int n = f.arguments.size();
            const int address = slot < ns->getFunctionAddresses().size() ? ns->getFunctionAddresses()[slot] : -1;

            if (n == 0 && f.name == destructorName)
                specials[SPECIAL_DESTRUCTOR] = address;

            for (int i = 0; i < SPECIAL_DESTRUCTOR; ++i)
                if (n == specialNames[i].numArgs && std::strcmp (f.name.get(), specialNames[i].name) == 0)
                    specials[i] = address;
        }
    }

    //==============================================================================
    void UserClass::createObject (int& objectId, int& instance)
    {
        auto* record = new Object();
        record->instance = instanceCounter++;

        if (baseClass != nullptr)
            baseClass->createObject (record->baseObject, record->baseInstance);

        record->members.resize (memberLayout.size());

        for (int i = 0; i < memberLayout.size(); ++i)
        {
            auto& m = record->members[i];
            m.setType (memberLayout[i].type);

            if (memberLayout[i].type >= Variable::USER_CLASS)
                m.resetReference (memberLayout[i].extra);
        }

        for (auto& l : arrayLayout)
        {
            auto* a = new UserArray();
            a->setElementType (l.type, l.extra);
            const int id = interpreter->addUserArray (a);
            record->arrays.append (id);
            record->createdArrays.append (id);
        }

        record->addresses = addresses;

        if (! freeObjects.isEmpty())
        {
            objectId = freeObjects.last();
            freeObjects.remove (freeObjects.size() - 1);
            objects[objectId] = record;
        }
        else
        {
            objectId = objects.size();
            objects.append (record);
        }

        instance = record->instance;
    }

    UserClass::Object& UserClass::checkedObject (int objectId, int instance, const char* op)
    {
        if ((unsigned) objectId >= (unsigned) objects.size())
            throwScriptError ("UserClass::%s(): bad object %d\n", op, objectId);

        Object* record = objects[objectId];

        if (record == nullptr || record->instance != instance)
            throwScriptError ("UserClass::%s(): object is NULL in \"%s\" class\n", op, getName().get());

        return *record;
    }

    void UserClass::set_object (int objectId, int instance)
    {
        UserClass* c = this;

        for (int depth = 0; c != nullptr; ++depth)
        {
            Object& record = c->checkedObject (objectId, instance, "set_object");
            auto& entry = interpreter->pushInstance();

            if (c->currentObject == objectId && c->currentInstance == instance)
            {
                entry = { 0, -1, -1, -1 };
            }
            else
            {
                entry = { 1, c->currentObject, c->currentInstance, c->derivedClass };
                c->install (&record);
                c->currentObject = objectId;
                c->currentInstance = instance;
            }

            objectId = record.baseObject;
            instance = record.baseInstance;
            c = c->baseClass;
        }
    }

    void UserClass::get_object (int objectId, int instance)
    {
        Object& record = checkedObject (objectId, instance, "get_object");

        if (baseClass != nullptr)
            baseClass->get_object (record.baseObject, record.baseInstance);

        const auto entry = interpreter->popInstance();

        if (entry.changed == 0)
            return;

        currentObject = entry.objectId;
        currentInstance = entry.serial;
        derivedClass = entry.derived;

        if (currentObject < 0 || currentObject >= objects.size()
             || (objects[currentObject] != nullptr && objects[currentObject]->instance != currentInstance))
        {
            install (nullptr);
            return;
        }

        if (objects[currentObject] == nullptr)
            throwScriptError ("UserClass::get_object(): object is NULL in \"%s\" class\n", getName().get());

        install (objects[currentObject]);
    }

    void UserClass::setDerivedLinks()
    {
        derivedClass = -1;

        for (auto* c = baseClass; c != nullptr; c = c->baseClass)
            c->derivedClass = classId;
    }

    //==============================================================================
    UserClass::Object& UserClass::memberOwner (int declaring, int objectId, int instance, const char* op)
    {
        UserClass* c = this;

        for (;;)
        {
            Object& record = c->checkedObject (objectId, instance, op);

            if (c->classId == declaring)
                return record;

            if (c->baseClass == nullptr)
                throwScriptError ("UserClass::%s(): is not a suitable user class\n", op);

            objectId = record.baseObject;
            instance = record.baseInstance;
            c = c->baseClass;
        }
    }

    namespace
    {
        Variable& checkedMember (UserClass::Object& record, int member, const char* op)
        {
            if (member < 0 || member >= record.members.size())
                throwScriptError ("UserClass::%s(): bad member %d\n", op, member);

            return record.members[member];
        }
    }

    void UserClass::pushVariable (int declaring, int objectId, int instance, int member)
    {
        Object& record = memberOwner (declaring, objectId, instance, "pushVariable");
        const Variable& m = checkedMember (record, member, "pushVariable");
        interpreter->getStack().pushChecked() = m;
    }

    void UserClass::pushVariableElement (int declaring, int objectId, int instance, int member, const Variable& index)
    {
        Object& record = memberOwner (declaring, objectId, instance, "pushVariableElement");
        const Variable& m = checkedMember (record, member, "pushVariableElement");
        Variable element;
        m.getElement (element, index);
        interpreter->getStack().pushChecked().swap (element);
    }

    void UserClass::pushVariableSwizzle (int declaring, int objectId, int instance, int member, int code)
    {
        Object& record = memberOwner (declaring, objectId, instance, "pushVariableSwizzle");
        const Variable& m = checkedMember (record, member, "pushVariableSwizzle");
        Variable element;
        m.getSwizzle (element, code);
        interpreter->getStack().pushChecked().swap (element);
    }

    void UserClass::pushArrayVariable (int declaring, int objectId, int instance, int member, const Variable& index)
    {
        Object& record = memberOwner (declaring, objectId, instance, "pushArrayVariable");

        if (member < 0 || member >= record.arrays.size())
            throwScriptError ("UserClass::pushArrayVariable(): bad member %d\n", member);

        UserArray* array = interpreter->getArray (record.arrays[member]);

        if (array == nullptr)
            throwScriptError ("UserClass::pushArrayVariable(): bad array id %d\n", record.arrays[member]);

        const Variable i (index);
        interpreter->getStack().reserve (1);
        array->push (i);
    }

    UserClass::Object* UserClass::getObjectPointer (int wanted, int objectId, int instance)
    {
        UserClass* c = this;

        for (;;)
        {
            if (objectId == -1)
                return nullptr;

            if ((unsigned) objectId >= (unsigned) c->objects.size())
                throwScriptError ("UserClass::getObjectPointer(): bad object %d\n", objectId);

            Object* record = c->objects[objectId];

            if (record == nullptr || record->instance != instance)
                return nullptr;

            if (c->classId == wanted)
                return record;

            if (c->baseClass == nullptr)
                throwScriptError ("UserClass::getObjectPointer(): is not a suitable user class\n");

            objectId = record->baseObject;
            instance = record->baseInstance;
            c = c->baseClass;
        }
    }

    void* UserClass::getObjectPointer (int objectId, int instance) const noexcept
    {
        Object* record = getObject (objectId);
        return record != nullptr && record->instance == instance ? record : nullptr;
    }

    bool UserClass::findPart (int wanted, int& objectId, int& instance) const noexcept
    {
        const UserClass* c = this;

        while (c != nullptr)
        {
            if (c->classId == wanted)
                return true;

            Object* record = c->getObject (objectId);

            if (record == nullptr || record->instance != instance)
                return false;

            objectId = record->baseObject;
            instance = record->baseInstance;
            c = c->baseClass;
        }

        return false;
    }

    //==============================================================================
    void UserClass::runDestructor (int objectId, int instance)
    {
        if (objectId == -1)
            return;

        if ((unsigned) objectId >= (unsigned) objects.size())
            throwScriptError ("UserClass::runDestructor(): bad object %d\n", objectId);

        if (objects[objectId] == nullptr || objects[objectId]->instance != instance)
            return;

        for (UserClass* r = this; r != nullptr; r = r->baseClass)
        {
            const int address = r->specials[SPECIAL_DESTRUCTOR];

            if (address < 0)
                continue;

            enter (objectId, instance);
            interpreter->getMachine()->run (address);
            interpreter->getStack().pop();
            get_object (objectId, instance);

            // The destructor may have deleted its own object.
            if (objects[objectId] == nullptr || objects[objectId]->instance != instance)
                return;
        }

        destructor (objectId, instance);
    }

    void UserClass::destructor (int objectId, int instance)
    {
        if (objectId == -1)
            return;

        if ((unsigned) objectId >= (unsigned) objects.size())
            throwScriptError ("UserClass::destructor(): bad object %d\n", objectId);

        freeObject (objectId, instance);
    }

    void UserClass::freeObject (int objectId, int instance)
    {
        Object* record = getObject (objectId);

        if (record == nullptr || record->instance != instance)
            return;

        if (baseClass != nullptr && record->baseObject >= 0 && record->baseObject < baseClass->objects.size())
            baseClass->freeObject (record->baseObject, record->baseInstance);

        for (auto id : record->createdArrays)
            interpreter->removeUserArray (id);

        objects[objectId] = nullptr;
        freeObjects.append (objectId);
        delete record;
    }

    void UserClass::destroyObjects()
    {
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i] != nullptr)
                runDestructor (i, objects[i]->instance);
    }

    void UserClass::clearObjects()
    {
        for (auto* o : objects)
            if (o != nullptr)
                for (auto& m : o->members)
                    m.setInt (0);
    }

    void UserClass::destroyPending()
    {
        Vector<std::int32_t> list;
        std::swap (list, pending);

        for (auto id : list)
        {
            Object* record = getObject (id);

            if (record != nullptr && record->flag == 0)
                runDestructor (id, record->instance);
        }
    }

    void UserClass::runSpecialMethod (int special)
    {
        runSpecial (special, nullptr);
    }

    void UserClass::runSpecialMethodStream (int special, Stream_t& stream)
    {
        runSpecial (special, &stream);
    }

    void UserClass::runSpecial (int special, Stream_t* stream)
    {
        const int address = getOperator (special);

        if (address < 0)
            return;

        for (int i = 0; i < objects.size(); ++i)
        {
            if (objects[i] == nullptr)
                continue;

            const int instance = objects[i]->instance;
            enter (i, instance);

            if (stream != nullptr)
            {
                const int streamClass = interpreter->findExternClassByType (getExternTypeInfo<Stream_t>());

                if (streamClass < 0)
                    throwScriptError ("Variable::setExternClassObject(): can't find %s extern class\n", "unknown");

                interpreter->getStack().pushChecked().setExternClassObject (getExternTypeInfo<Stream_t>(), stream);
            }

            interpreter->getMachine()->run (address);
            interpreter->getStack().pop();
            get_object (i, instance);
        }
    }

    //==============================================================================
    void UserClass::saveState (Stream_t& stream) const
    {
        stream.writeInt (instanceCounter);
        stream.writeInt (classId);
        stream.writeInt (baseClassId);
        stream.writeChar ((std::int8_t) inherited);

        stream.writeInt (memberLayout.size());

        for (auto& m : memberLayout)
        {
            stream.writeChar ((std::int8_t) m.type);
            stream.writeInt (m.extra);
        }

        stream.writeInt (arrayLayout.size());

        for (auto& a : arrayLayout)
        {
            stream.writeChar ((std::int8_t) a.type);
            stream.writeInt (a.extra);
        }

        stream.writeInt (addresses.size());

        for (auto a : addresses)
            stream.writeInt (a);

        for (auto s : specials)
            stream.writeInt (s);

        stream.writeInt (objects.size());

        for (auto* o : objects)
        {
            stream.writeChar (o != nullptr ? 1 : 0);

            if (o == nullptr)
                continue;

            stream.writeInt (o->flag);
            stream.writeInt (o->instance);
            stream.writeInt (o->baseObject);
            stream.writeInt (o->baseInstance);

            for (auto& m : o->members)
                m.saveState (stream);

            for (int i = 0; i < o->arrays.size(); ++i)
            {
                stream.writeInt (o->arrays[i]);
                stream.writeInt (i < o->createdArrays.size() ? o->createdArrays[i] : -1);
            }

            for (auto a : o->addresses)
                stream.writeInt (a);
        }

        stream.writeInt (freeObjects.size());

        for (auto id : freeObjects)
            stream.writeInt (id);

        stream.writeInt (pending.size());

        for (auto id : pending)
            stream.writeInt (id);
    }

    void UserClass::restoreState (Stream_t& stream)
    {
        auto readInt = [&stream]
        {
            std::int32_t v = 0;

            if (stream.read (&v, 4, 1) != 1)
                throwScriptError ("UserClass::restoreState(): can't read class\n");

            return (int) v;
        };

        auto readByte = [&stream]
        {
            std::int8_t v = 0;

            if (stream.read (&v, 1, 1) != 1)
                throwScriptError ("UserClass::restoreState(): can't read class\n");

            return (int) v;
        };

        auto readCount = [&readInt] (const char* what)
        {
            const int n = readInt();

            if (n < 0 || n > maxSavedCount)
                throwScriptError ("UserClass::restoreState(): bad %s count %d\n", what, n);

            return n;
        };

        for (auto* o : objects)
            delete o;

        objects.destroy();
        freeObjects.destroy();
        pending.destroy();
        memberLayout.destroy();
        arrayLayout.destroy();
        addresses.destroy();

        instanceCounter = readInt();
        classId = readInt();
        spaceStamp = 0;
        baseClassId = readInt();
        inherited = readByte() != 0 ? 1 : 0;
        baseClass = nullptr;

        for (int i = readCount ("member"); i > 0; --i)
        {
            const int type = readByte();
            const int extra = readInt();

            if (type < 0 || type >= Variable::NUM_TYPES)
                throwScriptError ("UserClass::restoreState(): bad member type %d\n", type);

            memberLayout.append ({ type, extra });
        }

        for (int i = readCount ("array"); i > 0; --i)
        {
            const int type = readByte();
            const int extra = readInt();

            if (type < 0 || type >= Variable::NUM_TYPES)
                throwScriptError ("UserClass::restoreState(): bad array type %d\n", type);

            arrayLayout.append ({ type, extra });
        }

        for (int i = readCount ("function"); i > 0; --i)
            addresses.append (readInt());

        for (auto& s : specials)
            s = readInt();

        const int count = readCount ("object");

        for (int id = 0; id < count; ++id)
        {
            const int present = readByte();

            if (present != 0 && present != 1)
                throwScriptError ("UserClass::restoreState(): bad object flag %d\n", present);

            if (present == 0)
            {
                objects.append (nullptr);
                continue;
            }

            auto* record = new Object();
            objects.append (record);
            record->flag = readInt();
            record->instance = readInt();
            record->baseObject = readInt();
            record->baseInstance = readInt();
            record->members.resize (memberLayout.size());

            for (auto& m : record->members)
                m.restoreState (stream);

            for (int i = 0; i < arrayLayout.size(); ++i)
            {
                record->arrays.append (readInt());
                record->createdArrays.append (readInt());
            }

            for (int i = 0; i < addresses.size(); ++i)
                record->addresses.append (readInt());
        }

        for (int i = readCount ("free object"); i > 0; --i)
        {
            const int id = readInt();

            if (id < 0 || id >= objects.size() || objects[id] != nullptr)
                throwScriptError ("UserClass::restoreState(): bad free object %d\n", id);

            freeObjects.append (id);
        }

        for (int i = readCount ("pending object"); i > 0; --i)
        {
            const int id = readInt();

            if (id < 0 || id >= objects.size())
                throwScriptError ("UserClass::restoreState(): bad pending object %d\n", id);

            pending.append (id);
        }
    }
}
