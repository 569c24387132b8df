#include "engine/fs/FilePathMap.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace kvn
{
    namespace
    {
        std::string reversedPath (const char* text, std::size_t length)
        {
            return std::string (std::make_reverse_iterator (text + length), std::make_reverse_iterator (text));
        }
    }

    FilePathMap::FilePathMap (FilePathMap&& other) noexcept
        : entries (std::move (other.entries)), byLastComponent (std::move (other.byLastComponent))
    {
        other.clear();
    }

    FilePathMap& FilePathMap::operator= (FilePathMap&& other) noexcept
    {
        if (this != &other)
        {
            clear();
            entries = std::move (other.entries);
            byLastComponent = std::move (other.byLastComponent);
            ++generation;
            other.clear();
        }

        return *this;
    }

    void FilePathMap::insert (const char* key, const char* value)
    {
        const std::size_t length = std::strlen (key);
        const auto [at, added] = entries.try_emplace (reversedPath (key, length));
        Entry& entry = at->second;
        entry.key.assign (key, length);
        entry.value = value;

        if (added)
        {
            const std::string_view whole (key, length);
            const std::size_t slash = whole.rfind ('/');
            const std::string_view last = slash == std::string_view::npos ? whole : whole.substr (slash + 1);

            if (! last.empty())
            {
                // Reversed keys order as the map does; the first one seen ending in this
                // component, or a smaller one, answers for it.
                auto [known, isNew] = byLastComponent.try_emplace (std::string (last), &entry);

                if (! isNew && at->first < reversedPath (known->second->key.data(), known->second->key.size()))
                    known->second = &entry;
            }
        }

        // A new key can change what any name resolves to.
        ++generation;
        const ScopedSpinLock hold (answersLock);
        answers.clear();
    }

    void FilePathMap::clear() noexcept
    {
        entries.clear();
        byLastComponent.clear();
        ++generation;
        const ScopedSpinLock hold (answersLock);
        answers.clear();
    }

    const FilePathMap::Entry* FilePathMap::resolve (const char* name) const
    {
        if (name == nullptr || entries.empty())
            return nullptr;

        const std::size_t length = std::strlen (name);

        if (length == 0)
            return nullptr;

        const std::string_view text (name, length);

        if (text.find ('/') == std::string_view::npos)
        {
            const auto found = byLastComponent.find (text);
            return found != byLastComponent.end() ? found->second : nullptr;
        }

        {
            const ScopedSpinLock hold (answersLock);

            if (const auto known = answers.find (text); known != answers.end())
                return known->second;
        }

        const Entry* entry = search (name, length);
        const ScopedSpinLock hold (answersLock);

        if (answers.size() >= maxAnswers)
            answers.clear();

        answers.emplace (text, entry);
        return entry;
    }

    const FilePathMap::Entry* FilePathMap::search (const char* name, std::size_t length) const
    {
        std::string reversed = reversedPath (name, length);

        if (const auto exact = entries.find (reversed); exact != entries.end())
            return &exact->second;

        // Keys ending in "/" + name share the reversed prefix name + "/".
        reversed += '/';

        if (const auto longer = entries.lower_bound (reversed);
            longer != entries.end() && longer->first.compare (0, reversed.size(), reversed) == 0)
            return &longer->second;

        // Keys that the name ends in, after one of its "/"; the longest first.
        for (std::size_t i = 0; i < length; ++i)
        {
            if (name[i] == '/' && i + 1 < length)
            {
                if (const auto shorter = entries.find (reversedPath (name + i + 1, length - i - 1)); shorter != entries.end())
                    return &shorter->second;
            }
        }

        return nullptr;
    }

    const char* FilePathMap::findKey (const char* name) const
    {
        const Entry* entry = resolve (name);
        return entry != nullptr ? entry->key.c_str() : nullptr;
    }

    const char* FilePathMap::find (const char* name) const
    {
        const Entry* entry = resolve (name);
        return entry != nullptr ? entry->value.c_str() : nullptr;
    }

    void FilePathMap::getKeys (Vector<Str>& keys) const
    {
        std::vector<const std::string*> sorted;
        sorted.reserve (entries.size());

        for (const auto& item : entries)
            sorted.push_back (&item.second.key);

        std::sort (sorted.begin(), sorted.end(), [] (const std::string* a, const std::string* b) { return *a < *b; });

        keys.clear();

        for (const std::string* key : sorted)
            keys.append (Str (key->c_str()));
    }
}
