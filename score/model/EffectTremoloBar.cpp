#include "score/model/EffectTremoloBar.h"
#include "score/model/SongFactory.h"

namespace pvl
{
    std::shared_ptr<EffectPointsBase> EffectTremoloBar::createEmpty (SongFactory& factory) const
    {
        return factory.createEffectTremoloBar();
    }
}
