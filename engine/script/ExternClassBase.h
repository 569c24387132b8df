#pragma once

#include "engine/core/Str.h"
#include "engine/script/ExternTypeInfo.h"

namespace kvn
{
    class Interpreter;
    class Stream_t;
    struct ValueStack;

    /** The script class descriptor of one native class, as the interpreter, the machine and script
        values reach it. kvn::ExternClass<T> (engine/bindings) is its one implementation.

        A descriptor keeps two tables: the constructed objects (what the script created or adopted,
        and may delete) and the object records (every native object a script value refers to, with
        a reference count and an instance number). A script value holds (class index, object index,
        instance); it resolves to its object only while the instance still matches the record.

        Objects travel through this interface as untyped pointers to T. Errors are script errors
        (kvn::throwScriptError); refusals while registering are logged. One thread at a time.
    */
    class ExternClassBase
    {
    public:
        virtual ~ExternClassBase() = default;

        /** A new descriptor of the same class: same bases, cloned methods and constructors, same
            callbacks, empty tables. */
        virtual ExternClassBase* clone() const = 0;

        /** The type record of the class. */
        virtual const ExternTypeInfo* get_type() const = 0;

        /** 1 when the record is this class, its pointer type or (depth first) a base's. */
        virtual int is_type (const ExternTypeInfo* type) const = 0;

        /** The descriptor, this one or a base, that the record names; null when none. */
        virtual ExternClassBase* find_class (const ExternTypeInfo* type) = 0;

        /** Deletes every constructed object and empties both tables. */
        virtual void clear() = 0;

        //==============================================================================
        virtual int save_object (Stream_t& stream, void* object) = 0;
        virtual void save_constructed_objects (Stream_t& stream) = 0;
        virtual void save_objects (Stream_t& stream, Interpreter* interpreter) = 0;
        virtual void* restore_object (Stream_t& stream) = 0;
        virtual void restore_constructed_objects (Stream_t& stream) = 0;
        virtual void restore_objects (Stream_t& stream, Interpreter* interpreter) = 0;

        //==============================================================================
        virtual int get_num_objects() const = 0;
        virtual int add_object (void* object) = 0;
        virtual int find_object (void* object) const = 0;
        virtual void remove_object (int index) = 0;
        virtual void replace_object (int index, void* object) = 0;
        virtual void* get_object (int index, int instance) const = 0;
        virtual int get_instance (int index) const = 0;

        //==============================================================================
        virtual int get_num_constructors() const = 0;
        virtual int get_constructor (int numArgs) const = 0;
        virtual int get_constructor_num_args (int index) const = 0;
        virtual const Str& get_constructor_default_args (int index) const = 0;
        virtual int run_constructor (int index, ValueStack& stack) = 0;

        //==============================================================================
        virtual int add_constructed_object (void* object) = 0;
        virtual int find_constructed_object (void* object) const = 0;
        virtual void remove_constructed_object (int id) = 0;
        virtual void manage_constructed_object (int id) = 0;
        virtual void* get_constructed_object (int id) const = 0;

        /** The script's delete: removes the object from every descriptor of the interpreter and
            destroys it. */
        virtual void destructor (int index, int instance, Interpreter* interpreter) = 0;
        virtual void retain_object (int index, int instance) = 0;
        virtual void release_object (int index, int instance, Interpreter* interpreter) = 0;

        //==============================================================================
        virtual int get_num_functions() const = 0;
        virtual int is_function (const char* name) const = 0;
        virtual int get_function (const char* name, int numArgs) const = 0;
        virtual const Str& get_function_name (int index) const = 0;
        virtual int get_function_num_args (int index) const = 0;
        virtual const Str& get_function_default_args (int index) const = 0;
        virtual void run_function (void* object, int index, ValueStack& stack) = 0;
        virtual void run_function (int objectIndex, int instance, int index, const ExternTypeInfo* type, ValueStack& stack) = 0;
        virtual void run_function (int objectIndex, int instance, int index, ValueStack& stack) = 0;

        virtual std::size_t get_memory_usage() const = 0;

        //==============================================================================
        /** Drops the records of an object that its owner is deleting from every descriptor of
            every live interpreter, so that old handles resolve to null. Engine classes call it
            from their destructors when scripts may hold handles to them. */
        static void forgetObject (void* object);
    };
}
