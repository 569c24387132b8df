#include "support/EngineFuzzSupport.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>

namespace kvn::fuzz
{
    namespace
    {
        class SilentWriter final : public Log::Writer
        {
        public:
            void write (Log::Kind, const char*) override {}
        };

        class MemoryFile final : public FileInterface
        {
        public:
            MemoryFile (std::string fileName, std::vector<unsigned char> content, std::vector<unsigned char>* target)
                : name (std::move (fileName)), bytes (std::move (content)), writeTarget (target) {}

            ~MemoryFile() override
            {
                if (writeTarget != nullptr)
                    *writeTarget = bytes;
            }

            const char* getName() const override        { return name.c_str(); }
            std::int64_t getSize() override             { return (std::int64_t) bytes.size(); }
            int eof() override                          { return position >= bytes.size() ? 1 : 0; }
            int getc() override                         { return position < bytes.size() ? bytes[position++] : -1; }
            int seekSet (std::int64_t offset) override  { return moveTo (offset); }
            int seekEnd (std::int64_t offset) override  { return moveTo ((std::int64_t) bytes.size() - offset); }
            int seekCur (std::int64_t offset) override  { return moveTo ((std::int64_t) position + offset); }
            std::int64_t tell() override                { return (std::int64_t) position; }
            int flush() override                        { return 1; }

            std::size_t read (void* ptr, std::size_t size, std::size_t count) override
            {
                if (size == 0)
                    return 0;

                const std::size_t items = std::min (count, (bytes.size() - std::min (position, bytes.size())) / size);
                if (items > 0)
                    std::memcpy (ptr, bytes.data() + position, items * size);
                position += items * size;
                return items;
            }

            std::size_t write (const void* ptr, std::size_t size, std::size_t count) override
            {
                const auto* p = static_cast<const unsigned char*> (ptr);
                bytes.resize (position);
                bytes.insert (bytes.end(), p, p + size * count);
                position = bytes.size();
                return count;
            }

        private:
            int moveTo (std::int64_t offset)
            {
                if (offset < 0 || offset > (std::int64_t) bytes.size())
                    return 0;

                position = (std::size_t) offset;
                return 1;
            }

            std::string name;
            std::vector<unsigned char> bytes;
            std::vector<unsigned char>* writeTarget;
            std::size_t position = 0;
        };

        SilentWriter silentWriter;
    }

    void silenceEngineLog()
    {
        Log::setWriter (&silentWriter);
    }

    MemoryFileSystem::MemoryFileSystem()
    {
        FileSystem::setCurrent (this);
    }

    MemoryFileSystem::~MemoryFileSystem()
    {
        FileSystem::setCurrent (nullptr);
    }

    FileInterface* MemoryFileSystem::getFile (const char* name, const char* mode)
    {
        if (name == nullptr || mode == nullptr)
            return nullptr;

        if (mode[0] == 'w')
            return new MemoryFile (name, {}, &files[name]);

        const auto found = files.find (name);
        return found != files.end() ? new MemoryFile (name, found->second, nullptr) : nullptr;
    }
}
