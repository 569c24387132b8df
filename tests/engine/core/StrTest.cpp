#include "engine/core/Str.h"
#include "engine/core/StrStack.h"
#include "engine/core/StrTemp.h"

#include <gtest/gtest.h>

#include <string>

namespace kvn
{
    TEST (EngineStr, StorageFollowsTheSizingRules)
    {
        Str empty;
        EXPECT_EQ (empty.size(), 0);
        EXPECT_EQ (empty.getCapacity(), 4);
        EXPECT_FALSE (empty.isOnHeap());
        EXPECT_STREQ (empty.get(), "");

        Str three ("abc");
        EXPECT_FALSE (three.isOnHeap());
        EXPECT_EQ (three.getCapacity(), 4);

        Str four ("abcd");
        EXPECT_TRUE (four.isOnHeap());
        EXPECT_EQ (four.getCapacity(), 5);

        // appending doubles: one more byte on a full inline string gives 2 x 4 + 1
        three.append ('d');
        EXPECT_TRUE (three.isOnHeap());
        EXPECT_EQ (three.getCapacity(), 9);
        EXPECT_STREQ (three.get(), "abcd");

        // copy of n bytes stays in place only when n is below the capacity
        Str s;
        s.copy ("0123456789", 9);     // capacity 10 on the heap
        ASSERT_EQ (s.getCapacity(), 10);
        const char* before = s.get();
        s.copy ("abcdefghij", 10);
        EXPECT_EQ (s.getCapacity(), 11);
        EXPECT_STREQ (s.get(), "abcdefghij");
        before = s.get();
        s.copy ("ABCDEFGHIJ", 10);
        EXPECT_EQ (s.get(), before);
        EXPECT_EQ (s.getCapacity(), 11);

        Str nullText (nullptr);
        EXPECT_TRUE (nullText.isEmpty());

        s.clear();
        EXPECT_FALSE (s.isOnHeap());
        EXPECT_EQ (s.getCapacity(), 4);
    }

    TEST (EngineStr, StrStackKeepsTextsBelowItsSizeInItsBuffer)
    {
        const std::string t255 (255, 'x'), t256 (256, 'y');

        StrStack<256> a (t255.c_str());
        EXPECT_FALSE (a.isOnHeap());
        EXPECT_EQ (a.getCapacity(), 256);

        StrStack<256> b (t256.c_str());
        EXPECT_TRUE (b.isOnHeap());
        EXPECT_EQ (b.getCapacity(), 257);

        // copies and moves of both kinds keep their text and their own storage
        StrStack<256> c (a), d (std::move (b));
        EXPECT_EQ (std::string (c.get()), t255);
        EXPECT_EQ (std::string (d.get()), t256);
        EXPECT_TRUE (d.isOnHeap());
        EXPECT_TRUE (b.isEmpty());

        Str plain (std::move (c));
        EXPECT_EQ (std::string (plain.get()), t255);

        StrStack<256> e;
        e = d;
        EXPECT_EQ (std::string (e.get()), t256);
    }

    TEST (EngineStr, EditingKeepsTheTerminator)
    {
        Str s ("hello");
        s.insert (0, ">> ", 3);
        s.append (" world");
        s += '!';
        s += Str (" ok");
        EXPECT_STREQ (s.get(), ">> hello world! ok");

        s.remove (0, 3);
        EXPECT_STREQ (s.get(), "hello world! ok");
        s.removeLast();
        EXPECT_STREQ (s.get(), "hello world! o");

        // a source inside the string's own text
        Str self ("abcdef");
        self.insert (3, self.get(), 3);
        EXPECT_STREQ (self.get(), "abcabcdef");
        self.append (self.get());
        EXPECT_STREQ (self.get(), "abcabcdefabcabcdef");
        self = self.get();
        EXPECT_STREQ (self.get(), "abcabcdefabcabcdef");
        self = self.get() + 9;
        EXPECT_STREQ (self.get(), "abcabcdef");

        self.setEmpty();
        EXPECT_TRUE (self.isEmpty());
        EXPECT_TRUE (self.isOnHeap());

        Str caseText ("MiXed 123 äÖ");
        caseText.upper();
        EXPECT_STREQ (caseText.get(), "MIXED 123 äÖ");
        caseText.lower();
        EXPECT_STREQ (caseText.get(), "mixed 123 äÖ");
    }

    TEST (EngineStr, FindsBytesAndTexts)
    {
        const Str s ("abcabc");
        EXPECT_EQ (s.find ('b'), 1);
        EXPECT_EQ (s.rfind ('b'), 4);
        EXPECT_EQ (s.find ('z'), -1);
        EXPECT_EQ (s.find ("ca"), 2);
        EXPECT_EQ (s.rfind ("abc"), 3);
        EXPECT_EQ (s.find ("abcd"), -1);
        EXPECT_EQ (s.find ((const char*) nullptr), -1);
        EXPECT_EQ (s.rfind ((const char*) nullptr), -1);
    }

    TEST (EngineStr, ComparesBytesAsUnsignedValues)
    {
        const Str a ("abc"), b ("abd"), high ("\xC3\xA9"), low ("z");

        EXPECT_TRUE (a < b);
        EXPECT_TRUE (a <= b);
        EXPECT_TRUE (b > a);
        EXPECT_TRUE (b >= a);
        EXPECT_TRUE (a <= Str ("abc"));
        EXPECT_TRUE (a >= Str ("abc"));
        EXPECT_FALSE (a < Str ("abc"));
        EXPECT_TRUE (low < high);             // 0xC3 sorts above 'z'
        EXPECT_TRUE (a == Str ("abc"));
        EXPECT_TRUE (a != b);

        EXPECT_TRUE (a == "abc");
        EXPECT_TRUE (a != "abd");
        EXPECT_TRUE ("abd" != a);
        EXPECT_TRUE ("abb" < a);

        const char* none = nullptr;
        EXPECT_FALSE (a == none);
        EXPECT_FALSE (a != none);
        EXPECT_FALSE (none != a);
        EXPECT_FALSE (none < a);
    }

    TEST (EngineStr, StrTempGrowsPastItsBuffer)
    {
        StrTemp t;
        EXPECT_TRUE (t.isInline());
        EXPECT_EQ (t.getCapacity(), 1024);

        for (int i = 0; i < 1023; ++i)
            t.append ('a');

        EXPECT_TRUE (t.isInline());
        t.append ('b');     // capacity < length + 2: doubles to 2 x (length + 2)
        EXPECT_FALSE (t.isInline());
        EXPECT_EQ (t.getCapacity(), 2 * (1023 + 2));
        EXPECT_EQ (t.size(), 1024);
        EXPECT_EQ (t.get()[1023], 'b');
        EXPECT_EQ (t.get()[1024], 0);

        StrTemp moved (std::move (t));
        EXPECT_EQ (moved.size(), 1024);
        EXPECT_EQ (t.size(), 0);

        StrTemp copied;
        copied = moved;
        EXPECT_STREQ (copied.get(), moved.get());
    }
}
