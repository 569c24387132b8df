#include "engine/bindings/EngineInterpreter.h"
#include "engine/bindings/EngineInterpreterInstance.h"
#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/bindings/ExternVariable.h"
#include "engine/core/Buffer.h"
#include "engine/core/LogCapture.h"
#include "engine/script/machine/NameSpace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kvn::bindings_test
{
    std::string scriptError (const std::function<void()>& f)
    {
        try
        {
            f();
        }
        catch (const char* message)
        {
            return message;
        }

        return {};
    }

    //==============================================================================
    // A small hierarchy of engine classes.
    struct Shape
    {
        static inline int alive = 0;

        Shape() { ++alive; }
        virtual ~Shape() { --alive; }

        virtual int getType() const             { return 1; }
        int scaled (int a, int b)               { return a * 10 + b; }
        int count (const char* text)            { return text == nullptr ? -1 : (int) std::strlen (text); }
        float half (float x)                    { return x / 2; }
        vec3 flip (const vec3& v)               { return vec3 (-v.x, -v.y, -v.z); }
        double det (const mat4& m)              { return m.m[0]; }
        void touch()                            { ++touched; }
        const char* none()                      { return nullptr; }
        long long big()                         { return 1LL << 40; }
        dvec3 wide()                            { return dvec3 (1, 2, 3); }
        mat3 basis()                            { return mat3 (1, 2, 3, 4, 5, 6, 7, 8, 9); }
        Shape* self()                           { return this; }
        Shape* nothing()                        { return nullptr; }
        Str label()                             { return Str ("shape"); }
        int same (Shape* other)                 { return other == this ? 1 : 0; }
        int sameRef (Shape& other)              { return &other == this ? 1 : 0; }

        virtual int saveState (Stream_t& s)     { return s.writeInt (size); }
        virtual int restoreState (Stream_t& s)  { size = s.readInt(); return 1; }

        int touched = 0;
        int size = 0;
    };

    struct Box : Shape
    {
        Box() = default;
        Box (int w, int h) { size = w * h; }
        int getType() const override            { return 2; }
        int getSize()                           { return size; }
    };

    struct Other
    {
        virtual ~Other() = default;
    };

    Box* makeBox (int w, int h)                 { return new Box (w + 1, h + 1); }
    int describe (Shape* s, int k)              { return s->getType() * 100 + k; }
    int twice (int x)                           { return 2 * x; }
    void sum (Variable& result, int a, const Variable& b) { result.setInt (a + b.getIntSafe()); }

    struct Counter
    {
        int total = 0;
        int add (int k) { return total += k; }
    };

    /** An interpreter with Shape, Box (Shape's heir) and Other bound. */
    class BindingsTest : public ::testing::Test
    {
    protected:
        Interpreter interpreter;
        Interpreter::Scope scope { interpreter };
        ExternClass<Shape>* shapes = nullptr;
        ExternClass<Box>* boxes = nullptr;
        ExternClass<Other>* others = nullptr;
        ValueStack& stack = interpreter.getStack();

        void SetUp() override
        {
            Shape::alive = 0;
            shapes = new ExternClass<Shape>();
            shapes->add_function ("getType", makeExternClassFunction (&Shape::getType));
            shapes->add_function ("scaled", makeExternClassFunction (&Shape::scaled, ",0"));
            shapes->add_function ("count", makeExternClassFunction (&Shape::count));
            shapes->add_function ("half", makeExternClassFunction (&Shape::half));
            shapes->add_function ("flip", makeExternClassFunction (&Shape::flip));
            shapes->add_function ("det", makeExternClassFunction (&Shape::det));
            shapes->add_function ("touch", makeExternClassFunction (&Shape::touch));
            shapes->add_function ("none", makeExternClassFunction (&Shape::none));
            shapes->add_function ("big", makeExternClassFunction (&Shape::big));
            shapes->add_function ("wide", makeExternClassFunction (&Shape::wide));
            shapes->add_function ("basis", makeExternClassFunction (&Shape::basis));
            shapes->add_function ("self", makeExternClassFunction (&Shape::self));
            shapes->add_function ("nothing", makeExternClassFunction (&Shape::nothing));
            shapes->add_function ("label", makeExternClassFunction (&Shape::label));
            shapes->add_function ("same", makeExternClassFunction (&Shape::same));
            shapes->add_function ("sameRef", makeExternClassFunction (&Shape::sameRef));
            shapes->add_function ("describe", makeExternClassFunction (&describe));
            interpreter.addExternClass ("Shape", shapes);

            boxes = new ExternClass<Box> (&ExternClassSaveState<Box>, &ExternClassRestoreState<Box>);
            boxes->add_constructor (makeExternClassConstructor<Box>());
            boxes->add_constructor (makeExternClassConstructor<Box> (&makeBox));
            boxes->add_function ("getType", makeExternClassFunction (&Box::getType));
            boxes->add_function ("getSize", makeExternClassFunction (&Box::getSize));
            boxes->addBaseClass (shapes);
            interpreter.addExternClass ("Box", boxes);

            others = new ExternClass<Other>();
            interpreter.addExternClass ("Other", others);
        }

        /** Pushes the arguments so that the first ends on top. */
        void pushArgs (std::vector<Variable> args)
        {
            for (auto it = args.rbegin(); it != args.rend(); ++it)
                stack.push() = *it;
        }

        Variable callMethod (ExternClassBase& c, void* object, const char* name, std::vector<Variable> args)
        {
            const int before = stack.depth;
            const int index = c.get_function (name, (int) args.size());
            pushArgs (args);
            c.run_function (object, index, stack);
            EXPECT_EQ (stack.depth, before + 1) << name;
            return stack.pop();
        }

        Variable handle (Shape* s)
        {
            Variable v;
            v.setExternClassObject (getExternTypeInfo<Shape>(), s);
            return v;
        }

        Variable handle (Box* b)
        {
            Variable v;
            v.setExternClassObject (getExternTypeInfo<Box>(), b);
            return v;
        }

        static Variable integer (int i)         { Variable v; v.setInt (i); return v; }
        static Variable real (float f)          { Variable v; v.setFloat (f); return v; }
        static Variable text (const char* s)    { Variable v; v.setString (s); return v; }
    };

    //==============================================================================
    TEST_F (BindingsTest, ArgumentConversions)
    {
        Shape shape;
        Box box;
        Other other;
        Variable dv, dm, m, otherHandle;
        dv.setDVec3 (dvec3 (1, 2, 3));
        dm.setDMat4 (dmat4_identity);
        m.setMat4 (mat4 (4.0f));
        otherHandle.setExternClassObject (getExternTypeInfo<Other>(), &other);

        struct Case
        {
            const char* method;
            std::vector<Variable> args;
            const char* result;
        };

        const Case cases[] = {
            { "scaled", { integer (1), integer (2) }, "int: 12" },        // the first argument ends on top
            { "scaled", { real (2.9f), real (-2.9f) }, "int: 18" },
            { "scaled", { text ("abc"), integer (0) }, "int: 30" },
            { "count", { integer (0) }, "int: -1" },
            { "count", { integer (1) }, "Variable::getStringSafe(): can't convert int to string" },
            { "count", { text ("four") }, "int: 4" },
            { "half", { integer (3) }, "float: 1.5" },
            { "half", { text ("x") }, "Variable::getFloatSafe(): can't convert string to float" },
            { "flip", { dv }, "vec3: -1 -2 -3" },
            { "det", { dm }, "Variable::getMat4Safe(): can't convert dmat4 to mat4" },
            { "det", { m }, "double: 4" },
            { "touch", {}, "int: 0" },
            { "none", {}, "string: \"\"" },
            { "big", {}, "long: 1099511627776" },
            { "wide", {}, "dvec3: 1 2 3" },
            { "basis", {}, "mat4: (1 2 3 0) (4 5 6 0) (7 8 9 0) (0 0 0 1)" },
            { "label", {}, "string: \"shape\"" },
            { "describe", { integer (7) }, "int: 107" },
            { "same", { integer (0) }, "int: 0" },
            { "same", { handle (&box) }, "int: 0" },                    // a derived object is accepted
            { "same", { otherHandle }, "Variable::getExternClassObject(): can't convert extern class to unknown" },
            { "sameRef", { integer (0) }, "Variable::getExternClassObject(): object is NULL" },
        };

        for (const auto& c : cases)
        {
            std::string got;
            const std::string error = scriptError ([&] { got = callMethod (*shapes, &shape, c.method, c.args).getTypeInfo().get(); });
            EXPECT_EQ (error.empty() ? got : error, c.result) << c.method;
            stack.depth = 0;
        }

        EXPECT_EQ (shape.touched, 1);
        EXPECT_EQ (callMethod (*shapes, &shape, "same", { handle (&shape) }).getInt(), 1);
        EXPECT_EQ (callMethod (*shapes, &shape, "sameRef", { handle (&shape) }).getInt(), 1);

        // An object result becomes a handle of the declared class; null gets one too.
        const Variable self = callMethod (*shapes, &shape, "self", {});
        EXPECT_EQ (self.getClassLane(), interpreter.findExternClass ("Shape"));
        EXPECT_EQ (self.getObjectPointer(), &shape);
        const Variable null = callMethod (*shapes, &shape, "nothing", {});
        EXPECT_EQ (null.getType(), Variable::EXTERN_CLASS);
        EXPECT_EQ (null.getObjectPointer(), nullptr);
        EXPECT_TRUE (integer (0) == null);

        EXPECT_EQ (scriptError ([&] { shapes->run_function (nullptr, 0, stack); }), "ExternClass::run_function(): object is NULL in \"unknown\" class\n");
    }

    TEST_F (BindingsTest, FunctionsVariablesAndDefaults)
    {
        interpreter.addExternFunction ("twice", makeExternFunction (&twice));
        interpreter.addExternFunction ("sum", makeExternRetFunction (&sum, ",0"));
        Counter counter;
        interpreter.addExternFunction ("add", makeExternObjectFunction (&counter, &Counter::add));

        auto call = [&] (const char* name, std::vector<Variable> args)
        {
            auto* f = interpreter.getExternFunctionEntry (interpreter.get_extern_function (name, (int) args.size())).function;
            pushArgs (args);
            const int before = stack.depth;
            f->run (stack);
            EXPECT_EQ (stack.depth, before - (int) args.size() + 1) << name;
            return stack.pop();
        };

        EXPECT_EQ (call ("twice", { integer (21) }).getInt(), 42);
        EXPECT_EQ (call ("sum", { integer (2), text ("abc") }).getInt(), 5);
        EXPECT_EQ (call ("add", { integer (3) }).getInt(), 3);
        EXPECT_EQ (call ("add", { integer (4) }).getInt(), 7);
        EXPECT_STREQ (interpreter.getExternFunctionEntry (1).function->getDefaultArgs().get(), ",0");
        EXPECT_EQ (interpreter.get_extern_function ("sum", 1), 1) << "a call with one argument reaches the default";

        // A clone keeps the target and the default arguments, and owns its own copy.
        std::unique_ptr<ExternFunctionBase> clone (interpreter.getExternFunctionEntry (1).function->clone());
        EXPECT_STREQ (clone->getDefaultArgs().get(), ",0");

        const vec3 position (1, 2, 3);
        ExternVariable<vec3> variable (&position);
        ExternConstant<int> constant (42);
        variable.get_swizzle (stack, interpreter.get_swizzle ("zyx"));
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "vec3: 3 2 1");
        stack.push().setInt (1);
        variable.get_element (stack);
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "float: 2");
        constant.push (stack);
        EXPECT_STREQ (stack.pop().getTypeInfo().get(), "int: 42");

        // Methods: exact count first, then the first of the name with defaults.
        EXPECT_EQ (shapes->get_function ("scaled", 1), shapes->get_function ("scaled", 2));
        EXPECT_EQ (scriptError ([&] { shapes->get_function ("half", 3); }),
                   "ExternClass::get_function(): can't find \"half\" function with 3 arguments in \"unknown\" class\n");
    }

    TEST_F (BindingsTest, InheritanceOverloadsAndConstructors)
    {
        test::LogCapture log;
        Box box;

        // The own getType hides the inherited one; a call compiled against Shape runs Shape's entry.
        EXPECT_EQ (callMethod (*boxes, &box, "getType", {}).getInt(), 2);
        EXPECT_EQ (callMethod (*boxes, &box, "scaled", { integer (1), integer (5) }).getInt(), 15);

        Variable b = handle (&box);
        pushArgs ({});
        boxes->run_function (b.getObjectLane(), b.getInstanceLane(), shapes->get_function ("getType", 0), getExternTypeInfo<Shape>(), stack);
        EXPECT_EQ (stack.pop().getInt(), 2) << "virtual dispatch still reaches Box";
        EXPECT_EQ (scriptError ([&] { boxes->run_function (b.getObjectLane(), b.getInstanceLane(), 0, getExternTypeInfo<Other>(), stack); }),
                   "ExternClass::run_function(): can't find \"unknown\" base class in \"unknown\" class\n");

        // Refusals are logged and change nothing.
        const int before = boxes->get_num_functions();
        auto* duplicate = makeExternClassFunction (&Box::getSize);
        boxes->add_function ("getSize", duplicate);
        delete duplicate;
        boxes->addBaseClass (boxes);
        boxes->addBaseClass (shapes);
        EXPECT_EQ (boxes->get_num_functions(), before);
        ASSERT_EQ (log.errors.size(), 3u);
        EXPECT_EQ (log.errors[0], "ExternClass::add_function(): \"getSize\" function with 0 arguments is already defined\n");
        EXPECT_EQ (log.errors[1], "ExternClass::addBaseClass(): it the same class\n");

        EXPECT_EQ (boxes->is_type (getExternTypeInfo<Shape*>()), 1);
        EXPECT_EQ (shapes->is_type (getExternTypeInfo<Box>()), 0);

        // Native and factory constructors; the objects belong to the script.
        const int native = boxes->run_constructor (boxes->get_constructor (0), stack);
        pushArgs ({ integer (1), integer (2) });
        const int made = boxes->run_constructor (boxes->get_constructor (2), stack);
        EXPECT_EQ (stack.depth, 0);
        auto* madeBox = static_cast<Box*> (boxes->get_object (made, boxes->get_instance (made)));
        EXPECT_EQ (madeBox->getSize(), 6);
        EXPECT_NE (boxes->find_constructed_object (madeBox), -1);
        EXPECT_EQ (scriptError ([&] { boxes->get_constructor (1); }), "ExternClass::get_constructor(): can't find constructor with 1 arguments\n");
        EXPECT_EQ (Shape::alive, 3);

        // Script delete: gone from every table; an engine object refuses.
        boxes->destructor (native, boxes->get_instance (native), &interpreter);
        EXPECT_EQ (Shape::alive, 2);
        EXPECT_EQ (boxes->get_object (native, 0), nullptr);
        Variable engineOwned = handle (&box);
        EXPECT_EQ (scriptError ([&] { boxes->destructor (engineOwned.getObjectLane(), engineOwned.getInstanceLane(), &interpreter); }),
                   "ExternClass::destructor(): object is not constructed in \"unknown\" class\n");
        EXPECT_EQ (boxes->get_object (-1, 0), nullptr);
        EXPECT_EQ (boxes->get_instance (-1), 0);
        EXPECT_EQ (scriptError ([&] { boxes->get_object (boxes->get_num_objects(), 0); }),
                   "ExternClass::get_object(): bad object " + std::to_string (boxes->get_num_objects()) + " in \"unknown\" class\n");
    }

    TEST_F (BindingsTest, CountsFollowValuesAndManagedObjectsDie)
    {
        Box* box = new Box();
        Variable a = handle (box);
        Variable b = handle (box);
        EXPECT_EQ (a.getObjectLane(), b.getObjectLane());
        EXPECT_EQ (a.getInstanceLane(), b.getInstanceLane());
        const int index = a.getObjectLane();
        EXPECT_EQ (boxes->get_ref_count (index), 2);

        {
            Variable c (a);
            Variable d;
            d = c;
            d = c;
            EXPECT_EQ (boxes->get_ref_count (index), 4);
            d.setInt (0);
            EXPECT_EQ (boxes->get_ref_count (index), 3);
        }

        EXPECT_EQ (boxes->get_ref_count (index), 2);

        // A moved value takes its count along; an element removed from a vector gives its count back.
        {
            Variable c (a);
            Variable d;
            d = std::move (c);
            EXPECT_EQ (boxes->get_ref_count (index), 3);
            EXPECT_EQ (c.getType(), Variable::INT);

            Vector<Variable> list;
            list.append (a);
            list.append (a);
            list.append (d);
            EXPECT_EQ (boxes->get_ref_count (index), 6);
            list.remove (0);
            EXPECT_EQ (boxes->get_ref_count (index), 5);
        }

        EXPECT_EQ (boxes->get_ref_count (index), 2);
        const std::string description = a.getTypeInfo().get();
        EXPECT_EQ (description.substr (0, 4), "Box ");
        EXPECT_EQ (description.substr (description.size() - 16), "external (1:0:0)");

        // Adopted and managed: the last reference takes it.
        a.appendExternClass();
        EXPECT_EQ (scriptError ([&] { a.appendExternClass(); }), "Variable::appendExternClass(): object is already constructed");
        a.manageExternClass();
        EXPECT_NE (std::string (a.getTypeInfo().get()).find ("internal"), std::string::npos);
        EXPECT_EQ (Shape::alive, 1);
        b = a;
        a.setInt (0);
        EXPECT_EQ (Shape::alive, 1);
        b.setInt (0);
        EXPECT_EQ (Shape::alive, 0);
        EXPECT_EQ (boxes->get_object (index, 0), nullptr);

        // An unmanaged object only loses counts.
        Box kept;
        {
            Variable e = handle (&kept);
        }
        EXPECT_EQ (Shape::alive, 1);

        // A reused record has a new instance, so an old handle resolves to nothing.
        Variable old = handle (&kept);
        const int oldIndex = old.getObjectLane();
        boxes->remove_object (oldIndex);
        Box other;
        Variable fresh = handle (&other);
        EXPECT_EQ (fresh.getObjectLane(), oldIndex);
        EXPECT_EQ (old.getObjectPointer(), nullptr);
        EXPECT_EQ (ExternArgument<Box*>::get (old), nullptr);

        // Errors of the ownership operations.
        Variable n;
        n.setExternClass (interpreter.findExternClass ("Box"), -1, -1);
        EXPECT_EQ (scriptError ([&] { n.manageExternClass(); }), "Variable::manageExternClass(): object is NULL");
        EXPECT_EQ (scriptError ([&] { fresh.removeExternClass(); }), "Variable::removeExternClass(): object is not constructed");
        EXPECT_EQ (scriptError ([] { Variable i; i.removeExternClass(); }), "Variable::removeExternClass(): can't remove int");
        EXPECT_EQ (n.getExternClassObject (getExternTypeInfo<Box>()), nullptr);
        EXPECT_EQ (n.isBaseClass ("Shape"), 0);
        EXPECT_EQ (fresh.isBaseClass ("Shape"), 1);
        EXPECT_EQ (fresh.isBaseClass ("Other"), 0);
        EXPECT_EQ (scriptError ([] { Variable v; v.setExternClassObject (getExternTypeInfo<Counter>(), nullptr); }),
                   "Variable::setExternClassObject(): can't find unknown extern class");

        // A cast moves the count from one class to the other.
        const int boxIndex = fresh.getObjectLane();
        fresh.setExternClassType ("::Shape");
        EXPECT_EQ (boxes->get_ref_count (boxIndex), 0);
        EXPECT_EQ (shapes->get_ref_count (fresh.getObjectLane()), 1);
        EXPECT_STREQ (fresh.getTypeName().get(), "Shape");
    }

    TEST_F (BindingsTest, EngineDeletionLeavesNoDanglingHandles)
    {
        auto* box = new Box();
        Variable asBox = handle (box);
        Variable asShape = handle (static_cast<Shape*> (box));
        EngineInterpreter::destroyObject (box);
        delete box;

        EXPECT_EQ (asBox.getObjectPointer(), nullptr);
        EXPECT_EQ (asShape.getObjectPointer(), nullptr);
        EXPECT_EQ (ExternArgument<Shape*>::get (asShape), nullptr);
    }

    TEST_F (BindingsTest, RecursionKeepsCounts)
    {
        auto* root = new NameSpace (nullptr, nullptr);
        interpreter.setRoot (root);
        Box box;
        const int id = root->addVariable (Variable::EXTERN_CLASS, interpreter.findExternClass ("Box"), "b");
        root->getValues()[id >> 16] = handle (&box);
        const int index = root->getValues()[id >> 16].getObjectLane();
        EXPECT_EQ (boxes->get_ref_count (index), 1);

        root->pushVariables();
        root->getValues()[id >> 16].setInt (0);
        root->popVariables();

        // The popped slot keeps its copy until it is written again.
        EXPECT_EQ (boxes->get_ref_count (index), 2);
        stack.values[0].setInt (0);
        EXPECT_EQ (boxes->get_ref_count (index), 1);
        EXPECT_EQ (root->getValues()[id >> 16].getObjectPointer(), &box);

        root->clear();
        EXPECT_EQ (boxes->get_ref_count (index), 0);
    }

    TEST_F (BindingsTest, ConstructedObjectsSurviveSaveAndRestore)
    {
        // Three script boxes, one deleted (a free id), one managed, plus an engine-owned one.
        std::vector<int> made;

        for (int i = 0; i < 3; ++i)
        {
            pushArgs ({ integer (i), integer (1) });
            made.push_back (boxes->run_constructor (1, stack));
        }

        Box engineBox;
        Variable held = handle (&engineBox);
        Variable first;
        first.setExternClass (interpreter.findExternClass ("Box"), made[0], boxes->get_instance (made[0]));
        Variable second;
        second.setExternClass (interpreter.findExternClass ("Box"), made[2], boxes->get_instance (made[2]));
        second.manageExternClass();
        boxes->destructor (made[1], boxes->get_instance (made[1]), &interpreter);

        Buffer saved;
        boxes->save_constructed_objects (saved);
        boxes->save_objects (saved, &interpreter);

        const int counter = boxes->get_instance_counter();
        const int refs0 = boxes->get_ref_count (made[0]);
        const int refs2 = boxes->get_ref_count (made[2]);

        // The values hold their counts through the saved state; they are dropped without releasing.
        first.resetReference (-1);
        second.resetReference (-1);
        held.resetReference (-1);
        boxes->clear();
        EXPECT_EQ (Shape::alive, 1) << "clearing deletes what the script made";

        saved.seekSet (0);
        boxes->restore_constructed_objects (saved);
        boxes->restore_objects (saved, &interpreter);
        EXPECT_EQ (Shape::alive, 3);

        EXPECT_EQ (boxes->get_instance_counter(), counter);
        EXPECT_EQ (boxes->get_ref_count (made[0]), refs0);
        EXPECT_EQ (boxes->get_ref_count (made[2]), refs2);
        auto* restored = static_cast<Box*> (boxes->get_constructed_object (2));
        ASSERT_NE (restored, nullptr);
        EXPECT_EQ (restored->getSize(), 3 * 2);
        EXPECT_EQ (boxes->get_constructed_object (1), nullptr);
        EXPECT_EQ (boxes->is_managed (restored), 1);
        EXPECT_EQ (boxes->get_object (made[2], boxes->get_instance (made[2])), restored);

        // The freed id is reused first, as before.
        pushArgs ({ integer (0), integer (0) });
        const int next = boxes->run_constructor (1, stack);
        EXPECT_EQ (boxes->find_constructed_object (boxes->get_object (next, boxes->get_instance (next))), 1);

        Buffer again;
        boxes->save_constructed_objects (again);
        const std::string bytes (reinterpret_cast<const char*> (again.getData()), (size_t) again.getSize());

        // Cut short, or with a wrong id after an object, the state is refused.
        for (size_t cut = 0; cut < bytes.size(); ++cut)
        {
            Buffer in;
            in.write (bytes.data(), 1, cut);
            in.seekSet (0);
            ExternClass<Box> target (&ExternClassSaveState<Box>, &ExternClassRestoreState<Box>);
            EXPECT_NE (scriptError ([&] { target.restore_constructed_objects (in); }), "") << "cut at " << cut;
        }

        std::string wrongId = bytes;
        wrongId[4 + 1 + 4] = 7;     // the id after slot 0's object
        Buffer in;
        in.write (wrongId.data(), 1, wrongId.size());
        in.seekSet (0);
        ExternClass<Box> target (&ExternClassSaveState<Box>, &ExternClassRestoreState<Box>);
        EXPECT_EQ (scriptError ([&] { target.restore_constructed_objects (in); }),
                   "ExternClass::restore_constructed_objects(): can't restore state in \"unknown\" class\n");
    }

    //==============================================================================
    struct NestedSet : EngineInterpreterInstance<NestedSet>
    {
        using EngineInterpreterInstance::EngineInterpreterInstance;
        int begun = 0, ended = 0, calls = 0;
        void begin() override   { EngineInterpreterInstance::begin(); ++begun; }
        void end() override     { EngineInterpreterInstance::end(); ++ended; }
        int functionCall() override { ++calls; return 1; }
    };

    TEST (EngineInterpreter, BracketsAlwaysEndAndNestingIsBounded)
    {
        test::LogCapture log;
        std::vector<std::unique_ptr<EngineInterpreter>> engines;
        std::vector<NestedSet*> sets;

        for (int i = 0; i < 33; ++i)
        {
            engines.push_back (std::make_unique<EngineInterpreter>());
            sets.push_back (new NestedSet (engines.back().get()));
            engines.back()->addSet (sets.back());
        }

        // An error inside the operation still ends the bracket.
        EXPECT_EQ (engines[0]->run ([] (Interpreter&) { throwScriptError ("boom"); }), 0);
        EXPECT_EQ (sets[0]->begun, 1);
        EXPECT_EQ (sets[0]->ended, 1);
        EXPECT_EQ (NestedSet::getDepth(), 0);
        EXPECT_EQ (log.errors.back(), "boom");

        // Operations nest through 32 engine interpreters; the 33rd is refused and all unwind.
        std::function<void (int)> nest = [&] (int level)
        {
            if (level == 33)
                return;

            engines[(size_t) level]->run ([&] (Interpreter&)
            {
                EXPECT_EQ (NestedSet::getCurrent(), sets[(size_t) level]);
                nest (level + 1);
            });
        };

        nest (0);
        EXPECT_EQ (NestedSet::getDepth(), 0);
        EXPECT_EQ (sets[32]->begun, 0);
        EXPECT_NE (log.errors.back().find ("too many nested operations"), std::string::npos);

        for (auto* s : sets)
            EXPECT_EQ (s->begun, s->ended);

        // Hooked calls run the hook before and after; an int result replaces -1.
        const int result = engines[1]->functionCall (true, [] (Interpreter&, Variable& v) { v.setInt (5); return true; });
        EXPECT_EQ (result, 5);
        EXPECT_EQ (sets[1]->calls, 2);
        EXPECT_EQ (engines[2]->functionCall (false, [] (Interpreter&, Variable&) { return false; }), -1);
    }

    TEST (EngineInterpreter, TakesClonesOfTheProcessWideRegistries)
    {
        auto* twiceFunction = makeExternFunction (&twice);
        EngineInterpreter::addExternFunction ("engine.twice", twiceFunction);
        EngineInterpreter first;

        auto* shapeClass = new ExternClass<Shape>();
        EngineInterpreter::addExternClass ("Shape", shapeClass);
        EngineInterpreter second;

        EXPECT_EQ (first.getInterpreter().isExternFunction ("engine.twice"), 1);
        EXPECT_EQ (first.getInterpreter().isExternClass ("Shape"), 0);
        EXPECT_EQ (second.getInterpreter().isExternClass ("Shape"), 1);
        EXPECT_NE (second.getInterpreter().getExternFunctionEntry (0).function, twiceFunction);
        EXPECT_NE (first.getInterpreter().getExternFunctionEntry (0).function, second.getInterpreter().getExternFunctionEntry (0).function);

        EngineInterpreter::removeExternFunction (twiceFunction);
        EngineInterpreter::removeExternClass (shapeClass);
        delete twiceFunction;
        delete shapeClass;
    }
}
