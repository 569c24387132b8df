#include "engine/script/machine/Variable.h"

#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "engine/core/StrTemp.h"
#include "engine/script/ExternClassBase.h"
#include "engine/script/Interpreter.h"
#include "engine/script/ScriptError.h"
#include "engine/script/machine/UserClass.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace kvn
{
    namespace
    {
        /** Copies a string record read from a stream. */
        void assignRecord (Str& out, const StrTemp& in)
        {
            out.copy (in.get(), in.size());
        }

        const char* const typeNames[Variable::NUM_TYPES] = {
            "int", "long", "float", "double", "vec3", "vec4", "dvec3", "dvec4",
            "ivec3", "ivec4", "mat4", "dmat4", "quat", "string", "user class", "extern class"
        };

        /** Float to integer, truncating toward zero; NaN gives 0 and values outside the range
            the nearest bound, where a plain cast would be undefined. */
        template <typename I, typename F>
        I truncateTo (F v) noexcept
        {
            if (v != v)
                return 0;

            constexpr F lo = (F) std::numeric_limits<I>::min();
            constexpr F hi = (F) std::numeric_limits<I>::max();

            if (v <= lo)
                return std::numeric_limits<I>::min();

            if (v >= hi)
                return std::numeric_limits<I>::max();

            return (I) v;
        }

        ExternClassBase* externClassOf (int classIndex)
        {
            auto* interpreter = Interpreter::getCurrent();
            return interpreter != nullptr ? interpreter->getExternClass (classIndex) : nullptr;
        }

        // Component codes of a swizzle.
        int swizzleCount (int code) noexcept            { return code & 0x3f; }
        int swizzleComponent (int code, int i) noexcept { return (code >> (6 + 6 * i)) & 0x3f; }
        bool isConstantComponent (int c) noexcept       { return (c & 0x30) != 0; }

        int elementLimit (int type) noexcept
        {
            switch (type)
            {
                case Variable::VEC3: case Variable::DVEC3: case Variable::IVEC3:    return 3;
                case Variable::VEC4: case Variable::DVEC4: case Variable::IVEC4: case Variable::QUAT:  return 4;
                case Variable::MAT4: case Variable::DMAT4:  return 16;
                default: return 0;
            }
        }

        /** The element of a dmat4 at a 4x4 index: doubles for rows 0 to 2, 0 or 1 for row 3. */
        double dmat4Element (const dmat4& m, int index) noexcept
        {
            const int row = index & 3, column = index >> 2;

            if (row == 3)
                return column == 3 ? 1.0 : 0.0;

            return m.m[column * 3 + row];
        }

        void setDMat4Element (dmat4& m, int index, double v) noexcept
        {
            const int row = index & 3, column = index >> 2;

            if (row != 3)
                m.m[column * 3 + row] = v;
        }
    }

    const quat Variable::defaultQuat (vec4 (0.0f, 0.0f, 0.0f, 0.99996191f));

    const char* Variable::getTypeName (int t) noexcept
    {
        return t >= 0 && t < NUM_TYPES ? typeNames[t] : "unknown";
    }

    //==============================================================================

    Variable::Variable (const ExternTypeInfo* t, void* object)
    {
        setExternClassObject (t, object, 0, 0);
    }

    Variable::Variable (const char* className, void* object)
    {
        setExternClassObject (className, object);
    }

    void Variable::destroy() noexcept
    {
        release();
        delete block;
        delete text;
        block = nullptr;
        text = nullptr;
    }

    Variable& Variable::operator= (const Variable& v)
    {
        if (&v == this)
            return *this;

        release();
        copyValue (v);
        return *this;
    }

    Variable::Block& Variable::useBlock()
    {
        if (block == nullptr)
            block = new Block {};

        return *block;
    }

    Str& Variable::useText()
    {
        if (text == nullptr)
            text = new Str();

        return *text;
    }

    void Variable::copyValue (const Variable& v)
    {
        type = v.type;

        switch (v.type)
        {
            case INT: case FLOAT:
                payload.i[0] = v.payload.i[0];
                break;

            case LONG: case DOUBLE:
                payload.l[0] = v.payload.l[0];
                break;

            case VEC3: case VEC4: case IVEC3: case IVEC4: case QUAT: case USER_CLASS:
                payload = v.payload;
                break;

            case DVEC3: case DVEC4: case MAT4: case DMAT4:
                useBlock() = *v.block;
                break;

            case STRING:
                useText().copy (*v.text);
                break;

            case EXTERN_CLASS:
                payload = v.payload;
                retainExternClass();
                break;

            default:
                break;
        }
    }

    void Variable::releaseReference() noexcept
    {
        try
        {
            releaseExternClass();
        }
        catch (const char*)
        {
            // A release never raises; a corrupted handle only loses its count.
        }
    }

    void Variable::retainExternClass() const
    {
        if (type != EXTERN_CLASS || payload.i[0] == -1 || payload.i[1] == -1 || Interpreter::getCurrent() == nullptr)
            return;

        if (auto* c = externClassOf (payload.i[0]))
            c->retain_object (payload.i[1], payload.i[2]);
    }

    void Variable::releaseExternClass() const
    {
        auto* interpreter = Interpreter::getCurrent();

        if (type != EXTERN_CLASS || payload.i[0] == -1 || payload.i[1] == -1 || interpreter == nullptr)
            return;

        if (auto* c = interpreter->getExternClass (payload.i[0]))
            c->release_object (payload.i[1], payload.i[2], interpreter);
    }

    //==============================================================================
    void Variable::setType (int t)
    {
        release();
        type = t;

        switch (t)
        {
            case INT: case LONG: case FLOAT: case DOUBLE: case VEC3: case VEC4: case IVEC3: case IVEC4:
                payload = Payload {};
                break;

            case DVEC3: case DVEC4:
                std::memset (useBlock().d, 0, sizeof (Block));
                break;

            case MAT4:
                useBlock();
                mat4Ref() = mat4_identity;
                break;

            case DMAT4:
                useBlock();
                dmat4Ref() = dmat4_identity;
                break;

            case QUAT:
                quatRef() = defaultQuat;
                break;

            case STRING:
                useText().setEmpty();
                break;

            case USER_CLASS: case EXTERN_CLASS:
                payload.i[0] = payload.i[1] = payload.i[2] = -1;
                payload.i[3] = 0;
                break;

            default:
                break;
        }
    }

    void Variable::setInt (int v)               { release(); type = INT; payload.i[0] = v; }
    void Variable::setLong (long long v)        { release(); type = LONG; payload.l[0] = v; }
    void Variable::setFloat (float v)           { release(); type = FLOAT; payload.f[0] = v; }
    void Variable::setDouble (double v)         { release(); type = DOUBLE; payload.d[0] = v; }
    void Variable::setVec3 (const vec3& v)      { release(); type = VEC3; vec3Ref() = v; }
    void Variable::setVec4 (const vec4& v)      { release(); type = VEC4; vec4Ref() = v; }
    void Variable::setIVec3 (const ivec3& v)    { release(); type = IVEC3; ivec3Ref() = v; }
    void Variable::setIVec4 (const ivec4& v)    { release(); type = IVEC4; ivec4Ref() = v; }
    void Variable::setQuat (const quat& v)      { release(); type = QUAT; quatRef() = v; }

    void Variable::setDVec3 (const dvec3& v)
    {
        release();
        useBlock();
        type = DVEC3;
        dvec3Ref().x = v.x; dvec3Ref().y = v.y; dvec3Ref().z = v.z;
    }

    void Variable::setDVec4 (const dvec4& v)    { release(); useBlock(); type = DVEC4; dvec4Ref() = v; }
    void Variable::setMat4 (const mat4& v)      { release(); useBlock(); type = MAT4; mat4Ref() = v; }
    void Variable::setDMat4 (const dmat4& v)    { release(); useBlock(); type = DMAT4; dmat4Ref() = v; }

    void Variable::setString (const char* s)
    {
        release();
        Str& t = useText();
        type = STRING;

        if (s == nullptr)
            t.setEmpty();
        else if (s != t.get())
            t.copy (s, (int) std::strlen (s));
    }

    void Variable::setString (const Str& s)
    {
        release();
        Str& t = useText();
        type = STRING;

        if (&s != &t)
            t.copy (s);
    }

    void Variable::setExternClass (int classIndex, int objectIndex, int instance)
    {
        release();
        type = EXTERN_CLASS;
        payload.i[0] = classIndex;
        payload.i[1] = objectIndex;
        payload.i[2] = instance;
        payload.i[3] = 0;
        retainExternClass();
    }

    void Variable::setUserClass (int classId, int objectId, int instance)
    {
        release();
        type = USER_CLASS;
        payload.i[0] = classId;
        payload.i[1] = objectId;
        payload.i[2] = instance;
        payload.i[3] = 0;
    }

    void Variable::resetReference (int classLane)
    {
        if (type != USER_CLASS && type != EXTERN_CLASS)
            return;

        release();
        payload.i[0] = classLane;
        payload.i[1] = payload.i[2] = -1;
    }

    void Variable::setExternClassObject (const ExternTypeInfo* t, void* object, int append, int manage)
    {
        auto* interpreter = Interpreter::getCurrent();
        const int classIndex = interpreter != nullptr ? interpreter->findExternClassByType (t) : -1;

        if (classIndex == -1)
            throwScriptError ("Variable::setExternClassObject(): can't find %s extern class", t != nullptr ? t->name : "unknown");

        auto* c = interpreter->getExternClass (classIndex);

        if (c == nullptr)
            throwScriptError ("Variable::setExternClassObject(): can't find %s extern class", t->name);

        int index = c->find_object (object);

        if (index == -1)
            index = c->add_object (object);

        setExternClass (classIndex, index, c->get_instance (index));

        if (append != 0)
            appendExternClass();

        if (manage != 0)
            manageExternClass();
    }

    void Variable::setExternClassObject (const char* className, void* object)
    {
        auto* interpreter = Interpreter::getCurrent();
        const int classIndex = interpreter != nullptr && className != nullptr ? interpreter->findExternClass (className) : -1;

        if (classIndex == -1)
            throwScriptError ("Variable::setExternClassObject(): can't find %s extern class", className != nullptr ? className : "");

        auto* c = interpreter->getExternClass (classIndex);

        if (c == nullptr)
            throwScriptError ("Variable::setExternClassObject(): can't find %s extern class", className);

        int index = c->find_object (object);

        if (index == -1)
            index = c->add_object (object);

        setExternClass (classIndex, index, c->get_instance (index));
    }

    //==============================================================================
    int Variable::getIntSafe() const
    {
        switch (type)
        {
            case INT:       return payload.i[0];
            case LONG:      return (int) (std::uint32_t) payload.l[0];
            case FLOAT:     return truncateTo<int> (payload.f[0]);
            case DOUBLE:    return truncateTo<int> (payload.d[0]);
            case STRING:    return text->size();
            default:        throwScriptError ("Variable::getIntSafe(): can't convert %s to int", getTypeName (type));
        }
    }

    long long Variable::getLongSafe() const
    {
        switch (type)
        {
            case INT:       return payload.i[0];
            case LONG:      return payload.l[0];
            case FLOAT:     return truncateTo<long long> (payload.f[0]);
            case DOUBLE:    return truncateTo<long long> (payload.d[0]);
            case STRING:    return text->size();
            default:        throwScriptError ("Variable::getLongSafe(): can't convert %s to long", getTypeName (type));
        }
    }

    float Variable::getFloatSafe() const
    {
        switch (type)
        {
            case INT:       return (float) payload.i[0];
            case LONG:      return (float) payload.l[0];
            case FLOAT:     return payload.f[0];
            case DOUBLE:    return (float) payload.d[0];
            default:        throwScriptError ("Variable::getFloatSafe(): can't convert %s to float", getTypeName (type));
        }
    }

    double Variable::getDoubleSafe() const
    {
        switch (type)
        {
            case INT:       return (double) payload.i[0];
            case LONG:      return (double) payload.l[0];
            case FLOAT:     return (double) payload.f[0];
            case DOUBLE:    return payload.d[0];
            default:        throwScriptError ("Variable::getDoubleSafe(): can't convert %s to double", getTypeName (type));
        }
    }

    const vec3& Variable::getVec3Safe() const
    {
        if (type == VEC3)
            return getVec3();

        if (type == DVEC3)
        {
            // The narrowed copy lives in the payload; the tag and the block stay as they are.
            auto& self = const_cast<Variable&> (*this);
            self.vec3Ref() = vec3 (getDVec3());
            return getVec3();
        }

        throwScriptError ("Variable::getVec3Safe(): can't convert %s to vec3", getTypeName (type));
    }

    const vec4& Variable::getVec4Safe() const
    {
        if (type == VEC4)
            return getVec4();

        if (type == DVEC4)
        {
            auto& self = const_cast<Variable&> (*this);
            self.vec4Ref() = vec4 (getDVec4());
            return getVec4();
        }

        throwScriptError ("Variable::getVec4Safe(): can't convert %s to vec4", getTypeName (type));
    }

#define KVN_VARIABLE_EXACT(Name, Tag, Ret, getter, typeText) \
    const Ret& Variable::Name() const \
    { \
        if (type != Tag) \
            throwScriptError ("Variable::" #Name "(): can't convert %s to " typeText, getTypeName (type)); \
        return getter(); \
    }

    KVN_VARIABLE_EXACT (getDVec3Safe, DVEC3, dvec3, getDVec3, "dvec3")
    KVN_VARIABLE_EXACT (getDVec4Safe, DVEC4, dvec4, getDVec4, "dvec4")
    KVN_VARIABLE_EXACT (getIVec3Safe, IVEC3, ivec3, getIVec3, "ivec3")
    KVN_VARIABLE_EXACT (getIVec4Safe, IVEC4, ivec4, getIVec4, "ivec4")
    KVN_VARIABLE_EXACT (getMat4Safe, MAT4, mat4, getMat4, "mat4")
    KVN_VARIABLE_EXACT (getDMat4Safe, DMAT4, dmat4, getDMat4, "dmat4")
    KVN_VARIABLE_EXACT (getQuatSafe, QUAT, quat, getQuat, "quat")

#undef KVN_VARIABLE_EXACT

    const char* Variable::getStringSafe() const
    {
        if (type == STRING)
            return text->get();

        if (type == INT && payload.i[0] == 0)
            return nullptr;

        throwScriptError ("Variable::getStringSafe(): can't convert %s to string", getTypeName (type));
    }

    const float* Variable::getFloatArray() const
    {
        switch (type)
        {
            case FLOAT: case VEC3: case VEC4: case QUAT:
                return payload.f;

            case MAT4:
                return getMat4().m;

            case INT:
                if (payload.i[0] == 0)
                    return nullptr;
                break;

            default:
                break;
        }

        throwScriptError ("Variable::getFloatArray(): can't convert %s to const float*", getTypeName (type));
    }

    void* Variable::getExternClassObject (const ExternTypeInfo* t) const
    {
        if (type == INT && payload.i[0] == 0)
            return nullptr;

        if (type == EXTERN_CLASS)
        {
            if (auto* c = externClassOf (payload.i[0]); c != nullptr && c->is_type (t))
                return c->get_object (payload.i[1], payload.i[2]);
        }

        throwScriptError ("Variable::getExternClassObject(): can't convert %s to %s", getTypeName (type), t != nullptr ? t->name : "unknown");
    }

    //==============================================================================
    void Variable::getElement (Variable& result, const Variable& index) const
    {
        const int i = index.type == INT ? index.payload.i[0] : -1;

        if (i >= 0)
        {
            switch (type)
            {
                case VEC3: case VEC4: case QUAT:
                    if (i < elementLimit (type)) { result.setFloat (payload.f[i]); return; }
                    break;

                case DVEC3: case DVEC4:
                    if (i < elementLimit (type)) { result.setDouble (block->d[i]); return; }
                    break;

                case IVEC3: case IVEC4:
                    if (i < elementLimit (type)) { result.setInt (payload.i[i]); return; }
                    break;

                case MAT4:
                    if (i < 16) { result.setFloat (getMat4().m[i]); return; }
                    break;

                case DMAT4:
                    if (i < 16) { result.setDouble (dmat4Element (getDMat4(), i)); return; }
                    break;

                case STRING:
                    if (i < text->size()) { result.setInt ((int) (std::int8_t) (*text)[i]); return; }
                    break;

                default:
                    break;
            }
        }

        if (type == USER_CLASS)
        {
            auto* interpreter = Interpreter::getCurrent();

            if (interpreter == nullptr)
                throwScriptError ("Variable::getElement(): can't get %s element from %s variable", getTypeName (index.type), getTypeName (type));

            Variable r = interpreter->user_class_operator (payload.i[0], UserClass::OPERATOR_GET, *this, index);
            result = r;
            return;
        }

        throwScriptError ("Variable::getElement(): can't get %s element from %s variable", getTypeName (index.type), getTypeName (type));
    }

    void Variable::setElement (const Variable& index, const Variable& value)
    {
        const int i = index.type == INT ? index.payload.i[0] : -1;

        if (i >= 0)
        {
            switch (type)
            {
                case VEC3: case VEC4: case QUAT:
                    if (i < elementLimit (type)) { payload.f[i] = value.getFloatSafe(); return; }
                    break;

                case DVEC3: case DVEC4:
                    if (i < elementLimit (type)) { block->d[i] = value.getDoubleSafe(); return; }
                    break;

                case IVEC3: case IVEC4:
                    if (i < elementLimit (type)) { payload.i[i] = value.getIntSafe(); return; }
                    break;

                case MAT4:
                    if (i < 16) { mat4Ref().m[i] = value.getFloatSafe(); return; }
                    break;

                case DMAT4:
                    if (i < 16) { setDMat4Element (dmat4Ref(), i, value.getDoubleSafe()); return; }
                    break;

                case STRING:
                    if (i < text->size()) { (*text)[i] = (char) (value.getIntSafe() & 0xff); return; }
                    break;

                default:
                    break;
            }
        }

        if (type == USER_CLASS)
        {
            if (auto* interpreter = Interpreter::getCurrent())
            {
                interpreter->user_class_operator (payload.i[0], UserClass::OPERATOR_SET, *this, index, &value);
                return;
            }
        }

        throwScriptError ("Variable::setElement(): can't set %s element for %s variable", getTypeName (index.type), getTypeName (type));
    }

    void Variable::getSwizzle (Variable& result, int code) const
    {
        const int count = swizzleCount (code);
        const int limit = elementLimit (type);
        int c[4] = { 0, 0, 0, 0 };

        for (int i = 0; i < 4; ++i)
            c[i] = swizzleComponent (code, i);

        // A constant prints as -1 in the messages.
        auto shown = [&] (int i) { return isConstantComponent (c[i]) ? -1 : c[i]; };

        auto floatAt = [&] (int comp) -> float
        {
            if (isConstantComponent (comp))
                return comp == 32 ? 1.0f : 0.0f;

            return type == MAT4 ? getMat4().m[comp] : payload.f[comp];
        };

        auto doubleAt = [&] (int comp) -> double
        {
            if (isConstantComponent (comp))
                return comp == 32 ? 1.0 : 0.0;

            return type == DMAT4 ? dmat4Element (getDMat4(), comp) : block->d[comp];
        };

        auto intAt = [&] (int comp) -> int
        {
            if (isConstantComponent (comp))
                return comp == 32 ? 1 : 0;

            return payload.i[comp];
        };

        auto valid = [&] (int n)
        {
            for (int i = 0; i < n; ++i)
                if (! isConstantComponent (c[i]) && c[i] >= limit)
                    return false;

            return true;
        };

        if (count == 1)
        {
            if (c[0] == 16) { result.setFloat (0.0f); return; }
            if (c[0] == 32) { result.setFloat (1.0f); return; }

            if (! isConstantComponent (c[0]) && c[0] < limit)
            {
                switch (type)
                {
                    case VEC3: case VEC4: case QUAT: case MAT4:     result.setFloat (floatAt (c[0])); return;
                    case DVEC3: case DVEC4: case DMAT4:             result.setDouble (doubleAt (c[0])); return;
                    case IVEC3: case IVEC4:                         result.setInt (intAt (c[0])); return;
                    default: break;
                }
            }

            throwScriptError ("Variable::getSwizzle(): bad component %d for %s variable", c[0], getTypeName (type));
        }

        if (count == 3)
        {
            if (limit > 0 && valid (3))
            {
                switch (type)
                {
                    case VEC3: case VEC4: case QUAT: case MAT4:
                        result.setVec3 (vec3 (floatAt (c[0]), floatAt (c[1]), floatAt (c[2])));
                        return;

                    case DVEC3: case DVEC4: case DMAT4:
                    {
                        const dvec3 v (doubleAt (c[0]), doubleAt (c[1]), doubleAt (c[2]));
                        result.setDVec3 (v);
                        return;
                    }

                    case IVEC3: case IVEC4:
                        result.setIVec3 (ivec3 (intAt (c[0]), intAt (c[1]), intAt (c[2])));
                        return;

                    default: break;
                }
            }

            throwScriptError ("Variable::getSwizzle(): bad components %d %d %d for %s variable", shown (0), shown (1), shown (2), getTypeName (type));
        }

        if (count == 4)
        {
            if (type != VEC3 && type != DVEC3 && type != IVEC3 && limit > 0 && valid (4))
            {
                switch (type)
                {
                    case VEC4: case QUAT: case MAT4:
                        result.setVec4 (vec4 (floatAt (c[0]), floatAt (c[1]), floatAt (c[2]), floatAt (c[3])));
                        return;

                    case DVEC4: case DMAT4:
                    {
                        const dvec4 v (doubleAt (c[0]), doubleAt (c[1]), doubleAt (c[2]), doubleAt (c[3]));
                        result.setDVec4 (v);
                        return;
                    }

                    case IVEC4:
                        result.setIVec4 (ivec4 (intAt (c[0]), intAt (c[1]), intAt (c[2]), intAt (c[3])));
                        return;

                    default: break;
                }
            }

            throwScriptError ("Variable::getSwizzle(): bad components %d %d %d %d for %s variable", shown (0), shown (1), shown (2), shown (3), getTypeName (type));
        }

        throwScriptError ("Variable::getSwizzle(): can't get %d components from %s variable", count, getTypeName (type));
    }

    void Variable::setSwizzle (int code, const Variable& value)
    {
        const int count = swizzleCount (code);
        const int limit = elementLimit (type);
        int c[4] = { 0, 0, 0, 0 };

        for (int i = 0; i < 4; ++i)
            c[i] = swizzleComponent (code, i);

        auto valid = [&] (int n)
        {
            if (limit == 0)
                return false;

            for (int i = 0; i < n; ++i)
                if (c[i] >= limit)      // constants (16, 32 and up) fail every bound
                    return false;

            return true;
        };

        auto setFloatAt = [&] (int comp, float v)
        {
            if (type == MAT4) mat4Ref().m[comp] = v;
            else payload.f[comp] = v;
        };

        auto setDoubleAt = [&] (int comp, double v)
        {
            if (type == DMAT4) setDMat4Element (dmat4Ref(), comp, v);
            else block->d[comp] = v;
        };

        if (count == 1)
        {
            if (valid (1))
            {
                switch (type)
                {
                    case VEC3: case VEC4: case QUAT: case MAT4:  setFloatAt (c[0], value.getFloatSafe()); return;
                    case DVEC3: case DVEC4: case DMAT4:          setDoubleAt (c[0], value.getDoubleSafe()); return;
                    case IVEC3: case IVEC4:                      payload.i[c[0]] = value.getIntSafe(); return;
                    default: break;
                }
            }

            throwScriptError ("Variable::setSwizzle(): bad component %d for %s variable", c[0], getTypeName (type));
        }

        if (count == 3)
        {
            if (valid (3))
            {
                switch (type)
                {
                    case VEC3: case VEC4: case QUAT: case MAT4:
                    {
                        const vec3 v = value.getVec3Safe();
                        for (int i = 0; i < 3; ++i) setFloatAt (c[i], v[i]);
                        return;
                    }

                    case DVEC3: case DVEC4: case DMAT4:
                    {
                        const dvec3 v = value.type == VEC3 ? dvec3 (value.getVec3()) : value.getDVec3Safe();
                        for (int i = 0; i < 3; ++i) setDoubleAt (c[i], v[i]);
                        return;
                    }

                    case IVEC3: case IVEC4:
                    {
                        const ivec3 v = value.getIVec3Safe();
                        for (int i = 0; i < 3; ++i) payload.i[c[i]] = v[i];
                        return;
                    }

                    default: break;
                }
            }

            throwScriptError ("Variable::setSwizzle(): bad components %d %d %d for %s variable", c[0], c[1], c[2], getTypeName (type));
        }

        if (count == 4)
        {
            if (type != VEC3 && type != DVEC3 && type != IVEC3 && valid (4))
            {
                switch (type)
                {
                    case VEC4: case QUAT: case MAT4:
                    {
                        const vec4 v = value.getVec4Safe();
                        for (int i = 0; i < 4; ++i) setFloatAt (c[i], v[i]);
                        return;
                    }

                    case DVEC4: case DMAT4:
                    {
                        const dvec4 v = value.type == VEC4 ? dvec4 (value.getVec4()) : value.getDVec4Safe();
                        for (int i = 0; i < 4; ++i) setDoubleAt (c[i], v[i]);
                        return;
                    }

                    case IVEC4:
                    {
                        const ivec4 v = value.getIVec4Safe();
                        for (int i = 0; i < 4; ++i) payload.i[c[i]] = v[i];
                        return;
                    }

                    default: break;
                }
            }

            throwScriptError ("Variable::setSwizzle(): bad components %d %d %d %d for %s variable", c[0], c[1], c[2], c[3], getTypeName (type));
        }

        throwScriptError ("Variable::setSwizzle(): can't set %d components for %s variable", count, getTypeName (type));
    }

    //==============================================================================
    StrStack<256> Variable::getTypeName() const
    {
        if (type == USER_CLASS)
        {
            if (auto* interpreter = Interpreter::getCurrent())
                return StrStack<256> (interpreter->getUserClassName (payload.i[0]));

            return StrStack<256>();
        }

        if (type == EXTERN_CLASS)
        {
            auto* interpreter = Interpreter::getCurrent();
            const char* name = interpreter != nullptr ? interpreter->getExternClassName (payload.i[0]) : nullptr;
            return StrStack<256> (name != nullptr ? name : "");
        }

        return StrStack<256> (getTypeName (type));
    }

    void* Variable::getObjectPointer() const
    {
        auto* interpreter = Interpreter::getCurrent();

        if (interpreter == nullptr)
            return nullptr;

        if (type == USER_CLASS)
            return interpreter->getUserObject (payload.i[0], payload.i[1], payload.i[2]);

        if (type == EXTERN_CLASS)
        {
            if (auto* c = interpreter->getExternClass (payload.i[0]))
            {
                const int index = payload.i[1];

                // A handle from mismatched saved state resolves to nothing rather than raising.
                if (index >= -1 && index < c->get_num_objects())
                    return c->get_object (index, payload.i[2]);
            }
        }

        return nullptr;
    }

    Str Variable::getTypeInfo() const
    {
        Str s;

        switch (type)
        {
            case INT:       s.printf ("int: %d", payload.i[0]); break;
            case LONG:      s.printf ("long: %lld", (long long) payload.l[0]); break;
            case FLOAT:     s.printf ("float: %g", (double) payload.f[0]); break;
            case DOUBLE:    s.printf ("double: %g", payload.d[0]); break;
            case VEC3:      s.printf ("vec3: %g %g %g", (double) payload.f[0], (double) payload.f[1], (double) payload.f[2]); break;
            case VEC4:      s.printf ("vec4: %g %g %g %g", (double) payload.f[0], (double) payload.f[1], (double) payload.f[2], (double) payload.f[3]); break;
            case DVEC3:     s.printf ("dvec3: %lg %lg %lg", block->d[0], block->d[1], block->d[2]); break;
            case DVEC4:     s.printf ("dvec4: %lg %lg %lg %lg", block->d[0], block->d[1], block->d[2], block->d[3]); break;
            case IVEC3:     s.printf ("ivec3: %d %d %d", payload.i[0], payload.i[1], payload.i[2]); break;
            case IVEC4:     s.printf ("ivec4: %d %d %d %d", payload.i[0], payload.i[1], payload.i[2], payload.i[3]); break;
            case QUAT:      s.printf ("quat: %g %g %g %g", (double) payload.f[0], (double) payload.f[1], (double) payload.f[2], (double) payload.f[3]); break;

            case MAT4:
            {
                const float* m = getMat4().m;
                s.printf ("mat4: (%g %g %g %g) (%g %g %g %g) (%g %g %g %g) (%g %g %g %g)",
                          (double) m[0], (double) m[1], (double) m[2], (double) m[3], (double) m[4], (double) m[5], (double) m[6], (double) m[7],
                          (double) m[8], (double) m[9], (double) m[10], (double) m[11], (double) m[12], (double) m[13], (double) m[14], (double) m[15]);
                break;
            }

            case DMAT4:
            {
                const double* m = getDMat4().m;
                s.printf ("dmat4: (%lg %lg %lg %g) (%lg %lg %lg %g) (%lg %lg %lg %g) (%lg %lg %lg %g)",
                          m[0], m[1], m[2], 0.0, m[3], m[4], m[5], 0.0, m[6], m[7], m[8], 0.0, m[9], m[10], m[11], 1.0);
                break;
            }

            case STRING:
            {
                s = "string: \"";

                for (int i = 0; i < text->size(); ++i)
                {
                    const char c = (*text)[i];

                    switch (c)
                    {
                        case 7:     s += "\\a"; break;
                        case 8:     s += "\\b"; break;
                        case 9:     s += "\\t"; break;
                        case 10:    s += "\\n"; break;
                        case 11:    s += "\\v"; break;
                        case 12:    s += "\\f"; break;
                        case 13:    s += "\\r"; break;
                        case '"':   s += "\\\""; break;
                        case '\\':  s += "\\\\"; break;
                        default:    s += c; break;
                    }
                }

                s += '"';
                break;
            }

            case USER_CLASS:
            {
                auto* interpreter = Interpreter::getCurrent();
                const Str name = interpreter != nullptr ? interpreter->getUserClassName (payload.i[0]) : Str();
                s.printf ("%s %p (%d:%d:%d)", name.get(), getObjectPointer(), payload.i[0], payload.i[1], payload.i[2]);
                break;
            }

            case EXTERN_CLASS:
            {
                auto* interpreter = Interpreter::getCurrent();
                const char* name = interpreter != nullptr ? interpreter->getExternClassName (payload.i[0]) : nullptr;
                void* object = getObjectPointer();
                bool internal = false;

                if (interpreter != nullptr && object != nullptr)
                    for (int i = 0; i < interpreter->getNumExternClasses() && ! internal; ++i)
                        internal = interpreter->getExternClass (i)->find_constructed_object (object) != -1;

                s.printf ("%s %p %s (%d:%d:%d)", name != nullptr ? name : "", object, internal ? "internal" : "external",
                          payload.i[0], payload.i[1], payload.i[2]);
                break;
            }

            default:
                throwScriptError ("Variable::getTypeInfo(): unknown type of Variable");
        }

        return s;
    }

    //==============================================================================
    void Variable::saveState (Stream_t& stream) const
    {
        stream.writeChar ((std::int8_t) type);

        switch (type)
        {
            case INT: case FLOAT:           stream.write (payload.i, 4, 1); break;
            case LONG: case DOUBLE:         stream.write (payload.l, 8, 1); break;
            case VEC3: case IVEC3:          stream.write (payload.i, 4, 3); break;
            case VEC4: case IVEC4: case QUAT:   stream.write (payload.i, 4, 4); break;
            case DVEC3:                     stream.write (block->d, 8, 3); break;
            case DVEC4:                     stream.write (block->d, 8, 4); break;
            case MAT4:                      stream.write (getMat4().m, 4, 16); break;
            case DMAT4:                     stream.write (block->d, 8, 12); break;
            case STRING:                    stream.writeString (text->get()); break;
            case USER_CLASS: case EXTERN_CLASS:     stream.write (payload.i, 4, 3); break;
            default:
                throwScriptError ("Variable::saveState(): unknown type of variable %d", type);
        }
    }

    void Variable::restoreState (Stream_t& stream)
    {
        // Counts belong to the extern classes' own saved state: restoring touches none.
        std::uint8_t tag = 0;
        const bool haveTag = stream.read (&tag, 1, 1) == 1;
        type = tag;

        if (! haveTag)
            throwScriptError ("Variable::restoreState(): can't read variable");

        if (tag > 15)
            throwScriptError ("Variable::restoreState(): unknown type of variable %d", (int) tag);

        // A short read leaves zeros, or null lanes for a reference, never a half-read value
        // that could name another object.
        auto readExact = [&] (void* dest, std::size_t size, std::size_t count, int fill = 0)
        {
            if (stream.read (dest, size, count) != count)
            {
                std::memset (dest, fill, size * count);
                throwScriptError ("Variable::restoreState(): can't read variable");
            }
        };

        switch (tag)
        {
            case INT: case FLOAT:           payload = Payload {}; readExact (payload.i, 4, 1); break;
            case LONG: case DOUBLE:         payload = Payload {}; readExact (payload.l, 8, 1); break;
            case VEC3: case IVEC3:          payload = Payload {}; readExact (payload.i, 4, 3); break;
            case VEC4: case IVEC4: case QUAT:   readExact (payload.i, 4, 4); break;
            case DVEC3:                     readExact (useBlock().d, 8, 3); break;
            case DVEC4:                     readExact (useBlock().d, 8, 4); break;
            case MAT4:                      readExact (useBlock().d, 4, 16); break;
            case DMAT4:                     readExact (useBlock().d, 8, 12); break;
            case STRING:
            {
                Str& t = useText();
                t.setEmpty();
                assignRecord (t, stream.readString());
                break;
            }
            default:
                payload = Payload {};
                readExact (payload.i, 4, 3, 0xff);
                break;
        }
    }

    //==============================================================================
    const ExternTypeInfo* Variable::getExternClassType() const
    {
        if (type != EXTERN_CLASS)
            throwScriptError ("Variable::getExternClassType(): can't get type from %s", getTypeName (type));

        auto* c = externClassOf (payload.i[0]);
        return c != nullptr ? c->get_type() : nullptr;
    }

    void Variable::setExternClassType (const char* className)
    {
        if (type != EXTERN_CLASS)
            throwScriptError ("Variable::setExternClassType(): can't convert %s to %s", getTypeName (type), className != nullptr ? className : "");

        auto* interpreter = Interpreter::getCurrent();

        if (interpreter == nullptr)
            throwScriptError ("Variable::setExternClassType(): can't convert %s to %s", getTypeName (type), className != nullptr ? className : "");

        const int target = interpreter->get_extern_class (className);
        void* object = getObjectPointer();
        auto* c = interpreter->getExternClass (target);

        if (c == nullptr)
            return;

        int index = c->find_object (object);

        if (index == -1)
            index = c->add_object (object);

        setExternClass (target, index, c->get_instance (index));
    }

    void Variable::appendExternClass()
    {
        if (type != EXTERN_CLASS)
            throwScriptError ("Variable::appendExternClass(): can't add %s", getTypeName (type));

        void* object = getObjectPointer();

        if (object == nullptr)
            throwScriptError ("Variable::appendExternClass(): object is NULL");

        auto* c = externClassOf (payload.i[0]);

        if (c->find_constructed_object (object) != -1)
            throwScriptError ("Variable::appendExternClass(): object is already constructed");

        c->add_constructed_object (object);
    }

    void Variable::removeExternClass()
    {
        if (type != EXTERN_CLASS)
            throwScriptError ("Variable::removeExternClass(): can't remove %s", getTypeName (type));

        void* object = getObjectPointer();

        if (object == nullptr)
            throwScriptError ("Variable::removeExternClass(): object is NULL");

        auto* c = externClassOf (payload.i[0]);
        const int id = c->find_constructed_object (object);

        if (id == -1)
            throwScriptError ("Variable::removeExternClass(): object is not constructed");

        c->remove_constructed_object (id);
    }

    void Variable::manageExternClass()
    {
        if (type != EXTERN_CLASS)
            throwScriptError ("Variable::manageExternClass(): can't manage %s", getTypeName (type));

        void* object = getObjectPointer();

        if (object == nullptr)
            throwScriptError ("Variable::manageExternClass(): object is NULL");

        auto* c = externClassOf (payload.i[0]);
        const int id = c->find_constructed_object (object);

        if (id == -1)
            throwScriptError ("Variable::manageExternClass(): object is not constructed");

        c->manage_constructed_object (id);
    }

    int Variable::isBaseClass (const char* name) const
    {
        auto* interpreter = Interpreter::getCurrent();

        if (interpreter == nullptr || name == nullptr || getObjectPointer() == nullptr)
            return 0;

        if (type == USER_CLASS)
        {
            for (int id = payload.i[0]; id != -1;)
            {
                if (interpreter->getUserClassName (id) == Str (name))
                    return 1;

                auto* c = interpreter->getUserClass (id);
                id = c != nullptr ? c->getBaseClass() : -1;
            }

            return 0;
        }

        if (type == EXTERN_CLASS)
        {
            const int target = interpreter->findExternClass (name);

            if (target == -1)
                return 0;

            auto* c = interpreter->getExternClass (payload.i[0]);
            auto* t = interpreter->getExternClass (target);
            return c != nullptr && t != nullptr && c->is_type (t->get_type()) ? 1 : 0;
        }

        return 0;
    }
}
