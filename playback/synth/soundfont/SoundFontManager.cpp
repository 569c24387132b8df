#include "playback/synth/soundfont/SoundFontManager.h"

#include <chrono>
#include <map>
#include <mutex>

namespace pvl
{
    namespace
    {
        struct Registry
        {
            std::mutex lock;
            std::map<juce::String, std::shared_ptr<SoundFont>> fonts;
            SoundFontManager* instance = nullptr;
        };

        Registry& registry()
        {
            static Registry* r = new Registry();   // outlives every static destructor that may release a font
            return *r;
        }

        thread_local bool renderThread = false;

        constexpr auto loaderPollInterval = std::chrono::milliseconds (5);
    }

    SoundFontManager::SoundFontManager (uint8_t settingsFlag) : flag (settingsFlag)
    {
        loaderThread = std::thread ([this] { runLoader(); });
    }

    SoundFontManager::~SoundFontManager()
    {
        stopLoader.store (true);
        if (loaderThread.joinable())
            loaderThread.join();
    }

    ISoundFontManager* SoundFontManager::acquireInstance (uint8_t settingsFlag)
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        if (r.instance == nullptr)
            r.instance = new SoundFontManager (settingsFlag);
        ++r.instance->userCount;
        return r.instance;
    }

    void SoundFontManager::release()
    {
        auto& r = registry();
        SoundFontManager* toDelete = nullptr;
        {
            std::lock_guard<std::mutex> guard (r.lock);
            if (--userCount <= 0)
            {
                toDelete = this;
                if (r.instance == this)
                    r.instance = nullptr;
            }
        }
        // Joined outside the registry lock, which the loader thread takes.
        delete toDelete;
    }

    ISoundFont* SoundFontManager::loadSoundFont (const juce::String& path)
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        if (auto found = r.fonts.find (path); found != r.fonts.end())
        {
            ++found->second->getRegistryUseCount();
            return found->second.get();
        }

        auto font = std::make_shared<SoundFont> (this, flag);
        if (! font->loadSoundBank (path) && ! font->loadSf2 (path))
            return nullptr;
        font->setPath (path);
        font->getRegistryUseCount() = 1;
        r.fonts[path] = font;
        return font.get();
    }

    void SoundFontManager::releaseFont (SoundFont& font)
    {
        auto& r = registry();
        std::shared_ptr<SoundFont> removed;   // destroyed after the lock is let go
        {
            std::lock_guard<std::mutex> guard (r.lock);
            auto found = r.fonts.find (font.getFileName());
            if (found == r.fonts.end() || found->second.get() != &font)
                return;
            if (--found->second->getRegistryUseCount() <= 0)
            {
                removed = found->second;
                r.fonts.erase (found);
            }
        }
    }

    int SoundFontManager::getRegistryUseCount (const juce::String& path)
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        auto found = r.fonts.find (path);
        return found == r.fonts.end() ? 0 : found->second->getRegistryUseCount();
    }

    bool SoundFontManager::isRenderThread() noexcept               { return renderThread; }

    SoundFontManager::RenderThreadScope::RenderThreadScope() noexcept : previous (renderThread)
    {
        renderThread = true;
    }

    SoundFontManager::RenderThreadScope::~RenderThreadScope()
    {
        renderThread = previous;
    }

    void SoundFontManager::serviceNow()
    {
        auto& r = registry();
        std::lock_guard<std::mutex> guard (r.lock);
        for (auto& [path, font] : r.fonts)
            font->serviceIfRequested();
    }

    void SoundFontManager::runLoader()
    {
        while (! stopLoader.load())
        {
            serviceNow();
            std::this_thread::sleep_for (loaderPollInterval);
        }
    }
}
