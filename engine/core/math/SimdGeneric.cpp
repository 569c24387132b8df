#include "engine/core/math/SimdGeneric.h"
#include "engine/core/math/MatrixOps.h"

namespace kvn
{
    namespace
    {
        template <typename T>
        inline const T& element (const void* base, int stride, int k) noexcept
        {
            return *reinterpret_cast<const T*> (static_cast<const char*> (base) + (std::ptrdiff_t) k * stride);
        }

        template <typename T>
        inline T& element (void* base, int stride, int k) noexcept
        {
            return *reinterpret_cast<T*> (static_cast<char*> (base) + (std::ptrdiff_t) k * stride);
        }

        template <typename T>
        inline void lower (T& current, T value) noexcept    { current = value < current ? value : current; }

        template <typename T>
        inline void raise (T& current, T value) noexcept    { current = value > current ? value : current; }
    }

    const char* SimdGeneric::getName() const
    {
        return "Generic";
    }

    //==============================================================================
    void SimdGeneric::dot (float& ret, const float* a, const float* b, int num) const
    {
        ret = 0.0f;
        int i = 0;

        if (num >= 4)
        {
            float lanes[4] = { 0.0f, 0.0f, 0.0f, 0.0f };

            for (; i + 4 <= num; i += 4)
                for (int k = 0; k < 4; ++k)
                    lanes[k] += a[i + k] * b[i + k];

            ret = ((lanes[1] + lanes[0]) + lanes[2]) + lanes[3];
        }

        for (; i < num; ++i)
            ret += a[i] * b[i];
    }

    void SimdGeneric::mul (float* ret, const float* a, const float* b, int num) const
    {
        for (int i = 0; i < num; ++i)
            ret[i] = a[i] * b[i];
    }

    void SimdGeneric::scale (float* ret, const float* a, float s, int num) const
    {
        for (int i = 0; i < num; ++i)
            ret[i] = a[i] * s;
    }

    void SimdGeneric::mad (float* ret, const float* a, float s, const float* b, int num) const
    {
        for (int i = 0; i < num; ++i)
            ret[i] = a[i] * s + b[i];
    }

    void SimdGeneric::add (float* ret, const float* a, const float* b, int num) const
    {
        for (int i = 0; i < num; ++i)
            ret[i] = a[i] + b[i];
    }

    void SimdGeneric::sub (float* ret, const float* a, const float* b, int num) const
    {
        for (int i = 0; i < num; ++i)
            ret[i] = a[i] - b[i];
    }

    //==============================================================================
    void SimdGeneric::minMaxDVec3 (dvec3& min, dvec3& max, const void* src, int srcStride, int num) const
    {
        min.x = min.y = min.z = 1e9;
        max.x = max.y = max.z = -1e9;

        for (int k = 0; k < num; ++k)
        {
            const auto& p = element<dvec3> (src, srcStride, k);
            lower (min.x, p.x); lower (min.y, p.y); lower (min.z, p.z);
            raise (max.x, p.x); raise (max.y, p.y); raise (max.z, p.z);
        }
    }

    void SimdGeneric::minMaxVec3 (vec3& min, vec3& max, const void* src, int srcStride, int num) const
    {
        min.x = min.y = min.z = mathInfinity;
        max.x = max.y = max.z = -mathInfinity;

        for (int k = 0; k < num; ++k)
        {
            const auto& p = element<vec3> (src, srcStride, k);
            lower (min.x, p.x); lower (min.y, p.y); lower (min.z, p.z);
            raise (max.x, p.x); raise (max.y, p.y); raise (max.z, p.z);
        }
    }

    void SimdGeneric::minMaxDVec4 (dvec4& min, dvec4& max, const void* src, int srcStride, int num) const
    {
        min = dvec4 (1e9);
        max = dvec4 (-1e9);

        for (int k = 0; k < num; ++k)
        {
            const auto& p = element<dvec4> (src, srcStride, k);
            lower (min.x, p.x); lower (min.y, p.y); lower (min.z, p.z); lower (min.w, p.w);
            raise (max.x, p.x); raise (max.y, p.y); raise (max.z, p.z); raise (max.w, p.w);
        }
    }

    void SimdGeneric::minMaxVec4 (vec4& min, vec4& max, const void* src, int srcStride, int num) const
    {
        min = vec4 (mathInfinity);
        max = vec4 (-mathInfinity);

        for (int k = 0; k < num; ++k)
        {
            const auto& p = element<vec4> (src, srcStride, k);
            lower (min.x, p.x); lower (min.y, p.y); lower (min.z, p.z); lower (min.w, p.w);
            raise (max.x, p.x); raise (max.y, p.y); raise (max.z, p.z); raise (max.w, p.w);
        }
    }

    void SimdGeneric::minMaxMulVec3 (vec3& min, vec3& max, const mat4& m, const void* src, int srcStride, int num) const
    {
        min.x = min.y = min.z = mathInfinity;
        max.x = max.y = max.z = -mathInfinity;

        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<vec3> (src, srcStride, k);
            const float x = m.m00 * s.x + m.m01 * s.y + m.m02 * s.z + m.m03;
            const float y = m.m10 * s.x + m.m11 * s.y + m.m12 * s.z + m.m13;
            const float z = m.m20 * s.x + m.m21 * s.y + m.m22 * s.z + m.m23;
            lower (min.x, x); lower (min.y, y); lower (min.z, z);
            raise (max.x, x); raise (max.y, y); raise (max.z, z);
        }
    }

    void SimdGeneric::minMaxMulVec4 (vec4& min, vec4& max, const mat4& m, const void* src, int srcStride, int num) const
    {
        min = vec4 (mathInfinity);
        max = vec4 (-mathInfinity);

        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<vec4> (src, srcStride, k);
            const float x = m.m00 * s.x + m.m01 * s.y + m.m02 * s.z + m.m03 * s.w;
            const float y = m.m10 * s.x + m.m11 * s.y + m.m12 * s.z + m.m13 * s.w;
            const float z = m.m20 * s.x + m.m21 * s.y + m.m22 * s.z + m.m23 * s.w;
            const float w = m.m30 * s.x + m.m31 * s.y + m.m32 * s.z + m.m33 * s.w;
            lower (min.x, x); lower (min.y, y); lower (min.z, z); lower (min.w, w);
            raise (max.x, x); raise (max.y, y); raise (max.z, z); raise (max.w, w);
        }
    }

    //==============================================================================
    void SimdGeneric::dotVec3 (float* ret, int retStride, const vec3& v, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<vec3> (src, srcStride, k);
            element<float> (ret, retStride, k) = s.x * v.x + s.y * v.y + s.z * v.z;
        }
    }

    void SimdGeneric::dotVec4 (float* ret, int retStride, const vec4& v, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<vec4> (src, srcStride, k);
            element<float> (ret, retStride, k) = s.x * v.x + s.y * v.y + s.z * v.z + s.w * v.w;
        }
    }

    void SimdGeneric::normalizeVec3 (void* ret, int retStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            auto& v = element<vec3> (ret, retStride, k);
            const float f = rsqrt (v.x * v.x + v.y * v.y + v.z * v.z);
            v.x *= f;
            v.y *= f;
            v.z *= f;
        }
    }

    void SimdGeneric::normalizeVec4 (void* ret, int retStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            auto& v = element<vec4> (ret, retStride, k);
            const float f = rsqrt (v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
            v.x *= f;
            v.y *= f;
            v.z *= f;
            v.w *= f;
        }
    }

    //==============================================================================
    void SimdGeneric::mul3DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<dvec3> (src, srcStride, k);
            const double x = m.m00 * s.x + m.m01 * s.y + m.m02 * s.z;
            const double y = m.m10 * s.x + m.m11 * s.y + m.m12 * s.z;
            const double z = m.m20 * s.x + m.m21 * s.y + m.m22 * s.z;
            auto& r = element<dvec3> (ret, retStride, k);
            r.x = x; r.y = y; r.z = z;
        }
    }

    void SimdGeneric::mul3Vec3 (void* ret, int retStride, const mat3& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            kvn::mul (element<vec3> (ret, retStride, k), m, element<vec3> (src, srcStride, k));
    }

    void SimdGeneric::mul4DVec3 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
        {
            const auto& s = element<dvec3> (src, srcStride, k);
            const double x = m.m00 * s.x + m.m01 * s.y + m.m02 * s.z + m.m03;
            const double y = m.m10 * s.x + m.m11 * s.y + m.m12 * s.z + m.m13;
            const double z = m.m20 * s.x + m.m21 * s.y + m.m22 * s.z + m.m23;
            auto& r = element<dvec3> (ret, retStride, k);
            r.x = x; r.y = y; r.z = z;
        }
    }

    void SimdGeneric::mul4Vec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            kvn::mul (element<vec3> (ret, retStride, k), m, element<vec3> (src, srcStride, k));
    }

    void SimdGeneric::mul4DVec4 (void* ret, int retStride, const dmat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            kvn::mul (element<dvec4> (ret, retStride, k), m, element<dvec4> (src, srcStride, k));
    }

    void SimdGeneric::mulVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            kvn::mul (element<vec4> (ret, retStride, k), m, element<vec4> (src, srcStride, k));
    }

    void SimdGeneric::projVec3 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            project (element<vec4> (ret, retStride, k), m, element<vec3> (src, srcStride, k));
    }

    void SimdGeneric::projVec4 (void* ret, int retStride, const mat4& m, const void* src, int srcStride, int num) const
    {
        for (int k = 0; k < num; ++k)
            project (element<vec4> (ret, retStride, k), m, element<vec4> (src, srcStride, k));
    }

    //==============================================================================
    namespace
    {
        /** Rows 0 to 2 of the affine product a * b, where b's bottom row is taken as (0, 0, 0, 1). */
        template <typename T, typename A, typename B>
        void affineRows (float* ret, const A& a, const B& b) noexcept
        {
            for (int r = 0; r < 3; ++r)
            {
                const T a0 = (T) a (r, 0), a1 = (T) a (r, 1), a2 = (T) a (r, 2), a3 = (T) a (r, 3);

                for (int c = 0; c < 4; ++c)
                {
                    T v = a0 * (T) b (0, c) + a1 * (T) b (1, c) + a2 * (T) b (2, c);
                    if (c == 3)
                        v += a3;
                    ret[4 * r + c] = (float) v;
                }
            }
        }
    }

    void SimdGeneric::mulRowsDMat4 (float* ret, const dmat4& m, const dmat4** mats, int num) const
    {
        for (int i = 0; i < num; ++i, ret += 12)
            affineRows<double> (ret, m, *mats[i]);
    }

    void SimdGeneric::mulRowsMat4 (float* ret, const mat4& m, const mat4** mats, int num) const
    {
        for (int i = 0; i < num; ++i, ret += 12)
            affineRows<float> (ret, m, *mats[i]);
    }

    void SimdGeneric::blendMul3Vec3 (vec3& ret, const mat3** mats, const float* weights, int num, const vec3& v) const
    {
        mat3 b;
        kvn::mul (b, *mats[0], weights[0]);

        for (int i = 1; i < num; ++i)
            for (int e = 0; e < 12; ++e)
                b.m[e] += mats[i]->m[e] * weights[i];

        const float x = b.m00 * v.x + b.m01 * v.y + b.m02 * v.z;
        const float y = b.m10 * v.x + b.m11 * v.y + b.m12 * v.z;
        const float z = b.m20 * v.x + b.m21 * v.y + b.m22 * v.z;
        ret.x = x; ret.y = y; ret.z = z;
    }

    void SimdGeneric::blendMul4Vec3 (vec3& ret, const mat4** mats, const float* weights, int num, const vec3& v) const
    {
        mat4 b;
        kvn::mul (b, *mats[0], weights[0]);

        for (int i = 1; i < num; ++i)
            for (int e = 0; e < 16; ++e)
                b.m[e] += mats[i]->m[e] * weights[i];

        const float x = b.m00 * v.x + b.m01 * v.y + b.m02 * v.z + b.m03;
        const float y = b.m10 * v.x + b.m11 * v.y + b.m12 * v.z + b.m13;
        const float z = b.m20 * v.x + b.m21 * v.y + b.m22 * v.z + b.m23;
        ret.x = x; ret.y = y; ret.z = z;
    }

    void SimdGeneric::eliminateRows (float* rows, const float* row, const float* column, int stride, int num) const
    {
        if (num <= 0)
            return;

        const int n = minOf (num, 4);
        float multipliers[4];

        for (int r = 0; r < n; ++r)
            multipliers[r] = column[r * stride];

        for (int r = 0; r < n; ++r)
            for (int j = 0; j < num; ++j)
                rows[r * stride + j] -= row[j] * multipliers[r];
    }
}
