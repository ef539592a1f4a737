#pragma once

// A host object (nothing loaded) that lends the loaders the test's own
// resource manager, string manager and language, and hands them back.

#include "CVendrel.h"

namespace systemtest {

struct TestHost {
    explicit TestHost(vendrel::CVendrelResourceManager* packs = nullptr, vendrel::StringManager* strings = nullptr,
                      int language = 0)
        : host(nullptr, nullptr, nullptr, language, "", false)
    {
        host.m_pResourceManager = packs;
        host.m_pStrings = strings;
    }
    ~TestHost()
    {
        // They belong to the test.
        host.m_pResourceManager = nullptr;
        host.m_pStrings = nullptr;
    }
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    CVendrel host;
};

} // namespace systemtest
