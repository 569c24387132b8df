#include "dsp/gui/MultiBandEQPresets.h"

#include "app/AppBase.h"
#include "app/AppGlobalHook.h"

#include <cmath>
#include <cstdlib>

namespace cmn
{
    namespace
    {
        AppBase* presetsApp()
        {
            return dynamic_cast<AppBase*> (AppGlobalHook::getInstanceWithoutCreating());
        }

        juce::PropertiesFile* mainSettings()
        {
            auto* app = presetsApp();
            return app != nullptr ? app->getSettings() : nullptr;
        }

        /** True when the attribute is there and holds one finite number and nothing else. */
        bool isNumber (const juce::XmlElement& e, const char* name)
        {
            if (! e.hasAttribute (name))
                return false;

            const auto text = e.getStringAttribute (name).trim().toStdString();

            if (text.empty() || text.size() > 64)
                return false;

            char* end = nullptr;
            const auto v = std::strtod (text.c_str(), &end);
            return end == text.c_str() + text.size() && std::isfinite (v);
        }
    }

    MultiBandEQPresets::MultiBandEQPresets (std::shared_ptr<MultiBandEQ> eq)
        : PresetsDialog ("EQ"), equaliser (std::move (eq))
    {
    }

    MultiBandEQPresets::~MultiBandEQPresets() = default;

    //==============================================================================
    void MultiBandEQPresets::loadPresetList()
    {
        presets.clear();
        auto* settings = mainSettings();

        if (settings == nullptr || ! settings->containsKey (settingsKey))
            return;

        const auto stored = settings->getXmlValue (settingsKey);

        if (stored == nullptr)
        {
            AppBase::showErrorAsync (presetsApp(), "The saved equalizer presets could not be read.");
            return;
        }

        for (const auto* e : stored->getChildWithTagNameIterator ("preset"))
        {
            const auto name = e->getStringAttribute ("name");

            if (name.isEmpty())
                continue;

            if ((int) presets.size() >= maxPresets)
                break;

            auto preset = std::make_shared<EQPreset>();
            preset->name = name;
            preset->element = std::make_unique<juce::XmlElement> (*e);
            presets.push_back (std::move (preset));
            names.add (name);
        }
    }

    void MultiBandEQPresets::storePresetList()
    {
        juce::XmlElement list (settingsKey);

        for (const auto& p : presets)
        {
            if (p->name.isEmpty() || p->element == nullptr)
                continue;

            auto* copy = new juce::XmlElement (*p->element);
            copy->setAttribute ("name", p->name);
            list.addChildElement (copy);
        }

        auto* settings = mainSettings();

        if (settings == nullptr)
            return;

        settings->setValue (settingsKey, &list);

        const juce::ScopedLock sl (settings->getLock());

        if (settings->needsToBeSaved())
            settings->save();
    }

    std::shared_ptr<MultiBandEQPresets::EQPreset> MultiBandEQPresets::find (const juce::String& name) const
    {
        for (const auto& p : presets)
            if (p->name == name)
                return p;

        return {};
    }

    bool MultiBandEQPresets::savePreset (const juce::String& name)
    {
        juce::XmlElement element ("preset");
        element.setAttribute ("name", name);
        equaliser->writeXml (element);

        if (auto existing = find (name))
        {
            existing->element = std::make_unique<juce::XmlElement> (element);
        }
        else
        {
            auto preset = std::make_shared<EQPreset>();
            preset->name = name;
            preset->element = std::make_unique<juce::XmlElement> (element);
            presets.push_back (std::move (preset));
        }

        return true;
    }

    bool MultiBandEQPresets::loadPreset (const juce::String& name)
    {
        const auto preset = find (name);

        if (preset == nullptr || preset->element == nullptr)
            return false;

        const auto problem = checkPresetElement (*preset->element);

        if (problem.isNotEmpty())
        {
            AppBase::showErrorAsync (presetsApp(), "The preset \"" + name + "\" is damaged and was not applied: " + problem);
            return false;
        }

        equaliser->readXml (*preset->element);
        return true;
    }

    bool MultiBandEQPresets::deletePreset (const juce::String& name)
    {
        for (auto it = presets.begin(); it != presets.end(); ++it)
        {
            if ((*it)->name == name)
            {
                presets.erase (it);
                return true;
            }
        }

        return false;
    }

    //==============================================================================
    juce::String MultiBandEQPresets::checkPresetElement (const juce::XmlElement& preset)
    {
        const auto* eq = preset.getChildByName (MultiBandEQ::xmlTag);

        if (eq == nullptr)
            return "it holds no equalizer settings.";

        for (const auto* attribute : { "ver", "bands", "active", "gain" })
            if (! isNumber (*eq, attribute))
                return juce::String ("the value \"") + attribute + "\" is missing or not a number.";

        const auto count = eq->getStringAttribute ("bands").getDoubleValue();

        if (count < 1.0 || count > (double) maxStoredBands || count != std::floor (count))
            return "the number of bands is out of range.";

        int found = 0;

        for (const auto* band : eq->getChildWithTagNameIterator ("band"))
        {
            for (const auto* attribute : { "type", "freq", "q", "gain" })
                if (! isNumber (*band, attribute))
                    return juce::String ("a band's value \"") + attribute + "\" is missing or not a number.";

            if (++found > maxStoredBands)
                break;
        }

        if (found != (int) count)
            return "it holds " + juce::String (found) + " of its " + juce::String ((int) count) + " bands.";

        return {};
    }
}
