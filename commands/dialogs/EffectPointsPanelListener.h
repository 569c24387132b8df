#pragma once

#include <memory>

namespace pvl
{
    class EffectPointsBase;

    /** Told by a curve editor's point grid after every change of its points. */
    class EffectPointsPanelListener
    {
    public:
        virtual ~EffectPointsPanelListener() = default;

        /** The grid's new curve; null when it holds no point or only points on the 0 row. */
        virtual void effectPointsChanged (const std::shared_ptr<EffectPointsBase>& curve) = 0;
    };
}
