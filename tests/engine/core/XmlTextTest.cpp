#include "engine/core/Xml.h"
#include "engine/core/XmlAllocator.h"

#include "LogCapture.h"
#include "XmlTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kvn
{
    namespace
    {
        std::string readFile (const std::string& path)
        {
            std::ifstream in (path, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }

        void writeFile (const std::string& path, const std::string& bytes)
        {
            std::ofstream out (path, std::ios::binary);
            out << bytes;
        }

        /** Runs xmllint --noout on a file; gives its exit status and what it wrote to stderr. */
        int runXmllint (const std::string& path, std::string& diagnostics)
        {
            const std::string errorsPath = path + ".xmllint";
            posix_spawn_file_actions_t actions;
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

            const char* argv[] = { "xmllint", "--noout", path.c_str(), nullptr };
            pid_t pid = 0;
            const int spawned = posix_spawnp (&pid, "xmllint", &actions, nullptr, const_cast<char**> (argv), environ);
            posix_spawn_file_actions_destroy (&actions);

            if (spawned != 0)
                return -1;

            int status = 0;
            waitpid (pid, &status, 0);
            diagnostics = readFile (errorsPath);
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }

        std::string parseError (const char* text)
        {
            test::LogCapture log;
            Xml node;

            if (node.parse (text) != 0)
                return "parsed";

            return log.errors.size() == 1 ? log.errors[0] : "errors: " + std::to_string (log.errors.size());
        }

        // A world-like file with a declaration, comments, a document type, entities of every
        // kind, CDATA, multi-line character data, an element without a close tag and empty elements.
        std::string sampleDocument (const char* repeatedArgument)
        {
            return std::string (
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                "<!-- a world file -->\n"
                "<!DOCTYPE world>\n"
                "<world version=\"1.00\" title=\"Tom &amp; Jerry&apos;s &quot;show&quot;\"") + repeatedArgument + ">\n"
                "\t<node type=\"ObjectMesh\" name=\"a&lt;b&gt;c\" weird=\"&#60;&#62;&#34;&#39;&#38;&#160;&nbsp;&x;\">\n"
                "\t\t<mesh>box.mesh</mesh>\n"
                "\t\t<script><![CDATA[if (a < b && c > d) { x = \"y\"; }]]></script>\n"
                "\t\t<!-- comment inside -->\n"
                "\t\t<text>first line\r\n"
                "second line &lt;tag&gt; &quot;q&quot; &apos;s&apos; &amp; end\n"
                "</text>\n"
                "\t\t<empty/>\n"
                "\t\t<br>\n"
                "\t\t<multi>\n"
                "\t\t\tline one\n"
                "\t\t\tline two\n"
                "\t\t</multi>\n"
                "\t</node>\n"
                "\t<item name=\"speed\">1.5</item>\n"
                "</world>\n";
        }
    }

    TEST (EngineXmlText, DocumentSurvivesParseSaveAndParse)
    {
        for (const char* repeated : { "", " title=\"again\"" })
        {
            SCOPED_TRACE (repeated);
            test::LogCapture log;
            Xml original;
            ASSERT_EQ (original.parse (sampleDocument (repeated).c_str()), 1);

            ASSERT_EQ (original.getNumChilds(), 2);
            EXPECT_STREQ (original.getArg ("title").get(), "Tom & Jerry's \"show\"");
            const Xml* node = original.getChild (0);
            EXPECT_STREQ (node->getArg ("name").get(), "a<b>c");
            EXPECT_STREQ (node->getArg ("weird").get(), "<>\"'&  x;");
            ASSERT_EQ (node->getNumChilds(), 6);
            EXPECT_STREQ (node->getChild (1)->getData().get(), "if (a < b && c > d) { x = \"y\"; }");
            EXPECT_TRUE (node->getChild (1)->isRawData());
            EXPECT_STREQ (node->getChild (2)->getData().get(), "first line\r\nsecond line <tag> \"q\" 's' & end\n");
            EXPECT_STREQ (node->getChild (4)->getName().get(), "br");
            EXPECT_STREQ (node->getChild (5)->getData().get(), "\n\t\t\tline one\n\t\t\tline two\n\t\t");

            const bool hasRepeat = *repeated != 0;
            ASSERT_EQ (original.getNumArgs(), hasRepeat ? 3 : 2);

            if (hasRepeat)
            {
                // Both arguments remain; lookups find the first.
                EXPECT_STREQ (original.getArgValue (2).get(), "again");
                ASSERT_FALSE (log.others.empty());
                EXPECT_EQ (log.others[0], "Xml::read_args(): \"title\" argument is already defined with \"Tom & Jerry's \"show\"\" value\n");
            }

            const std::string path = test::makeTempPath ("world.xml");
            ASSERT_EQ (original.save (path.c_str()), 1);

            Xml reloaded;
            ASSERT_EQ (reloaded.load (path.c_str()), 1);
            test::expectSameTree (original, reloaded);

            // Writing is stable: the reloaded tree writes the same bytes.
            const std::string again = test::makeTempPath ("again.xml");
            ASSERT_EQ (reloaded.save (again.c_str()), 1);
            EXPECT_EQ (readFile (path), readFile (again));
            EXPECT_TRUE (log.errors.empty());

            // A repeated argument is not well-formed XML, so only the other text goes to xmllint.
            if (! hasRepeat)
            {
                std::string diagnostics;
                EXPECT_EQ (runXmllint (path, diagnostics), 0) << diagnostics << readFile (path);
            }
        }
    }

    TEST (EngineXmlText, MalformedTextsGiveTheirMessages)
    {
        const std::string deep = [] {
            std::string s;
            for (int i = 0; i < Xml::maxDepth + 1; ++i)
                s += "<a>";
            return s;
        }();

        const struct { const char* text; const char* message; } cases[] = {
            { "x",                          "Xml::do_parse(): unknown xml token 'x'\n" },
            { "<a>></a>",                   "Xml::do_parse(): unknown xml token '>'\n" },
            { "<a b=\"1\" <c/>",            "Xml::do_parse(): unfinished xml header in \"a\" node\n" },
            { "<a b=1",                     "Xml::do_parse(): unfinished xml header in \"a\" node\n" },
            { "<a><b></b>",                 "Xml::do_parse(): can't find close tag \"</a>\"\n" },
            { "<a>text</b>",                "Xml::do_parse(): can't find close tag \"</a>\"\n" },
            { "<a><![CDATA[x</a>",          "Xml::do_parse(): can't find close tag \"</a>\"\n" },
            { "<a></b>",                    "Xml::do_parse(): bad xml close tag \"</b>\" must be \"</a>\"\n" },
            { "<a></a x>",                  "Xml::do_parse(): bad xml close tag \"</ax\"\n" },
            { "<a b=\"1></a>",              "Xml::read_string(): unfinished quoted string \"1></a>\"\n" },
            { "<!DOCTYPE x <y> <a/>",       "Xml::skip_comments(): bad count of '<' and '>' symbols\n" },
            { "<!",                         "Xml::skip_comments(): bad count of '<' and '>' symbols\n" },
            { "\xEF\xBB\xBF<a/>",           "Xml::do_parse(): unknown xml token '\xEF'\n" },
            { deep.c_str(),                 "Xml::do_parse(): too deep nesting in \"a\" node\n" },
        };

        for (const auto& c : cases)
            EXPECT_EQ (parseError (c.text), c.message) << c.text;

        // A failed parse keeps the children attached before the error and frees the rest.
        {
            test::LogCapture log;
            Xml node;
            EXPECT_EQ (node.parse ("<a><b/><c><d/></a>"), 0);
            ASSERT_EQ (node.getNumChilds(), 1);
            EXPECT_STREQ (node.getChild (0)->getName().get(), "b");
        }

        EXPECT_EQ (XmlAllocator::getNumLive(), 0);
    }

    TEST (EngineXmlText, CharacterDataRunsToTheOwnCloseTag)
    {
        const struct { const char* text; const char* data; int childs; } cases[] = {
            { "<a>\n  text\n</a>",                 "\n  text\n", 0 },
            { "<a><!-- c -->  text</a>",           "text", 0 },
            { "<a> <!-- c --> text</a>",           " <!-- c --> text", 0 },
            { "<a>x<b>y</b></a>",                  "x<b>y</b>", 0 },
            { "<a>&amp;lt;<b/></a>",               "&lt;<b/>", 0 },
            { "<a><b/>  text</a>",                 "text", 1 },
            { "<a><br>  text</a>",                 "text", 1 },
            { "<a>x</b></a>",                      "x</b>", 0 },
            { "<a><![CDATA[1]]><![CDATA[2]]></a>", "2", 0 },
            { "<a>t</ a >",                        "t", 0 },
            { "<a:b>t</a:b>",                      "t", 0 },
        };

        for (const auto& c : cases)
        {
            Xml node;
            ASSERT_EQ (node.parse (c.text), 1) << c.text;
            EXPECT_STREQ (node.getData().get(), c.data) << c.text;
            EXPECT_EQ (node.getNumChilds(), c.childs) << c.text;
        }

        // Text after a CDATA section replaces its data and keeps the raw bit.
        Xml mixed;
        ASSERT_EQ (mixed.parse ("<a><![CDATA[x]]>y</a>"), 1);
        EXPECT_STREQ (mixed.getData().get(), "y");
        EXPECT_TRUE (mixed.isRawData());
    }

    TEST (EngineXmlText, StartTagsNamesAndArguments)
    {
        test::LogCapture log;

        // A single-quoted value is bare: the quotes stay and a blank ends it.
        Xml single;
        ASSERT_EQ (single.parse ("<a v='x y'/>"), 1);
        ASSERT_EQ (single.getNumArgs(), 2);
        EXPECT_STREQ (single.getArgValue (0).get(), "'x");
        EXPECT_STREQ (single.getArgName (1).get(), "y'");
        EXPECT_STREQ (single.getArgValue (1).get(), "");

        // Blanks before a quoted element name; an argument without a value; a bare value.
        Xml quoted;
        ASSERT_EQ (quoted.parse ("<  \"n a/>\" flag k=v >x</\"n a/>\">"), 1);
        EXPECT_STREQ (quoted.getName().get(), "n a/>");
        EXPECT_STREQ (quoted.getArg ("flag").get(), "");
        EXPECT_STREQ (quoted.getArg ("k").get(), "v");

        // Only the first element is read; blanks and comments alone leave the node as it was.
        Xml node ("keep");
        ASSERT_EQ (node.parse ("  <!-- nothing -->\n<?pi?>  "), 1);
        EXPECT_STREQ (node.getName().get(), "keep");
        ASSERT_EQ (node.parse ("<r><a/></r><ignored>"), 1);
        ASSERT_EQ (node.parse ("<r><b/></r>"), 1);
        EXPECT_EQ (node.getNumChilds(), 2);
        EXPECT_TRUE (log.errors.empty());
    }

    TEST (EngineXmlText, WritersProduceTheirExactBytes)
    {
        Xml root ("r", "a=\"1\" empty");
        root.addChild ("c")->setData ("x&y<'\">");
        root.addChild ("e");
        root.addChild ("d")->setRawData ("<b>&amp;</b>");
        root.addChild ("!DOCTYPE", "html");
        root.addChild ("s")->setArg ("two words", "v");
        Xml* both = root.addChild ("both");
        both->addChild ("k");

        EXPECT_STREQ (root.getFormattedSubTree().get(),
                      "<r a=\"1\" empty=\"\">\n"
                      "\t<c>x&amp;y&lt;&apos;&quot;&gt;</c>\n"
                      "\t<e/>\n"
                      "\t<d><![CDATA[<b>&amp;</b>]]></d>\n"
                      "\t<!DOCTYPE html=\"\">\n"
                      "\t<s \"two words\"=\"v\"/>\n"
                      "\t<both>\n"
                      "\t\t<k/>\n"
                      "\t</both>\n"
                      "</r>\n");

        EXPECT_STREQ (root.getSubTree().get(),
                      "<r a=\"1\" empty=\"\"><c>x&amp;y&lt;&apos;&quot;&gt;</c><e/><d><![CDATA[<b>&amp;</b>]]></d>"
                      "<!DOCTYPE html=\"\"><s \"two words\"=\"v\"/><both><k/></both></r>");

        // The inner content of a node reached by a path: its children, then its data as it is.
        EXPECT_STREQ (root.getSubTree ("both").get(), "<k/>");
        EXPECT_STREQ (root.getSubTree ("d").get(), "<b>&amp;</b>");
        EXPECT_STREQ (root.getFormattedSubTree ("/both").get(), "<k/>\n");

        test::LogCapture log;
        EXPECT_STREQ (root.getSubTree ("nothing").get(), "");
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Xml::getSubTree(): can't find \"nothing\" xml path\n");

        // A saved file is the declaration line followed by the indented tree; everything
        // written counts as read.
        const std::string path = test::makeTempPath ("exact.xml");
        ASSERT_EQ (root.save (path.c_str()), 1);
        EXPECT_EQ (readFile (path), std::string ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + root.getFormattedSubTree().get());
        root.printUnusedData ("exact.xml");
        EXPECT_TRUE (log.others.empty());

        // A name with a space reads back as the same name; the declaration is skipped.
        Xml reloaded;
        ASSERT_EQ (reloaded.load (path.c_str()), 1);
        ASSERT_EQ (reloaded.getNumChilds(), 5);
        EXPECT_STREQ (reloaded.getChild (3)->getArgName (0).get(), "two words");
    }

    TEST (EngineXmlText, FilesLoadWithOrWithoutByteOrderMark)
    {
        test::LogCapture log;
        const std::string plain = test::makeTempPath ("plain.xml");
        const std::string marked = test::makeTempPath ("marked.xml");
        const std::string empty = test::makeTempPath ("empty.xml");
        writeFile (plain, "<a x=\"1\">t</a>");
        writeFile (marked, "\xEF\xBB\xBF<a x=\"1\">t</a>");
        writeFile (empty, " <!-- only a comment --> ");

        Xml a, b, c;
        ASSERT_EQ (a.load (plain.c_str()), 1);
        ASSERT_EQ (b.load (marked.c_str()), 1);
        test::expectSameTree (a, b);
        ASSERT_EQ (c.load (empty.c_str()), 1);
        EXPECT_TRUE (c.getName().isEmpty());

        // A file that cannot be opened leaves the node empty.
        const std::string missing = test::makeTempPath ("missing.xml");
        EXPECT_EQ (a.load (missing.c_str()), 0);
        EXPECT_TRUE (a.getName().isEmpty());
        EXPECT_EQ (a.getNumArgs(), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Xml::load(): can't open \"" + missing + "\" file\n");

        // A parse error and the load failure are one log entry.
        writeFile (plain, "<a>");
        EXPECT_EQ (a.load (plain.c_str()), 0);
        ASSERT_EQ (log.errors.size(), 2u);
        EXPECT_EQ (log.errors[1], "Xml::do_parse(): can't find close tag \"</a>\"\nXml::load(): can't load \"" + plain + "\" file\n");
    }

    TEST (EngineXmlText, SaveReplacesTheFileWholeOrReportsFailure)
    {
        test::LogCapture log;
        const juce::File folder = pvl::test::makeTempFolder ("save");
        const std::string path = folder.getChildFile ("keep.xml").getFullPathName().toStdString();
        writeFile (path, "<old/>");
        ASSERT_EQ (::chmod (path.c_str(), 0640), 0);

        Xml root ("new");
        ASSERT_EQ (root.save (path.c_str()), 1);
        EXPECT_EQ (readFile (path), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<new/>\n");

        struct stat info;
        ASSERT_EQ (::stat (path.c_str(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0640u);

        // The file was written beside its target and renamed: nothing else is left there.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

        const std::string unreachable = folder.getChildFile ("missing/x.xml").getFullPathName().toStdString();
        EXPECT_EQ (root.save (unreachable.c_str()), 0);
        ASSERT_EQ (log.errors.size(), 1u);
        EXPECT_EQ (log.errors[0], "Xml::save(): can't create \"" + unreachable + "\" file\n");
    }
}
