#include "engine/core/math/Geometry.h"
#include "engine/core/math/Intersection.h"

namespace kvn
{
    int pointInsidePolygon (const vec3& point, const vec3* vertices, const unsigned short* indices, int numIndices) noexcept
    {
        if (numIndices < 3)
            return 0;

        const vec3& c0 = vertices[indices[0]];
        const vec3 n = cross (vertices[indices[1]] - c0, vertices[indices[2]] - c0);
        return pointPolygonInside (point, vertices, indices, numIndices, n);
    }

    vec3& getClosestPoint (const vec3& point, const vec3& p0, const vec3& p1, vec3& ret) noexcept
    {
        const vec3 d = p1 - p0;
        const float l = dot (d, d);

        if (l < mathEpsilon)
        {
            ret = p0;
            return ret;
        }

        float k = dot (point - p0, d) * (1.0f / l);
        k = k < 0.0f ? 0.0f : minOf (k, 1.0f);
        ret.x = p0.x + d.x * k;
        ret.y = p0.y + d.y * k;
        ret.z = p0.z + d.z * k;
        return ret;
    }

    mat3& orthoBasis (const vec3& n, mat3& ret) noexcept
    {
        vec3 t, b;

        if (std::fabs (n.z) > 0.7f)
        {
            const float k = n.y * n.y + n.z * n.z;
            const float r = rsqrt (k);
            t = vec3 (0.0f, -n.z * r, n.y * r);
            b = vec3 (k * r, -n.x * n.y * r, -n.x * n.z * r);
        }
        else
        {
            const float k = n.x * n.x + n.y * n.y;
            const float r = rsqrt (k);
            t = vec3 (-n.y * r, n.x * r, 0.0f);
            b = vec3 (-n.x * n.z * r, -n.y * n.z * r, k * r);
        }

        ret.setColumn (0, t);
        ret.setColumn (1, b);
        ret.setColumn (2, n);
        return ret;
    }

    vec3& getTriangleNormal (vec3& ret, const vec3& c0, const vec3& c1, const vec3& c2) noexcept
    {
        const vec3 n = normalize (cross (c1 - c0, c2 - c0));
        ret.x = n.x;
        ret.y = n.y;
        ret.z = n.z;
        return ret;
    }

    int rayBoundBoxIntersectionInv (const vec3& p, const vec3& idirection, const vec3& min, const vec3& max) noexcept
    {
        float tnear[3], tfar[3];

        for (int a = 0; a < 3; ++a)
        {
            const float nearPlane = idirection[a] >= 0.0f ? min[a] : max[a];
            const float farPlane = idirection[a] >= 0.0f ? max[a] : min[a];
            tnear[a] = (nearPlane - p[a]) * idirection[a];
            tfar[a] = (farPlane - p[a]) * idirection[a];
        }

        if (tnear[0] > tfar[1] || tnear[1] > tfar[0])
            return 0;

        float tmin = maxOf (tnear[0], tnear[1]);
        float tmax = minOf (tfar[0], tfar[1]);

        if (tmin > tfar[2] || tnear[2] > tmax)
            return 0;

        tmax = minOf (tmax, tfar[2]);
        tmin = maxOf (tmin, tnear[2]);
        return tmax > 0.0f && tmin < 1.0f;
    }

    int rayTriangleIntersection (const vec3& p, const vec3& direction, const vec3& c0, const vec3& c1, const vec3& c2) noexcept
    {
        const vec3 e1 = c1 - c0, e2 = c2 - c0;
        const vec3 pv = cross (direction, e2);
        const float det = dot (pv, e1);

        if (det == 0.0f)
            return 0;

        const vec3 t = p - c0;
        const float u = dot (t, pv);
        const float v = dot (cross (t, e1), direction);

        if (det > 0.0f)
            return u >= 0.0f && u <= det && v >= 0.0f && u + v <= det;

        return u <= 0.0f && u >= det && v <= 0.0f && u + v >= det;
    }

    float getTriangleWeights (const vec3& p, const vec3& c0, const vec3& c1, const vec3& c2, float& w1, float& w2) noexcept
    {
        const float r = rsqrt (length2 (cross (c1 - c0, c2 - c0)));
        const vec3 a = c0 - p;
        w1 = length (cross (a, c2 - p)) * r;
        w2 = length (cross (a, c1 - p)) * r;
        return w2;
    }
}
