#include "score/model/TrackServices.h"

#include <atomic>
#include <cmath>

namespace pvl
{
    namespace
    {
        std::atomic<juce::PropertySet*> settingsSource { nullptr };
        std::atomic<VornPluginInstance*> vornInstance { nullptr };
        std::atomic<PlgHostInstance*> hostInstance { nullptr };
        std::atomic<TrackServices::MasterOutput*> masterOutput { nullptr };
    }

    void TrackServices::setSettings (juce::PropertySet* settings) noexcept   { settingsSource = settings; }
    juce::PropertySet* TrackServices::getSettings() noexcept                 { return settingsSource.load(); }

    bool TrackServices::getBool (juce::StringRef key, bool defaultValue)
    {
        auto* settings = getSettings();
        return settings != nullptr ? settings->getBoolValue (key, defaultValue) : defaultValue;
    }

    int TrackServices::getInt (juce::StringRef key, int defaultValue)
    {
        auto* settings = getSettings();
        return settings != nullptr ? settings->getIntValue (key, defaultValue) : defaultValue;
    }

    double TrackServices::getDouble (juce::StringRef key, double defaultValue)
    {
        auto* settings = getSettings();

        if (settings == nullptr)
            return defaultValue;

        // A value that is not a number must not reach the levels as NaN.
        const auto value = settings->getDoubleValue (key, defaultValue);
        return std::isfinite (value) ? value : defaultValue;
    }

    void TrackServices::setVornPluginInstance (VornPluginInstance* instance) noexcept { vornInstance = instance; }
    VornPluginInstance* TrackServices::getVornPluginInstance() noexcept               { return vornInstance.load(); }

    void TrackServices::setPluginHostInstance (PlgHostInstance* instance) noexcept    { hostInstance = instance; }
    PlgHostInstance* TrackServices::getPluginHostInstance() noexcept                  { return hostInstance.load(); }

    void TrackServices::setMasterOutput (MasterOutput* output) noexcept               { masterOutput = output; }
    TrackServices::MasterOutput* TrackServices::getMasterOutput() noexcept            { return masterOutput.load(); }
}
