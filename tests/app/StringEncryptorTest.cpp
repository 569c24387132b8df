#include "app/StringEncryptor.h"
#include "support/PythonScript.h"

#include <gtest/gtest.h>

namespace
{
    using cmn::StringEncryptor;

    juce::MemoryBlock fromHex (const juce::String& hex)
    {
        juce::MemoryBlock block;
        block.loadFromHexString (hex);
        return block;
    }

    TEST (StringEncryptor, SchneiersVectorsInThePublishedByteOrder)
    {
        struct Vector
        {
            const char* key;
            const char* plain;
            const char* cipher;
        };

        // From the test vectors published with the cipher (electronic-codebook mode).
        const Vector vectors[] = {
            { "0000000000000000", "0000000000000000", "4ef997456198dd78" },
            { "ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a" },
            { "3000000000000000", "1000000000000001", "7d856f9a613063f2" },
            { "1111111111111111", "1111111111111111", "2466dd878b963c9d" },
            { "0123456789abcdef", "1111111111111111", "61f9c3802281b096" },
            { "fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d" },
            { "7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b" },
            { "0131d9619dc1376e", "5cd54ca83def57da", "b1b8cc0b250f09a0" },
        };

        for (const auto& v : vectors)
        {
            const StringEncryptor encryptor (fromHex (v.key));
            auto block = fromHex (v.plain);
            auto* bytes = static_cast<std::uint8_t*> (block.getData());

            encryptor.encryptBlock (bytes);
            EXPECT_EQ (juce::String::toHexString (bytes, 8, 0), v.cipher) << v.key;
            encryptor.decryptBlock (bytes);
            EXPECT_EQ (juce::String::toHexString (bytes, 8, 0), v.plain) << v.key;
        }
    }

    TEST (StringEncryptor, TextsComeBackAndMalformedCiphertextGivesNothing)
    {
        const StringEncryptor encryptor ("forum key");

        struct Case
        {
            juce::String text;
            int hexLength;
        };

        const Case cases[] = {
            { "", 0 }, { "12345678", 16 }, { "123456789", 32 }, { "a", 16 },
            { juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac \xf0\x9d\x84\x9e")), 32 },
            { juce::String::repeatedString ("token-", 50), 608 },
        };

        for (const auto& c : cases)
        {
            const auto hex = encryptor.encrypt (c.text);
            EXPECT_EQ (hex.length(), c.hexLength) << c.text;
            EXPECT_TRUE (hex.containsOnly ("0123456789abcdef")) << hex;
            EXPECT_EQ (encryptor.decrypt (hex), c.text);
            EXPECT_EQ (encryptor.decrypt (hex.toUpperCase()), c.text);
        }

        // Another key reads something else.
        EXPECT_NE (StringEncryptor ("other key").decrypt (encryptor.encrypt ("secret")), "secret");

        const auto valid = encryptor.encrypt ("abc");
        for (const auto& bad : { juce::String(), valid.substring (1), valid + "0", valid.replaceSection (3, 1, "g"),
                                 valid.replaceSection (0, 2, " 1"), juce::String ("-123456789abcdef") })
            EXPECT_EQ (encryptor.decrypt (bad), "") << bad;
    }

    TEST (StringEncryptor, EveryTextEnciphersAsPythonsBlowfishDoes)
    {
        if (! pvl::test::havePythonModule ("cryptography"))
            GTEST_SKIP() << "python3-cryptography is missing";

        const juce::String key (juce::CharPointer_UTF8 ("Schl\xc3\xbcssel 42"));
        const StringEncryptor encryptor (key);
        juce::Random random (2718);
        juce::StringArray texts, expected;

        for (int i = 0; i < 40; ++i)
        {
            juce::String text;

            for (int n = random.nextInt (30); --n >= 0;)
                text << juce::String::charToString ((juce::juce_wchar) (random.nextBool() ? 32 + random.nextInt (95)
                                                                                         : 0xa0 + random.nextInt (0x2000)));

            if (text.isNotEmpty())
                texts.add (text);
        }

        const auto script = R"(
import sys, warnings
warnings.simplefilter("ignore")
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
key = bytes.fromhex(sys.argv[1])
for text in sys.argv[2:]:
    data = bytes.fromhex(text)
    data += bytes(-len(data) % 8)
    e = Cipher(algorithms.Blowfish(key), modes.ECB()).encryptor()
    print((e.update(data) + e.finalize()).hex())
)";

        juce::StringArray arguments { juce::String::toHexString (key.toRawUTF8(), (int) key.getNumBytesAsUTF8(), 0) };

        for (const auto& t : texts)
            arguments.add (juce::String::toHexString (t.toRawUTF8(), (int) t.getNumBytesAsUTF8(), 0));

        expected.addLines (pvl::test::runPython (script, arguments).trim());
        ASSERT_EQ (expected.size(), texts.size());

        for (int i = 0; i < texts.size(); ++i)
            EXPECT_EQ (encryptor.encrypt (texts[i]), expected[i]) << i;
    }
}
