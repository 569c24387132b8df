// The arithmetic, bitwise and comparison operators of script values. Every two-operand operation
// is one switch on the pair key (left tag x 16 + right tag); integer arithmetic wraps in two's
// complement through unsigned arithmetic, so no pair has undefined behaviour.

#include "engine/script/machine/Variable.h"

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
        constexpr int key (int left, int right) noexcept    { return left * 16 + right; }

        using V = Variable;

        bool isScalar (int t) noexcept      { return t >= V::INT && t <= V::DOUBLE; }
        bool isInteger (int t) noexcept     { return t == V::INT || t == V::LONG; }

        std::int32_t wrapAdd (std::int32_t a, std::int32_t b) noexcept  { return (std::int32_t) ((std::uint32_t) a + (std::uint32_t) b); }
        std::int32_t wrapSub (std::int32_t a, std::int32_t b) noexcept  { return (std::int32_t) ((std::uint32_t) a - (std::uint32_t) b); }
        std::int32_t wrapMul (std::int32_t a, std::int32_t b) noexcept  { return (std::int32_t) ((std::uint32_t) a * (std::uint32_t) b); }
        std::int64_t wrapAdd (std::int64_t a, std::int64_t b) noexcept  { return (std::int64_t) ((std::uint64_t) a + (std::uint64_t) b); }
        std::int64_t wrapSub (std::int64_t a, std::int64_t b) noexcept  { return (std::int64_t) ((std::uint64_t) a - (std::uint64_t) b); }
        std::int64_t wrapMul (std::int64_t a, std::int64_t b) noexcept  { return (std::int64_t) ((std::uint64_t) a * (std::uint64_t) b); }

        /** Truncating quotient and remainder; the most negative value by -1 wraps to itself with
            remainder 0 instead of trapping. The caller has refused a zero divisor. */
        template <typename I>
        I wrapDiv (I a, I b) noexcept
        {
            if (b == -1)
                return (I) (std::make_unsigned_t<I>(0) - (std::make_unsigned_t<I>) a);

            return a / b;
        }

        template <typename I>
        I wrapMod (I a, I b) noexcept
        {
            return b == -1 ? 0 : a % b;
        }

        long long asLong (const V& v) noexcept      { return v.getType() == V::INT ? v.getInt() : v.getLong(); }

        float asFloat (const V& v) noexcept
        {
            switch (v.getType())
            {
                case V::INT:    return (float) v.getInt();
                case V::LONG:   return (float) v.getLong();
                case V::FLOAT:  return v.getFloat();
                default:        return (float) v.getDouble();
            }
        }

        double asDouble (const V& v) noexcept
        {
            switch (v.getType())
            {
                case V::INT:    return (double) v.getInt();
                case V::LONG:   return (double) v.getLong();
                case V::FLOAT:  return (double) v.getFloat();
                default:        return v.getDouble();
            }
        }

        int shiftCount (const V& v) noexcept        { return v.getType() == V::INT ? v.getInt() : (int) v.getLong(); }

        // Widened views of the float vectors.
        dvec3 wide3 (const V& v) noexcept           { return v.getType() == V::VEC3 ? dvec3 (v.getVec3()) : v.getDVec3(); }
        dvec4 wide4 (const V& v) noexcept           { return v.getType() == V::VEC4 ? dvec4 (v.getVec4()) : v.getDVec4(); }

        //==============================================================================
        // Matrices: mat4 column-major 4x4, dmat4 affine 3x4 with an implied row (0 0 0 1).

        /** R (q) as rows, in the precision T. */
        template <typename T>
        void rotation (const quat& q, T r[3][3]) noexcept
        {
            const T x = q.x, y = q.y, z = q.z, w = q.w;
            r[0][0] = 1 - 2 * (y * y + z * z); r[0][1] = 2 * (x * y - w * z);     r[0][2] = 2 * (x * z + w * y);
            r[1][0] = 2 * (x * y + w * z);     r[1][1] = 1 - 2 * (x * x + z * z); r[1][2] = 2 * (y * z - w * x);
            r[2][0] = 2 * (x * z - w * y);     r[2][1] = 2 * (y * z + w * x);     r[2][2] = 1 - 2 * (x * x + y * y);
        }

        mat4 mat4Of (const quat& q) noexcept
        {
            float r[3][3];
            rotation (q, r);
            mat4 m;

            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    m.m[col * 4 + row] = r[row][col];

            m.m[15] = 1.0f;
            return m;
        }

        dmat4 dmat4Of (const quat& q) noexcept
        {
            double r[3][3];
            rotation (q, r);
            dmat4 m;

            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    m.m[col * 3 + row] = r[row][col];

            return m;
        }

        /** The dmat4 of a mat4's rows 0 to 2. */
        dmat4 dmat4Of (const mat4& a) noexcept
        {
            dmat4 m;

            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 3; ++row)
                    m.m[col * 3 + row] = a.m[col * 4 + row];

            return m;
        }

        mat4 mul44 (const mat4& a, const mat4& b) noexcept
        {
            mat4 r;

            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 4; ++row)
                {
                    float s = 0.0f;

                    for (int k = 0; k < 4; ++k)
                        s += a.m[k * 4 + row] * b.m[col * 4 + k];

                    r.m[col * 4 + row] = s;
                }

            return r;
        }

        dmat4 mulAffine (const dmat4& a, const dmat4& b) noexcept
        {
            dmat4 r;

            for (int col = 0; col < 4; ++col)
                for (int row = 0; row < 3; ++row)
                {
                    double s = a.m[row] * b.m[col * 3] + a.m[3 + row] * b.m[col * 3 + 1] + a.m[6 + row] * b.m[col * 3 + 2];

                    if (col == 3)
                        s += a.m[9 + row];

                    r.m[col * 3 + row] = s;
                }

            return r;
        }

        //==============================================================================
        [[noreturn]] void badOperands (const char* op, const V& a, const V& b)
        {
            throwScriptError ("Variable::%s(): bad operands %s and %s", op, V::getTypeName (a.getType()), V::getTypeName (b.getType()));
        }

        [[noreturn]] void divisionByZero (const char* op)
        {
            throwScriptError ("Variable::%s(): division by zero", op);
        }

        bool nearF (float a, float b) noexcept      { return std::fabs (a - b) < V::EPSF; }
        bool nearD (double a, double b) noexcept    { return std::fabs (a - b) < V::EPSD; }
    }

    //==============================================================================
    bool Variable::userOperator (int op, const Variable& v)
    {
        if (type != USER_CLASS)
            return false;

        auto* interpreter = Interpreter::getCurrent();

        if (interpreter == nullptr)
            return false;

        Variable result = interpreter->user_class_operator (payload.i[0], op, *this, v);
        *this = result;
        return true;
    }

    //==============================================================================
    void Variable::add (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isScalar (lt) && isScalar (rt))
        {
            const int rank = lt > rt ? lt : rt;

            switch (rank)
            {
                case INT:       payload.i[0] = wrapAdd (payload.i[0], v.payload.i[0]); return;
                case LONG:      { const auto r = wrapAdd ((std::int64_t) asLong (*this), (std::int64_t) asLong (v)); setLong (r); return; }
                case FLOAT:     { const float r = asFloat (*this) + asFloat (v); setFloat (r); return; }
                default:        { const double r = asDouble (*this) + asDouble (v); setDouble (r); return; }
            }
        }

        switch (key (lt, rt))
        {
            case key (VEC3, VEC3):      vec3Ref() += v.getVec3(); return;
            case key (VEC4, VEC4):      vec4Ref() += v.getVec4(); return;
            case key (QUAT, QUAT):      for (int i = 0; i < 4; ++i) payload.f[i] += v.payload.f[i]; return;
            case key (VEC3, DVEC3): case key (DVEC3, VEC3): case key (DVEC3, DVEC3):
            {
                dvec3 r = wide3 (*this);
                r += wide3 (v);
                setDVec3 (r);
                return;
            }
            case key (VEC4, DVEC4): case key (DVEC4, VEC4): case key (DVEC4, DVEC4):
            {
                dvec4 r = wide4 (*this);
                r += wide4 (v);
                setDVec4 (r);
                return;
            }
            case key (IVEC3, IVEC3):    for (int i = 0; i < 3; ++i) payload.i[i] = wrapAdd (payload.i[i], v.payload.i[i]); return;
            case key (IVEC4, IVEC4):    for (int i = 0; i < 4; ++i) payload.i[i] = wrapAdd (payload.i[i], v.payload.i[i]); return;
            case key (MAT4, MAT4):      for (int i = 0; i < 16; ++i) mat4Ref().m[i] += v.getMat4().m[i]; return;
            case key (DMAT4, DMAT4):    dmat4Ref() += v.getDMat4(); return;
            default: break;
        }

        if (lt == STRING && rt >= INT && rt <= STRING)
        {
            appendText (v);
            return;
        }

        if (userOperator (UserClass::OPERATOR_ADD, v))
            return;

        badOperands ("add", *this, v);
    }

    void Variable::appendText (const Variable& v)
    {
        if (v.type == STRING)
        {
            // The right operand may be this value itself.
            const Str copy (*v.text);
            text->append (copy);
            return;
        }

        Str s;

        switch (v.type)
        {
            case INT:       s.printf ("%d", v.payload.i[0]); break;
            case LONG:      s.printf ("%lld", (long long) v.payload.l[0]); break;
            case FLOAT:     s.printf ("%g", (double) v.payload.f[0]); break;
            case DOUBLE:    s.printf ("%g", v.payload.d[0]); break;
            case VEC3:      s.printf ("%g %g %g", (double) v.payload.f[0], (double) v.payload.f[1], (double) v.payload.f[2]); break;
            case VEC4: case QUAT:
                s.printf ("%g %g %g %g", (double) v.payload.f[0], (double) v.payload.f[1], (double) v.payload.f[2], (double) v.payload.f[3]);
                break;
            case DVEC3:     s.printf ("%lg %lg %lg", v.block->d[0], v.block->d[1], v.block->d[2]); break;
            case DVEC4:     s.printf ("%lg %lg %lg %lg", v.block->d[0], v.block->d[1], v.block->d[2], v.block->d[3]); break;
            case IVEC3:     s.printf ("%d %d %d", v.payload.i[0], v.payload.i[1], v.payload.i[2]); break;
            case IVEC4:     s.printf ("%d %d %d %d", v.payload.i[0], v.payload.i[1], v.payload.i[2], v.payload.i[3]); break;
            case MAT4:
            {
                const float* m = v.getMat4().m;
                s.printf ("%g %g %g %g %g %g %g %g %g %g %g %g %g %g %g %g",
                          (double) m[0], (double) m[1], (double) m[2], (double) m[3], (double) m[4], (double) m[5], (double) m[6], (double) m[7],
                          (double) m[8], (double) m[9], (double) m[10], (double) m[11], (double) m[12], (double) m[13], (double) m[14], (double) m[15]);
                break;
            }
            case DMAT4:
            {
                const double* m = v.getDMat4().m;
                s.printf ("%g %g %g %g %g %g %g %g %g %g %g %g %lg %lg %lg %g",
                          m[0], m[1], m[2], 0.0, m[3], m[4], m[5], 0.0, m[6], m[7], m[8], 0.0, m[9], m[10], m[11], 1.0);
                break;
            }
            default: break;
        }

        text->append (s);
    }

    void Variable::sub (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isScalar (lt) && isScalar (rt))
        {
            const int rank = lt > rt ? lt : rt;

            switch (rank)
            {
                case INT:       payload.i[0] = wrapSub (payload.i[0], v.payload.i[0]); return;
                case LONG:      { const auto r = wrapSub ((std::int64_t) asLong (*this), (std::int64_t) asLong (v)); setLong (r); return; }
                case FLOAT:     { const float r = asFloat (*this) - asFloat (v); setFloat (r); return; }
                default:        { const double r = asDouble (*this) - asDouble (v); setDouble (r); return; }
            }
        }

        switch (key (lt, rt))
        {
            case key (VEC3, VEC3):      vec3Ref() -= v.getVec3(); return;
            case key (VEC4, VEC4):      vec4Ref() -= v.getVec4(); return;
            case key (QUAT, QUAT):      for (int i = 0; i < 4; ++i) payload.f[i] -= v.payload.f[i]; return;
            case key (VEC3, DVEC3): case key (DVEC3, VEC3): case key (DVEC3, DVEC3):
            {
                dvec3 r = wide3 (*this);
                r -= wide3 (v);
                setDVec3 (r);
                return;
            }
            case key (VEC4, DVEC4): case key (DVEC4, VEC4): case key (DVEC4, DVEC4):
            {
                dvec4 r = wide4 (*this);
                r -= wide4 (v);
                setDVec4 (r);
                return;
            }
            case key (IVEC3, IVEC3):    for (int i = 0; i < 3; ++i) payload.i[i] = wrapSub (payload.i[i], v.payload.i[i]); return;
            case key (IVEC4, IVEC4):    for (int i = 0; i < 4; ++i) payload.i[i] = wrapSub (payload.i[i], v.payload.i[i]); return;
            case key (MAT4, MAT4):      mat4Ref() -= v.getMat4(); return;
            case key (DMAT4, DMAT4):    dmat4Ref() -= v.getDMat4(); return;
            default: break;
        }

        if (userOperator (UserClass::OPERATOR_SUB, v))
            return;

        badOperands ("sub", *this, v);
    }

    //==============================================================================
    void Variable::mul (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isScalar (lt) && isScalar (rt))
        {
            const int rank = lt > rt ? lt : rt;

            switch (rank)
            {
                case INT:       payload.i[0] = wrapMul (payload.i[0], v.payload.i[0]); return;
                case LONG:      { const auto r = wrapMul ((std::int64_t) asLong (*this), (std::int64_t) asLong (v)); setLong (r); return; }
                case FLOAT:     { const float r = asFloat (*this) * asFloat (v); setFloat (r); return; }
                default:        { const double r = asDouble (*this) * asDouble (v); setDouble (r); return; }
            }
        }

        if (isScalar (rt))
        {
            switch (lt)
            {
                case VEC3: case VEC4: case QUAT:
                    if (rt == DOUBLE && lt != QUAT)
                    {
                        const double s = v.getDouble();

                        if (lt == VEC3) { dvec3 r (getVec3()); r *= s; setDVec3 (r); }
                        else            { dvec4 r (getVec4()); r *= s; setDVec4 (r); }

                        return;
                    }
                    else
                    {
                        const float s = asFloat (v);
                        for (int i = 0; i < 4; ++i) payload.f[i] *= s;
                        return;
                    }

                case DVEC3: { dvec3 r = getDVec3(); r *= asDouble (v); setDVec3 (r); return; }
                case DVEC4: { dvec4 r = getDVec4(); r *= asDouble (v); setDVec4 (r); return; }

                case IVEC3: case IVEC4:
                    if (rt == INT)
                    {
                        const int n = lt == IVEC3 ? 3 : 4;
                        for (int i = 0; i < n; ++i) payload.i[i] = wrapMul (payload.i[i], v.payload.i[0]);
                        return;
                    }
                    break;

                case MAT4:  mat4Ref() *= asFloat (v); return;

                case DMAT4:
                {
                    const double s = isInteger (rt) ? (double) asFloat (v) : asDouble (v);
                    dmat4Ref() *= s;
                    return;
                }

                default: break;
            }
        }

        switch (key (lt, rt))
        {
            case key (VEC3, VEC3):      for (int i = 0; i < 3; ++i) payload.f[i] *= v.payload.f[i]; return;
            case key (VEC4, VEC4):      for (int i = 0; i < 4; ++i) payload.f[i] *= v.payload.f[i]; return;
            case key (IVEC3, IVEC3):    for (int i = 0; i < 3; ++i) payload.i[i] = wrapMul (payload.i[i], v.payload.i[i]); return;
            case key (IVEC4, IVEC4):    for (int i = 0; i < 4; ++i) payload.i[i] = wrapMul (payload.i[i], v.payload.i[i]); return;

            case key (VEC3, DVEC3): case key (DVEC3, VEC3): case key (DVEC3, DVEC3):
            {
                const dvec3 a = wide3 (*this), b = wide3 (v);
                setDVec3 (dvec3 (a.x * b.x, a.y * b.y, a.z * b.z));
                return;
            }

            case key (VEC4, DVEC4): case key (DVEC4, VEC4): case key (DVEC4, DVEC4):
            {
                const dvec4 a = wide4 (*this), b = wide4 (v);
                setDVec4 (dvec4 (a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w));
                return;
            }

            // Row forms: (x, y, z, 1) . M, each result component a column's dot product.
            case key (VEC3, MAT4):
            {
                const float* m = v.getMat4().m;
                const vec3 p = getVec3();
                setVec3 (vec3 (p.x * m[0] + p.y * m[1] + p.z * m[2] + m[3],
                               p.x * m[4] + p.y * m[5] + p.z * m[6] + m[7],
                               p.x * m[8] + p.y * m[9] + p.z * m[10] + m[11]));
                return;
            }

            case key (DVEC3, MAT4):
            {
                const float* m = v.getMat4().m;
                const dvec3 p = getDVec3();
                setDVec3 (dvec3 (p.x * m[0] + p.y * m[1] + p.z * m[2] + m[3],
                                 p.x * m[4] + p.y * m[5] + p.z * m[6] + m[7],
                                 p.x * m[8] + p.y * m[9] + p.z * m[10] + m[11]));
                return;
            }

            case key (VEC3, DMAT4): case key (DVEC3, DMAT4):
            {
                const double* d = v.getDMat4().m;
                const dvec3 p = wide3 (*this);
                setDVec3 (dvec3 (p.x * d[0] + p.y * d[1] + p.z * d[2],
                                 p.x * d[3] + p.y * d[4] + p.z * d[5],
                                 p.x * d[6] + p.y * d[7] + p.z * d[8]));
                return;
            }

            case key (VEC4, MAT4):
            {
                const float* m = v.getMat4().m;
                const vec4 p = getVec4();
                vec4 r;

                for (int c = 0; c < 4; ++c)
                    r[c] = p.x * m[4 * c] + p.y * m[4 * c + 1] + p.z * m[4 * c + 2] + p.w * m[4 * c + 3];

                setVec4 (r);
                return;
            }

            case key (DVEC4, MAT4):
            {
                const float* m = v.getMat4().m;
                const dvec4 p = getDVec4();
                dvec4 r;

                for (int c = 0; c < 4; ++c)
                    r[c] = p.x * m[4 * c] + p.y * m[4 * c + 1] + p.z * m[4 * c + 2] + p.w * m[4 * c + 3];

                setDVec4 (r);
                return;
            }

            case key (VEC4, DMAT4): case key (DVEC4, DMAT4):
            {
                const double* d = v.getDMat4().m;
                const dvec4 p = wide4 (*this);
                dvec4 r;

                for (int c = 0; c < 4; ++c)
                    r[c] = p.x * d[3 * c] + p.y * d[3 * c + 1] + p.z * d[3 * c + 2];

                r.w += p.w;
                setDVec4 (r);
                return;
            }

            // vec . q: R (q) transposed.
            case key (VEC3, QUAT):
            {
                float r[3][3];
                rotation (v.getQuat(), r);
                const vec3 p = getVec3();
                setVec3 (vec3 (r[0][0] * p.x + r[1][0] * p.y + r[2][0] * p.z,
                               r[0][1] * p.x + r[1][1] * p.y + r[2][1] * p.z,
                               r[0][2] * p.x + r[1][2] * p.y + r[2][2] * p.z));
                return;
            }

            case key (DVEC3, QUAT):
            {
                double r[3][3];
                rotation (v.getQuat(), r);
                const dvec3 p = getDVec3();
                setDVec3 (dvec3 (r[0][0] * p.x + r[1][0] * p.y + r[2][0] * p.z,
                                 r[0][1] * p.x + r[1][1] * p.y + r[2][1] * p.z,
                                 r[0][2] * p.x + r[1][2] * p.y + r[2][2] * p.z));
                return;
            }

            // Column forms: M . v.
            case key (MAT4, VEC3):
            {
                const float* m = getMat4().m;
                const vec3 p = v.getVec3();
                setVec3 (vec3 (m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                               m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                               m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]));
                return;
            }

            case key (MAT4, DVEC3):
            {
                const mat4 m = getMat4();
                const dvec3 p = v.getDVec3();
                setDVec3 (dvec3 (m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12],
                                 m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13],
                                 m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14]));
                return;
            }

            case key (MAT4, VEC4):
            {
                const float* m = getMat4().m;
                const vec4 p = v.getVec4();
                vec4 r;

                for (int row = 0; row < 4; ++row)
                    r[row] = m[row] * p.x + m[4 + row] * p.y + m[8 + row] * p.z + m[12 + row] * p.w;

                setVec4 (r);
                return;
            }

            case key (MAT4, DVEC4):
            {
                const mat4 m = getMat4();
                const dvec4 p = v.getDVec4();
                dvec4 r;

                for (int row = 0; row < 4; ++row)
                    r[row] = m.m[row] * p.x + m.m[4 + row] * p.y + m.m[8 + row] * p.z + m.m[12 + row] * p.w;

                setDVec4 (r);
                return;
            }

            case key (DMAT4, VEC3): case key (DMAT4, DVEC3):
            {
                const dmat4 d = getDMat4();
                const dvec3 p = wide3 (v);
                dvec3 r;

                for (int row = 0; row < 3; ++row)
                    r[row] = d.m[row] * p.x + d.m[3 + row] * p.y + d.m[6 + row] * p.z + d.m[9 + row];

                setDVec3 (r);
                return;
            }

            case key (DMAT4, VEC4): case key (DMAT4, DVEC4):
            {
                const dmat4 d = getDMat4();
                const dvec4 p = wide4 (v);
                dvec4 r;

                for (int row = 0; row < 3; ++row)
                    r[row] = d.m[row] * p.x + d.m[3 + row] * p.y + d.m[6 + row] * p.z + d.m[9 + row] * p.w;

                r.w = p.w;
                setDVec4 (r);
                return;
            }

            case key (QUAT, VEC3):
            {
                float r[3][3];
                rotation (getQuat(), r);
                const vec3 p = v.getVec3();
                setVec3 (vec3 (r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
                               r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
                               r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z));
                return;
            }

            case key (QUAT, DVEC3):
            {
                double r[3][3];
                rotation (getQuat(), r);
                const dvec3 p = v.getDVec3();
                setDVec3 (dvec3 (r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
                                 r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
                                 r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z));
                return;
            }

            case key (QUAT, VEC4):
            {
                float r[3][3];
                rotation (getQuat(), r);
                const vec4 p = v.getVec4();
                setVec4 (vec4 (r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
                               r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
                               r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z, p.w));
                return;
            }

            case key (QUAT, DVEC4):
            {
                double r[3][3];
                rotation (getQuat(), r);
                const dvec4 p = v.getDVec4();
                setDVec4 (dvec4 (r[0][0] * p.x + r[0][1] * p.y + r[0][2] * p.z,
                                 r[1][0] * p.x + r[1][1] * p.y + r[1][2] * p.z,
                                 r[2][0] * p.x + r[2][1] * p.y + r[2][2] * p.z, p.w));
                return;
            }

            case key (MAT4, MAT4):      mat4Ref() = mul44 (getMat4(), v.getMat4()); return;
            case key (MAT4, DMAT4):     { const dmat4 r = mulAffine (dmat4Of (getMat4()), v.getDMat4()); setDMat4 (r); return; }
            case key (MAT4, QUAT):      mat4Ref() = mul44 (getMat4(), mat4Of (v.getQuat())); return;
            case key (DMAT4, MAT4):     dmat4Ref() = mulAffine (getDMat4(), dmat4Of (v.getMat4())); return;
            case key (DMAT4, DMAT4):    dmat4Ref() = mulAffine (getDMat4(), v.getDMat4()); return;
            case key (DMAT4, QUAT):     dmat4Ref() = mulAffine (getDMat4(), dmat4Of (v.getQuat())); return;
            case key (QUAT, MAT4):      { const mat4 r = mul44 (mat4Of (getQuat()), v.getMat4()); setMat4 (r); return; }
            case key (QUAT, DMAT4):     { const dmat4 r = mulAffine (dmat4Of (getQuat()), v.getDMat4()); setDMat4 (r); return; }

            case key (QUAT, QUAT):
            {
                const quat a = getQuat(), b = v.getQuat();
                quat r;
                r.x = a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y;
                r.y = a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z;
                r.z = a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x;
                r.w = a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z;
                quatRef() = r;
                return;
            }

            default: break;
        }

        if (userOperator (UserClass::OPERATOR_MUL, v))
            return;

        badOperands ("mul", *this, v);
    }

    //==============================================================================
    void Variable::div (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isScalar (lt) && isScalar (rt))
        {
            if (lt == INT && rt == INT)
            {
                if (v.payload.i[0] == 0)
                    divisionByZero ("div");

                payload.i[0] = wrapDiv (payload.i[0], v.payload.i[0]);
                return;
            }

            if (isInteger (lt) && isInteger (rt))
            {
                const std::int64_t b = asLong (v);

                if (b == 0)
                    divisionByZero ("div");

                setLong (wrapDiv ((std::int64_t) asLong (*this), b));
                return;
            }

            const int rank = lt > rt ? lt : rt;

            if (rank == FLOAT)
                setFloat (asFloat (*this) / asFloat (v));
            else
                setDouble (asDouble (*this) / asDouble (v));

            return;
        }

        if (isScalar (rt))
        {
            switch (lt)
            {
                case VEC3: case VEC4: case QUAT:
                    if (rt == DOUBLE)
                    {
                        const double s = 1.0 / v.getDouble();

                        if (lt == VEC3)         { dvec3 r (getVec3()); r *= s; setDVec3 (r); }
                        else if (lt == VEC4)    { dvec4 r (getVec4()); r *= s; setDVec4 (r); }
                        else                    { const float f = (float) s; for (int i = 0; i < 4; ++i) payload.f[i] *= f; }

                        return;
                    }
                    else
                    {
                        const float s = 1.0f / asFloat (v);
                        for (int i = 0; i < 4; ++i) payload.f[i] *= s;
                        return;
                    }

                case DVEC3: { dvec3 r = getDVec3(); r *= 1.0 / asDouble (v); setDVec3 (r); return; }
                case DVEC4: { dvec4 r = getDVec4(); r *= 1.0 / asDouble (v); setDVec4 (r); return; }

                case IVEC3: case IVEC4:
                    if (rt == INT)
                    {
                        const int d = v.payload.i[0];

                        if (d == 0)
                            divisionByZero ("div");

                        const int n = lt == IVEC3 ? 3 : 4;
                        for (int i = 0; i < n; ++i) payload.i[i] = wrapDiv (payload.i[i], d);
                        return;
                    }
                    break;

                case MAT4:
                {
                    const float s = rt == DOUBLE ? (float) (1.0 / v.getDouble()) : 1.0f / asFloat (v);
                    mat4Ref() *= s;
                    return;
                }

                case DMAT4:
                {
                    const double s = rt == DOUBLE ? 1.0 / v.getDouble() : (double) (1.0f / asFloat (v));
                    dmat4Ref() *= s;
                    return;
                }

                default: break;
            }
        }

        switch (key (lt, rt))
        {
            case key (VEC3, VEC3):      for (int i = 0; i < 3; ++i) payload.f[i] /= v.payload.f[i]; return;
            case key (VEC4, VEC4):      for (int i = 0; i < 4; ++i) payload.f[i] /= v.payload.f[i]; return;

            case key (VEC3, DVEC3): case key (DVEC3, VEC3): case key (DVEC3, DVEC3):
            {
                const dvec3 a = wide3 (*this), b = wide3 (v);
                setDVec3 (dvec3 (a.x / b.x, a.y / b.y, a.z / b.z));
                return;
            }

            case key (VEC4, DVEC4): case key (DVEC4, VEC4): case key (DVEC4, DVEC4):
            {
                const dvec4 a = wide4 (*this), b = wide4 (v);
                setDVec4 (dvec4 (a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w));
                return;
            }

            case key (IVEC3, IVEC3): case key (IVEC4, IVEC4):
            {
                const int n = lt == IVEC3 ? 3 : 4;

                for (int i = 0; i < n; ++i)
                    if (v.payload.i[i] == 0)
                        divisionByZero ("div");

                for (int i = 0; i < n; ++i)
                    payload.i[i] = wrapDiv (payload.i[i], v.payload.i[i]);

                return;
            }

            default: break;
        }

        if (userOperator (UserClass::OPERATOR_DIV, v))
            return;

        badOperands ("div", *this, v);
    }

    void Variable::mod (const Variable& v)
    {
        const int lt = type, rt = v.type;

        switch (key (lt, rt))
        {
            case key (INT, INT):
                if (v.payload.i[0] == 0)
                    divisionByZero ("mod");

                payload.i[0] = wrapMod (payload.i[0], v.payload.i[0]);
                return;

            case key (INT, LONG):
                if (v.payload.l[0] == 0)
                    divisionByZero ("mod");

                payload.i[0] = (std::int32_t) wrapMod ((std::int64_t) payload.i[0], (std::int64_t) v.payload.l[0]);
                return;

            case key (LONG, INT): case key (LONG, LONG):
            {
                const std::int64_t b = asLong (v);

                if (b == 0)
                    divisionByZero ("mod");

                payload.l[0] = wrapMod ((std::int64_t) payload.l[0], b);
                return;
            }

            case key (FLOAT, INT): case key (FLOAT, LONG): case key (FLOAT, FLOAT):
                payload.f[0] = std::fmod (payload.f[0], asFloat (v));
                return;

            case key (FLOAT, DOUBLE):
                setDouble (std::fmod ((double) payload.f[0], v.getDouble()));
                return;

            case key (DOUBLE, INT): case key (DOUBLE, LONG): case key (DOUBLE, FLOAT): case key (DOUBLE, DOUBLE):
                payload.d[0] = std::fmod (payload.d[0], asDouble (v));
                return;

            default: break;
        }

        if (userOperator (UserClass::OPERATOR_MOD, v))
            return;

        badOperands ("mod", *this, v);
    }

    //==============================================================================
    void Variable::shl (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isInteger (rt))
        {
            const int count = shiftCount (v);

            switch (key (lt, rt))
            {
                case key (INT, INT):
                    payload.i[0] = (std::int32_t) ((std::uint32_t) payload.i[0] << (count & 31));
                    return;

                case key (INT, LONG):
                    setLong ((std::int32_t) ((std::uint32_t) payload.i[0] << (count & 31)));
                    return;

                case key (LONG, INT): case key (LONG, LONG):
                    payload.l[0] = (std::int64_t) ((std::uint64_t) payload.l[0] << (count & 63));
                    return;

                case key (IVEC3, INT): case key (IVEC4, INT):
                    for (int i = 0; i < (lt == IVEC3 ? 3 : 4); ++i)
                        payload.i[i] = (std::int32_t) ((std::uint32_t) payload.i[i] << (count & 31));
                    return;

                default: break;
            }
        }

        badOperands ("shl", *this, v);
    }

    void Variable::shr (const Variable& v)
    {
        const int lt = type, rt = v.type;

        if (isInteger (rt))
        {
            const int count = shiftCount (v);

            switch (key (lt, rt))
            {
                case key (INT, INT):            payload.i[0] >>= (count & 31); return;
                case key (INT, LONG):           setLong ((std::int64_t) payload.i[0] >> (count & 63)); return;
                case key (LONG, INT): case key (LONG, LONG):    payload.l[0] >>= (count & 63); return;

                case key (IVEC3, INT): case key (IVEC4, INT):
                    for (int i = 0; i < (lt == IVEC3 ? 3 : 4); ++i)
                        payload.i[i] >>= (count & 31);
                    return;

                default: break;
            }
        }

        badOperands ("shr", *this, v);
    }

#define KVN_VARIABLE_BITWISE(Name, Op) \
    void Variable::Name (const Variable& v) \
    { \
        if (type == INT && v.type == INT) { payload.i[0] = payload.i[0] Op v.payload.i[0]; return; } \
        if (isInteger (type) && isInteger (v.type)) { setLong (asLong (*this) Op asLong (v)); return; } \
        badOperands (#Name, *this, v); \
    }

    KVN_VARIABLE_BITWISE (band, &)
    KVN_VARIABLE_BITWISE (bor, |)
    KVN_VARIABLE_BITWISE (bxor, ^)

#undef KVN_VARIABLE_BITWISE

    //==============================================================================
    void Variable::neg()
    {
        switch (type)
        {
            case INT:       payload.i[0] = wrapSub (0, payload.i[0]); return;
            case LONG:      payload.l[0] = wrapSub ((std::int64_t) 0, (std::int64_t) payload.l[0]); return;
            case FLOAT:     payload.f[0] = -payload.f[0]; return;
            case DOUBLE:    payload.d[0] = -payload.d[0]; return;
            case VEC3: case VEC4: case QUAT:    for (int i = 0; i < 4; ++i) payload.f[i] = -payload.f[i]; return;
            case IVEC3: case IVEC4:             for (int i = 0; i < 4; ++i) payload.i[i] = wrapSub (0, payload.i[i]); return;
            case DVEC3: case DVEC4:             for (int i = 0; i < 4; ++i) block->d[i] = -block->d[i]; return;
            case MAT4:      for (auto& e : mat4Ref().m) e = -e; return;
            case DMAT4:     for (auto& e : dmat4Ref().m) e = -e; return;
            default:
                throwScriptError ("Variable::neg(): bad operand %s", getTypeName (type));
        }
    }

    void Variable::inv()
    {
        switch (type)
        {
            case INT:       payload.i[0] = payload.i[0] == 0 ? 1 : 0; return;
            case LONG:      payload.l[0] = payload.l[0] == 0 ? 1 : 0; return;
            default:
                throwScriptError ("Variable::inv(): bad operand %s", getTypeName (type));
        }
    }

    void Variable::one()
    {
        switch (type)
        {
            case INT:       payload.i[0] = ~payload.i[0]; return;
            case LONG:      payload.l[0] = ~payload.l[0]; return;
            default:
                throwScriptError ("Variable::one(): bad operand %s", getTypeName (type));
        }
    }

    //==============================================================================
    int Variable::equals (const Variable& v, const char* op) const
    {
        const int lt = type, rt = v.type;

        if (isScalar (lt) && isScalar (rt))
        {
            if (lt == DOUBLE || rt == DOUBLE)
                return nearD (asDouble (*this), asDouble (v)) ? 1 : 0;

            if (lt == FLOAT || rt == FLOAT)
                return nearF (asFloat (*this), asFloat (v)) ? 1 : 0;

            return asLong (*this) == asLong (v) ? 1 : 0;
        }

        auto all = [] (int n, auto test)
        {
            for (int i = 0; i < n; ++i)
                if (! test (i))
                    return 0;

            return 1;
        };

        switch (key (lt, rt))
        {
            case key (VEC3, VEC3):      return all (3, [&] (int i) { return nearF (payload.f[i], v.payload.f[i]); });
            case key (VEC4, VEC4): case key (QUAT, QUAT):
                return all (4, [&] (int i) { return nearF (payload.f[i], v.payload.f[i]); });

            case key (VEC3, DVEC3): case key (DVEC3, VEC3): case key (DVEC3, DVEC3):
            {
                const dvec3 a = wide3 (*this), b = wide3 (v);
                return all (3, [&] (int i) { return nearD (a[i], b[i]); });
            }

            case key (VEC4, DVEC4): case key (DVEC4, VEC4): case key (DVEC4, DVEC4):
            {
                const dvec4 a = wide4 (*this), b = wide4 (v);
                return all (4, [&] (int i) { return nearD (a[i], b[i]); });
            }

            case key (IVEC3, IVEC3):    return all (3, [&] (int i) { return payload.i[i] == v.payload.i[i]; });
            case key (IVEC4, IVEC4):    return all (4, [&] (int i) { return payload.i[i] == v.payload.i[i]; });
            case key (MAT4, MAT4):      return all (16, [&] (int i) { return nearF (getMat4().m[i], v.getMat4().m[i]); });
            case key (DMAT4, DMAT4):    return all (12, [&] (int i) { return nearD (getDMat4().m[i], v.getDMat4().m[i]); });

            case key (STRING, STRING):
                return text->size() == v.text->size() && std::memcmp (text->get(), v.text->get(), (size_t) text->size()) == 0 ? 1 : 0;

            case key (INT, STRING):
                if (payload.i[0] == 0)
                    return v.text->isEmpty() ? 1 : 0;
                break;

            case key (STRING, INT):
                if (v.payload.i[0] == 0)
                    return text->isEmpty() ? 1 : 0;
                break;

            case key (INT, USER_CLASS): case key (INT, EXTERN_CLASS):
                if (payload.i[0] == 0)
                    return v.getObjectPointer() == nullptr ? 1 : 0;
                break;

            case key (USER_CLASS, INT): case key (EXTERN_CLASS, INT):
                if (v.payload.i[0] == 0)
                    return getObjectPointer() == nullptr ? 1 : 0;
                break;

            case key (USER_CLASS, USER_CLASS): case key (EXTERN_CLASS, EXTERN_CLASS):
                return getObjectPointer() == v.getObjectPointer() ? 1 : 0;

            default: break;
        }

        throwScriptError ("Variable::%s(): bad operands %s and %s", op, getTypeName (lt), getTypeName (rt));
    }

    int Variable::operator== (const Variable& v) const
    {
        if (type == USER_CLASS)
            if (auto* interpreter = Interpreter::getCurrent(); interpreter != nullptr && interpreter->hasUserClassOperator (payload.i[0], UserClass::OPERATOR_EQ))
                return interpreter->user_class_operator (payload.i[0], UserClass::OPERATOR_EQ, *this, v).getIntSafe();

        return equals (v, "operator==");
    }

    int Variable::operator!= (const Variable& v) const
    {
        if (type == USER_CLASS)
            if (auto* interpreter = Interpreter::getCurrent(); interpreter != nullptr && interpreter->hasUserClassOperator (payload.i[0], UserClass::OPERATOR_NE))
                return interpreter->user_class_operator (payload.i[0], UserClass::OPERATOR_NE, *this, v).getIntSafe();

        return equals (v, "operator!=") ? 0 : 1;
    }

    int Variable::order (const Variable& v, int op) const
    {
        static const char* const names[] = { "operator<=", "operator>=", "operator<", "operator>" };
        const int lt = type, rt = v.type;

        // -1, 0 or 1; 2 when unordered (NaN).
        int c = 2;

        if (isScalar (lt) && isScalar (rt))
        {
            const int rank = lt > rt ? lt : rt;

            if (rank <= LONG)
            {
                const auto a = asLong (*this), b = asLong (v);
                c = a < b ? -1 : (b < a ? 1 : 0);
            }
            else if (rank == FLOAT)
            {
                const float a = asFloat (*this), b = asFloat (v);
                c = a < b ? -1 : (b < a ? 1 : (a == b ? 0 : 2));
            }
            else
            {
                const double a = asDouble (*this), b = asDouble (v);
                c = a < b ? -1 : (b < a ? 1 : (a == b ? 0 : 2));
            }
        }
        else if (lt == STRING && rt == STRING)
        {
            const int n = text->size() < v.text->size() ? text->size() : v.text->size();
            const int m = std::memcmp (text->get(), v.text->get(), (size_t) n);
            c = m != 0 ? (m < 0 ? -1 : 1) : (text->size() < v.text->size() ? -1 : (text->size() > v.text->size() ? 1 : 0));
        }
        else if ((lt == USER_CLASS && rt == USER_CLASS) || (lt == EXTERN_CLASS && rt == EXTERN_CLASS))
        {
            if (lt == USER_CLASS)
            {
                const int userOp = UserClass::OPERATOR_LE + op;

                if (auto* interpreter = Interpreter::getCurrent(); interpreter != nullptr && interpreter->hasUserClassOperator (payload.i[0], userOp))
                    return interpreter->user_class_operator (payload.i[0], userOp, *this, v).getIntSafe();
            }

            const auto a = reinterpret_cast<std::uintptr_t> (getObjectPointer());
            const auto b = reinterpret_cast<std::uintptr_t> (v.getObjectPointer());
            c = a < b ? -1 : (b < a ? 1 : 0);
        }
        else
        {
            throwScriptError ("Variable::%s(): bad operands %s and %s", names[op], getTypeName (lt), getTypeName (rt));
        }

        if (c == 2)
            return 0;

        switch (op)
        {
            case 0:  return c <= 0 ? 1 : 0;
            case 1:  return c >= 0 ? 1 : 0;
            case 2:  return c < 0 ? 1 : 0;
            default: return c > 0 ? 1 : 0;
        }
    }

    int Variable::operator<= (const Variable& v) const     { return order (v, 0); }
    int Variable::operator>= (const Variable& v) const     { return order (v, 1); }
    int Variable::operator< (const Variable& v) const      { return order (v, 2); }
    int Variable::operator> (const Variable& v) const      { return order (v, 3); }
}
