#pragma once

#include "engine/core/ConsoleCommand.h"
#include "engine/core/ConsoleVariable.h"
#include "engine/core/Map.h"
#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/Vector.h"

#include <map>
#include <memory>
#include <vector>

namespace kvn
{
    class Config;
    class Gui;
    class WidgetConsole;

    /** The engine's command line and its registry of named settings.

        Variables (the start-up variable objects) and commands (owned command objects) share one
        name space. Lines handed to run() are echoed and queued, split at "&&" outside double
        quotes; flush(), once per frame, runs them: the built-in commands help, ls, clear, bind,
        unbind, toggle and switch, then a variable of the name (show or set), then a command.

        Key bindings tie a key code to a line that keyPress() runs. The variables with a save
        flag, the bindings and the widget's command history are stored in the engine
        configuration ("kvn.cfg") by saveConfig() and read back by loadConfig().

        Printing (the log's echo) goes to the widget, or waits in a list until the widget
        exists; it is reached from any logging thread under the log's lock. Everything else
        runs on the engine's thread.
    */
    class Console
    {
    public:
        /** What the console knows of one variable: exactly one of the pointers is set. */
        struct Variable
        {
            const char* help = nullptr;
            int flags = 0;
            ConsoleVariableInt* intVariable = nullptr;
            ConsoleVariableFloat* floatVariable = nullptr;
            ConsoleVariableString* stringVariable = nullptr;
        };

        /** Most history lines stored in the configuration. */
        static constexpr int maxStoredHistory = 32;

        /** Becomes the current console, registers every variable and restores the values and
            bindings stored in config (which may be null and must outlive the console). */
        explicit Console (Config* config);

        /** Stores the configuration items, stops being current and deletes the commands. */
        ~Console();

        Console (const Console&) = delete;
        Console& operator= (const Console&) = delete;

        /** The current console, or null. */
        static Console* getCurrent() noexcept;

        /** Makes console the current one and registers every start-up variable with it. */
        static int setCurrent (Console* console);

        /** Forgets the current console. */
        static int clearCurrent();

        //==============================================================================
        /** Registers a variable; a name already held by a variable or a command is refused. */
        void add_variable (const char* name, const char* help, int flags,
                           ConsoleVariableInt* intVariable, ConsoleVariableFloat* floatVariable,
                           ConsoleVariableString* stringVariable);

        /** Forgets a variable; logs when there is none of that name. */
        void remove_variable (const char* name);

        /** The entry of a variable, or null (reported). */
        const Variable* get_variable (const char* name) const;

        int isVariable (const char* name) const;
        int isCommand (const char* name) const;
        int isFreeName (const char* name) const;

        // Typed access by name: a missing name or another kind logs and gives 0, 0.0 or an
        // empty text; setters then change nothing.
        int getInt (const char* name) const;
        void setInt (const char* name, int value);
        float getFloat (const char* name) const;
        void setFloat (const char* name, float value);
        const char* getString (const char* name) const;
        void setString (const char* name, const char* value);

        /** Adds a command and takes the object (1), or refuses a taken name (0: the caller
            keeps the object). */
        int addCommand (const char* name, const char* help, ConsoleCommandBase* command);

        /** Deletes a command; 0 when there is none of that name. */
        int removeCommand (const char* name);

        //==============================================================================
        /** Echoes text and queues its pieces (split at "&&" outside quotes). */
        void run (const char* text);

        /** Runs every queued line, also lines queued while it runs. */
        void flush();

        /** The queued lines. */
        const std::vector<Str>& getQueue() const noexcept       { return queue; }

        //==============================================================================
        // Printing of kind 1 message, 2 warning, 3 error and 4 text.
        void message (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);
        void warning (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);
        void error (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);
        void print (const char* format, ...) KVN_PRINTF_FORMAT (2, 3);
        void print (const Str& text);

        /** Prints an already formatted text of a kind. */
        void printText (int kind, const char* text);

        /** Appends to candidates, and prints, the variables, commands and history words that
            begin with the first length characters of prefix. */
        void complete (const char* prefix, int length, std::vector<Str>& candidates);

        //==============================================================================
        /** Runs the binding of a key, if any, after clearing the key's state in the App. */
        void keyPress (int key);

        /** The bindings by key code. */
        const std::map<int, Str>& getBindings() const noexcept  { return bindings; }

        /** Creates the widget, hands it the texts printed so far and reads the stored history. */
        void createWidget (Gui* gui, const char* fontName, int fontSize);

        /** The widget, or null before createWidget(). */
        WidgetConsole* getWidget() const noexcept               { return widget.get(); }

        /** Reads the variables and the bindings from the configuration. */
        void loadConfig();

        /** Writes the saveable variables, the bindings and the history into the configuration. */
        void saveConfig();

        /** The registered variables by name. */
        const Map<Str, Variable>& getVariables() const noexcept     { return variables; }

        /** The lower-case name of a key code. */
        static StrStack<256> getKeyName (int key);

        /** The code of a lower-case key name (upper-case letters are never codes), or -1. */
        static int findKey (const char* name);

    private:
        struct Command
        {
            Str help;
            std::unique_ptr<ConsoleCommandBase> command;
            void* data = nullptr;
        };

        const Variable* findVariable (const char* name) const;
        void showValue (const char* format, const char* name, const Variable& variable) const;
        void execute (const char* line);
        void runIntegerCommand (const char* command, int argc, const char* const* argv);
        void listAll() const;
        void bind (int argc, const char* const* argv);
        void unbind (int argc, const char* const* argv);

        int enabled = 0;
        int flushing = 0;
        std::unique_ptr<WidgetConsole> widget;
        Config* config;
        Map<Str, Variable> variables;
        std::map<Str, Command> commands;
        std::map<int, Str> bindings;
        std::vector<Str> queue;
        std::vector<Str> pending;
    };
}
