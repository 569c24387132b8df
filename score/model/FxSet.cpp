#include "score/model/FxSet.h"
#include "score/model/SongFactory.h"
#include "score/model/TrackServices.h"
#include "score/model/VornDevice.h"
#include "score/model/VornDeviceManager.h"
#include "score/model/VornPluginInstance.h"
#include "score/model/VornPresetData.h"
#include "score/model/VornPresetInfo.h"

namespace pvl
{
    namespace
    {
        constexpr size_t blobHeaderSize = 12;

        /** Copies a block; JUCE's assignment would hand a null pointer to memcpy for an empty one. */
        void copyBlock (juce::MemoryBlock& target, const juce::MemoryBlock& source)
        {
            if (source.isEmpty())
                target.reset();
            else
                target = source;
        }

        juce::uint64 makeRandomId()
        {
            const juce::Uuid uuid;
            juce::uint64 hash = 0;

            for (size_t i = 0; i < 16; ++i)
                hash = hash * 101 + uuid.getRawData()[i];

            return hash;
        }

        vorn::VornDeviceManager* getProcessor()
        {
            auto* instance = TrackServices::getVornPluginInstance();
            return instance != nullptr ? &instance->getDeviceManager() : nullptr;
        }

        std::shared_ptr<vorn::VornPresetData> readPresetBlob (const juce::MemoryBlock& block)
        {
            auto* processor = getProcessor();

            if (block.getSize() <= 7 || processor == nullptr)
                return {};

            auto* device = processor->getCurrentDevice();
            juce::MemoryInputStream stream (block, false);

            if (device == nullptr || block.getSize() < blobHeaderSize
                 || (juce::uint32) stream.readInt() != vorn::VornDeviceManager::blobMagic)
                return {};

            stream.readInt();
            stream.readInt();

            vorn::VornPresetInfo record;
            juce::String error;
            vorn::VornPresetInfo::readFromStream (record, error, stream);

            if (error.isNotEmpty() || ! record.hasRawData() || ! processor->hasOpenDevice())
                return {};

            return device->createPresetData (record);
        }
    }

    FxSet::FxSet (juce::uint64 newId)
        : id (newId != 0 ? newId : makeRandomId())
    {
        if (auto* processor = getProcessor())
            if (processor->hasOpenDevice())
                preset = std::make_shared<vorn::VornPresetData> (processor->getCurrentDevice()->getEffectFactory(),
                                                                 vorn::VornPresetInfo::createEmpty());
    }

    FxSet::~FxSet() = default;

    juce::String FxSet::getName() const             { return preset != nullptr ? preset->getName() : juce::String(); }
    juce::String FxSet::getDescription() const      { return preset != nullptr ? preset->getDescription() : juce::String(); }

    void FxSet::setName (const juce::String& newName)
    {
        if (preset != nullptr)
            preset->setName (newName);
    }

    void FxSet::setPreset (std::shared_ptr<vorn::VornPresetData> newPreset)
    {
        preset = std::move (newPreset);

        if (preset != nullptr)
            storedBlob.reset();
    }

    juce::String FxSet::idToString (juce::uint64 value)
    {
        return juce::String::toHexString ((juce::int64) value);
    }

    juce::String FxSet::getBlobEntryName (juce::uint64 value)
    {
        return "vorn/" + idToString (value) + ".qnvorn";
    }

    void FxSet::copyTo (FxSet& target) const
    {
        target.id = id;
        target.colour = colour;
        target.preset = preset != nullptr ? preset->clone() : nullptr;
        copyBlock (target.storedBlob, storedBlob);
    }

    std::shared_ptr<FxSet> FxSet::clone (SongFactory& factory) const
    {
        auto copy = factory.createFxSet (0);
        copyTo (*copy);
        return copy;
    }

    bool FxSet::saveToBlock (juce::MemoryBlock& block) const
    {
        if (preset == nullptr)
        {
            if (storedBlob.isEmpty())
                return false;

            copyBlock (block, storedBlob);
            return true;
        }

        auto* processor = getProcessor();

        if (processor == nullptr)
            return false;

        block.reset();
        juce::MemoryOutputStream stream (block, false);
        const auto written = processor->writePresetBlob (stream, preset);
        stream.flush();
        block.setSize (stream.getDataSize());
        return written;
    }

    bool FxSet::loadFromBlock (const juce::MemoryBlock& block)
    {
        preset = readPresetBlob (block);

        if (preset != nullptr)
            storedBlob.reset();
        else
            copyBlock (storedBlob, block);

        return preset != nullptr;
    }
}
