#pragma once

// Included before every test source. Qt Test's QTRY_* macros report a
// time-out by returning from the function, which a GoogleTest test takes as
// a pass: they are refused here, so that every wait fails when it times out.
#include <QtTest/qtestcase.h>

#define KELVRA_REFUSED_QTRY \
  static_assert(false && sizeof(int), "QTRY_* do not fail a GoogleTest test: use ASSERT_TRUE(QTest::qWaitFor(...))")

#undef QTRY_VERIFY
#undef QTRY_VERIFY_WITH_TIMEOUT
#undef QTRY_VERIFY2
#undef QTRY_VERIFY2_WITH_TIMEOUT
#undef QTRY_COMPARE
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_VERIFY(...) KELVRA_REFUSED_QTRY
#define QTRY_VERIFY_WITH_TIMEOUT(...) KELVRA_REFUSED_QTRY
#define QTRY_VERIFY2(...) KELVRA_REFUSED_QTRY
#define QTRY_VERIFY2_WITH_TIMEOUT(...) KELVRA_REFUSED_QTRY
#define QTRY_COMPARE(...) KELVRA_REFUSED_QTRY
#define QTRY_COMPARE_WITH_TIMEOUT(...) KELVRA_REFUSED_QTRY
