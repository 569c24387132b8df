#include "score/model/ModelDspHook.h"

#include <atomic>

namespace pvl
{
    namespace
    {
        std::atomic<ModelDspHook*> installedHook { nullptr };
    }

    void ModelDspHook::install (ModelDspHook* hook) noexcept   { installedHook = hook; }
    ModelDspHook* ModelDspHook::get() noexcept                 { return installedHook.load(); }
}
