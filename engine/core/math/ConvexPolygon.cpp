#include "engine/core/math/ConvexPolygon.h"

namespace kvn
{
    void ConvexPolygon::clear() noexcept
    {
        vertices.clear();
        indices.clear();
    }

    int ConvexPolygon::create (const vec3* points, int numPoints, const vec3& normal)
    {
        clear();

        if (numPoints < 3)
            return 0;

        VectorStack<vec3, 64> remaining;
        for (int i = 0; i < numPoints; ++i)
            remaining.append (points[i]);

        const auto take = [&remaining, this] (int slot)
        {
            vertices.append (remaining[slot]);
            remaining[slot] = remaining.last();
            remaining.resize (remaining.size() - 1);
        };

        int start = 0;
        for (int i = 1; i < remaining.size(); ++i)
            if (remaining[i].x < remaining[start].x)
                start = i;

        take (start);

        for (int pass = 1; pass < numPoints; ++pass)
        {
            for (int slot = 0; slot < remaining.size();)
            {
                const vec3 m = remaining[slot];
                const vec3 side = cross (m - vertices.last(), normal);

                // The first vertex takes part too: it closes the outline, so a point inside the
                // polygon can never be taken once the corners around it are used up.
                bool accepted = dot (side, vertices[0] - m) >= 0.0f;

                for (int u = 0; u < remaining.size() && accepted; ++u)
                    if (u != slot && dot (side, remaining[u] - m) < 0.0f)
                        accepted = false;

                if (accepted)
                    take (slot);
                else
                    ++slot;
            }
        }

        for (int j = 2; j < vertices.size(); ++j)
        {
            indices.append (0);
            indices.append ((unsigned short) (j - 1));
            indices.append ((unsigned short) j);
        }

        return 1;
    }
}
