#include "score/model/VornPresetData.h"
#include "score/model/VornEffectFactory.h"

namespace vorn
{
    VornPresetData::VornPresetData (VornEffectFactory& f, const VornPresetInfo& r)
        : factory (f), record (r)
    {
        // An editable preset always has a chain: one built from an empty record starts with the
        // default chain, which its stored form then carries.
        if (! record.hasRawData())
        {
            static constexpr char defaultChain[] = "chain:default";
            record.rawData.replaceAll (defaultChain, sizeof (defaultChain));
        }
    }

    VornPresetData::~VornPresetData() = default;

    std::shared_ptr<VornPresetData> VornPresetData::clone() const
    {
        return std::make_shared<VornPresetData> (factory, record);
    }
}
