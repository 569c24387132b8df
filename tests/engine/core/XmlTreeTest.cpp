#include "engine/core/Xml.h"
#include "engine/core/XmlAllocator.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kvn
{
    TEST (EngineXmlTree, PoolGrowsByPagesAndReturnsEverythingWhenEmpty)
    {
        ASSERT_EQ (XmlAllocator::getNumLive(), 0);

        std::vector<Xml*> nodes;

        for (int i = 0; i < XmlAllocator::blocksPerPage; ++i)
            nodes.push_back (new Xml ("n"));

        EXPECT_EQ (XmlAllocator::getNumPages(), 1);

        nodes.push_back (new Xml ("n"));
        EXPECT_EQ (XmlAllocator::getNumPages(), 2);
        EXPECT_EQ (XmlAllocator::getNumLive(), XmlAllocator::blocksPerPage + 1);

        // Freeing in a scattered order exercises the outward page search and the free lists.
        for (std::size_t i = 0; i < nodes.size(); i += 2)
            delete nodes[i];

        for (std::size_t i = 1; i < nodes.size(); i += 2)
            delete nodes[i];

        EXPECT_EQ (XmlAllocator::getNumLive(), 0);
        EXPECT_EQ (XmlAllocator::getNumPages(), 0);

        // The next allocation starts again from an empty table.
        std::unique_ptr<Xml> again (new Xml ("n"));
        EXPECT_EQ (XmlAllocator::getNumPages(), 1);
    }

    TEST (EngineXmlTree, FreedBlocksAreReusedBeforeNewPages)
    {
        std::vector<Xml*> nodes;

        for (int i = 0; i < 300; ++i)
            nodes.push_back (new Xml());

        const int pages = XmlAllocator::getNumPages();

        for (int i = 0; i < 300; i += 3)
            delete nodes[(std::size_t) i], nodes[(std::size_t) i] = nullptr;

        for (int i = 0; i < 100; ++i)
            nodes.push_back (new Xml());

        EXPECT_EQ (XmlAllocator::getNumPages(), pages);

        for (Xml* n : nodes)
            delete n;

        EXPECT_EQ (XmlAllocator::getNumLive(), 0);
    }

    TEST (EngineXmlTree, ChildrenAreOwnedAndDetachedOnClear)
    {
        test::LogCapture log;
        Xml root;
        ASSERT_EQ (root.parse ("<root><a x=\"1\"/><b><c/></b>tail</root>"), 1);
        ASSERT_EQ (root.getNumChilds(), 2);
        Xml* a = root.getChild (0);
        Xml* b = root.getChild (1);
        Xml* c = b->getChild (0);
        EXPECT_EQ (a->getParent(), &root);
        EXPECT_STREQ (root.getData().get(), "tail");

        // Data setters refuse a node with children.
        EXPECT_EQ (b->setData ("x"), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Xml::setData(): can't set data to the node with 1 childs\n");

        // Clearing a child empties the parent's data and detaches the child without freeing it.
        const int live = XmlAllocator::getNumLive();
        a->clear();
        EXPECT_EQ (root.getNumChilds(), 1);
        EXPECT_EQ (root.getChild (0), b);
        EXPECT_EQ (a->getParent(), nullptr);
        EXPECT_TRUE (root.getData().isEmpty());
        EXPECT_EQ (XmlAllocator::getNumLive(), live);
        delete a;

        // Deleting a grandchild detaches it from its own parent first.
        delete c;
        EXPECT_EQ (b->getNumChilds(), 0);
        EXPECT_EQ (XmlAllocator::getNumLive(), 1);

        // addChild moves a node that still belongs to another parent.
        Xml other ("other");
        other.addChild (b);
        EXPECT_EQ (root.getNumChilds(), 0);
        EXPECT_EQ (b->getParent(), &other);
    }

    TEST (EngineXmlTree, RemoveChildSearchesTheWholeSubtree)
    {
        Xml root ("root");
        Xml* a = root.addChild ("a");
        Xml* a1 = a->addChild ("a1");
        Xml* a2 = a->addChild ("a2");
        Xml other ("other");

        EXPECT_EQ (root.removeChild (a1), a1);
        EXPECT_EQ (a1->getParent(), nullptr);
        ASSERT_EQ (a->getNumChilds(), 1);
        EXPECT_EQ (a->getChild (0), a2);
        EXPECT_EQ (root.removeChild (&other), nullptr);
        EXPECT_EQ (root.removeChild (a1), nullptr);
        delete a1;
    }

    TEST (EngineXmlTree, GetChildByNameTakesTheFirstAndLogsWhenMissing)
    {
        test::LogCapture log;
        Xml root ("root");
        Xml* first = root.addChild ("x");
        root.addChild ("x");

        EXPECT_EQ (root.getChild ("x"), first);
        EXPECT_EQ (root.isChild ("x"), 1);
        EXPECT_EQ (root.isChild ("y"), 0);
        EXPECT_TRUE (log.errors.empty());

        EXPECT_EQ (root.getChild ("y"), nullptr);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Xml::getChild(): can't find \"y\" child\n");
    }

    TEST (EngineXmlTree, FindFollowsPathsPatternsAndFilters)
    {
        Xml root;
        ASSERT_EQ (root.parse ("<root>"
                                 "<p><x id=\"grandchild\"/></p>"
                                 "<a><c/></a>"
                                 "<a><b id=\"1\"/></a>"
                                 "<list>"
                                   "<item name=\"fast\" value=\"1\"/>"
                                   "<item name=\"speed\" value=\"2\"/>"
                                   "<item other=\"speed\"/>"
                                 "</list>"
                               "</root>"), 1);

        EXPECT_EQ (root.find (""), &root);
        EXPECT_EQ (root.find (nullptr), nullptr);

        // Anchored paths only look at direct children; unanchored ones at any depth.
        EXPECT_EQ (root.find ("/x"), nullptr);
        ASSERT_NE (root.find ("x"), nullptr);
        EXPECT_STREQ (root.find ("x")->getArg ("id").get(), "grandchild");

        // The first a has no b; the second one's is found.
        ASSERT_NE (root.find ("a/b"), nullptr);
        EXPECT_STREQ (root.find ("a/b")->getArg ("id").get(), "1");
        EXPECT_EQ (root.find ("/a/b"), root.getChild (2)->getChild (0));
        EXPECT_EQ (root.find ("/a/q"), nullptr);

        // Wildcards and alternatives in names.
        EXPECT_EQ (root.find ("/l?st/*"), root.getChild (3)->getChild (0));
        EXPECT_EQ (root.find ("/zz|list"), root.getChild (3));

        // Filters; a candidate lacking the filtered argument is passed over silently.
        test::LogCapture log;
        const Xml* list = root.getChild (3);
        EXPECT_EQ (root.find ("item name=\"speed\""), list->getChild (1));
        EXPECT_EQ (root.find ("list/item other=\"speed\""), list->getChild (2));
        EXPECT_EQ (root.find ("item name=\"slow\""), nullptr);
        EXPECT_TRUE (log.errors.empty());

        // Looking a filter's argument up marks it read, also when the value differs.
        Xml fresh;
        fresh.parse ("<r><item name=\"a\" unused=\"1\"/></r>");
        fresh.find ("item name=\"b\"");
        fresh.printUnusedData ("f");
        ASSERT_EQ (log.others.size(), 1u);
        EXPECT_EQ (log.others[0], "Xml::printUnusedData(): unused argument \"unused=1\" in \"item\" node in \"f\" file\n");
    }
}
