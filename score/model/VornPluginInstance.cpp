#include "score/model/VornPluginInstance.h"
#include "score/model/VornDeviceManager.h"

namespace pvl
{
    VornPluginInstance::VornPluginInstance()
        : deviceManager (std::make_unique<vorn::VornDeviceManager>())
    {
    }

    VornPluginInstance::~VornPluginInstance() = default;
}
