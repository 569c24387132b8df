#include "engine/core/Console.h"
#include "engine/core/ConsoleVariables.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineStartOptions.h"
#include "engine/core/Exception.h"
#include "engine/core/Gui.h"
#include "engine/core/Log.h"
#include "engine/core/WidgetConsole.h"
#include "engine/core/WidgetDialogMessage.h"
#include "engine/core/WidgetSprite.h"

#include "FakeApp.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

namespace kvn
{
    TEST (EngineObject, StartOptionsFromCommandLines)
    {
        const std::string soundApp = sound_app.value.get();
        const std::string script = system_script.value.get();

        struct Case { const char* line; const char* dataPath; const char* log; const char* project; const char* soundApp; };
        const Case cases[] =
        {
            { "-data_path res -sound_app null", "res", "kvn_log.html", "", "null" },
            { "data_path=res", "res", "kvn_log.html", "", "auto" },
            { "-project_name my-game", "", "kvn_log.html", "my", "auto" },
            { "-data_path \"C:/my data-1/\"", "C:/my data-1/", "kvn_log.html", "", "auto" },
            { "-foo -engine_log x.html", "", "x.html", "", "auto" },
            { "-engine_log", "", "kvn_log.html", "", "auto" },
            { "-project_name a -engine_log", "", "kvn_log.html", "a", "auto" },
            { "  -DATA_PATH res", "", "kvn_log.html", "", "auto" },
            { "", "", "kvn_log.html", "", "auto" },
        };

        for (const Case& c : cases)
        {
            sound_app.value = "auto";
            const EngineStartOptions options (c.line, 4, 1.5f);
            EXPECT_STREQ (options.dataPath.get(), c.dataPath) << c.line;
            EXPECT_STREQ (options.logFile.get(), c.log) << c.line;
            EXPECT_STREQ (options.projectName.get(), c.project) << c.line;
            EXPECT_STREQ (sound_app.value.get(), c.soundApp) << c.line;
            EXPECT_STREQ (options.configFile.get(), "kvn.cfg");
            EXPECT_EQ (options.multisample, 4);
        }

        const EngineStartOptions scripted ("system_script \"my scripts/main.sc\"", 0, 1.0f);
        EXPECT_STREQ (system_script.value.get(), "my scripts/main.sc");

        sound_app.value = soundApp.c_str();
        system_script.value = script.c_str();
    }

    TEST (EngineObject, MessagesErrorsAndASecondEngine)
    {
        test::LogCapture log;
        test::FakeApp app;
        auto engine = std::make_unique<Engine> (&app);
        EXPECT_EQ (Engine::get(), engine.get());
        EXPECT_EQ (Engine::getServices().app, &app);

        EXPECT_THROW (Engine second (&app), Exception);
        EXPECT_EQ (log.others.back(), "Engine::Engine(): engine is already created\n");
        EXPECT_EQ (Engine::get(), engine.get());

        for (int i = 0; i < 34; ++i)
            engine->message ("message %d\n", i);

        EXPECT_EQ (engine->getNumMessages(), 33);
        EXPECT_STREQ (engine->getMessage (0), "message 1");
        EXPECT_STREQ (engine->getMessage(), "message 33");

        // The log reaches the message list and the error text; the error text is taken once.
        (void) engine->getError();
        Engine::frame = 7;
        Log::warning ("Thing::act(): careful\n");
        Log::error ("Thing::act(): broken\n");
        EXPECT_STREQ (engine->getMessage(), "Thing::act(): broken");
        EXPECT_EQ (engine->getErrorFrame(), 7);
        EXPECT_STREQ (engine->getError().get(), "Thing::act(): careful\nThing::act(): broken\n");
        EXPECT_STREQ (engine->getError().get(), "");

        // A fatal line passes through the error text and leaves it empty.
        EXPECT_THROW (Log::fatal ("Engine::init(): stop\n"), Exception);
        EXPECT_STREQ (engine->getError().get(), "");
        Engine::frame = 0;

        engine.reset();
        EXPECT_EQ (Engine::get(), nullptr);
        Engine again (nullptr);
        EXPECT_EQ (Engine::get(), &again);
    }

    TEST (EngineObject, DialogsGoToTheEnginesOwnWidgetOrElseToTheApp)
    {
        test::LogCapture log;
        test::FakeApp app;
        Engine engine (&app);

        // Without a dialog of its own the engine hands both texts to the App.
        engine.message ("newest\n");
        engine.error ("broken ");
        engine.error ("twice");
        engine.dialogMessage ("Saved");
        engine.dialogError ("Can't save");
        engine.dialogError ("Again");
        EXPECT_EQ (app.dialogs, (std::vector<std::string> { "Saved|newest", "Can't save|broken twice", "Again|" }));

        Gui gui;
        gui.setSize (640, 480);
        Console console (nullptr);
        console.createWidget (&gui, nullptr, 0);
        Engine::getServices().console = &console;
        engine.createDialog (&gui);
        WidgetDialogMessage* dialog = engine.getDialog();
        ASSERT_NE (dialog, nullptr);
        EXPECT_FALSE (gui.isChild (dialog));

        WidgetSprite other (&gui, "other.png");
        gui.addChild (&other, Gui::alignCenter);

        // Shown: the texts, laid out, on top with the modal flags and holding the focus.
        engine.dialogMessage ("First line\nsecond, longer line");
        EXPECT_STREQ (dialog->getText(), "First line\nsecond, longer line");
        EXPECT_STREQ (dialog->getTitle(), "newest");
        EXPECT_FALSE (dialog->needsArrange());
        EXPECT_GT (dialog->getMinWidth(), 0);
        ASSERT_EQ (gui.getNumChildren(), 2);
        EXPECT_EQ (gui.getChild (1), dialog);
        EXPECT_EQ (gui.getChildFlags (1), Gui::modalWindowFlags);
        EXPECT_EQ (Widget::getFocus(), dialog);

        // Shown again over a newer widget: moved to the top, never added twice.
        gui.addChild (&other, Gui::alignCenter);
        engine.dialogMessage ("Again");
        EXPECT_EQ (gui.getNumChildren(), 2);
        EXPECT_EQ (gui.getChild (1), dialog);

        // Either button closes it.
        for (const auto button : { WidgetDialogMessage::ok, WidgetDialogMessage::cancel })
        {
            engine.dialogMessage ("Shown");
            ASSERT_TRUE (gui.isChild (dialog));
            dialog->click (button);
            EXPECT_FALSE (gui.isChild (dialog));
            EXPECT_EQ (Widget::getFocus(), nullptr);
        }

        // While the console is open nothing is shown and nothing changes; the App is not asked.
        console.getWidget()->setOpened (true);
        engine.dialogError ("Hidden");
        EXPECT_FALSE (gui.isChild (dialog));
        EXPECT_STREQ (dialog->getText(), "Shown");
        EXPECT_EQ (app.dialogs.size(), 3u);
        console.getWidget()->setOpened (false);

        // The background sprite overlaps the rest and sits at the window's bottom left.
        engine.createBackground (&gui, "back.png");
        WidgetSprite* back = engine.getBackground();
        EXPECT_STREQ (back->getImage(), "back.png");
        EXPECT_EQ (gui.getChildFlags (gui.getNumChildren() - 1), Gui::alignOverlap);
        back->setHeight (100);
        engine.placeBackground (480);
        EXPECT_EQ (back->getPositionX(), 0);
        EXPECT_EQ (back->getPositionY(), 380);

        // Deleting them takes them off the GUI.
        engine.dialogMessage ("Up");
        engine.deleteWidgets();
        EXPECT_EQ (gui.getNumChildren(), 1);
        EXPECT_EQ (Widget::getFocus(), nullptr);
        Engine::getServices().console = nullptr;
    }
}
