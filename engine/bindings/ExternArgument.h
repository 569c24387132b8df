#pragma once

#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/math/MathTypes.h"
#include "engine/script/ExternTypeInfo.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/Variable.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace kvn
{
    /** How a script value becomes a native parameter of type A, and how a native result of type R
        becomes a script value. The conversions are Variable's checked ones; their messages name
        the script value's type. A pointer to a bound class takes an extern value whose class is
        that class or derives from it (int 0 is null); a reference to one refuses null.
    */
    template <typename A, typename Enable = void>
    struct ExternArgument;

    template <typename A>
    struct ExternArgument<A, std::enable_if_t<std::is_integral_v<A> && ! std::is_same_v<A, long long> && ! std::is_same_v<A, unsigned long long>
                                                  && ! std::is_same_v<A, long> && ! std::is_same_v<A, unsigned long>>>
    {
        static A get (Variable& v)      { return (A) v.getIntSafe(); }
    };

    template <typename A>
    struct ExternArgument<A, std::enable_if_t<std::is_same_v<A, long long> || std::is_same_v<A, unsigned long long>
                                                  || std::is_same_v<A, long> || std::is_same_v<A, unsigned long>>>
    {
        static A get (Variable& v)      { return (A) v.getLongSafe(); }
    };

    template <> struct ExternArgument<float>            { static float get (Variable& v)            { return v.getFloatSafe(); } };
    template <> struct ExternArgument<double>           { static double get (Variable& v)           { return v.getDoubleSafe(); } };
    template <> struct ExternArgument<const char*>      { static const char* get (Variable& v)      { return v.getStringSafe(); } };
    template <> struct ExternArgument<vec3>             { static const vec3& get (Variable& v)      { return v.getVec3Safe(); } };
    template <> struct ExternArgument<const vec3&>      { static const vec3& get (Variable& v)      { return v.getVec3Safe(); } };
    template <> struct ExternArgument<vec4>             { static const vec4& get (Variable& v)      { return v.getVec4Safe(); } };
    template <> struct ExternArgument<const vec4&>      { static const vec4& get (Variable& v)      { return v.getVec4Safe(); } };
    template <> struct ExternArgument<dvec3>            { static const dvec3& get (Variable& v)     { return v.getDVec3Safe(); } };
    template <> struct ExternArgument<const dvec3&>     { static const dvec3& get (Variable& v)     { return v.getDVec3Safe(); } };
    template <> struct ExternArgument<dvec4>            { static const dvec4& get (Variable& v)     { return v.getDVec4Safe(); } };
    template <> struct ExternArgument<const dvec4&>     { static const dvec4& get (Variable& v)     { return v.getDVec4Safe(); } };
    template <> struct ExternArgument<ivec3>            { static const ivec3& get (Variable& v)     { return v.getIVec3Safe(); } };
    template <> struct ExternArgument<const ivec3&>     { static const ivec3& get (Variable& v)     { return v.getIVec3Safe(); } };
    template <> struct ExternArgument<ivec4>            { static const ivec4& get (Variable& v)     { return v.getIVec4Safe(); } };
    template <> struct ExternArgument<const ivec4&>     { static const ivec4& get (Variable& v)     { return v.getIVec4Safe(); } };
    template <> struct ExternArgument<mat4>             { static const mat4& get (Variable& v)      { return v.getMat4Safe(); } };
    template <> struct ExternArgument<const mat4&>      { static const mat4& get (Variable& v)      { return v.getMat4Safe(); } };
    template <> struct ExternArgument<dmat4>            { static const dmat4& get (Variable& v)     { return v.getDMat4Safe(); } };
    template <> struct ExternArgument<const dmat4&>     { static const dmat4& get (Variable& v)     { return v.getDMat4Safe(); } };
    template <> struct ExternArgument<quat>             { static const quat& get (Variable& v)      { return v.getQuatSafe(); } };
    template <> struct ExternArgument<const quat&>      { static const quat& get (Variable& v)      { return v.getQuatSafe(); } };
    template <> struct ExternArgument<const Variable&>  { static const Variable& get (Variable& v)  { return v; } };
    template <> struct ExternArgument<Variable&>        { static Variable& get (Variable& v)        { return v; } };

    /** An engine-string parameter: a stack string of the text (null gives the empty string). */
    template <> struct ExternArgument<const Str&>
    {
        static StrStack<256> get (Variable& v)      { return StrStack<256> (v.getStringSafe()); }
    };

    template <typename U>
    struct ExternArgument<U*, std::enable_if_t<std::is_class_v<U>>>
    {
        static U* get (Variable& v)
        {
            return static_cast<U*> (v.getExternClassObject (getExternTypeInfo<std::remove_cv_t<U>>()));
        }
    };

    template <typename U>
    struct ExternArgument<U&, std::enable_if_t<std::is_class_v<U> && ! std::is_same_v<std::remove_cv_t<U>, Variable>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, Str>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, vec3> && ! std::is_same_v<std::remove_cv_t<U>, vec4>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, dvec3> && ! std::is_same_v<std::remove_cv_t<U>, dvec4>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, ivec3> && ! std::is_same_v<std::remove_cv_t<U>, ivec4>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, mat4> && ! std::is_same_v<std::remove_cv_t<U>, dmat4>
                                                   && ! std::is_same_v<std::remove_cv_t<U>, quat>>>
    {
        static U& get (Variable& v)
        {
            U* object = ExternArgument<U*>::get (v);

            // A reference cannot be null: refuse it before the target sees it.
            if (object == nullptr)
                throwScriptError ("Variable::getExternClassObject(): object is NULL");

            return *object;
        }
    };

    //==============================================================================
    /** Stores a native result into a script value. */
    template <typename R, typename Enable = void>
    struct ExternResult;

    template <typename R>
    struct ExternResult<R, std::enable_if_t<std::is_integral_v<R> && (sizeof (R) <= 4)>>
    {
        static void set (Variable& v, R r)      { v.setInt ((int) r); }
    };

    template <typename R>
    struct ExternResult<R, std::enable_if_t<std::is_integral_v<R> && (sizeof (R) == 8)>>
    {
        static void set (Variable& v, R r)      { v.setLong ((long long) r); }
    };

    template <> struct ExternResult<float>          { static void set (Variable& v, float r)           { v.setFloat (r); } };
    template <> struct ExternResult<double>         { static void set (Variable& v, double r)          { v.setDouble (r); } };
    template <> struct ExternResult<const char*>    { static void set (Variable& v, const char* r)     { v.setString (r != nullptr ? r : ""); } };
    template <> struct ExternResult<Str>            { static void set (Variable& v, const Str& r)      { v.setString (r.get()); } };
    template <> struct ExternResult<StrStack<256>>  { static void set (Variable& v, const Str& r)      { v.setString (r.get()); } };
    template <> struct ExternResult<vec3>           { static void set (Variable& v, const vec3& r)     { v.setVec3 (r); } };
    template <> struct ExternResult<vec4>           { static void set (Variable& v, const vec4& r)     { v.setVec4 (r); } };
    template <> struct ExternResult<dvec3>          { static void set (Variable& v, const dvec3& r)    { v.setDVec3 (r); } };
    template <> struct ExternResult<dvec4>          { static void set (Variable& v, const dvec4& r)    { v.setDVec4 (r); } };
    template <> struct ExternResult<ivec3>          { static void set (Variable& v, const ivec3& r)    { v.setIVec3 (r); } };
    template <> struct ExternResult<ivec4>          { static void set (Variable& v, const ivec4& r)    { v.setIVec4 (r); } };
    template <> struct ExternResult<mat4>           { static void set (Variable& v, const mat4& r)     { v.setMat4 (r); } };
    template <> struct ExternResult<dmat4>          { static void set (Variable& v, const dmat4& r)    { v.setDMat4 (r); } };
    template <> struct ExternResult<quat>           { static void set (Variable& v, const quat& r)     { v.setQuat (r); } };
    template <> struct ExternResult<Variable>       { static void set (Variable& v, const Variable& r) { v = r; } };

    template <> struct ExternResult<mat3>
    {
        static void set (Variable& v, const mat3& r)
        {
            mat4 m;

            for (int column = 0; column < 3; ++column)
                for (int row = 0; row < 3; ++row)
                    m.m[column * 4 + row] = r.m[column * 4 + row];

            m.m[15] = 1.0f;
            v.setMat4 (m);
        }
    };

    template <typename U>
    struct ExternResult<U*, std::enable_if_t<std::is_class_v<U>>>
    {
        static void set (Variable& v, U* r)
        {
            v.setExternClassObject (getExternTypeInfo<std::remove_cv_t<U>>(), const_cast<std::remove_cv_t<U>*> (r));
        }
    };

    /** The result type as stored: references and const dropped. */
    template <typename R>
    using ExternResultOf = ExternResult<std::remove_cv_t<std::remove_reference_t<R>>>;
}

namespace kvn
{
    /** What a converted argument is held as until the call: the reference the conversion gives,
        or its value. */
    template <typename A>
    using ExternArgumentStorage = decltype (ExternArgument<A>::get (std::declval<Variable&>()));
}
