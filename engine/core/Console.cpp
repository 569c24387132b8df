#include "engine/core/Console.h"
#include "engine/core/App.h"
#include "engine/core/Config.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/WidgetConsole.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

namespace kvn
{
    namespace
    {
        std::atomic<Console*> currentConsole { nullptr };

        constexpr const char* bindingItemPrefix = "console_key_binding_";

        // Upper-case letters are never key codes: a letter is bound under its lower-case code.
        bool isBindableKey (int key) noexcept
        {
            return key >= 0 && key < APP_NUM_KEYS && ! (key >= 'A' && key <= 'Z');
        }

        StrStack<256> lowerAscii (const char* text)
        {
            StrStack<256> result (text);
            char* c = result.getData();

            for (int i = 0; i < result.size(); ++i)
                if (c[i] >= 'A' && c[i] <= 'Z')
                    c[i] = (char) (c[i] - 'A' + 'a');

            return result;
        }

        /** The tokens of a command line; quoted stretches are one token (even when empty). */
        std::vector<Str> tokenize (const char* line, bool& unclosedQuote)
        {
            std::vector<Str> tokens;
            StrStack<256> token;
            bool quoted = false;

            for (const char* c = line; *c != 0; ++c)
            {
                if (*c == '"')
                {
                    if (quoted)
                    {
                        tokens.emplace_back (token);
                        token.clear();
                    }

                    quoted = ! quoted;
                }
                else if (! quoted && (*c == ' ' || *c == '\t'))
                {
                    if (token.size() > 0)
                    {
                        tokens.emplace_back (token);
                        token.clear();
                    }
                }
                else
                {
                    token += *c;
                }
            }

            if (token.size() > 0)
                tokens.emplace_back (token);

            unclosedQuote = quoted;
            return tokens;
        }
    }

    //==============================================================================
    Console::Console (Config* engineConfig)
        : config (engineConfig)
    {
        setCurrent (this);
        enabled = 1;
        loadConfig();
    }

    Console::~Console()
    {
        saveConfig();

        Console* self = this;
        currentConsole.compare_exchange_strong (self, nullptr);

        commands.clear();
        widget.reset();
    }

    Console* Console::getCurrent() noexcept
    {
        return currentConsole.load();
    }

    int Console::setCurrent (Console* console)
    {
        currentConsole = console;

        if (console != nullptr)
            for (ConsoleVariableBase* v = console_variable_list; v != nullptr; v = v->getNext())
                v->registerVariable();

        return 1;
    }

    int Console::clearCurrent()
    {
        currentConsole = nullptr;
        return 1;
    }

    //==============================================================================
    void Console::add_variable (const char* name, const char* help, int flags, ConsoleVariableInt* intVariable,
                                ConsoleVariableFloat* floatVariable, ConsoleVariableString* stringVariable)
    {
        if (name == nullptr || ! isFreeName (name))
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

    int Console::isCommand (const char* name) const
    {
        return name != nullptr && commands.find (Str (name)) != commands.end() ? 1 : 0;
    }

    int Console::isFreeName (const char* name) const
    {
        return isVariable (name) == 0 && isCommand (name) == 0 ? 1 : 0;
    }

    const Console::Variable* Console::get_variable (const char* name) const
    {
        return findVariable (name);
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

        if (v == nullptr || v->intVariable == nullptr)
        {
            Log::error ("Console::getInt(): \"%s\" is not int type variable\n", name);
            return 0;
        }

        return *v->intVariable->get();
    }

    void Console::setInt (const char* name, int value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr || v->intVariable == nullptr)
            Log::error ("Console::setInt(): \"%s\" is not an int type variable\n", name);
        else
            v->intVariable->set (value);
    }

    float Console::getFloat (const char* name) const
    {
        const Variable* v = findVariable (name);

        if (v == nullptr || v->floatVariable == nullptr)
        {
            Log::error ("Console::getFloat(): \"%s\" is not float type variable\n", name);
            return 0.0f;
        }

        return *v->floatVariable->get();
    }

    void Console::setFloat (const char* name, float value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr || v->floatVariable == nullptr)
            Log::error ("Console::setFloat(): \"%s\" is not a float type variable\n", name);
        else
            v->floatVariable->set (value);
    }

    const char* Console::getString (const char* name) const
    {
        const Variable* v = findVariable (name);

        if (v == nullptr || v->stringVariable == nullptr)
        {
            Log::error ("Console::getString(): \"%s\" is not string type variable\n", name);
            return "";
        }

        return v->stringVariable->get()->get();
    }

    void Console::setString (const char* name, const char* value)
    {
        const Variable* v = findVariable (name);

        if (v == nullptr || v->stringVariable == nullptr)
            Log::error ("Console::setString(): \"%s\" is not a string type variable\n", name);
        else
            v->stringVariable->set (Str (value));
    }

    int Console::addCommand (const char* name, const char* help, ConsoleCommandBase* command)
    {
        if (name == nullptr || ! isFreeName (name))
        {
            Log::error ("Console::addCommand(): \"%s\" name is already defined\n", name);
            return 0;
        }

        Command& entry = commands[Str (name)];
        entry.help = help != nullptr ? help : "";
        entry.command.reset (command);
        return 1;
    }

    int Console::removeCommand (const char* name)
    {
        if (name == nullptr || commands.erase (Str (name)) == 0)
        {
            Log::error ("Console::removeCommand(): can't find \"%s\" command\n", name);
            return 0;
        }

        return 1;
    }

    //==============================================================================
    void Console::run (const char* text)
    {
        if (text == nullptr)
            return;

        if (widget != nullptr)
            Log::message ("%s %s\n", widget->getPrompt(), text);
        else
            Log::message ("kvn> %s\n", text);

        StrStack<256> piece;
        bool quoted = false;

        for (const char* c = text; *c != 0; ++c)
        {
            if (*c == '"')
                quoted = ! quoted;

            if (! quoted && c[0] == '&' && c[1] == '&')
            {
                if (piece.size() > 0)
                    queue.emplace_back (piece);

                piece.clear();
                ++c;
                continue;
            }

            piece += *c;
        }

        if (piece.size() > 0)
            queue.emplace_back (piece);
    }

    void Console::flush()
    {
        if (flushing)
            return;

        flushing = 1;

        // Commands may queue more lines while this runs; they run in this flush too.
        for (std::size_t i = 0; i < queue.size(); ++i)
        {
            const StrStack<256> line (queue[i]);
            execute (line.get());
        }

        queue.clear();
        flushing = 0;
    }

    void Console::execute (const char* text)
    {
        while (*text == ' ' || *text == '\t')
            ++text;

        if (*text == 0)
            return;

        bool unclosedQuote = false;
        const std::vector<Str> tokens = tokenize (text, unclosedQuote);

        if (unclosedQuote)
            error ("Unquoted arguments\n");

        if (tokens.empty())
        {
            error ("Can't parse \"%s\"\n\n", text);
            return;
        }

        std::vector<const char*> argv;

        for (const Str& t : tokens)
            argv.push_back (t.get());

        const int argc = (int) argv.size();
        const Str& name = tokens[0];

        if (name == "help")
        {
            Log::message ("Builtin commands:\n");
            Log::message ("\tls = print variables, commands and key bindings\n");
            Log::message ("\tclear = clear console history\n");
            Log::message ("\tbind = bind key to command\n");
            Log::message ("\tunbind = unbind key\n");
            Log::message ("\ttoggle = toggle integer variable\n");
            Log::message ("\tswitch = switch integer variable\n");
        }
        else if (name == "ls")
        {
            listAll();
        }
        else if (name == "clear")
        {
            if (widget != nullptr)
                widget->clear();
        }
        else if (name == "bind")
        {
            bind (argc, argv.data());
        }
        else if (name == "unbind")
        {
            unbind (argc, argv.data());
        }
        else if (name == "toggle" || name == "switch")
        {
            runIntegerCommand (name.get(), argc, argv.data());
        }
        else if (const auto* node = variables.find (name))
        {
            const Variable& v = node->value;

            if (argc == 1)
            {
                Log::message ("%s\n", v.help);
                showValue ("", name.get(), v);
            }
            else if (v.intVariable != nullptr)
            {
                v.intVariable->set (atoi (argv[1]));
            }
            else if (v.floatVariable != nullptr)
            {
                v.floatVariable->set ((float) atof (argv[1]));
            }
            else
            {
                v.stringVariable->set (Str (argv[1]));
            }
        }
        else if (const auto command = commands.find (name); command != commands.end())
        {
            (*command->second.command) (argc, argv.data(), command->second.data);
        }
        else
        {
            Log::warning ("Unknown command \"%s\"\n", name.get());
        }
    }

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

    void Console::runIntegerCommand (const char* command, int argc, const char* const* argv)
    {
        if (argc != 2)
        {
            Log::warning ("usage: %s variable\n", command);
            return;
        }

        const char* name = argv[1];
        const auto* node = variables.find (name);

        if (node == nullptr)
            Log::error ("Console::get_variable(): can't find \"%s\" variable\n", name);

        if (node == nullptr || node->value.intVariable == nullptr)
        {
            Log::warning ("%s: \"%s\" is not an integer variable", command, name);
            return;
        }

        ConsoleVariableInt& v = *node->value.intVariable;

        if (std::strcmp (command, "toggle") == 0)
            v.set (v.value == 0 ? 1 : 0);
        else
            v.set (v.value == v.getMax() ? v.getMin() : v.value + 1);

        Log::message ("%s = %d\n", name, v.value);
    }

    void Console::listAll() const
    {
        if (! variables.isEmpty())
        {
            Log::message ("Variables:\n");

            for (const auto& node : variables)
                showValue ("\t", node.key.get(), node.value);
        }

        if (! commands.empty())
        {
            Log::message ("Commands:\n");

            for (const auto& [name, command] : commands)
                Log::message ("\t%s = %s\n", name.get(), command.help.get());
        }

        if (! bindings.empty())
        {
            Log::message ("Bindings:\n");

            for (const auto& [key, text] : bindings)
                Log::message ("\t%s = %s\n", getKeyName (key).get(), text.get());
        }
    }

    //==============================================================================
    StrStack<256> Console::getKeyName (int key)
    {
        return lowerAscii (App::getKeyName (key));
    }

    int Console::findKey (const char* name)
    {
        const StrStack<256> wanted = lowerAscii (name);

        for (int key = 0; key < APP_NUM_KEYS; ++key)
            if (isBindableKey (key) && getKeyName (key) == wanted)
                return key;

        return -1;
    }

    void Console::bind (int argc, const char* const* argv)
    {
        if (argc < 3)
        {
            Log::warning ("usage: bind key command\n");
            return;
        }

        const int key = findKey (argv[1]);

        if (key < 0)
        {
            Log::warning ("bind: unknown key \"%s\"\n", argv[1]);
            return;
        }

        Str text (argv[2]);

        for (int i = 3; i < argc; ++i)
        {
            text += ' ';
            text += argv[i];
        }

        bindings[key] = text;
    }

    void Console::unbind (int argc, const char* const* argv)
    {
        if (argc != 2)
        {
            Log::warning ("usage: unbind key\n");
            return;
        }

        if (lowerAscii (argv[1]) == "all")
        {
            bindings.clear();
            return;
        }

        const int key = findKey (argv[1]);

        if (key < 0)
            Log::warning ("unbind: unknown key \"%s\"\n", argv[1]);
        else
            bindings.erase (key);
    }

    void Console::keyPress (int key)
    {
        const auto binding = bindings.find (key);

        if (binding == bindings.end())
            return;

        if (App* app = App::get())
            app->clearKeyState (key);

        const Str text (binding->second);
        run (text.get());
    }

    //==============================================================================
    void Console::printText (int kind, const char* text)
    {
        if (! enabled || text == nullptr)
            return;

        if (widget != nullptr)
            widget->addText (text, kind);
        else
            pending.emplace_back (text);
    }

    void Console::message (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> text (format, args);
        va_end (args);
        printText (1, text.get());
    }

    void Console::warning (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> text (format, args);
        va_end (args);
        printText (2, text.get());
    }

    void Console::error (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> text (format, args);
        va_end (args);
        printText (3, text.get());
    }

    void Console::print (const char* format, ...)
    {
        va_list args;
        va_start (args, format);
        const StrStack<256> text (format, args);
        va_end (args);
        printText (4, text.get());
    }

    void Console::print (const Str& text)
    {
        printText (4, text.get());
    }

    void Console::complete (const char* prefix, int length, std::vector<Str>& candidates)
    {
        const std::size_t n = (std::size_t) (length < 0 ? 0 : length);

        for (const auto& node : variables)
        {
            if (std::strncmp (node.key.get(), prefix, n) != 0)
                continue;

            candidates.push_back (node.key);
            const Variable& v = node.value;

            if (v.intVariable != nullptr)
                message ("\t%s = %d\n", node.key.get(), *v.intVariable->get());
            else if (v.floatVariable != nullptr)
                message ("\t%s = %g\n", node.key.get(), (double) *v.floatVariable->get());
            else
                message ("\t%s = \"%s\"\n", node.key.get(), v.stringVariable->get()->get());
        }

        for (const auto& [name, command] : commands)
        {
            if (std::strncmp (name.get(), prefix, n) != 0)
                continue;

            candidates.push_back (name);
            message ("\t%s = %s\n", name.get(), command.help.get());
        }

        if (widget == nullptr)
            return;

        for (const Str& line : widget->history)
        {
            bool unclosed = false;

            for (const Str& word : tokenize (line.get(), unclosed))
            {
                if (std::strncmp (word.get(), prefix, n) != 0)
                    continue;

                bool known = false;

                for (const Str& c : candidates)
                    known = known || c == word;

                if (! known)
                {
                    candidates.push_back (word);
                    message ("\t%s\n", word.get());
                }
            }
        }
    }

    void Console::createWidget (Gui* gui, const char* fontName, int fontSize)
    {
        widget = std::make_unique<WidgetConsole> (gui, fontName, fontSize);

        // Texts printed before the widget existed keep their order, not their kind.
        for (const Str& text : pending)
            widget->addText (text.get(), 1);

        pending.clear();

        if (config != nullptr && config->isExist ("console_num_history"))
        {
            const int count = config->getInt ("console_num_history");

            for (int i = 0; i < count; ++i)
            {
                char item[64];
                std::snprintf (item, sizeof (item), "console_history_%d", count - 1 - i);
                widget->history.emplace_back (config->isExist (item) ? config->getString (item) : "");
            }
        }

        widget->historyPosition = (int) widget->history.size();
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

        for (int key = 0; key < APP_NUM_KEYS; ++key)
        {
            if (! isBindableKey (key))
                continue;

            Str item (bindingItemPrefix);
            item += getKeyName (key);

            if (config->isExist (item.get()))
                bindings[key] = config->getString (item.get());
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

        for (int key = 0; key < APP_NUM_KEYS; ++key)
        {
            if (! isBindableKey (key))
                continue;

            Str item (bindingItemPrefix);
            item += getKeyName (key);

            if (config->isExist (item.get()))
                config->remove (item.get());
        }

        for (const auto& [key, text] : bindings)
        {
            Str item (bindingItemPrefix);
            item += getKeyName (key);
            config->setString (item.get(), text.get());
        }

        if (widget == nullptr)
            return;

        Str previous;
        int stored = 0;

        for (auto line = widget->history.rbegin(); line != widget->history.rend() && stored < maxStoredHistory; ++line)
        {
            if (*line != previous)
            {
                char item[64];
                std::snprintf (item, sizeof (item), "console_history_%d", stored++);
                config->setString (item, line->get());
            }

            previous = *line;
        }

        config->setInt ("console_num_history", stored);
    }
}
