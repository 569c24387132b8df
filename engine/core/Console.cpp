#include "engine/core/Console.h"
#include "engine/core/Config.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <atomic>

namespace kvn
{
    namespace
    {
        std::atomic<Console*> currentConsole { nullptr };

        // Words of a command line: split at blanks; double quotes keep a word together.
        Vector<Str> splitWords (const char* line)
        {
            Vector<Str> words;
            const char* p = line != nullptr ? line : "";

            for (;;)
            {
                while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
                    ++p;

                if (*p == 0)
                    return words;

                Str word;

                if (*p == '"')
                {
                    const char* begin = ++p;

                    while (*p != 0 && *p != '"')
                        ++p;

                    word.copy (begin, (int) (p - begin));

                    if (*p == '"')
                        ++p;
                }
                else
                {
                    const char* begin = p;

                    while (*p != 0 && *p != ' ' && *p != '\t' && *p != '\n' && *p != '\r')
                        ++p;

                    word.copy (begin, (int) (p - begin));
                }

                words.append (std::move (word));
            }
        }
    }

    Console::Console (Config* engineConfig)
        : config (engineConfig)
    {
        currentConsole = this;

        for (ConsoleVariableBase* v = console_variable_list; v != nullptr; v = v->getNext())
            v->registerVariable();

        loadConfig();
    }

    Console::~Console()
    {
        saveConfig();

        Console* self = this;
        currentConsole.compare_exchange_strong (self, nullptr);
    }

    Console* Console::getCurrent() noexcept
    {
        return currentConsole.load();
    }

    //==============================================================================
    void Console::add_variable (const char* name, const char* help, int flags, ConsoleVariableInt* intVariable,
                                ConsoleVariableFloat* floatVariable, ConsoleVariableString* stringVariable)
    {
        if (name == nullptr || variables.contains (name))
        {
            Log::error ("Console::add_variable(): \"%s\" name is already defined\n", name);
            return;
        }

        Variable& v = variables[Str (name)];
        v.help = help;
        v.flags = flags;
        v.intVariable = intVariable;
        v.floatVariable = floatVariable;
        v.stringVariable = stringVariable;
    }

    void Console::remove_variable (const char* name)
    {
        if (name == nullptr || ! variables.remove (Str (name)))
            Log::error ("Console::remove_variable(): can't find \"%s\" variable\n", name);
    }

    int Console::isVariable (const char* name) const
    {
        return name != nullptr && variables.contains (name) ? 1 : 0;
    }

    const Console::Variable* Console::findVariable (const char* name) const
    {
        if (name != nullptr)
            if (const auto* node = variables.find (name))
                return &node->value;

        Log::error ("Console::get_variable(): can't find \"%s\" variable\n", name);
        return nullptr;
    }

    int Console::getInt (const char* name) const
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return 0;

        if (v->intVariable == nullptr)
        {
            Log::error ("Console::getInt(): \"%s\" is not an int type variable\n", name);
            return 0;
        }

        return *v->intVariable->get();
    }

    void Console::setInt (const char* name, int value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return;

        if (v->intVariable == nullptr)
            Log::error ("Console::setInt(): \"%s\" is not an int type variable\n", name);
        else
            v->intVariable->set (value);
    }

    float Console::getFloat (const char* name) const
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return 0.0f;

        if (v->floatVariable == nullptr)
        {
            Log::error ("Console::getFloat(): \"%s\" is not float type variable\n", name);
            return 0.0f;
        }

        return *v->floatVariable->get();
    }

    void Console::setFloat (const char* name, float value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return;

        if (v->floatVariable == nullptr)
            Log::error ("Console::setFloat(): \"%s\" is not float type variable\n", name);
        else
            v->floatVariable->set (value);
    }

    const char* Console::getString (const char* name) const
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return "";

        if (v->stringVariable == nullptr)
        {
            Log::error ("Console::getString(): \"%s\" is not string type variable\n", name);
            return "";
        }

        return v->stringVariable->get()->get();
    }

    void Console::setString (const char* name, const char* value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr)
            return;

        if (v->stringVariable == nullptr)
            Log::error ("Console::setString(): \"%s\" is not string type variable\n", name);
        else
            v->stringVariable->set (Str (value));
    }

    //==============================================================================
    void Console::showValue (const char* prefix, const char* name, const Variable& v) const
    {
        // The prefix is "" or "\t"; the rest of each format is fixed.
        if (v.intVariable != nullptr)
            Log::message ("%s%s = %d\n", prefix, name, *v.intVariable->get());
        else if (v.floatVariable != nullptr)
            Log::message ("%s%s = %g\n", prefix, name, (double) *v.floatVariable->get());
        else
            Log::message ("%s%s = \"%s\"\n", prefix, name, v.stringVariable->get()->get());
    }

    int Console::runIntegerCommand (const char* command, const Vector<Str>& words)
    {
        if (words.size() != 2)
        {
            Log::warning ("usage: %s variable\n", command);
            return 1;
        }

        const char* name = words[1].get();
        const auto* node = variables.find (name);

        if (node == nullptr)
            Log::error ("Console::get_variable(): can't find \"%s\" variable\n", name);

        if (node == nullptr || node->value.intVariable == nullptr)
        {
            Log::warning ("%s: \"%s\" is not an integer variable", command, name);
            return 1;
        }

        ConsoleVariableInt& v = *node->value.intVariable;

        if (Str (command) == "toggle")
            v.set (v.value == 0 ? 1 : 0);
        else
            v.set (v.value == v.getMax() ? v.getMin() : v.value + 1);

        Log::message ("%s = %d\n", name, v.value);
        return 1;
    }

    int Console::run (const char* line)
    {
        const Vector<Str> words = splitWords (line);

        if (words.isEmpty())
            return 0;

        const Str& command = words[0];

        if (command == "toggle" || command == "switch")
            return runIntegerCommand (command.get(), words);

        if (command == "ls")
        {
            Log::message ("Variables:\n");

            for (const auto& node : variables)
                showValue ("\t", node.key.get(), node.value);

            return 1;
        }

        const auto* node = variables.find (command);

        if (node == nullptr)
            return 0;

        const Variable& v = node->value;

        if (words.size() == 1)
        {
            Log::message ("%s\n", v.help);
            showValue ("", command.get(), v);
            return 1;
        }

        const char* argument = words[1].get();

        if (v.intVariable != nullptr)
            v.intVariable->set (atoi (argument));
        else if (v.floatVariable != nullptr)
            v.floatVariable->set ((float) atof (argument));
        else
            v.stringVariable->set (Str (argument));

        return 1;
    }

    //==============================================================================
    void Console::loadConfig()
    {
        if (config == nullptr)
            return;

        for (const auto& node : variables)
        {
            const char* name = node.key.get();

            if (config->isExist (name) == 0)
                continue;

            const Variable& v = node.value;

            if (v.intVariable != nullptr)
                v.intVariable->set (config->getInt (name));
            else if (v.floatVariable != nullptr)
                v.floatVariable->set (config->getFloat (name));
            else
                v.stringVariable->set (Str (config->getString (name)));
        }
    }

    void Console::saveConfig()
    {
        if (config == nullptr)
            return;

        for (const auto& node : variables)
        {
            const Variable& v = node.value;

            if (v.flags == 0)
                continue;

            if (v.intVariable != nullptr)
                config->setInt (node.key.get(), v.intVariable->value);
            else if (v.floatVariable != nullptr)
                config->setFloat (node.key.get(), v.floatVariable->value);
            else
                config->setString (node.key.get(), v.stringVariable->value.get());
        }
    }
}
