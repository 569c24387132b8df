#include <gtest/gtest.h>

#include "app/OnlineUtils.h"
#include "LoopbackHttpServer.h"

#include <cstdlib>
#include <future>
#include <thread>

namespace
{
    using cmn::OnlineUtils;
    using pvl::test::LoopbackHttpServer;
    using pvl::test::RefusingPort;

    // Every address these tests use is on 127.0.0.1; nothing leaves the machine.
    class OnlineUtilsTest : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()    { setenv ("no_proxy", "127.0.0.1,localhost", 1); }

        void SetUp() override
        {
            ASSERT_TRUE (server.isListening());
            server.setResponse (OnlineUtils::probeFilePath, 200, "ok");
            ASSERT_GT (refusedPort.getPort(), 0);
            refused = LoopbackHttpServer::getBaseUrlForPort (refusedPort.getPort());
        }

        void TearDown() override
        {
            // Back to the product's own addresses, unresolved; no test resolves them.
            OnlineUtils::setEndpoints (OnlineUtils::getDefaultServerCandidates(), OnlineUtils::getDefaultProbeSites());
        }

        // The server lookup belongs on a worker thread; the test thread is the message thread.
        static juce::String lookUpOnWorker()
        {
            return std::async (std::launch::async, [] { return OnlineUtils::getServerBaseUrl(); }).get();
        }

        LoopbackHttpServer server;
        RefusingPort refusedPort;
        juce::String refused;
    };

    TEST_F (OnlineUtilsTest, FindsTheFirstCandidateThatAnswersAndKeepsIt)
    {
        RefusingPort refusedPort2;
        const auto refused2 = LoopbackHttpServer::getBaseUrlForPort (refusedPort2.getPort());
        OnlineUtils::setEndpoints ({ refused, refused2, server.getBaseUrl(), refused }, {});

        EXPECT_EQ (lookUpOnWorker(), server.getBaseUrl());
        EXPECT_EQ (server.getRequestedPaths(), juce::StringArray (OnlineUtils::probeFilePath));

        // Later calls reuse the answer without probing, even when the first candidate comes back.
        refusedPort.release();
        LoopbackHttpServer firstCandidate (refusedPort.getPort());
        ASSERT_TRUE (firstCandidate.isListening());
        firstCandidate.setResponse (OnlineUtils::probeFilePath, 200, "ok");

        EXPECT_EQ (lookUpOnWorker(), server.getBaseUrl());
        EXPECT_EQ (OnlineUtils::getServerBaseUrl(), server.getBaseUrl()) << "known answers are given on the message thread too";
        EXPECT_EQ (server.getRequestedPaths().size(), 1);
        EXPECT_TRUE (firstCandidate.getRequestedPaths().isEmpty());
    }

    TEST_F (OnlineUtilsTest, FallsBackToTheFirstCandidateWhenNoneAnswersAndKeepsIt)
    {
        RefusingPort refusedPort2;
        OnlineUtils::setEndpoints ({ refused, LoopbackHttpServer::getBaseUrlForPort (refusedPort2.getPort()) }, {});

        EXPECT_EQ (lookUpOnWorker(), refused);

        refusedPort2.release();
        LoopbackHttpServer comesBack (refusedPort2.getPort());
        ASSERT_TRUE (comesBack.isListening());
        comesBack.setResponse (OnlineUtils::probeFilePath, 200, "ok");

        EXPECT_EQ (lookUpOnWorker(), refused);
        EXPECT_TRUE (comesBack.getRequestedPaths().isEmpty());
    }

    TEST_F (OnlineUtilsTest, ConcurrentFirstCallsShareOneSearch)
    {
        OnlineUtils::setEndpoints ({ server.getBaseUrl() }, {});

        std::vector<std::future<juce::String>> answers;
        for (int i = 0; i < 6; ++i)
            answers.push_back (std::async (std::launch::async, [] { return OnlineUtils::getServerBaseUrl(); }));

        for (auto& answer : answers)
            EXPECT_EQ (answer.get(), server.getBaseUrl());

        EXPECT_EQ (server.getRequestedPaths().size(), 1);
    }

    TEST_F (OnlineUtilsTest, TheMessageThreadNeverProbes)
    {
        OnlineUtils::setEndpoints ({ refused, server.getBaseUrl() }, {});

        EXPECT_EQ (OnlineUtils::getServerBaseUrl(), refused) << "the fallback, at once";
        EXPECT_TRUE (server.getRequestedPaths().isEmpty());

        // Nothing was settled: a worker still finds the server.
        EXPECT_EQ (lookUpOnWorker(), server.getBaseUrl());
    }

    TEST_F (OnlineUtilsTest, InternetIsReachableWhenAnyProbeSiteAnswers)
    {
        LoopbackHttpServer second;
        OnlineUtils::setEndpoints ({}, { refused, server.getBaseUrl() + "/a", second.getBaseUrl() + "/b" });
        EXPECT_TRUE (OnlineUtils::isInternetReachable());
        EXPECT_EQ (server.getRequestedPaths(), juce::StringArray ("/a"));
        EXPECT_TRUE (second.getRequestedPaths().isEmpty()) << "stops at the first site that answers";

        OnlineUtils::setEndpoints ({}, { refused });
        EXPECT_FALSE (OnlineUtils::isInternetReachable());
    }

    TEST_F (OnlineUtilsTest, CanConnectAndTheTwoMessages)
    {
        EXPECT_TRUE (OnlineUtils::canConnect (juce::URL (server.getBaseUrl() + OnlineUtils::probeFilePath), 1000));
        EXPECT_FALSE (OnlineUtils::canConnect (juce::URL (refused + "/x"), 1000));

        EXPECT_TRUE (OnlineUtils::getNoConnectionMessage (true).startsWith ("Your internet connection seems to be OK"));
        EXPECT_TRUE (OnlineUtils::getNoConnectionMessage (false).startsWith ("No internet sites seem to be accessible"));
    }
}
