#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/*  The engine's value types: vectors, quaternions and matrices, their named constants, and the
    component-wise operations that every other math routine builds on.

    Conventions of the whole math library:
    - Vectors are columns; matrices are stored by columns (element (row r, column c) of a mat4 at
      index 4c + r) and M * v transforms v. In a product A * B, B is applied first.
    - The system is right-handed; angles at every interface are in degrees.
    - Functions write their result through a leading reference and return it (mul (ret, a, b));
      the value-returning forms compute exactly the same.
    - vec3, dvec3 and ivec3 carry a spare fourth element so that each vector fills one four-lane
      register; it is not part of the value.
*/
namespace kvn
{
    struct vec4;
    struct dvec3;
    struct dvec4;
    struct quat;
    struct mat3;
    struct mat4;
    struct dmat4;

    //==============================================================================
    /** The library's tolerance: most comparisons of the math code use it. */
    constexpr float mathEpsilon = 1e-6f;

    /** mathEpsilon widened to double, the tolerance of the double-precision comparisons. */
    constexpr double mathEpsilonD = (double) 1e-6f;

    /** The library's infinity: the limits of an empty bound. */
    constexpr float mathInfinity = 1e9f;

    /** Squared lengths below this are treated as zero by the normalisations. */
    constexpr float mathTinySquared = 1e-18f;

    /** Degrees to radians and back, as single-precision constants. */
    constexpr float degToRad = 0.017453292f;
    constexpr float radToDeg = 57.295776f;

    /** 1 / sqrt (x), floored: 1e9 for x below 1e-18 (negative values included), so that
        normalising a zero vector gives the zero vector again instead of NaN. */
    inline float rsqrt (float x) noexcept        { return x < mathTinySquared ? mathInfinity : 1.0f / std::sqrt (x); }
    inline double rsqrt (double x) noexcept      { return x < 1e-18 ? 1e9 : 1.0 / std::sqrt (x); }

    /** A fast base-2 logarithm of a positive float (polynomial on the mantissa). */
    float log2Fast (float x) noexcept;

    /** A fast power of two, for results between 2^-126 and 2^127. */
    float exp2Fast (float x) noexcept;

    /** The single-precision sine and cosine of an angle in radians. */
    inline void sincos (float angle, float& s, float& c) noexcept   { s = std::sin (angle); c = std::cos (angle); }

    /** The arc cosine of x in [0, 1] by a polynomial (Abramowitz and Stegun 4.4.46). */
    float acosFast (float x) noexcept;

    template <typename T> constexpr T minOf (T a, T b) noexcept    { return a < b ? a : b; }
    template <typename T> constexpr T maxOf (T a, T b) noexcept    { return a > b ? a : b; }
    template <typename T> constexpr T clampOf (T v, T lo, T hi) noexcept  { return minOf (maxOf (v, lo), hi); }

    //==============================================================================
    /** A 2D vector. */
    struct vec2
    {
        constexpr vec2() noexcept : x (0.0f), y (0.0f) {}
        constexpr vec2 (float x_, float y_) noexcept : x (x_), y (y_) {}
        constexpr explicit vec2 (float v) noexcept : x (v), y (v) {}

        float* get() noexcept                   { return &x; }
        const float* get() const noexcept       { return &x; }

        float x, y;
    };

    //==============================================================================
    /** A point or direction: x, y, z and a spare float that fills the 16-byte lane. */
    struct alignas (16) vec3
    {
        constexpr vec3() noexcept : x (0.0f), y (0.0f), z (0.0f), w (0.0f) {}
        constexpr vec3 (float x_, float y_, float z_) noexcept : x (x_), y (y_), z (z_), w (0.0f) {}
        constexpr explicit vec3 (float v) noexcept : x (v), y (v), z (v), w (0.0f) {}

        /** x, y and z of v; spare 0. */
        constexpr explicit vec3 (const vec4& v) noexcept;

        /** v narrowed to float; spare 0. */
        constexpr explicit vec3 (const dvec3& v) noexcept;

        void set (float x_, float y_, float z_) noexcept     { x = x_; y = y_; z = z_; }

        float& operator[] (int i) noexcept              { return (&x)[i]; }
        float operator[] (int i) const noexcept         { return (&x)[i]; }
        float* get() noexcept                   { return &x; }
        const float* get() const noexcept       { return &x; }

        vec3& operator+= (const vec3& v) noexcept   { x += v.x; y += v.y; z += v.z; return *this; }
        vec3& operator-= (const vec3& v) noexcept   { x -= v.x; y -= v.y; z -= v.z; return *this; }
        vec3& operator*= (float s) noexcept         { x *= s; y *= s; z *= s; return *this; }

        float x, y, z;
        float w;    // spare: not part of the value
    };

    //==============================================================================
    /** A homogeneous point, a plane (normal x, y, z and distance w) or a colour. */
    struct alignas (16) vec4
    {
        constexpr vec4() noexcept : x (0.0f), y (0.0f), z (0.0f), w (0.0f) {}
        constexpr vec4 (float x_, float y_, float z_, float w_) noexcept : x (x_), y (y_), z (z_), w (w_) {}
        constexpr explicit vec4 (float v) noexcept : x (v), y (v), z (v), w (v) {}
        constexpr vec4 (const vec3& v, float w_) noexcept : x (v.x), y (v.y), z (v.z), w (w_) {}

        /** v narrowed to float. */
        constexpr explicit vec4 (const dvec4& v) noexcept;

        float& operator[] (int i) noexcept              { return (&x)[i]; }
        float operator[] (int i) const noexcept         { return (&x)[i]; }
        float* get() noexcept                   { return &x; }
        const float* get() const noexcept       { return &x; }

        vec4& operator+= (const vec4& v) noexcept   { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
        vec4& operator-= (const vec4& v) noexcept   { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
        vec4& operator*= (float s) noexcept         { x *= s; y *= s; z *= s; w *= s; return *this; }

        float x, y, z, w;
    };

    constexpr vec3::vec3 (const vec4& v) noexcept : x (v.x), y (v.y), z (v.z), w (0.0f) {}

    //==============================================================================
    /** A world position in double precision, with a spare double. */
    struct alignas (16) dvec3
    {
        constexpr dvec3() noexcept : x (0.0), y (0.0), z (0.0), w (0.0) {}
        constexpr dvec3 (double x_, double y_, double z_) noexcept : x (x_), y (y_), z (z_), w (0.0) {}
        constexpr explicit dvec3 (double v) noexcept : x (v), y (v), z (v), w (0.0) {}

        /** v widened to double; spare 0. */
        constexpr explicit dvec3 (const vec3& v) noexcept : x (v.x), y (v.y), z (v.z), w (0.0) {}

        double& operator[] (int i) noexcept             { return (&x)[i]; }
        double operator[] (int i) const noexcept        { return (&x)[i]; }
        double* get() noexcept                  { return &x; }
        const double* get() const noexcept      { return &x; }

        dvec3& operator+= (const dvec3& v) noexcept     { x += v.x; y += v.y; z += v.z; return *this; }
        dvec3& operator-= (const dvec3& v) noexcept     { x -= v.x; y -= v.y; z -= v.z; return *this; }
        dvec3& operator*= (double s) noexcept           { x *= s; y *= s; z *= s; return *this; }

        double x, y, z;
        double w;   // spare: not part of the value
    };

    constexpr vec3::vec3 (const dvec3& v) noexcept : x ((float) v.x), y ((float) v.y), z ((float) v.z), w (0.0f) {}

    //==============================================================================
    /** A homogeneous point in double precision. */
    struct alignas (16) dvec4
    {
        constexpr dvec4() noexcept : x (0.0), y (0.0), z (0.0), w (0.0) {}
        constexpr dvec4 (double x_, double y_, double z_, double w_) noexcept : x (x_), y (y_), z (z_), w (w_) {}
        constexpr explicit dvec4 (double v) noexcept : x (v), y (v), z (v), w (v) {}
        constexpr dvec4 (const dvec3& v, double w_) noexcept : x (v.x), y (v.y), z (v.z), w (w_) {}

        /** v widened to double. */
        constexpr explicit dvec4 (const vec4& v) noexcept : x (v.x), y (v.y), z (v.z), w (v.w) {}

        double& operator[] (int i) noexcept             { return (&x)[i]; }
        double operator[] (int i) const noexcept        { return (&x)[i]; }
        double* get() noexcept                  { return &x; }
        const double* get() const noexcept      { return &x; }

        dvec4& operator+= (const dvec4& v) noexcept     { x += v.x; y += v.y; z += v.z; w += v.w; return *this; }
        dvec4& operator-= (const dvec4& v) noexcept     { x -= v.x; y -= v.y; z -= v.z; w -= v.w; return *this; }
        dvec4& operator*= (double s) noexcept           { x *= s; y *= s; z *= s; w *= s; return *this; }

        double x, y, z, w;
    };

    constexpr vec4::vec4 (const dvec4& v) noexcept : x ((float) v.x), y ((float) v.y), z ((float) v.z), w ((float) v.w) {}

    //==============================================================================
    /** An integer vector for grids and packed data, with a spare int. */
    struct alignas (16) ivec3
    {
        constexpr ivec3() noexcept : x (0), y (0), z (0), w (0) {}
        constexpr ivec3 (int x_, int y_, int z_) noexcept : x (x_), y (y_), z (z_), w (0) {}
        constexpr explicit ivec3 (int v) noexcept : x (v), y (v), z (v), w (0) {}

        int& operator[] (int i) noexcept                { return (&x)[i]; }
        int operator[] (int i) const noexcept           { return (&x)[i]; }

        std::int32_t x, y, z;
        std::int32_t w;     // spare: not part of the value
    };

    /** An integer vector of four components. */
    struct alignas (16) ivec4
    {
        constexpr ivec4() noexcept : x (0), y (0), z (0), w (0) {}
        constexpr ivec4 (int x_, int y_, int z_, int w_) noexcept : x (x_), y (y_), z (z_), w (w_) {}
        constexpr explicit ivec4 (int v) noexcept : x (v), y (v), z (v), w (v) {}

        int& operator[] (int i) noexcept                { return (&x)[i]; }
        int operator[] (int i) const noexcept           { return (&x)[i]; }

        std::int32_t x, y, z, w;
    };

    //==============================================================================
    /** A rotation: vector part x, y, z and scalar part w. The rotation by angle a about the unit
        axis n is (n sin (a/2), cos (a/2)).

        Note that the four-float constructor is the axis-and-angle form; components are given
        through a vec4.
    */
    struct alignas (16) quat
    {
        constexpr quat() noexcept : x (0.0f), y (0.0f), z (0.0f), w (0.0f) {}

        /** The four components x, y, z, w of v. */
        constexpr explicit quat (const vec4& v) noexcept : x (v.x), y (v.y), z (v.z), w (v.w) {}

        /** The rotation of a rotation matrix's 3 x 3 part (see mat3::getQuat). */
        explicit quat (const mat3& m) noexcept;
        explicit quat (const mat4& m) noexcept;
        explicit quat (const dmat4& m) noexcept;

        /** The rotation by angle degrees about axis (normalised first). */
        quat (const vec3& axis, float angle) noexcept                   { set (axis, angle); }
        quat (float axisX, float axisY, float axisZ, float angle) noexcept   { set (axisX, axisY, axisZ, angle); }

        /** qX (angleX) * qY (angleY) * qZ (angleZ): a vector is turned about Z first, then Y, then X. */
        quat (float angleX, float angleY, float angleZ) noexcept        { set (angleX, angleY, angleZ); }

        void set (const vec3& axis, float angle) noexcept;
        void set (float axisX, float axisY, float axisZ, float angle) noexcept;
        void set (float angleX, float angleY, float angleZ) noexcept;

        /** The rotation matrix R (q) built from the components as they are (no normalisation). */
        mat3 getMat3() const noexcept;

        /** The unit axis and the angle in degrees, in (-180, 180]. */
        void getAxisAngle (vec3& axis, float& angle) const noexcept;

        float& operator[] (int i) noexcept              { return (&x)[i]; }
        float operator[] (int i) const noexcept         { return (&x)[i]; }
        float* get() noexcept                   { return &x; }
        const float* get() const noexcept       { return &x; }

        float x, y, z, w;
    };

    //==============================================================================
    /** A 3 x 3 matrix stored as three columns of four floats (the layout of a mat4's first three
        columns); the fourth float of each column is spare.
    */
    struct alignas (16) mat3
    {
        constexpr mat3() noexcept : m {} {}

        /** All nine elements v; spares 0. */
        constexpr explicit mat3 (float v) noexcept : m { v, v, v, 0, v, v, v, 0, v, v, v, 0 } {}

        /** The upper-left 3 x 3 of m, its spares included. */
        explicit mat3 (const mat4& m) noexcept;

        /** The 3 x 3 part of m narrowed to float; spares 0. */
        explicit mat3 (const dmat4& m) noexcept;

        /** Twelve elements in memory order, column by column. */
        constexpr mat3 (float c00, float c10, float c20, float c01, float c11, float c21,
                        float c02, float c12, float c22) noexcept
            : m { c00, c10, c20, 0, c01, c11, c21, 0, c02, c12, c22, 0 } {}

        /** Row i as a vector; spare 0. */
        vec3 getRow (int i) const noexcept          { return vec3 (m[i], m[i + 4], m[i + 8]); }
        void setRow (int i, const vec3& v) noexcept { m[i] = v.x; m[i + 4] = v.y; m[i + 8] = v.z; }

        /** Column i as a vector; spare 0. */
        vec3 getColumn (int i) const noexcept       { return vec3 (m[4 * i], m[4 * i + 1], m[4 * i + 2]); }

        /** Sets column i's three elements; its spare is left untouched. */
        void setColumn (int i, const vec3& v) noexcept  { m[4 * i] = v.x; m[4 * i + 1] = v.y; m[4 * i + 2] = v.z; }

        vec3 getDiagonal() const noexcept           { return vec3 (m00, m11, m22); }
        void setIdentity() noexcept;
        void setZero() noexcept;

        /** The rotation of this matrix as a quaternion (not orthonormalised first). */
        quat getQuat() const noexcept;

        float& operator() (int row, int column) noexcept        { return m[4 * column + row]; }
        float operator() (int row, int column) const noexcept   { return m[4 * column + row]; }

        union
        {
            float m[12];
            struct
            {
                float m00, m10, m20, m30;
                float m01, m11, m21, m31;
                float m02, m12, m22, m32;
            };
        };
    };

    //==============================================================================
    /** A 4 x 4 transform or projection, column-major; the translation is at 12, 13, 14. */
    struct alignas (16) mat4
    {
        constexpr mat4() noexcept : m {} {}

        /** All sixteen elements v. */
        constexpr explicit mat4 (float v) noexcept : m { v, v, v, v, v, v, v, v, v, v, v, v, v, v, v, v } {}

        /** Sixteen elements in memory order, column by column. */
        constexpr mat4 (float c00, float c10, float c20, float c30, float c01, float c11, float c21, float c31,
                        float c02, float c12, float c22, float c32, float c03, float c13, float c23, float c33) noexcept
            : m { c00, c10, c20, c30, c01, c11, c21, c31, c02, c12, c22, c32, c03, c13, c23, c33 } {}

        /** 3 x 3 part m, translation 0 (or t), bottom row (0, 0, 0, 1). */
        explicit mat4 (const mat3& m) noexcept;
        mat4 (const mat3& m, const vec3& t) noexcept;

        /** The 3 x 3 part and translation of m narrowed to float, bottom row (0, 0, 0, 1). */
        explicit mat4 (const dmat4& m) noexcept;

        /** R (q), translation 0 (or t), bottom row (0, 0, 0, 1). */
        explicit mat4 (const quat& q) noexcept;
        mat4 (const quat& q, const vec3& t) noexcept;

        vec4 getRow (int i) const noexcept;
        vec4 getColumn (int i) const noexcept;

        /** x, y, z of column i, or of row i; fourth float 0. */
        vec3 getColumn3 (int i) const noexcept      { return vec3 (m[4 * i], m[4 * i + 1], m[4 * i + 2]); }
        vec3 getRow3 (int i) const noexcept         { return vec3 (m[i], m[i + 4], m[i + 8]); }

        void setColumn (int i, const vec4& v) noexcept  { m[4 * i] = v.x; m[4 * i + 1] = v.y; m[4 * i + 2] = v.z; m[4 * i + 3] = v.w; }
        void setRow (int i, const vec4& v) noexcept     { m[i] = v.x; m[i + 4] = v.y; m[i + 8] = v.z; m[i + 12] = v.w; }

        /** Column 3's x, y, z := v; m33 untouched. */
        void setTranslate (const vec3& v) noexcept  { m03 = v.x; m13 = v.y; m23 = v.z; }
        vec3 getTranslate() const noexcept          { return vec3 (m03, m13, m23); }

        /** Row 2 := v (elements m20, m21, m22, m23). */
        void setRow2 (const vec4& v) noexcept       { setRow (2, v); }

        void setIdentity() noexcept;
        void setZero() noexcept                     { *this = mat4(); }

        /** The identity matrix. */
        static const mat4& identity() noexcept;

        float& operator() (int row, int column) noexcept        { return m[4 * column + row]; }
        float operator() (int row, int column) const noexcept   { return m[4 * column + row]; }

        mat4& operator*= (float s) noexcept         { for (auto& e : m) e *= s; return *this; }
        mat4& operator-= (const mat4& b) noexcept   { for (int i = 0; i < 16; ++i) m[i] -= b.m[i]; return *this; }

        union
        {
            float m[16];
            struct
            {
                float m00, m10, m20, m30;
                float m01, m11, m21, m31;
                float m02, m12, m22, m32;
                float m03, m13, m23, m33;
            };
        };
    };

    //==============================================================================
    /** An affine world transform in double precision: the 3 x 3 part at 3c + r, the translation
        at 9, 10, 11; the bottom row (0, 0, 0, 1) is implied.
    */
    struct alignas (16) dmat4
    {
        constexpr dmat4() noexcept : m {} {}

        /** All twelve stored elements v. */
        constexpr explicit dmat4 (double v) noexcept : m { v, v, v, v, v, v, v, v, v, v, v, v } {}

        /** Twelve elements in memory order: the three columns of the 3 x 3 part, then the translation. */
        constexpr dmat4 (double c00, double c10, double c20, double c01, double c11, double c21,
                         double c02, double c12, double c22, double c03, double c13, double c23) noexcept
            : m { c00, c10, c20, c01, c11, c21, c02, c12, c22, c03, c13, c23 } {}

        /** The 3 x 3 part and translation of m widened; m's bottom row is dropped. */
        explicit dmat4 (const mat4& m) noexcept;

        /** 3 x 3 part m widened, translation t. */
        dmat4 (const mat3& m, const dvec3& t) noexcept;

        /** R (q) widened, translation 0 (or t). */
        explicit dmat4 (const quat& q) noexcept;
        dmat4 (const quat& q, const dvec3& t) noexcept;

        dvec3 getColumn3 (int i) const noexcept     { return dvec3 (m[3 * i], m[3 * i + 1], m[3 * i + 2]); }
        dvec3 getTranslate() const noexcept         { return dvec3 (m03, m13, m23); }
        void setTranslate (const dvec3& v) noexcept { m03 = v.x; m13 = v.y; m23 = v.z; }

        double& operator() (int row, int column) noexcept       { return m[3 * column + row]; }
        double operator() (int row, int column) const noexcept  { return m[3 * column + row]; }

        dmat4& operator+= (const dmat4& b) noexcept { for (int i = 0; i < 12; ++i) m[i] += b.m[i]; return *this; }
        dmat4& operator-= (const dmat4& b) noexcept { for (int i = 0; i < 12; ++i) m[i] -= b.m[i]; return *this; }
        dmat4& operator*= (double s) noexcept       { for (auto& e : m) e *= s; return *this; }

        union
        {
            double m[12];
            struct
            {
                double m00, m10, m20;
                double m01, m11, m21;
                double m02, m12, m22;
                double m03, m13, m23;
            };
        };
    };

    //==============================================================================
    // Named constants.
    inline constexpr vec3 vec3_zero (0.0f, 0.0f, 0.0f);
    inline constexpr vec3 vec3_one (1.0f, 1.0f, 1.0f);
    inline constexpr vec3 vec3_epsilon (mathEpsilon, mathEpsilon, mathEpsilon);
    inline constexpr vec3 vec3_infinity (mathInfinity, mathInfinity, mathInfinity);
    inline constexpr vec4 vec4_zero (0.0f);
    inline constexpr vec4 vec4_one (1.0f);
    inline constexpr vec4 vec4_epsilon (mathEpsilon);
    inline constexpr vec4 vec4_infinity (mathInfinity);
    inline constexpr dvec3 dvec3_zero (0.0);
    inline constexpr dvec3 dvec3_one (1.0);
    inline constexpr dvec3 dvec3_epsilon (mathEpsilonD);
    inline constexpr dvec3 dvec3_infinity (1e9);
    inline constexpr dvec4 dvec4_zero (0.0);
    inline constexpr dvec4 dvec4_one (1.0);
    inline constexpr dvec4 dvec4_epsilon (mathEpsilonD);
    inline constexpr dvec4 dvec4_infinity (1e9);
    inline constexpr ivec3 ivec3_zero (0);
    inline constexpr ivec3 ivec3_one (1);
    inline constexpr ivec4 ivec4_zero (0);
    inline constexpr ivec4 ivec4_one (1);
    inline constexpr mat3 mat3_identity (1, 0, 0, 0, 1, 0, 0, 0, 1);
    inline constexpr mat4 mat4_zero (0.0f);
    inline constexpr mat4 mat4_one (1.0f);
    inline constexpr mat4 mat4_identity (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    inline constexpr dmat4 dmat4_zero (0.0);
    inline constexpr dmat4 dmat4_one (1.0);
    inline constexpr dmat4 dmat4_identity (1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0);
    inline constexpr quat quat_identity (vec4 (0.0f, 0.0f, 0.0f, 1.0f));

    inline const mat4& mat4::identity() noexcept     { return mat4_identity; }

    //==============================================================================
    // vec2
    inline vec2& min (vec2& ret, const vec2& a, const vec2& b) noexcept    { ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); return ret; }
    inline vec2& max (vec2& ret, const vec2& a, const vec2& b) noexcept    { ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); return ret; }
    inline vec2 operator+ (const vec2& a, const vec2& b) noexcept  { return vec2 (a.x + b.x, a.y + b.y); }
    inline vec2 operator- (const vec2& a, const vec2& b) noexcept  { return vec2 (a.x - b.x, a.y - b.y); }
    inline vec2 operator* (const vec2& a, float s) noexcept        { return vec2 (a.x * s, a.y * s); }

    //==============================================================================
    // vec3: the four-lane operations (min, max, clamp, saturate, lerp) work on the spare too.
    inline vec3& add (vec3& ret, const vec3& a, const vec3& b) noexcept    { ret.x = a.x + b.x; ret.y = a.y + b.y; ret.z = a.z + b.z; return ret; }
    inline vec3& sub (vec3& ret, const vec3& a, const vec3& b) noexcept    { ret.x = a.x - b.x; ret.y = a.y - b.y; ret.z = a.z - b.z; return ret; }
    inline vec3& mul (vec3& ret, const vec3& a, float s) noexcept          { ret.x = a.x * s; ret.y = a.y * s; ret.z = a.z * s; return ret; }
    inline vec3& mul (vec3& ret, const vec3& a, const vec3& b) noexcept    { ret.x = a.x * b.x; ret.y = a.y * b.y; ret.z = a.z * b.z; return ret; }
    inline vec3& mad (vec3& ret, const vec3& a, float s, const vec3& b) noexcept { ret.x = a.x * s + b.x; ret.y = a.y * s + b.y; ret.z = a.z * s + b.z; return ret; }
    inline float dot (const vec3& a, const vec3& b) noexcept               { return a.x * b.x + a.y * b.y + a.z * b.z; }
    inline float length2 (const vec3& v) noexcept                          { return dot (v, v); }
    inline float length (const vec3& v) noexcept                           { return std::sqrt (dot (v, v)); }

    inline vec3& cross (vec3& ret, const vec3& a, const vec3& b) noexcept
    {
        const float x = a.y * b.z - a.z * b.y, y = a.z * b.x - a.x * b.z, z = a.x * b.y - a.y * b.x;
        ret.x = x; ret.y = y; ret.z = z;
        return ret;
    }

    /** v times the floored reciprocal square root of its squared length; v's spare is kept. */
    inline vec3& normalize (vec3& ret, const vec3& v) noexcept
    {
        const float r = rsqrt (dot (v, v));
        ret.x = v.x * r; ret.y = v.y * r; ret.z = v.z * r; ret.w = v.w;
        return ret;
    }

    inline vec3& lerp (vec3& ret, const vec3& a, const vec3& b, float k) noexcept
    {
        ret.x = a.x + (b.x - a.x) * k; ret.y = a.y + (b.y - a.y) * k;
        ret.z = a.z + (b.z - a.z) * k; ret.w = a.w + (b.w - a.w) * k;
        return ret;
    }

    inline vec3& min (vec3& ret, const vec3& a, const vec3& b) noexcept
    {
        ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); ret.w = minOf (a.w, b.w);
        return ret;
    }

    inline vec3& max (vec3& ret, const vec3& a, const vec3& b) noexcept
    {
        ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); ret.w = maxOf (a.w, b.w);
        return ret;
    }

    /** min (max (v, lo), hi) on all four lanes: when lo > hi the result is hi. */
    inline vec3& clamp (vec3& ret, const vec3& v, const vec3& lo, const vec3& hi) noexcept
    {
        ret.x = clampOf (v.x, lo.x, hi.x); ret.y = clampOf (v.y, lo.y, hi.y);
        ret.z = clampOf (v.z, lo.z, hi.z); ret.w = clampOf (v.w, lo.w, hi.w);
        return ret;
    }

    inline vec3& saturate (vec3& ret, const vec3& v) noexcept  { return clamp (ret, v, vec3_zero, vec3_one); }

    inline vec3 operator+ (const vec3& a, const vec3& b) noexcept  { return vec3 (a.x + b.x, a.y + b.y, a.z + b.z); }
    inline vec3 operator- (const vec3& a, const vec3& b) noexcept  { return vec3 (a.x - b.x, a.y - b.y, a.z - b.z); }
    inline vec3 operator- (const vec3& a) noexcept                 { return vec3 (-a.x, -a.y, -a.z); }
    inline vec3 operator* (const vec3& a, float s) noexcept        { return vec3 (a.x * s, a.y * s, a.z * s); }
    inline vec3 operator* (float s, const vec3& a) noexcept        { return vec3 (a.x * s, a.y * s, a.z * s); }
    inline vec3 operator* (const vec3& a, const vec3& b) noexcept  { return vec3 (a.x * b.x, a.y * b.y, a.z * b.z); }
    inline vec3 operator/ (const vec3& a, float s) noexcept        { return vec3 (a.x / s, a.y / s, a.z / s); }
    inline vec3 cross (const vec3& a, const vec3& b) noexcept      { vec3 r; return cross (r, a, b); }
    inline vec3 normalize (const vec3& v) noexcept                 { vec3 r; return normalize (r, v); }
    inline vec3 min (const vec3& a, const vec3& b) noexcept        { vec3 r; return min (r, a, b); }
    inline vec3 max (const vec3& a, const vec3& b) noexcept        { vec3 r; return max (r, a, b); }
    inline vec3 lerp (const vec3& a, const vec3& b, float k) noexcept   { vec3 r; return lerp (r, a, b, k); }

    //==============================================================================
    // vec4
    inline vec4& add (vec4& ret, const vec4& a, const vec4& b) noexcept    { ret.x = a.x + b.x; ret.y = a.y + b.y; ret.z = a.z + b.z; ret.w = a.w + b.w; return ret; }
    inline vec4& sub (vec4& ret, const vec4& a, const vec4& b) noexcept    { ret.x = a.x - b.x; ret.y = a.y - b.y; ret.z = a.z - b.z; ret.w = a.w - b.w; return ret; }
    inline vec4& mul (vec4& ret, const vec4& a, float s) noexcept          { ret.x = a.x * s; ret.y = a.y * s; ret.z = a.z * s; ret.w = a.w * s; return ret; }
    inline vec4& mul (vec4& ret, const vec4& a, const vec4& b) noexcept    { ret.x = a.x * b.x; ret.y = a.y * b.y; ret.z = a.z * b.z; ret.w = a.w * b.w; return ret; }
    inline float dot (const vec4& a, const vec4& b) noexcept               { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    /** The dot product of the first three components (the script's dot3). */
    inline float dot3 (const vec4& a, const vec4& b) noexcept              { return a.x * b.x + a.y * b.y + a.z * b.z; }

    /** The signed distance of a point to a plane (normal x, y, z, distance w). */
    inline float dot (const vec4& plane, const vec3& p) noexcept           { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

    inline float length2 (const vec4& v) noexcept                          { return dot (v, v); }
    inline float length (const vec4& v) noexcept                           { return std::sqrt (dot (v, v)); }

    inline vec4& normalize (vec4& ret, const vec4& v) noexcept
    {
        const float r = rsqrt (dot (v, v));
        ret.x = v.x * r; ret.y = v.y * r; ret.z = v.z * r; ret.w = v.w * r;
        return ret;
    }

    inline vec4& lerp (vec4& ret, const vec4& a, const vec4& b, float k) noexcept
    {
        ret.x = a.x + (b.x - a.x) * k; ret.y = a.y + (b.y - a.y) * k;
        ret.z = a.z + (b.z - a.z) * k; ret.w = a.w + (b.w - a.w) * k;
        return ret;
    }

    inline vec4& min (vec4& ret, const vec4& a, const vec4& b) noexcept
    {
        ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); ret.w = minOf (a.w, b.w);
        return ret;
    }

    inline vec4& max (vec4& ret, const vec4& a, const vec4& b) noexcept
    {
        ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); ret.w = maxOf (a.w, b.w);
        return ret;
    }

    inline vec4& clamp (vec4& ret, const vec4& v, const vec4& lo, const vec4& hi) noexcept
    {
        ret.x = clampOf (v.x, lo.x, hi.x); ret.y = clampOf (v.y, lo.y, hi.y);
        ret.z = clampOf (v.z, lo.z, hi.z); ret.w = clampOf (v.w, lo.w, hi.w);
        return ret;
    }

    inline vec4& saturate (vec4& ret, const vec4& v) noexcept  { return clamp (ret, v, vec4_zero, vec4_one); }

    /** 1 when all four components differ by less than 1e-6. */
    inline int compare (const vec4& a, const vec4& b) noexcept
    {
        return std::fabs (a.x - b.x) < mathEpsilon && std::fabs (a.y - b.y) < mathEpsilon
            && std::fabs (a.z - b.z) < mathEpsilon && std::fabs (a.w - b.w) < mathEpsilon;
    }

    inline bool operator== (const vec4& a, const vec4& b) noexcept { return compare (a, b) != 0; }
    inline bool operator!= (const vec4& a, const vec4& b) noexcept { return compare (a, b) == 0; }

    /** Every sign bit flipped. */
    inline vec4 operator- (const vec4& a) noexcept                 { return vec4 (-a.x, -a.y, -a.z, -a.w); }
    inline vec4 operator+ (const vec4& a, const vec4& b) noexcept  { return vec4 (a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w); }
    inline vec4 operator- (const vec4& a, const vec4& b) noexcept  { return vec4 (a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w); }
    inline vec4 operator* (const vec4& a, float s) noexcept        { return vec4 (a.x * s, a.y * s, a.z * s, a.w * s); }
    inline vec4 operator* (const vec4& a, const vec4& b) noexcept  { return vec4 (a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w); }
    inline vec4 normalize (const vec4& v) noexcept                 { vec4 r; return normalize (r, v); }
    inline vec4 min (const vec4& a, const vec4& b) noexcept        { vec4 r; return min (r, a, b); }
    inline vec4 max (const vec4& a, const vec4& b) noexcept        { vec4 r; return max (r, a, b); }
    inline vec4 lerp (const vec4& a, const vec4& b, float k) noexcept   { vec4 r; return lerp (r, a, b, k); }

    //==============================================================================
    // dvec3
    inline double dot (const dvec3& a, const dvec3& b) noexcept            { return a.x * b.x + a.y * b.y + a.z * b.z; }
    inline double length2 (const dvec3& v) noexcept                        { return dot (v, v); }
    inline double length (const dvec3& v) noexcept                         { return std::sqrt (dot (v, v)); }

    inline dvec3& cross (dvec3& ret, const dvec3& a, const dvec3& b) noexcept
    {
        const double x = a.y * b.z - a.z * b.y, y = a.z * b.x - a.x * b.z, z = a.x * b.y - a.y * b.x;
        ret.x = x; ret.y = y; ret.z = z;
        return ret;
    }

    inline dvec3& normalize (dvec3& ret, const dvec3& v) noexcept
    {
        const double r = rsqrt (dot (v, v));
        ret.x = v.x * r; ret.y = v.y * r; ret.z = v.z * r; ret.w = v.w;
        return ret;
    }

    /** a + (b - a) k; spare 0. */
    inline dvec3& lerp (dvec3& ret, const dvec3& a, const dvec3& b, double k) noexcept
    {
        ret.x = a.x + (b.x - a.x) * k; ret.y = a.y + (b.y - a.y) * k; ret.z = a.z + (b.z - a.z) * k; ret.w = 0.0;
        return ret;
    }

    /** Component minimum; the spare is taken from a. */
    inline dvec3& min (dvec3& ret, const dvec3& a, const dvec3& b) noexcept
    {
        ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); ret.w = a.w;
        return ret;
    }

    inline dvec3& max (dvec3& ret, const dvec3& a, const dvec3& b) noexcept
    {
        ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); ret.w = a.w;
        return ret;
    }

    /** min (max (v, lo), hi); v's spare is kept. */
    inline dvec3& clamp (dvec3& ret, const dvec3& v, const dvec3& lo, const dvec3& hi) noexcept
    {
        ret.x = clampOf (v.x, lo.x, hi.x); ret.y = clampOf (v.y, lo.y, hi.y); ret.z = clampOf (v.z, lo.z, hi.z); ret.w = v.w;
        return ret;
    }

    inline dvec3& saturate (dvec3& ret, const dvec3& v) noexcept   { return clamp (ret, v, dvec3_zero, dvec3_one); }

    inline dvec3 operator+ (const dvec3& a, const dvec3& b) noexcept   { return dvec3 (a.x + b.x, a.y + b.y, a.z + b.z); }
    inline dvec3 operator- (const dvec3& a, const dvec3& b) noexcept   { return dvec3 (a.x - b.x, a.y - b.y, a.z - b.z); }
    inline dvec3 operator- (const dvec3& a) noexcept                   { return dvec3 (-a.x, -a.y, -a.z); }
    inline dvec3 operator* (const dvec3& a, double s) noexcept         { return dvec3 (a.x * s, a.y * s, a.z * s); }
    inline dvec3 cross (const dvec3& a, const dvec3& b) noexcept       { dvec3 r; return cross (r, a, b); }
    inline dvec3 normalize (const dvec3& v) noexcept                   { dvec3 r; return normalize (r, v); }

    //==============================================================================
    // dvec4
    inline double dot (const dvec4& a, const dvec4& b) noexcept            { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    inline double length2 (const dvec4& v) noexcept                        { return dot (v, v); }
    inline double length (const dvec4& v) noexcept                         { return std::sqrt (dot (v, v)); }

    /** The signed distance of a point to a plane. */
    inline double dot (const dvec4& plane, const dvec3& p) noexcept        { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

    inline dvec4& normalize (dvec4& ret, const dvec4& v) noexcept
    {
        const double r = rsqrt (dot (v, v));
        ret.x = v.x * r; ret.y = v.y * r; ret.z = v.z * r; ret.w = v.w * r;
        return ret;
    }

    inline dvec4& lerp (dvec4& ret, const dvec4& a, const dvec4& b, double k) noexcept
    {
        ret.x = a.x + (b.x - a.x) * k; ret.y = a.y + (b.y - a.y) * k;
        ret.z = a.z + (b.z - a.z) * k; ret.w = a.w + (b.w - a.w) * k;
        return ret;
    }

    inline dvec4& min (dvec4& ret, const dvec4& a, const dvec4& b) noexcept
    {
        ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); ret.w = minOf (a.w, b.w);
        return ret;
    }

    inline dvec4& max (dvec4& ret, const dvec4& a, const dvec4& b) noexcept
    {
        ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); ret.w = maxOf (a.w, b.w);
        return ret;
    }

    inline dvec4& clamp (dvec4& ret, const dvec4& v, const dvec4& lo, const dvec4& hi) noexcept
    {
        ret.x = clampOf (v.x, lo.x, hi.x); ret.y = clampOf (v.y, lo.y, hi.y);
        ret.z = clampOf (v.z, lo.z, hi.z); ret.w = clampOf (v.w, lo.w, hi.w);
        return ret;
    }

    inline dvec4& saturate (dvec4& ret, const dvec4& v) noexcept   { return clamp (ret, v, dvec4_zero, dvec4_one); }

    //==============================================================================
    // Integer vectors. lerp takes k as a 16.16 fixed-point fraction (65536 means 1): the
    // difference is multiplied by k in 32 bits (wrapping) and shifted right arithmetically.
    namespace detail
    {
        inline std::int32_t fixedLerp (std::int32_t a, std::int32_t b, std::int32_t k) noexcept
        {
            const auto product = (std::int32_t) ((std::uint32_t) ((std::uint32_t) b - (std::uint32_t) a) * (std::uint32_t) k);
            return (std::int32_t) ((std::uint32_t) a + (std::uint32_t) (product >> 16));
        }

        /** v < lo gives lo, otherwise v > hi gives hi, otherwise v. */
        constexpr std::int32_t clampInt (std::int32_t v, std::int32_t lo, std::int32_t hi) noexcept
        {
            return v < lo ? lo : (v > hi ? hi : v);
        }
    }

    inline ivec3& min (ivec3& ret, const ivec3& a, const ivec3& b) noexcept    { ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); return ret; }
    inline ivec3& max (ivec3& ret, const ivec3& a, const ivec3& b) noexcept    { ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); return ret; }
    inline ivec4& min (ivec4& ret, const ivec4& a, const ivec4& b) noexcept    { ret.x = minOf (a.x, b.x); ret.y = minOf (a.y, b.y); ret.z = minOf (a.z, b.z); ret.w = minOf (a.w, b.w); return ret; }
    inline ivec4& max (ivec4& ret, const ivec4& a, const ivec4& b) noexcept    { ret.x = maxOf (a.x, b.x); ret.y = maxOf (a.y, b.y); ret.z = maxOf (a.z, b.z); ret.w = maxOf (a.w, b.w); return ret; }

    inline ivec3& clamp (ivec3& ret, const ivec3& v, const ivec3& lo, const ivec3& hi) noexcept
    {
        ret.x = detail::clampInt (v.x, lo.x, hi.x); ret.y = detail::clampInt (v.y, lo.y, hi.y); ret.z = detail::clampInt (v.z, lo.z, hi.z);
        return ret;
    }

    inline ivec4& clamp (ivec4& ret, const ivec4& v, const ivec4& lo, const ivec4& hi) noexcept
    {
        ret.x = detail::clampInt (v.x, lo.x, hi.x); ret.y = detail::clampInt (v.y, lo.y, hi.y);
        ret.z = detail::clampInt (v.z, lo.z, hi.z); ret.w = detail::clampInt (v.w, lo.w, hi.w);
        return ret;
    }

    inline ivec3& lerp (ivec3& ret, const ivec3& a, const ivec3& b, int k) noexcept
    {
        ret.x = detail::fixedLerp (a.x, b.x, k); ret.y = detail::fixedLerp (a.y, b.y, k); ret.z = detail::fixedLerp (a.z, b.z, k);
        return ret;
    }

    inline ivec4& lerp (ivec4& ret, const ivec4& a, const ivec4& b, int k) noexcept
    {
        ret.x = detail::fixedLerp (a.x, b.x, k); ret.y = detail::fixedLerp (a.y, b.y, k);
        ret.z = detail::fixedLerp (a.z, b.z, k); ret.w = detail::fixedLerp (a.w, b.w, k);
        return ret;
    }

    //==============================================================================
    // quat
    inline float dot (const quat& a, const quat& b) noexcept   { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    inline int compare (const quat& a, const quat& b) noexcept
    {
        return std::fabs (a.x - b.x) < mathEpsilon && std::fabs (a.y - b.y) < mathEpsilon
            && std::fabs (a.z - b.z) < mathEpsilon && std::fabs (a.w - b.w) < mathEpsilon;
    }

    inline bool operator== (const quat& a, const quat& b) noexcept { return compare (a, b) != 0; }
    inline bool operator!= (const quat& a, const quat& b) noexcept { return compare (a, b) == 0; }

    /** The conjugate (-x, -y, -z, w): the inverse of a unit quaternion. */
    inline quat inverse (const quat& q) noexcept       { return quat (vec4 (-q.x, -q.y, -q.z, q.w)); }

    //==============================================================================
    // Whole-matrix component-wise arithmetic.
    inline mat3& add (mat3& ret, const mat3& a, const mat3& b) noexcept    { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] + b.m[i]; return ret; }
    inline mat3& sub (mat3& ret, const mat3& a, const mat3& b) noexcept    { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] - b.m[i]; return ret; }
    inline mat3& mul (mat3& ret, const mat3& a, float s) noexcept          { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] * s; return ret; }
    inline mat4& add (mat4& ret, const mat4& a, const mat4& b) noexcept    { for (int i = 0; i < 16; ++i) ret.m[i] = a.m[i] + b.m[i]; return ret; }
    inline mat4& sub (mat4& ret, const mat4& a, const mat4& b) noexcept    { for (int i = 0; i < 16; ++i) ret.m[i] = a.m[i] - b.m[i]; return ret; }
    inline mat4& mul (mat4& ret, const mat4& a, float s) noexcept          { for (int i = 0; i < 16; ++i) ret.m[i] = a.m[i] * s; return ret; }
    inline dmat4& add (dmat4& ret, const dmat4& a, const dmat4& b) noexcept { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] + b.m[i]; return ret; }
    inline dmat4& sub (dmat4& ret, const dmat4& a, const dmat4& b) noexcept { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] - b.m[i]; return ret; }
    inline dmat4& mul (dmat4& ret, const dmat4& a, double s) noexcept      { for (int i = 0; i < 12; ++i) ret.m[i] = a.m[i] * s; return ret; }

    inline mat4 operator- (const mat4& a) noexcept      { mat4 r; for (int i = 0; i < 16; ++i) r.m[i] = -a.m[i]; return r; }
    inline dmat4 operator- (const dmat4& a) noexcept    { dmat4 r; for (int i = 0; i < 12; ++i) r.m[i] = -a.m[i]; return r; }

    /** 1 when all sixteen elements differ by less than 1e-6. */
    int compare (const mat4& a, const mat4& b) noexcept;

    /** Relative: 1 when every |a - b| < (|a| + |b| + 1) epsilon, tested in index order. */
    int compare (const mat4& a, const mat4& b, float epsilon) noexcept;

    /** 1 when all twelve elements differ by less than the float 1e-6 widened. */
    int compare (const dmat4& a, const dmat4& b) noexcept;

    /** The relative comparison in double. */
    int compare (const dmat4& a, const dmat4& b, double epsilon) noexcept;

    inline bool operator== (const mat4& a, const mat4& b) noexcept     { return compare (a, b) != 0; }
    inline bool operator!= (const mat4& a, const mat4& b) noexcept     { return compare (a, b) == 0; }
    inline bool operator== (const dmat4& a, const dmat4& b) noexcept   { return compare (a, b) != 0; }
    inline bool operator!= (const dmat4& a, const dmat4& b) noexcept   { return compare (a, b) == 0; }

    //==============================================================================
    /** The cubic Bernstein polynomial with control values p.x, p.y, p.z, p.w at k. */
    float bezier (const vec4& p, float k) noexcept;

    /** The same with double control values: the weights in float, the sum in double. */
    double bezier (const dvec4& p, float k) noexcept;
}
