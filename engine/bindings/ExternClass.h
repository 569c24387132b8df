#pragma once

#include "engine/bindings/ExternClassFunction.h"
#include "engine/core/Log.h"
#include "engine/core/Map.h"
#include "engine/core/Set.h"
#include "engine/core/Stream.h"
#include "engine/core/Vector.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/Interpreter.h"

#include <cstdint>
#include <cstring>

namespace kvn
{
    /** The script class descriptor of native class T (see ExternClassBase for the two tables).

        Registration: create it with its callbacks, add constructors and own methods, add bases
        last (a base is copied as it is at that moment, and own methods added earlier hide the
        base's of the same name and argument count), then hand it to Interpreter::addExternClass,
        which owns it. Refusals while registering are logged and store nothing.

        The descriptor owns its constructor and method objects and every object still in its
        constructed table; objects that only have records belong to the engine. Saved state
        holds ids, free stacks, counts and the managed set; readers check every count and index
        against the tables and fail with a script error.
    */
    template <typename T>
    class ExternClass : public ExternClassBase
    {
    public:
        using SaveCallback = void (*)(Stream_t&, T*);
        using RestoreCallback = T* (*)(Stream_t&);
        using DestroyCallback = void (*)(T*);

        /** One method entry: an own method (function set) or an inherited one (base and index). */
        struct FunctionInfo
        {
            Str name;
            Str defaultArgs;
            ExternClassFunctionBase<T>* function = nullptr;
            std::int8_t numArgs = 0;
            std::uint8_t baseIndex = 255;
            std::int16_t baseFunction = -1;
        };

        /** One object record. */
        struct ObjectInfo
        {
            int refCount = 0;
            int instance = 0;
            T* object = nullptr;
        };

        /** Largest count a saved table may give. */
        static constexpr int maxSavedCount = 1 << 24;

        explicit ExternClass (SaveCallback saveConstructed = nullptr, RestoreCallback restoreConstructed = nullptr,
                              SaveCallback saveObjectCallback = nullptr, RestoreCallback restoreObjectCallback = nullptr,
                              DestroyCallback destroyObjectCallback = nullptr)
            : type (*getExternTypeInfo<T>()), pointerType (*getExternTypeInfo<T*>()), destroyHook (destroyObjectCallback)
        {
            if (saveConstructed != nullptr && restoreConstructed != nullptr)
            {
                saveConstructedHook = saveConstructed;
                restoreConstructedHook = restoreConstructed;
            }

            if (saveObjectCallback != nullptr && restoreObjectCallback != nullptr)
            {
                saveObjectHook = saveObjectCallback;
                restoreObjectHook = restoreObjectCallback;
            }
        }

        ~ExternClass() override
        {
            for (auto* c : constructors)
                delete c;

            for (auto& f : functions)
                delete f.function;

            destroyConstructed();
        }

        ExternClass (const ExternClass&) = delete;
        ExternClass& operator= (const ExternClass&) = delete;

        //==============================================================================
        ExternClassBase* clone() const override
        {
            auto* c = new ExternClass (saveConstructedHook, restoreConstructedHook, saveObjectHook, restoreObjectHook, destroyHook);

            for (auto* b : bases)
                c->bases.append (b);

            for (auto* k : constructors)
                c->constructors.append (k->clone());

            for (auto& f : functions)
            {
                FunctionInfo copy = f;
                copy.function = f.function != nullptr ? f.function->clone() : nullptr;
                c->functions.append (copy);
            }

            return c;
        }

        const ExternTypeInfo* get_type() const override     { return &type; }

        int is_type (const ExternTypeInfo* t) const override
        {
            if (t == nullptr)
                return 0;

            if (t->id == type.id || t->id == pointerType.id)
                return 1;

            for (auto* b : bases)
                if (b->is_type (t))
                    return 1;

            return 0;
        }

        ExternClassBase* find_class (const ExternTypeInfo* t) override
        {
            if (t == nullptr)
                return nullptr;

            if (t->id == type.id || t->id == pointerType.id)
                return this;

            for (auto* b : bases)
                if (auto* c = b->find_class (t))
                    return c;

            return nullptr;
        }

        void clear() override
        {
            destroyConstructed();
            constructed.destroy();
            constructedIds.clear();
            freeConstructed.destroy();
            managed.clear();
            objects.destroy();
            objectIndices.clear();
            freeObjects.destroy();
        }

        //==============================================================================
        void addBaseClass (ExternClassBase* base)
        {
            if (base == this)
            {
                Log::error ("ExternClass::addBaseClass(): it the same class\n");
                return;
            }

            if (base == nullptr)
                return;

            if (bases.find (base) != nullptr)
            {
                Log::error ("ExternClass::addBaseClass(): %p base class is already defined\n", (void*) base);
                return;
            }

            for (int j = 0; j < base->get_num_functions(); ++j)
            {
                FunctionInfo f;
                f.name = base->get_function_name (j);
                f.defaultArgs = base->get_function_default_args (j);
                f.numArgs = (std::int8_t) base->get_function_num_args (j);
                f.baseIndex = (std::uint8_t) bases.size();
                f.baseFunction = (std::int16_t) j;
                functions.append (f);
            }

            bases.append (base);
        }

        void add_constructor (ExternClassConstructorBase<T>* c)
        {
            for (auto* k : constructors)
                if (k->getNumArgs() == c->getNumArgs())
                {
                    Log::error ("ExternClass::add_constructor(): constructor with %d arguments is already defined\n", c->getNumArgs());
                    return;
                }

            constructors.append (c);
        }

        void add_function (const char* name, ExternClassFunctionBase<T>* f)
        {
            for (auto& e : functions)
                if (std::strcmp (e.name.get(), name) == 0 && e.numArgs == f->getNumArgs())
                {
                    Log::error ("ExternClass::add_function(): \"%s\" function with %d arguments is already defined\n", name, f->getNumArgs());
                    return;
                }

            FunctionInfo e;
            e.name = name;
            e.defaultArgs = f->getDefaultArgs();
            e.function = f;
            e.numArgs = (std::int8_t) f->getNumArgs();
            functions.append (e);
        }

        //==============================================================================
        int get_num_functions() const override          { return functions.size(); }

        int is_function (const char* name) const override
        {
            for (auto& f : functions)
                if (name != nullptr && std::strcmp (f.name.get(), name) == 0)
                    return 1;

            return 0;
        }

        int get_function (const char* name, int numArgs) const override
        {
            if (name != nullptr)
            {
                for (int i = 0; i < functions.size(); ++i)
                    if (functions[i].numArgs == numArgs && std::strcmp (functions[i].name.get(), name) == 0)
                        return i;

                for (int i = 0; i < functions.size(); ++i)
                    if (! functions[i].defaultArgs.isEmpty() && std::strcmp (functions[i].name.get(), name) == 0)
                        return i;
            }

            throwScriptError ("ExternClass::get_function(): can't find \"%s\" function with %d arguments in \"%s\" class\n",
                              name != nullptr ? name : "", numArgs, type.name);
        }

        const Str& get_function_name (int i) const override             { return functions[i].name; }
        int get_function_num_args (int i) const override                { return functions[i].numArgs; }
        const Str& get_function_default_args (int i) const override     { return functions[i].defaultArgs; }

        void run_function (void* object, int i, ValueStack& stack) override
        {
            if (object == nullptr)
                throwScriptError ("ExternClass::run_function(): object is NULL in \"%s\" class\n", type.name);

            if (i < 0 || i >= functions.size())
                throwScriptError ("ExternClass::run_function(): bad function %d in \"%s\" class\n", i, type.name);

            auto& f = functions[i];

            if (f.function != nullptr)
                f.function->run (static_cast<T*> (object), stack);
            else
                bases[f.baseIndex]->run_function (object, f.baseFunction, stack);
        }

        void run_function (int index, int instance, int i, const ExternTypeInfo* t, ValueStack& stack) override
        {
            void* object = get_object (index, instance);

            if (object == nullptr)
                throwScriptError ("ExternClass::run_function(): object is NULL in \"%s\" class\n", type.name);

            auto* c = find_class (t);

            if (c == nullptr)
                throwScriptError ("ExternClass::run_function(): can't find \"%s\" base class in \"%s\" class\n",
                                  t != nullptr ? t->name : "unknown", type.name);

            c->run_function (object, i, stack);
        }

        void run_function (int index, int instance, int i, ValueStack& stack) override
        {
            run_function (get_object (index, instance), i, stack);
        }

        //==============================================================================
        int get_num_constructors() const override                       { return constructors.size(); }
        int get_constructor_num_args (int i) const override             { return constructors[i]->getNumArgs(); }
        const Str& get_constructor_default_args (int i) const override  { return constructors[i]->getDefaultArgs(); }

        int get_constructor (int numArgs) const override
        {
            for (int i = 0; i < constructors.size(); ++i)
                if (constructors[i]->getNumArgs() == numArgs)
                    return i;

            for (int i = 0; i < constructors.size(); ++i)
                if (! constructors[i]->getDefaultArgs().isEmpty())
                    return i;

            throwScriptError ("ExternClass::get_constructor(): can't find constructor with %d arguments\n", numArgs);
        }

        int run_constructor (int i, ValueStack& stack) override
        {
            if (i < 0 || i >= constructors.size())
                throwScriptError ("ExternClass::run_constructor(): bad constructor %d in \"%s\" class\n", i, type.name);

            T* object = constructors[i]->run (stack);
            add_constructed_object (object);
            return add_object (object);
        }

        //==============================================================================
        int add_constructed_object (void* p) override
        {
            T* object = static_cast<T*> (p);
            int id;

            if (! freeConstructed.isEmpty())
            {
                id = freeConstructed.last();
                freeConstructed.remove (freeConstructed.size() - 1);
                constructed[id] = object;
            }
            else
            {
                constructed.append (object);
                id = constructed.size() - 1;
            }

            constructedIds[object] = id;
            return id;
        }

        int find_constructed_object (void* p) const override
        {
            auto* n = constructedIds.find (static_cast<T*> (p));
            return n != nullptr ? n->value : -1;
        }

        void* get_constructed_object (int id) const override
        {
            if (id < 0 || id >= constructed.size())
                throwScriptError ("ExternClass::get_constructed_object(): bad object %d in \"%s\" class\n", id, type.name);

            return constructed[id];
        }

        void remove_constructed_object (int id) override
        {
            if (id < 0 || id >= constructed.size())
                throwScriptError ("ExternClass::remove_constructed_object(): bad object %d in \"%s\" class\n", id, type.name);

            T* object = constructed[id];

            if (object == nullptr)
                return;

            constructedIds.remove (object);
            freeConstructed.append (id);
            managed.remove (object);
            constructed[id] = nullptr;
        }

        void manage_constructed_object (int id) override
        {
            if (id < 0 || id >= constructed.size())
                throwScriptError ("ExternClass::manage_constructed_object(): bad object %d in \"%s\" class\n", id, type.name);

            if (constructed[id] != nullptr)
                managed.insert (constructed[id]);
        }

        //==============================================================================
        int get_num_objects() const override            { return objects.size(); }

        int add_object (void* p) override
        {
            T* object = static_cast<T*> (p);
            int index;

            if (! freeObjects.isEmpty())
            {
                index = freeObjects.last();
                freeObjects.remove (freeObjects.size() - 1);
            }
            else
            {
                objects.append (ObjectInfo());
                index = objects.size() - 1;
            }

            objects[index].refCount = 0;
            objects[index].instance = instanceCounter++;
            objects[index].object = object;
            objectIndices[object] = index;
            return index;
        }

        int find_object (void* p) const override
        {
            auto* n = objectIndices.find (static_cast<T*> (p));
            return n != nullptr ? n->value : -1;
        }

        void remove_object (int index) override
        {
            if (index < 0 || index >= objects.size() || objects[index].object == nullptr)
                return;

            objectIndices.remove (objects[index].object);
            freeObjects.append (index);
            objects[index].object = nullptr;
        }

        void replace_object (int index, void* p) override
        {
            if (index < 0 || index >= objects.size())
                return;

            if (objects[index].object != nullptr)
                objectIndices.remove (objects[index].object);

            objects[index].object = static_cast<T*> (p);
            objectIndices[static_cast<T*> (p)] = index;
        }

        void* get_object (int index, int instance) const override
        {
            if (index == -1)
                return nullptr;

            if (index < 0 || index >= objects.size())
                throwScriptError ("ExternClass::get_object(): bad object %d in \"%s\" class\n", index, type.name);

            return objects[index].instance == instance ? objects[index].object : nullptr;
        }

        int get_instance (int index) const override
        {
            if (index == -1)
                return 0;

            if (index < 0 || index >= objects.size())
                throwScriptError ("ExternClass::get_instance(): bad object %d in \"%s\" class\n", index, type.name);

            return objects[index].instance;
        }

        /** The reference count of a record (for tests and diagnostics); -1 outside the table. */
        int get_ref_count (int index) const noexcept
        {
            return index >= 0 && index < objects.size() ? objects[index].refCount : -1;
        }

        int is_managed (void* p) const noexcept         { return managed.contains (static_cast<T*> (p)) ? 1 : 0; }
        int get_instance_counter() const noexcept       { return instanceCounter; }

        void retain_object (int index, int instance) override
        {
            if (index >= 0 && index < objects.size() && objects[index].object != nullptr && objects[index].instance == instance)
                ++objects[index].refCount;
        }

        void release_object (int index, int instance, Interpreter* interpreter) override
        {
            if (index < 0 || index >= objects.size() || objects[index].object == nullptr || objects[index].instance != instance)
                return;

            if (--objects[index].refCount == 0 && managed.contains (objects[index].object))
                destructor (index, instance, interpreter);
        }

        void destructor (int index, int instance, Interpreter* interpreter) override
        {
            T* object = static_cast<T*> (get_object (index, instance));

            if (object == nullptr)
                return;

            const int id = find_constructed_object (object);

            if (id == -1)
                throwScriptError ("ExternClass::destructor(): object is not constructed in \"%s\" class\n", type.name);

            remove_constructed_object (id);

            if (interpreter != nullptr)
            {
                for (int i = 0; i < interpreter->getNumExternClasses(); ++i)
                {
                    auto* c = interpreter->getExternClassEntry (i).externClass;
                    const int record = c->find_object (object);

                    if (record != -1)
                        c->remove_object (record);
                }
            }
            else
            {
                remove_object (index);
            }

            destroy (object);
        }

        //==============================================================================
        int save_object (Stream_t& stream, void* object) override
        {
            if (saveObjectHook != nullptr)
            {
                stream.writeChar (3);
                saveObjectHook (stream, static_cast<T*> (object));
                return 1;
            }

            for (auto* b : bases)
                if (b->save_object (stream, object))
                    return 1;

            return 0;
        }

        void* restore_object (Stream_t& stream) override
        {
            if (restoreObjectHook != nullptr)
                return restoreObjectHook (stream);

            for (auto* b : bases)
                if (void* object = b->restore_object (stream))
                    return object;

            return nullptr;
        }

        void save_constructed_objects (Stream_t& stream) override
        {
            stream.writeInt (constructed.size());

            for (int id = 0; id < constructed.size(); ++id)
            {
                if (constructed[id] != nullptr && saveConstructedHook != nullptr)
                {
                    stream.writeChar (1);
                    saveConstructedHook (stream, constructed[id]);
                    stream.writeInt (id);
                }
                else
                {
                    stream.writeChar (0);
                }
            }

            stream.writeInt (freeConstructed.size());

            for (int id : freeConstructed)
                stream.writeInt (id);

            stream.writeInt (managed.size());

            for (auto& m : managed)
                stream.writeInt (find_constructed_object (m.key));
        }

        void save_objects (Stream_t& stream, Interpreter* interpreter) override
        {
            stream.writeInt (instanceCounter);
            stream.writeInt (objects.size());

            for (auto& r : objects)
            {
                stream.writeInt (r.refCount);
                stream.writeInt (r.instance);

                if (r.object == nullptr)
                {
                    stream.writeChar (0);
                    continue;
                }

                const int id = find_constructed_object (r.object);

                if (id != -1)
                {
                    stream.writeChar (1);
                    stream.writeInt (id);
                    continue;
                }

                bool written = false;

                if (interpreter != nullptr)
                {
                    for (int i = 0; i < interpreter->getNumExternClasses() && ! written; ++i)
                    {
                        auto* c = interpreter->getExternClassEntry (i).externClass;

                        if (c == this)
                            continue;

                        const int other = c->find_constructed_object (r.object);

                        if (other != -1)
                        {
                            stream.writeChar (2);
                            stream.writeInt (i);
                            stream.writeInt (other);
                            written = true;
                        }
                    }
                }

                if (! written && ! save_object (stream, r.object))
                    stream.writeChar (0);
            }

            stream.writeInt (freeObjects.size());

            for (int index : freeObjects)
                stream.writeInt (index);
        }

        void restore_constructed_objects (Stream_t& stream) override
        {
            const int count = readCount (stream);
            constructed.destroy();
            constructedIds.clear();
            freeConstructed.destroy();
            managed.clear();

            for (int id = 0; id < count; ++id)
            {
                constructed.append (nullptr);

                if (readByte (stream) != 1 || restoreConstructedHook == nullptr)
                    continue;

                T* object = restoreConstructedHook (stream);

                if (object != nullptr)
                {
                    constructed[id] = object;
                    constructedIds[object] = id;
                }

                if (readInt (stream) != id)
                    throwScriptError ("ExternClass::restore_constructed_objects(): can't restore state in \"%s\" class\n", type.name);
            }

            const int numFree = readCount (stream);

            for (int i = 0; i < numFree; ++i)
            {
                const int id = readInt (stream);

                // A free id must name an empty slot, once.
                if (id < 0 || id >= constructed.size() || constructed[id] != nullptr || freeConstructed.find (id) != nullptr)
                    throwScriptError ("ExternClass::restore_constructed_objects(): can't restore state in \"%s\" class\n", type.name);

                freeConstructed.append (id);
            }

            const int numManaged = readCount (stream);

            for (int i = 0; i < numManaged; ++i)
                if (void* object = get_constructed_object (readInt (stream)))
                    managed.insert (static_cast<T*> (object));
        }

        void restore_objects (Stream_t& stream, Interpreter* interpreter) override
        {
            instanceCounter = readInt (stream);
            const int count = readCount (stream);
            objects.destroy();
            objectIndices.clear();
            freeObjects.destroy();

            for (int index = 0; index < count; ++index)
            {
                ObjectInfo r;
                r.refCount = readInt (stream);
                r.instance = readInt (stream);

                switch (readByte (stream))
                {
                    case 1:
                        r.object = static_cast<T*> (get_constructed_object (readInt (stream)));
                        break;

                    case 2:
                    {
                        const int classIndex = readInt (stream);
                        const int id = readInt (stream);
                        auto* c = interpreter != nullptr ? interpreter->getExternClass (classIndex) : nullptr;
                        r.object = c != nullptr ? static_cast<T*> (c->get_constructed_object (id)) : nullptr;
                        break;
                    }

                    case 3:
                        r.object = static_cast<T*> (restore_object (stream));
                        break;

                    default:
                        break;
                }

                objects.append (r);

                if (r.object != nullptr)
                    objectIndices[r.object] = index;
            }

            const int numFree = readCount (stream);

            for (int i = 0; i < numFree; ++i)
            {
                const int index = readInt (stream);

                if (index < 0 || index >= objects.size() || objects[index].object != nullptr || freeObjects.find (index) != nullptr)
                    throwScriptError ("ExternClass::restore_objects(): can't restore state in \"%s\" class\n", type.name);

                freeObjects.append (index);
            }
        }

        //==============================================================================
        std::size_t get_memory_usage() const override
        {
            return 8 * (std::size_t) constructed.size() + 4 * (std::size_t) freeConstructed.size()
                 + sizeof (T) * (std::size_t) constructedIds.size() + 16 * (std::size_t) objects.size()
                 + 4 * (std::size_t) freeObjects.size();
        }

    private:
        int instanceCounter = 0;
        ExternTypeInfo type;
        ExternTypeInfo pointerType;
        Vector<ExternClassBase*> bases;
        Vector<ExternClassConstructorBase<T>*> constructors;
        Vector<FunctionInfo> functions;
        Vector<T*> constructed;
        Map<T*, int> constructedIds;
        Vector<int> freeConstructed;
        Set<T*> managed;
        Vector<ObjectInfo> objects;
        Map<T*, int> objectIndices;
        Vector<int> freeObjects;
        SaveCallback saveConstructedHook = nullptr;
        RestoreCallback restoreConstructedHook = nullptr;
        SaveCallback saveObjectHook = nullptr;
        RestoreCallback restoreObjectHook = nullptr;
        DestroyCallback destroyHook = nullptr;

        void destroy (T* object)
        {
            if (destroyHook != nullptr)
                destroyHook (object);
            else
                delete object;
        }

        void destroyConstructed()
        {
            // Taken out of the tables first, so that a destructor reaching back finds nothing.
            Vector<T*> doomed (constructed);
            constructed.destroy();
            constructedIds.clear();
            managed.clear();

            for (T* object : doomed)
                if (object != nullptr)
                    destroy (object);
        }

        int readInt (Stream_t& stream) const
        {
            std::int32_t v = 0;

            if (stream.read (&v, 4, 1) != 1)
                throwScriptError ("ExternClass::restoreState(): can't restore state in \"%s\" class\n", type.name);

            return v;
        }

        int readByte (Stream_t& stream) const
        {
            std::uint8_t v = 0;

            if (stream.read (&v, 1, 1) != 1)
                throwScriptError ("ExternClass::restoreState(): can't restore state in \"%s\" class\n", type.name);

            return v;
        }

        int readCount (Stream_t& stream) const
        {
            const int n = readInt (stream);

            if (n < 0 || n > maxSavedCount)
                throwScriptError ("ExternClass::restoreState(): can't restore state in \"%s\" class\n", type.name);

            return n;
        }
    };

    //==============================================================================
    /** Constructed-object callbacks for classes whose script-made objects are saved by value
        through their virtual saveState and restoreState. */
    template <typename T>
    void ExternClassSaveState (Stream_t& stream, T* object)
    {
        if (object->saveState (stream) == 0)
            throwScriptError ("ExternClassSaveState(): can't save object state\n");
    }

    template <typename T>
    T* ExternClassRestoreState (Stream_t& stream)
    {
        T* object = new T();

        if (object->restoreState (stream) == 0)
        {
            delete object;
            throwScriptError ("ExternClassRestoreState(): can't restore object state\n");
        }

        return object;
    }
}
