// The engine XML text reader against libxml2 on the same generated document: a world file of
// nested nodes with arguments, numeric data, entities, comments and CDATA scripts.

#include "engine/core/Xml.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>

namespace
{
    const std::string& worldDocument()
    {
        static const std::string text = [] {
            std::string s = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated world -->\n<world version=\"1.00\">\n";
            unsigned state = 1;
            auto next = [&state] { state = state * 1664525u + 1013904223u; return (state >> 8) % 1000; };

            for (int group = 0; s.size() < 16 * 1024 * 1024; ++group)
            {
                s += "\t<node type=\"NodeDummy\" name=\"group_" + std::to_string (group) + "\" id=\"" + std::to_string (group * 100) + "\">\n";
                s += "\t\t<transform>1 0 0 0 0 1 0 0 0 0 1 0 " + std::to_string (next()) + " " + std::to_string (next()) + " 0 1</transform>\n";

                for (int i = 0; i < 20; ++i)
                {
                    s += "\t\t<node type=\"ObjectMesh\" name=\"mesh &amp; part " + std::to_string (i) + "\" id=\"" + std::to_string (next()) + "\" enabled=\"1\">\n";
                    s += "\t\t\t<mesh>meshes/part_" + std::to_string (next()) + ".mesh</mesh>\n";
                    s += "\t\t\t<surface name=\"body\" material=\"metal_" + std::to_string (next()) + "\" property=\"surface_base\" cast_shadow=\"1\"/>\n";
                    s += "\t\t\t<!-- lod settings -->\n";
                    s += "\t\t\t<color>0." + std::to_string (next()) + ", 0.5, 0.25, 1.0</color>\n";
                    s += "\t\t\t<text>It&apos;s &lt;part&gt; " + std::to_string (i) + " &quot;quoted&quot;</text>\n";
                    s += "\t\t</node>\n";
                }

                s += "\t\t<script><![CDATA[ if (a < b && c > d) { update(" + std::to_string (group) + "); } ]]></script>\n";
                s += "\t</node>\n";
            }

            return s + "</world>\n";
        }();

        return text;
    }

    void KavrinXmlParse (benchmark::State& state)
    {
        const std::string& text = worldDocument();

        for (auto _ : state)
        {
            kvn::Xml root;
            const int ok = root.parse (text.c_str());
            benchmark::DoNotOptimize (ok);

            if (ok == 0)
                state.SkipWithError ("parse failed");
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
    }

    void Libxml2Parse (benchmark::State& state)
    {
        const std::string& text = worldDocument();
        xmlInitParser();

        for (auto _ : state)
        {
            xmlDocPtr doc = xmlReadMemory (text.data(), (int) text.size(), "world.xml", nullptr, XML_PARSE_NONET);

            if (doc == nullptr)
                state.SkipWithError ("libxml2 parse failed");

            xmlFreeDoc (doc);
        }

        state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.size());
    }
}

BENCHMARK (KavrinXmlParse)->Unit (benchmark::kMillisecond)->MinTime (3.0);
BENCHMARK (Libxml2Parse)->Unit (benchmark::kMillisecond)->MinTime (3.0);

BENCHMARK_MAIN();
