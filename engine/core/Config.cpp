#include "engine/core/Config.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Xml.h"

namespace kvn
{
    namespace
    {
        const char* const itemTypeNames[] = { "bool", "int", "float", "string" };
    }

    Config::Config (const char* configPath, bool isPersistent)
        : persistent (isPersistent ? 1 : 0), path (configPath)
    {
        if (persistent != 0)
            loaded = load (path.get()) > 0 ? 1 : 0;
    }

    Config::~Config()
    {
        if (saveOnExit != 0 && persistent != 0)
            save (path.get());
    }

    void Config::setPath (const char* newPath)
    {
        path = newPath;
    }

    //==============================================================================
    int Config::load (const char* filePath)
    {
        Xml root;

        if (root.load (filePath) == 0)
        {
            Log::error ("Config::load(): can't open \"%s\" file\n", filePath);
            return 0;
        }

        if (root.getName() != "config" || root.isArg ("version") == 0 || root.getArg ("version").isEmpty())
        {
            Log::error ("Config::load(): bad config file \"%s\"\n", filePath);
            return 0;
        }

        Log::message ("Loading \"%s\"...\n", filePath);

        for (int i = 0; i < root.getNumChilds(); ++i)
        {
            const Xml* child = root.getChild (i);

            if (child->getName() != "item")
            {
                Log::error ("Config::load(): unknown node \"%s\"\n", child->getName().get());
                continue;
            }

            if (child->isArg ("name") == 0)
            {
                Log::error ("Config::load(): unknown item name\n");
                continue;
            }

            if (child->isArg ("type") == 0)
            {
                Log::error ("Config::load(): unknown item type\n");
                continue;
            }

            const Str& type = child->getArg ("type");
            Item item;

            if (type == "bool")
            {
                item.type = TYPE_BOOL;
                item.value.i = child->getBoolData();
            }
            else if (type == "int")
            {
                item.type = TYPE_INT;
                item.value.i = atoi (child->getData().get());
            }
            else if (type == "float")
            {
                item.type = TYPE_FLOAT;
                item.value.f = (float) atof (child->getData().get());
            }
            else if (type == "string")
            {
                item.type = TYPE_STRING;
                item.string = child->getData();
            }
            else
            {
                Log::error ("Config::load(): unknown item type \"%s\"\n", type.get());
                continue;
            }

            items[child->getArg ("name")] = item;
        }

        root.printUnusedData (filePath);
        return 1;
    }

    int Config::save (const char* filePath) const
    {
        Xml root ("config", "version=1.00");

        for (const auto& node : items)
        {
            const Item& item = node.value;
            Xml* child = root.addChild ("item", format ("name=\"%s\" type=\"%s\"", node.key.get(), itemTypeNames[item.type]).get());

            switch (item.type)
            {
                case TYPE_BOOL:     child->setBoolData (item.value.i); break;
                case TYPE_INT:      child->setIntData (item.value.i); break;
                case TYPE_FLOAT:    child->setFloatData (item.value.f); break;
                default:            child->setData (item.string.get()); break;
            }
        }

        return root.save (filePath);
    }

    //==============================================================================
    int Config::isExist (const char* name) const
    {
        return name != nullptr && items.find (name) != nullptr ? 1 : 0;
    }

    void Config::remove (const char* name)
    {
        if (name == nullptr || ! items.remove (Str (name)))
            Log::error ("Config::remove(): can't find \"%s\" item in config\n", name);
    }

    Config::Item& Config::setItem (const char* name, int type)
    {
        Item& item = items[Str (name)];
        item.type = type;
        return item;
    }

    void Config::setBool (const char* name, int value)             { setItem (name, TYPE_BOOL).value.i = value; }
    void Config::setInt (const char* name, int value)              { setItem (name, TYPE_INT).value.i = value; }
    void Config::setFloat (const char* name, float value)          { setItem (name, TYPE_FLOAT).value.f = value; }
    void Config::setString (const char* name, const char* value)   { setItem (name, TYPE_STRING).string = value; }

    const Config::Item* Config::findItem (const char* name, int type) const
    {
        if (name == nullptr)
            return nullptr;

        const auto* node = items.find (name);
        return node != nullptr && node->value.type == type ? &node->value : nullptr;
    }

    int Config::getBool (const char* name) const
    {
        if (const Item* item = findItem (name, TYPE_BOOL))
            return item->value.i;

        Log::error ("Config::getBool(): can't find \"%s\" bool item in config\n", name);
        return 0;
    }

    int Config::getInt (const char* name) const
    {
        if (const Item* item = findItem (name, TYPE_INT))
            return item->value.i;

        Log::error ("Config::getInt(): can't find \"%s\" int item in config\n", name);
        return 0;
    }

    float Config::getFloat (const char* name) const
    {
        if (const Item* item = findItem (name, TYPE_FLOAT))
            return item->value.f;

        Log::error ("Config::getFloat(): can't find \"%s\" float item in config\n", name);
        return 0.0f;
    }

    const char* Config::getString (const char* name) const
    {
        if (const Item* item = findItem (name, TYPE_STRING))
            return item->string.get();

        Log::error ("Config::getString(): can't find \"%s\" string item in config\n", name);
        return "";
    }
}
