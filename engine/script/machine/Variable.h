#pragma once

#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/Vector.h"
#include "engine/core/math/MathTypes.h"
#include "engine/script/ExternTypeInfo.h"

#include <cstdint>
#include <utility>

namespace kvn
{
    class Stream_t;
    class Interpreter;

    /** The one value type of the script language: a type tag and its payload.

        Numbers and small vectors sit in the 16-byte payload; double vectors and matrices in a
        block of 12 doubles, and text in an engine string, both owned by the value, made on first
        need and then kept and reused for every later value of those kinds. References name a
        script object (tag 14: class id, object id, instance) or a native object (tag 15: extern
        class index, object index, instance); the latter hold one count on their object's record
        in the extern class, taken when the value is formed and given back when it is overwritten
        or destroyed. Counting and every registry lookup use the current interpreter
        (Interpreter::getCurrent); without one, nothing is counted.

        Misuse raises the script-fatal error (kvn::throwScriptError); a failing conversion, element
        or swizzle access leaves its values unchanged. One thread at a time.
    */
    class Variable
    {
    public:
        /** Type tags. */
        enum Type
        {
            INT = 0,
            LONG,
            FLOAT,
            DOUBLE,
            VEC3,
            VEC4,
            DVEC3,
            DVEC4,
            IVEC3,
            IVEC4,
            MAT4,
            DMAT4,
            QUAT,
            STRING,
            USER_CLASS,
            EXTERN_CLASS,
            NUM_TYPES
        };

        /** The tag names used in every message. */
        static const char* getTypeName (int type) noexcept;

        //==============================================================================
        Variable() noexcept = default;
        Variable (const Variable& v)
        {
            if (! assignPayload (v))
                copyValue (v);
        }

        Variable (const ExternTypeInfo* type, void* object);
        Variable (const char* externClassName, void* object);
        ~Variable()
        {
            // Most values own nothing: numbers and script references end here.
            if (type == EXTERN_CLASS || block != nullptr || text != nullptr)
                destroy();
        }

        Variable& operator= (const Variable& v);

        /** Takes the value with its storage and its reference count; the old value is released
            as by operator=, and the source is left an int 0 that holds no reference. */
        Variable& operator= (Variable&& v) noexcept
        {
            if (&v != this)
            {
                release();
                type = v.type;
                payload = v.payload;
                std::swap (block, v.block);
                std::swap (text, v.text);
                v.type = INT;
                v.payload = {};
            }

            return *this;
        }

        /** Exchanges two values with their storage; references keep their counts. */
        void swap (Variable& v) noexcept
        {
            std::swap (type, v.type);
            std::swap (block, v.block);
            std::swap (text, v.text);
            std::swap (payload, v.payload);
        }

        explicit Variable (int v) noexcept                 : Variable()  { setInt (v); }

        /** The machine's copy: kinds held in the payload alone (numbers, 16-byte vectors, script
            object references) are copied inline, the rest as operator= does. */
        void assign (const Variable& v)
        {
            if (! assignPayload (v))
                *this = v;
        }

        /** The inline part of assign: copies a payload-only kind over a value that holds no
            extern reference and returns true; otherwise changes nothing and returns false. */
        bool assignPayload (const Variable& v) noexcept
        {
            constexpr unsigned payloadKinds = (1u << INT) | (1u << LONG) | (1u << FLOAT) | (1u << DOUBLE) | (1u << VEC3) | (1u << VEC4)
                                               | (1u << IVEC3) | (1u << IVEC4) | (1u << QUAT) | (1u << USER_CLASS);

            if (type != EXTERN_CLASS && ((payloadKinds >> (unsigned) v.type) & 1u) != 0)
            {
                type = v.type;
                payload = v.payload;
                return true;
            }

            return false;
        }

        /** True when assignPayload (v) would succeed and change nothing: v is a payload-only
            kind and this value holds the same tag and payload bits. */
        bool holdsPayloadOf (const Variable& v) const noexcept
        {
            constexpr unsigned payloadKinds = (1u << INT) | (1u << LONG) | (1u << FLOAT) | (1u << DOUBLE) | (1u << VEC3) | (1u << VEC4)
                                               | (1u << IVEC3) | (1u << IVEC4) | (1u << QUAT) | (1u << USER_CLASS);

            return type == v.type && ((payloadKinds >> (unsigned) v.type) & 1u) != 0
                    && payload.l[0] == v.payload.l[0] && payload.l[1] == v.payload.l[1];
        }

        /** True for an int value. */
        bool isInt() const noexcept                     { return type == INT; }

        /** Stores an int over a value that holds no extern reference and returns true;
            otherwise changes nothing and returns false. */
        bool assignIntPayload (int v) noexcept
        {
            if (type == EXTERN_CLASS)
                return false;

            type = INT;
            payload.i[0] = v;
            return true;
        }

        /** setInt, inline for the machine. */
        void assignInt (int v)
        {
            if (type != EXTERN_CLASS)
            {
                type = INT;
                payload.i[0] = v;
                return;
            }

            setInt (v);
        }

        //==============================================================================
        int getType() const noexcept                    { return type; }

        /** The default value of the tag (0, zero vectors, identity matrices, quat_identity,
            the empty string, null references of class -1). */
        void setType (int newType);

        void setInt (int v);
        void setLong (long long v);
        void setFloat (float v);
        void setDouble (double v);
        void setVec3 (const vec3& v);
        void setVec4 (const vec4& v);
        void setDVec3 (const dvec3& v);
        void setDVec4 (const dvec4& v);
        void setIVec3 (const ivec3& v);
        void setIVec4 (const ivec4& v);
        void setMat4 (const mat4& v);
        void setDMat4 (const dmat4& v);
        void setQuat (const quat& v);
        void setString (const char* s);
        void setString (const Str& s);
        void setExternClass (int classIndex, int objectIndex, int instance);
        void setUserClass (int classId, int objectId, int instance);

        /** For references only: releases, then becomes a null reference of the given class. */
        void resetReference (int classLane);

        /** Stores a native object as a reference of the class registered for the type; with
            append the script then owns it, with manage it dies with its last reference. */
        void setExternClassObject (const ExternTypeInfo* type, void* object, int append = 0, int manage = 0);
        void setExternClassObject (const char* className, void* object);

        //==============================================================================
        // Raw payload access (no test of the tag).
        int getInt() const noexcept                     { return payload.i[0]; }
        long long getLong() const noexcept              { return payload.l[0]; }
        float getFloat() const noexcept                 { return payload.f[0]; }
        double getDouble() const noexcept               { return payload.d[0]; }
        const vec3& getVec3() const noexcept            { return *reinterpret_cast<const vec3*> (payload.f); }
        const vec4& getVec4() const noexcept            { return *reinterpret_cast<const vec4*> (payload.f); }
        const ivec3& getIVec3() const noexcept          { return *reinterpret_cast<const ivec3*> (payload.i); }
        const ivec4& getIVec4() const noexcept          { return *reinterpret_cast<const ivec4*> (payload.i); }
        const quat& getQuat() const noexcept            { return *reinterpret_cast<const quat*> (payload.f); }
        const dvec3& getDVec3() const noexcept          { return *reinterpret_cast<const dvec3*> (block); }
        const dvec4& getDVec4() const noexcept          { return *reinterpret_cast<const dvec4*> (block); }
        const mat4& getMat4() const noexcept            { return *reinterpret_cast<const mat4*> (block); }
        const dmat4& getDMat4() const noexcept          { return *reinterpret_cast<const dmat4*> (block); }
        const char* getString() const noexcept          { return text->get(); }
        int getStringLength() const noexcept            { return text->size(); }

        /** The three reference lanes. */
        int getClassLane() const noexcept               { return payload.i[0]; }
        int getObjectLane() const noexcept              { return payload.i[1]; }
        int getInstanceLane() const noexcept            { return payload.i[2]; }

        /** True when the value owns a block (text) already. */
        bool hasBlock() const noexcept                  { return block != nullptr; }
        bool hasText() const noexcept                   { return text != nullptr; }

        //==============================================================================
        // Checked conversions.
        int getIntSafe() const;
        long long getLongSafe() const;
        float getFloatSafe() const;
        double getDoubleSafe() const;
        const vec3& getVec3Safe() const;
        const vec4& getVec4Safe() const;
        const dvec3& getDVec3Safe() const;
        const dvec4& getDVec4Safe() const;
        const ivec3& getIVec3Safe() const;
        const ivec4& getIVec4Safe() const;
        const mat4& getMat4Safe() const;
        const dmat4& getDMat4Safe() const;
        const quat& getQuatSafe() const;
        const char* getStringSafe() const;
        const float* getFloatArray() const;
        void* getExternClassObject (const ExternTypeInfo* type) const;

        //==============================================================================
        // Elements and swizzles.
        void getElement (Variable& result, const Variable& index) const;
        void setElement (const Variable& index, const Variable& value);
        void getSwizzle (Variable& result, int code) const;
        void setSwizzle (int code, const Variable& value);

        //==============================================================================
        StrStack<256> getTypeName() const;
        Str getTypeInfo() const;

        void saveState (Stream_t& stream) const;
        void restoreState (Stream_t& stream);

        //==============================================================================
        // Extern-class references.
        const ExternTypeInfo* getExternClassType() const;
        void setExternClassType (const char* className);
        void appendExternClass();
        void removeExternClass();
        void manageExternClass();
        void retainExternClass() const;
        void releaseExternClass() const;
        int isBaseClass (const char* name) const;

        /** The object a reference resolves to; null for other tags, null or stale references. */
        void* getObjectPointer() const;

        //==============================================================================
        // Operators: this value is the left operand and takes the result.
        void mul (const Variable& v);
        void div (const Variable& v);
        void mod (const Variable& v);
        void add (const Variable& v);
        void sub (const Variable& v);
        void shl (const Variable& v);
        void shr (const Variable& v);
        void band (const Variable& v);
        void bor (const Variable& v);
        void bxor (const Variable& v);
        void neg();
        void inv();
        void one();

        int operator== (const Variable& v) const;
        int operator!= (const Variable& v) const;
        int operator<= (const Variable& v) const;
        int operator>= (const Variable& v) const;
        int operator< (const Variable& v) const;
        int operator> (const Variable& v) const;

        /** Tolerances of float and double equality. */
        static constexpr float EPSF = 1e-6f;
        static constexpr double EPSD = (double) EPSF;

        /** The default quat: w is the cosine of half a degree as a float. */
        static const quat defaultQuat;

    private:
        struct alignas (16) Block
        {
            double d[12];
        };

        union alignas (16) Payload
        {
            std::int32_t i[4];
            std::int64_t l[2];
            float f[4];
            double d[2];
        };

        std::int32_t type = INT;
        Block* block = nullptr;
        Str* text = nullptr;
        Payload payload {};

        Block& useBlock();
        Str& useText();
        vec3& vec3Ref() noexcept                  { return *reinterpret_cast<vec3*> (payload.f); }
        vec4& vec4Ref() noexcept                  { return *reinterpret_cast<vec4*> (payload.f); }
        ivec3& ivec3Ref() noexcept                { return *reinterpret_cast<ivec3*> (payload.i); }
        ivec4& ivec4Ref() noexcept                { return *reinterpret_cast<ivec4*> (payload.i); }
        quat& quatRef() noexcept                  { return *reinterpret_cast<quat*> (payload.f); }
        dvec3& dvec3Ref() noexcept                { return *reinterpret_cast<dvec3*> (block); }
        dvec4& dvec4Ref() noexcept                { return *reinterpret_cast<dvec4*> (block); }
        mat4& mat4Ref() noexcept                  { return *reinterpret_cast<mat4*> (block); }
        dmat4& dmat4Ref() noexcept                { return *reinterpret_cast<dmat4*> (block); }

        /** Releases an extern reference the value holds (before it is overwritten). */
        void release() noexcept
        {
            if (type == EXTERN_CLASS)
                releaseReference();
        }

        void releaseReference() noexcept;

        /** The destructor's part for values that hold a reference or own storage. */
        void destroy() noexcept;
        void copyValue (const Variable& v);
        void appendText (const Variable& v);
        int equals (const Variable& v, const char* op) const;
        int order (const Variable& v, int op) const;
        bool userOperator (int op, const Variable& v);

        friend class Interpreter;
    };

    /** A value holds no pointer into itself and nothing knows its address (extern references
        are counted on their object's record), and the default value is zero bytes: vectors of
        values move them as bytes when they grow. */
    template <>
    struct VectorRelocates<Variable> : std::true_type {};
}
