#pragma once

#include "engine/core/Map.h"
#include "engine/core/Str.h"
#include "engine/core/Vector.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ObjectPool.h"
#include "engine/script/machine/NameSpace.h"
#include "engine/script/machine/Variable.h"

#include <cstdint>

namespace kvn
{
    class Interpreter;
    class NameSpace;
    class Stream_t;

    /** The run-time side of a class written in script: the member layout captured from its
        namespace, the base class with the ancestor list and the override map, the special methods
        and the table of live objects with their storage.

        Methods reach members as plain namespace variables: entering an object installs its member
        storage, array ids and function addresses as the tables of the class namespace (and, through
        its base parts, of every base class's namespace). Entering and leaving are stacked on the
        interpreter's object-context stack. An object value {class id, object id, instance} is
        valid while the table holds a record at that id with that instance.

        Errors are script errors. One thread at a time; the interpreter owns its classes.
    */
    class UserClass : public PooledObject<UserClass>
    {
    public:
        /** Indexes of the special methods. */
        enum Operator
        {
            OPERATOR_MUL = 0,
            OPERATOR_DIV,
            OPERATOR_MOD,
            OPERATOR_ADD,
            OPERATOR_SUB,
            OPERATOR_SHL,
            OPERATOR_SHR,
            OPERATOR_EQ,
            OPERATOR_NE,
            OPERATOR_LE,
            OPERATOR_GE,
            OPERATOR_LT,
            OPERATOR_GT,
            OPERATOR_GET,
            OPERATOR_SET,
            NUM_OPERATORS,
            SPECIAL_SAVE = NUM_OPERATORS,
            SPECIAL_RESTORE,
            SPECIAL_SAVE_STREAM,
            SPECIAL_RESTORE_STREAM,
            SPECIAL_DESTRUCTOR,
            NUM_SPECIALS
        };

        /** One object: its part in this class (the base part is a record of the base class). */
        struct Object
        {
            std::int32_t flag = 0;
            std::int32_t instance = 0;
            std::int32_t baseObject = -1;
            std::int32_t baseInstance = -1;
            Vector<Variable> members;
            Vector<std::int32_t> arrays;
            Vector<std::int32_t> createdArrays;
            Vector<std::int32_t> addresses;
        };

        /** The special method's name in messages ("operator*" ... "__~destructor__"). */
        static const char* getOperatorName (int op) noexcept;

        UserClass();
        virtual ~UserClass();

        //==============================================================================
        int getClassId() const noexcept                 { return classId; }
        void setClassId (int id) noexcept               { classId = id; spaceStamp = 0; }

        /** The class id of the base class; -1 when none. */
        int getBaseClass() const noexcept               { return baseClassId; }

        /** Links the base class (or none with -1) and rebuilds the ancestor list and override map. */
        void setBaseClass (int id);

        int isInherited() const noexcept                { return inherited; }
        const Vector<std::int32_t>& getAncestors() const noexcept  { return ancestors; }

        /** 1 when the class is the id or derives from it. */
        int isKindOf (int id) const noexcept;

        /** The overriding function of an ancestor's function id; the id itself when none. */
        int getOverride (int function) const noexcept;

        /** Captures the member layout, array layout, function addresses and special methods. */
        void updateLayout();

        /** The code address of a special method; -1 when the class has none. */
        int getOperator (int op) const noexcept         { return op >= 0 && op < NUM_SPECIALS ? specials[op] : -1; }
        void setOperator (int op, int address) noexcept { if (op >= 0 && op < NUM_SPECIALS) specials[op] = address; }

        //==============================================================================
        /** Creates an object with default members, new arrays and its base part. */
        void createObject (int& objectId, int& instance);

        /** Enters the object in this class and its base classes; leaves it. */
        void set_object (int objectId, int instance);
        void get_object (int objectId, int instance);

        /** enter() and get_object() of a class without a base class, for the machine's method
            calls: the same changes, or false, having changed nothing, when the class has a base
            class or the call would raise (enter() and get_object() then run and raise). */
        bool enterWithoutBase (int objectId, int instance);
        bool leaveWithoutBase (int objectId, int instance);

        /** Sets the derived-class links after an object was entered in this class. */
        void setDerivedLinks();

        /** Enters the object and sets the derived links: the start of every method run. */
        void enter (int objectId, int instance)         { set_object (objectId, instance); setDerivedLinks(); }

        int getCurrentObject() const noexcept           { return currentObject; }
        int getCurrentInstance() const noexcept         { return currentInstance; }
        int getDerivedClass() const noexcept            { return derivedClass; }

        /** Pushes a member of an object of this class (declared in class `declaring`) without
            entering it: a copy, an element, a swizzle, or an element of an array member. */
        void pushVariable (int declaring, int objectId, int instance, int member);
        void pushVariableElement (int declaring, int objectId, int instance, int member, const Variable& index);
        void pushVariableSwizzle (int declaring, int objectId, int instance, int member, int code);
        void pushArrayVariable (int declaring, int objectId, int instance, int member, const Variable& index);

        /** The record of the object's part in the wanted class; null for a missing object. */
        Object* getObjectPointer (int wanted, int objectId, int instance);
        void* getObjectPointer (int objectId, int instance) const noexcept;

        /** The object's part in the wanted class as {id, instance}; false when the chain lacks it. */
        bool findPart (int wanted, int& objectId, int& instance) const noexcept;

        /** Runs the destructors (most derived first) and frees the object. */
        void runDestructor (int objectId, int instance);

        /** Frees the object's storage without running script code. */
        void destructor (int objectId, int instance);

        void destroyObjects();
        void clearObjects();
        void destroyPending();

        /** Runs a special method for every live object, with the stream as argument for the second. */
        void runSpecialMethod (int special);
        void runSpecialMethodStream (int special, Stream_t& stream);

        /** The class record of the compiled-script cache and of saved states. The reader checks
            every count against a cap and fails on a short record; ids are checked afterwards by
            the interpreter's verification of the whole image. */
        void saveState (Stream_t& stream) const;
        void restoreState (Stream_t& stream);

        /** Largest count of members, functions, objects or ids a saved class may give. */
        static constexpr int maxSavedCount = 1 << 20;

        /** The ids and addresses the record holds, for the image verification. */
        const Vector<std::int32_t>& getFunctionAddresses() const noexcept   { return addresses; }
        const Vector<std::int32_t>& getFreeObjects() const noexcept         { return freeObjects; }
        int getNumMemberLayouts() const noexcept        { return memberLayout.size(); }
        int getNumArrayLayouts() const noexcept         { return arrayLayout.size(); }

        int getNumObjects() const noexcept              { return objects.size(); }
        Object* getObject (int id) const noexcept       { return id >= 0 && id < objects.size() ? objects[id] : nullptr; }
        Vector<std::int32_t>& getPending() noexcept     { return pending; }

        /** The interpreter that was current when the class was made. */
        Interpreter* getInterpreter() const noexcept    { return interpreter; }

    private:
        struct Layout
        {
            std::int32_t type, extra;
        };

        Interpreter* interpreter;
        std::int32_t instanceCounter = 0;
        std::int32_t classId = -1;
        std::int32_t baseClassId = -1;
        std::int32_t inherited = 0;
        UserClass* baseClass = nullptr;
        Vector<std::int32_t> ancestors;
        Map<std::int32_t, std::int32_t> overrides;
        Vector<Layout> memberLayout;
        Vector<Layout> arrayLayout;
        Vector<std::int32_t> addresses;
        std::int32_t specials[NUM_SPECIALS];
        Vector<Object*> objects;
        Vector<std::int32_t> freeObjects;
        Vector<std::int32_t> pending;
        std::int32_t currentObject = -1;
        std::int32_t currentInstance = -1;
        std::int32_t derivedClass = -1;

        // The class namespace as last looked up, kept while the namespace layout stamp is the one
        // it was found under (0: none yet).
        mutable NameSpace* space = nullptr;
        mutable unsigned spaceStamp = 0;

        /** The class namespace: the one kept while the layout stamp is unchanged, else looked up. */
        NameSpace* getNameSpace() const
        {
            const unsigned stamp = NameSpace::getLayoutStamp();
            return spaceStamp == stamp ? space : lookUpNameSpace (stamp);
        }

        NameSpace* lookUpNameSpace (unsigned stamp) const;
        Str getName() const;
        Object& checkedObject (int objectId, int instance, const char* op);
        /** Installs the record's storage as the class namespace's tables; null puts its own back. */
        void install (Object* record)
        {
            NameSpace* ns = getNameSpace();

            if (ns == nullptr)
                return;

            if (record == nullptr)
                ns->updateTables();
            else
                ns->installStorage (record->members.get(), record->arrays.get(), record->addresses.get());
        }
        void freeObject (int objectId, int instance);
        void runSpecial (int special, Stream_t* stream);

        /** The record of the object's part in class `declaring`, walking base parts. */
        Object& memberOwner (int declaring, int objectId, int instance, const char* op);
    };

    //==============================================================================
    inline bool UserClass::enterWithoutBase (int objectId, int instance)
    {
        if (baseClass != nullptr || (unsigned) objectId >= (unsigned) objects.size())
            return false;

        Object* record = objects[objectId];

        if (record == nullptr || record->instance != instance)
            return false;

        auto* const pushed = interpreter->tryPushInstance();

        if (pushed == nullptr)
            return false;

        auto& entry = *pushed;

        if (currentObject == objectId && currentInstance == instance)
        {
            entry = { 0, -1, -1, -1 };
        }
        else
        {
            entry = { 1, currentObject, currentInstance, derivedClass };
            install (record);
            currentObject = objectId;
            currentInstance = instance;
        }

        derivedClass = -1;
        return true;
    }

    inline bool UserClass::leaveWithoutBase (int objectId, int instance)
    {
        const auto* top = interpreter->peekInstance();

        if (baseClass != nullptr || top == nullptr || (unsigned) objectId >= (unsigned) objects.size()
             || objects[objectId] == nullptr || objects[objectId]->instance != instance)
            return false;

        const int depth = interpreter->getInstanceDepth();

        if (top->changed == 0)
        {
            interpreter->setInstanceDepth (depth - 1);
            return true;
        }

        const int previous = top->objectId, serial = top->serial;
        Object* restored = previous >= 0 && previous < objects.size() ? objects[previous] : nullptr;

        // A previous object that is gone from its live slot raises in get_object.
        if (previous >= 0 && previous < objects.size() && restored == nullptr)
            return false;

        derivedClass = top->derived;
        interpreter->setInstanceDepth (depth - 1);
        currentObject = previous;
        currentInstance = serial;
        install (restored != nullptr && restored->instance == serial ? restored : nullptr);
        return true;
    }
}
