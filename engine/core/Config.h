#pragma once

#include "engine/core/Map.h"
#include "engine/core/Str.h"

#include <cstdint>

namespace kvn
{
    /** The engine's persistent settings: named, typed items (bool, int, float, string) kept in
        one XML file, "kvn.cfg" by default.

        The file is the declaration line, a root "config" with the argument version="1.00" and
        one child "item" per item in bytewise name order, with the arguments name and type
        ("bool", "int", "float" or "string") and the value as data ("1"/"0", "%d", "%g", text).
        Loading merges: items that the file does not mention keep their values.

        Failures are one log line and a neutral result; nothing throws.
    */
    class Config
    {
    public:
        /** Item types, as stored in Item::type. */
        enum Type
        {
            TYPE_BOOL = 0,
            TYPE_INT,
            TYPE_FLOAT,
            TYPE_STRING
        };

        /** One setting. */
        struct Item
        {
            std::int32_t type = TYPE_BOOL;

            union
            {
                std::int32_t i;   // bool and int items; a bool holds any int, non-zero is true
                float f;          // float items
            } value { 0 };

            Str string;           // string items
        };

        /** Keeps path; a persistent configuration loads the file at once. */
        Config (const char* path, bool persistent = true);

        /** Writes the file when the configuration is persistent and still to be saved. */
        ~Config();

        Config (const Config&) = delete;
        Config& operator= (const Config&) = delete;

        /** Merges the items of a file; 1 on success, 0 with a log line on failure. */
        int load (const char* path);

        /** Writes every item to a file in text form; 1 on success. */
        int save (const char* path) const;

        const char* getPath() const noexcept        { return path.get(); }
        void setPath (const char* newPath);

        void setSaveOnExit (bool shouldSave) noexcept   { saveOnExit = shouldSave ? 1 : 0; }

        /** True when the read at construction succeeded. */
        bool isLoaded() const noexcept              { return loaded != 0; }

        /** 1 when an item of that name exists, whatever its type. */
        int isExist (const char* name) const;

        /** Deletes an item; logs when there is none. */
        void remove (const char* name);

        // Setters create the item when absent and give it their type.
        void setBool (const char* name, int value);
        void setInt (const char* name, int value);
        void setFloat (const char* name, float value);
        void setString (const char* name, const char* value);

        // Getters log and give 0, 0.0 or an empty text when the item is missing or of another type.
        int getBool (const char* name) const;
        int getInt (const char* name) const;
        float getFloat (const char* name) const;
        const char* getString (const char* name) const;

        /** The items by name; for listing and tests. */
        const Map<Str, Item>& getItems() const noexcept     { return items; }

    private:
        const Item* findItem (const char* name, int type) const;
        Item& setItem (const char* name, int type);

        std::uint8_t persistent;
        std::uint8_t loaded = 0;
        std::uint8_t saveOnExit = 1;
        Str path;
        Map<Str, Item> items;
    };
}
