#pragma once

#include "engine/bindings/ExternClass.h"
#include "engine/bindings/ExternFunction.h"
#include "engine/script/Interpreter.h"

// The extern class and function the compiler's tests and fuzz target compile calls against:
// the class Node (constructors of 0 and 2 arguments, getSize, scaled with a default second
// argument) and the function mix (its last two arguments default).
namespace kvn::test
{
    struct Node
    {
        Node() = default;
        Node (int a, int b) : size (a * b) {}
        int getSize() const             { return size; }
        int scaled (int a, int b)       { return a * 10 + b; }
        int size = 0;
    };

    inline Node* makeNode (int a, int b)    { return new Node (a, b); }
    inline int mix (int a, int b, int c)    { return a + b + c; }

    inline void addNodeAndMix (Interpreter& interpreter)
    {
        auto* nodes = new ExternClass<Node>();
        nodes->add_constructor (makeExternClassConstructor<Node>());
        nodes->add_constructor (makeExternClassConstructor<Node> (&makeNode));
        nodes->add_function ("getSize", makeExternClassFunction (&Node::getSize));
        nodes->add_function ("scaled", makeExternClassFunction (&Node::scaled, ",7"));
        interpreter.addExternClass ("Node", nodes);
        interpreter.addExternFunction ("mix", makeExternFunction (&mix, ",2,3"));
    }
}
