#include "score/model/VornDevice.h"
#include "score/model/VornPresetData.h"

namespace vorn
{
    VornDevice::VornDevice() : name (defaultName) {}
    VornDevice::~VornDevice() = default;

    std::shared_ptr<VornPresetData> VornDevice::createPresetData (const VornPresetInfo& record)
    {
        return std::make_shared<VornPresetData> (effectFactory, record);
    }
}
