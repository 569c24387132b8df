#pragma once

namespace vorn
{
    /** The factory of a device's effect models, through which editable presets are built.

        A stand-in: the amp and effect models subsystem gives it its models; presets built from
        it here carry their stored data unchanged.
    */
    class VornEffectFactory
    {
    public:
        VornEffectFactory() = default;
        virtual ~VornEffectFactory() = default;
    };
}
