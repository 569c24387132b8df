#include "score/model/EffectBend.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    std::shared_ptr<EffectPointsBase> EffectBend::createEmpty (SongFactory& factory) const
    {
        return factory.createEffectBend();
    }
}
