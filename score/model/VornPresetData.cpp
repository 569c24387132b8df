#include "score/model/VornPresetData.h"
#include "score/model/VornEffectFactory.h"

namespace vorn
{
    VornPresetData::VornPresetData (VornEffectFactory& f, const VornPresetInfo& r)
        : factory (f), record (r)
    {
    }

    VornPresetData::~VornPresetData() = default;

    std::shared_ptr<VornPresetData> VornPresetData::clone() const
    {
        return std::make_shared<VornPresetData> (factory, record);
    }
}
